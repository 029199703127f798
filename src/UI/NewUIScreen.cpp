#include "UI/NewUIScreen.h"

#include "UI/InterfaceElement.h"
#include "UI/ScreenEntry.h"
#include "UI/UIEvent.h"
#include "UI/Widgets/NewFrame.h"

namespace UI {

// PENDING(UI): the root element, the default region rectangle, and deleting the regions
NewUIScreen::NewUIScreen(std::string_view name) : m_name(name) {}
NewUIScreen::~NewUIScreen() = default;

// PENDING(UI): drawing and updating the tree with the handler strings
void NewUIScreen::draw() {}
void NewUIScreen::update(std::int32_t elapsedMs) {}

// PENDING(UI): reading a layout section, with the key constants, alignment, regions and numbered elements
void NewUIScreen::load(std::string_view filename, std::string_view section, bool bindNow) {}
void NewUIScreen::readSection(Scriptory& state) {}

// PENDING(UI): the elements of the root
InterfaceElement* NewUIScreen::getElement(std::string_view name) {
    return nullptr;
}
InterfaceElement* NewUIScreen::getElementById(std::uint32_t id) {
    return nullptr;
}
void NewUIScreen::addElement(std::unique_ptr<InterfaceElement> element) {}
std::unique_ptr<InterfaceElement> NewUIScreen::removeElement(InterfaceElement* element) {
    return nullptr;
}
InterfaceElement* NewUIScreen::rootElement() const {
    return m_rootElement.get();
}
std::uint32_t NewUIScreen::id() const {
    return m_rootElement ? m_rootElement->id() : 0;
}

// PENDING(UI): position, size, showing, capturing, regions and the next and previous screens
void NewUIScreen::setPosition(std::int32_t x, std::int32_t y) {}
void NewUIScreen::setSize(std::int32_t width, std::int32_t height) {}
void NewUIScreen::setShown(bool shown) {}
void NewUIScreen::setCapturing(bool capturing) {}
bool NewUIScreen::containsPoint(const UIEvent& event) const {
    return false;
}
NewUIScreen* NewUIScreen::showNextScreen(std::int32_t transition) {
    return nullptr;
}
NewUIScreen* NewUIScreen::showPreviousScreen(std::int32_t transition) {
    return nullptr;
}
ScreenEntry NewUIScreen::toEntry() const {
    return {m_filename, m_shown, m_type, m_name};
}
UIPoint NewUIScreen::getPointerPosition() {
    return {};
}
void NewUIScreen::rebuildRegions() {}

}  // namespace UI
