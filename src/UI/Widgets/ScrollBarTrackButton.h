#pragma once

#include "UI/Widgets/NewButton.h"

namespace UI {

class NewScrollBar;

/// The thumb of a scroll bar. A left press takes the mouse capture and remembers where it grabbed; moves while it holds
/// the capture drag the bar; the release tells the bar's drag-end listeners. Before drawing it centres its background
/// graphic, in place, for every element that shares it.
class ScrollBarTrackButton : public NewButton {
public:
    explicit ScrollBarTrackButton(NewScrollBar* bar, std::string_view name = {});
    explicit ScrollBarTrackButton(Scriptory& layout);
    ScrollBarTrackButton(const ScrollBarTrackButton& other);
    ~ScrollBarTrackButton() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void draw(UIPoint origin, const UIBox& clip) override;
    void onMouseMoved(UIPoint point, std::int32_t button) override;
    void onMousePressed(UIPoint point, std::int32_t button) override;
    void onMouseReleased(UIPoint point, std::int32_t button) override;

    NewScrollBar* m_scrollBar = nullptr;  ///< the owning bar
    std::int32_t m_grabX = 0;             ///< the pointer inside the thumb at the press
    std::int32_t m_grabY = 0;
    bool m_dragging = false;  ///< pressed with the left button and holding the capture until the release
};

}  // namespace UI
