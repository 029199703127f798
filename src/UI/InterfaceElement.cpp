#include "UI/InterfaceElement.h"

#include "UI/Draw/UILine.h"
#include "UI/Widgets/Graphic.h"

namespace UI {

// PENDING(UI): the defaults from the default element style, the id counter, reading a layout, copying a prototype,
// and forgetting the element in the screen manager
InterfaceElement::InterfaceElement(InterfaceElement* parent, std::string_view name) {}
InterfaceElement::InterfaceElement(Scriptory& layout) {}
InterfaceElement::InterfaceElement(const InterfaceElement& prototype) {}
InterfaceElement::~InterfaceElement() = default;

// PENDING(UI): cloning with children, the tree operations, arranging and drawing
std::unique_ptr<InterfaceElement> InterfaceElement::clone() const {
    return nullptr;
}
void InterfaceElement::draw(UIPoint origin, const UIBox& clip) {}
void InterfaceElement::addChild(std::unique_ptr<InterfaceElement> child) {}
std::unique_ptr<InterfaceElement> InterfaceElement::removeChild(InterfaceElement* child) {
    return nullptr;
}
void InterfaceElement::setPosition(std::int32_t x, std::int32_t y) {}
void InterfaceElement::setSize(std::int32_t w, std::int32_t h) {}
void InterfaceElement::arrangeChildren() {}
void InterfaceElement::resizeToParent() {}
void InterfaceElement::setScreen(NewUIScreen* screen) {}
InterfaceElement* InterfaceElement::findChild(std::string_view name) {
    return nullptr;
}
InterfaceElement* InterfaceElement::findChildById(std::uint32_t id) {
    return nullptr;
}
void InterfaceElement::setChildEnabled(std::string_view name, bool enabled) {}
void InterfaceElement::setChildVisible(std::string_view name, bool visible) {}
void InterfaceElement::deleteAllChildren() {}
void InterfaceElement::sortChildren(ChildOrder order) {}
void InterfaceElement::addLine(const UILine& line) {}
void InterfaceElement::drawSelf(UIPoint origin, const UIBox& clip) {}
void InterfaceElement::drawChildrenAndLines(UIPoint origin, const UIBox& clip) {}

// PENDING(UI): passing keys to the parent or the screen
void InterfaceElement::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {}
void InterfaceElement::onKeyReleased(std::uint8_t key, std::int32_t modifiers) {}
void InterfaceElement::onKeyRepeat(std::uint8_t key, std::int32_t modifiers) {}

// PENDING(UI): radio groups
void InterfaceElement::deselectRadioGroup() {}
void InterfaceElement::removeRadioItem(RadioItem* item) {}
void InterfaceElement::addRadioItem(RadioItem* item) {}

// PENDING(UI): state, size bounds, resizing and absolute geometry
void InterfaceElement::setEnabled(bool enabled) {
    m_enabled = enabled;
}
void InterfaceElement::setGiveParentMouseInputRecursive(bool flag) {}
void InterfaceElement::setMinSize(std::int32_t w, std::int32_t h) {}
void InterfaceElement::setMaxSize(std::int32_t w, std::int32_t h) {}
void InterfaceElement::setAutoarrange(bool flag) {}
void InterfaceElement::setAutoarrangeWidth(std::int32_t w) {}
void InterfaceElement::setAutosize(bool flag) {}
void InterfaceElement::resize(std::int32_t w, std::int32_t h) {}
UIPoint InterfaceElement::getAbsolutePosition() const {
    return {m_x, m_y};
}
UIBox InterfaceElement::getAbsoluteRect() const {
    const UIPoint p = getAbsolutePosition();
    return {p.x, p.y, m_width, m_height};
}

// PENDING(UI): delivering events with sounds, listeners and handler strings, and help tips
bool InterfaceElement::handleEvent(UIEventType type, UIEvent& event) {
    return false;
}
bool InterfaceElement::simulateClick(UIPoint point, std::int32_t button) {
    return false;
}
bool InterfaceElement::simulateDoubleClick(UIPoint point, std::int32_t button) {
    return false;
}
void InterfaceElement::showHelpTip() {}
void InterfaceElement::restoreHelpTip() {}

// PENDING(UI): copying from a prototype
void InterfaceElement::copyFrom(const InterfaceElement& prototype) {}
void InterfaceElement::copyFromWithChildren(const InterfaceElement& prototype) {}

}  // namespace UI
