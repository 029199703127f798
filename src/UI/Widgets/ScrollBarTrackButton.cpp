#include "UI/Widgets/ScrollBarTrackButton.h"

namespace UI {

// PENDING(UI): grabbing, dragging with the capture, releasing, and centring the graphic
ScrollBarTrackButton::ScrollBarTrackButton(NewScrollBar* bar, std::string_view name)
    : NewButton(nullptr, name), m_scrollBar(bar) {}
ScrollBarTrackButton::ScrollBarTrackButton(Scriptory& layout) : NewButton(layout) {}
ScrollBarTrackButton::ScrollBarTrackButton(const ScrollBarTrackButton& other) : NewButton(other) {}
ScrollBarTrackButton::~ScrollBarTrackButton() = default;
std::unique_ptr<InterfaceElement> ScrollBarTrackButton::clone() const {
    return std::make_unique<ScrollBarTrackButton>(*this);
}
void ScrollBarTrackButton::draw(UIPoint origin, const UIBox& clip) {}
void ScrollBarTrackButton::onMouseMoved(UIPoint point, std::int32_t button) {}
void ScrollBarTrackButton::onMousePressed(UIPoint point, std::int32_t button) {}
void ScrollBarTrackButton::onMouseReleased(UIPoint point, std::int32_t button) {}

}  // namespace UI
