#include "UI/Widgets/ScrollView.h"

namespace UI {

// PENDING(UI): the parts, reading the keys, the bars' callbacks and layout, and placing the contents
ScrollView::ScrollView(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
ScrollView::ScrollView(Scriptory& layout) {}
ScrollView::ScrollView(const ScrollView& other) : InterfaceElement(other) {}
ScrollView::~ScrollView() = default;
std::unique_ptr<InterfaceElement> ScrollView::clone() const {
    return std::make_unique<ScrollView>(*this);
}
void ScrollView::draw(UIPoint origin, const UIBox& clip) {}
void ScrollView::addChild(std::unique_ptr<InterfaceElement> child) {}
std::unique_ptr<InterfaceElement> ScrollView::removeChild(InterfaceElement* child) {
    return nullptr;
}
void ScrollView::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {}
void ScrollView::copyScrollViewFrom(const ScrollView& other) {}
void ScrollView::setContentsRect(const UIBox& rect) {}
void ScrollView::setHorzScrollBarVisible(bool visible) {}
UIBox ScrollView::viewport() const {
    return {};
}
void ScrollView::layoutBars() {
    static_cast<void>(m_sbarVert), static_cast<void>(m_sbarHorz);
}
void ScrollView::placeContents() {}

}  // namespace UI
