#include "UI/Widgets/NewButton.h"

#include "UI/Widgets/Graphic.h"

namespace UI {

// PENDING(UI): the default button style, reading the keys, the looks, toggling, flashing and sounds
NewButton::NewButton(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
NewButton::NewButton(Scriptory& layout) {}
NewButton::NewButton(const NewButton& other) : InterfaceElement(other) {}
NewButton::~NewButton() = default;
std::unique_ptr<InterfaceElement> NewButton::clone() const {
    return std::make_unique<NewButton>(*this);
}
void NewButton::draw(UIPoint origin, const UIBox& clip) {}
void NewButton::onMousePressed(UIPoint point, std::int32_t button) {}
void NewButton::onMouseReleased(UIPoint point, std::int32_t button) {}
void NewButton::onMouseClicked(UIPoint point, std::int32_t button) {}
void NewButton::onMouseEnter(UIPoint point, std::int32_t button) {}
void NewButton::onMouseExit(UIPoint point, std::int32_t button) {}
void NewButton::onUpdate(std::int32_t elapsedMs) {}
void NewButton::load(Scriptory& layout, bool styleAlreadyApplied) {}
void NewButton::copyButtonFrom(const NewButton& other) {}
void NewButton::setFlash(std::uint32_t count) {}
void NewButton::stopFlash() {
    m_flashesLeft = 0;
    m_flashOn = false;
}

}  // namespace UI
