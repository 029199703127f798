/*
 * Turns a left-button drag on the thumb into positions for its scroll bar. The press stores the
 * grab point and sets m_dragging, moves count only while that flag is set, and the release clears
 * it before telling the bar's listeners.
 */
#include "UI/Widgets/ScrollBarTrackButton.h"

#include "UI/UIScreenManager.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/NewScrollBar.h"

namespace UI {

ScrollBarTrackButton::ScrollBarTrackButton(NewScrollBar* bar, std::string_view name)
    : NewButton(nullptr, name), m_scrollBar(bar) {}

// m_scrollBar stays null here, so moves and releases reach no bar until one is assigned.
ScrollBarTrackButton::ScrollBarTrackButton(Scriptory& layout) : NewButton(layout) {}

// m_dragging is not copied: a copy made during a drag shares the bar but is not being dragged
// itself.
ScrollBarTrackButton::ScrollBarTrackButton(const ScrollBarTrackButton& other)
    : NewButton(other), m_scrollBar(other.m_scrollBar), m_grabX(other.m_grabX), m_grabY(other.m_grabY) {}

ScrollBarTrackButton::~ScrollBarTrackButton() = default;

std::unique_ptr<InterfaceElement> ScrollBarTrackButton::clone() const {
    return std::make_unique<ScrollBarTrackButton>(*this);
}

void ScrollBarTrackButton::draw(UIPoint origin, const UIBox& clip) {
    // Centred in place: every element that shares the graphic sees the same placement.
    if (m_backgroundGraphic) {
        Graphic& graphic = *m_backgroundGraphic;
        // The cast drops the half: width 20 with a graphic of 13 gives 3.
        graphic.m_position = {static_cast<std::int32_t>((m_width - graphic.m_size.x) * 0.5),
                              static_cast<std::int32_t>((m_height - graphic.m_size.y) * 0.5)};
    }
    NewButton::draw(origin, clip);
}

void ScrollBarTrackButton::onMouseMoved(UIPoint point, std::int32_t button) {
    if (!(button & UIMouseButton::Left) || !m_scrollBar || !m_dragging)
        return;
    // Subtracting the grab point keeps the thumb from jumping to the pointer: m_y = 40, grabbed at
    // 6, pointer now at 16 gives 50.
    m_scrollBar->dragTo(m_x + point.x - m_grabX, m_y + point.y - m_grabY);
}

void ScrollBarTrackButton::onMousePressed(UIPoint point, std::int32_t button) {
    NewButton::onMousePressed(point, button);
    if (!(button & UIMouseButton::Left))
        return;
    if (UIScreenManager* manager = UIScreenManager::instance())
        manager->setCapture(this);
    m_dragging = true;
    m_grabX = point.x;
    m_grabY = point.y;
}

void ScrollBarTrackButton::onMouseReleased(UIPoint point, std::int32_t button) {
    NewButton::onMouseReleased(point, button);
    m_dragging = false;
    if (m_scrollBar)
        m_scrollBar->dragEndListeners()(m_scrollBar);
    m_grabX = 0;
    m_grabY = 0;
}

}  // namespace UI
