#include "UI/Widgets/NewScrollBar.h"

#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/ScrollBarTrackButton.h"

namespace UI {

// PENDING(UI): the parts, reading the keys, orientation, layout, the thumb, paging, dragging and listeners
NewScrollBar::NewScrollBar(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
NewScrollBar::NewScrollBar(Scriptory& layout) {}
NewScrollBar::NewScrollBar(const NewScrollBar& other) : InterfaceElement(other) {}
NewScrollBar::~NewScrollBar() = default;
std::unique_ptr<InterfaceElement> NewScrollBar::clone() const {
    return std::make_unique<NewScrollBar>(*this);
}
void NewScrollBar::onMousePressed(UIPoint point, std::int32_t button) {}
void NewScrollBar::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {}
void NewScrollBar::copyScrollBarFrom(const NewScrollBar& other) {}
void NewScrollBar::setPosition(std::int32_t position) {}
void NewScrollBar::setRange(std::int32_t min, std::int32_t max) {}
void NewScrollBar::getRange(std::int32_t& min, std::int32_t& max) const {
    min = m_rangeMin;
    max = m_rangeMax;
}
void NewScrollBar::step(std::int32_t count) {}
void NewScrollBar::page(std::int32_t count) {}
void NewScrollBar::setFraction(float fraction) {}
float NewScrollBar::getFraction() const {
    return 0;
}
void NewScrollBar::setThumbVisible(bool visible) {}
void NewScrollBar::setOrientation(std::int32_t orientation) {
    static_cast<void>(m_orientation), static_cast<void>(m_track);
}
std::int32_t NewScrollBar::minimumLength() const {
    return 0;
}
std::int32_t NewScrollBar::trackLength() const {
    return 0;
}
void NewScrollBar::dragTo(std::int32_t x, std::int32_t y) {}
void NewScrollBar::updateThumb() {}
void NewScrollBar::connectEndButtons() {}

}  // namespace UI
