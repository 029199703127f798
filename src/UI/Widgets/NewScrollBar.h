#pragma once

#include "UI/InterfaceElement.h"

namespace UI {

class NewButton;
class NewFrame;
class ScrollBarTrackButton;

/// An integer position within a range, shown by a draggable thumb between two end buttons along a track, vertical or
/// horizontal. End buttons and the wheel step the position, track clicks page it, dragging the thumb sets it, and
/// listeners hear every setPosition. The bar owns its four end buttons and two thumbs; only the three of its
/// orientation are children at a time. Every end-button click steps exactly once, however often settings were copied
/// in. An empty range shows no thumb, disables the end buttons, and every fraction stays finite.
class NewScrollBar : public InterfaceElement {
public:
    using PositionListeners = ListenerList<NewScrollBar*, std::int32_t /*position*/>;
    using DragEndListeners = ListenerList<NewScrollBar*>;

    enum Orientation : std::int32_t { Vertical = 0, Horizontal = 1 };

    /// Parts, then the default scroll-bar style.
    explicit NewScrollBar(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// Parts, then the keys: "scrollBarStyle", "range", "scrollPosition", "stepSize", "pageSize", "resizeToParent",
    /// "sliderTextLabel", the four end buttons, both thumbs, "TrackFrame", "soundOnPage", "orientation", the common
    /// keys.
    explicit NewScrollBar(Scriptory& layout);
    NewScrollBar(const NewScrollBar& other);
    ~NewScrollBar() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    /// Pages toward the point unless it is on the thumb or an end button.
    void onMousePressed(UIPoint point, std::int32_t button) override;
    /// Lays out the end buttons, track and thumb.
    void onResized(std::int32_t oldWidth, std::int32_t oldHeight) override;
    void onWheelUp() override { step(-1); }
    void onWheelDown() override { step(1); }
    bool scrollsWithWheel() const override { return true; }
    /// Before the listeners, on every setPosition.
    virtual void onPositionChanged(std::int32_t position) {}

    void copyScrollBarFrom(const NewScrollBar& other);
    /// Clamped into the range; the thumb follows, the slider label shows it, then onPositionChanged and the listeners,
    /// also when unchanged.
    void setPosition(std::int32_t position);
    using InterfaceElement::setPosition;
    std::int32_t getPosition() const { return m_position; }
    /// max is raised to min when smaller.
    void setRange(std::int32_t min, std::int32_t max);
    /// How much of what the bar scrolls is in view at once, in the range's units: the thumb takes the share of the
    /// track that the view has of the whole. Below 1 (unset), a page stands for the view.
    void setVisibleLength(std::int32_t length);
    void getRange(std::int32_t& min, std::int32_t& max) const;
    void step(std::int32_t count);
    /// Plays soundOnPage, also when the position did not move.
    void page(std::int32_t count);
    void setFraction(float fraction);
    float getFraction() const;
    void setThumbVisible(bool visible);
    void setOrientation(std::int32_t orientation);
    /// The shortest bar that shows its parts.
    std::int32_t minimumLength() const;
    std::int32_t trackLength() const;
    /// The position for a thumb placed at (x, y) in the bar.
    void dragTo(std::int32_t x, std::int32_t y);
    PositionListeners& positionListeners() { return m_positionListeners; }
    DragEndListeners& dragEndListeners() { return m_dragEndListeners; }
    ScrollBarTrackButton* thumb() const { return m_thumb; }
    NewButton* incrementButton() const { return m_incrementButton; }
    NewButton* decrementButton() const { return m_decrementButton; }

    bool m_resizeBarToParent = true;  ///< the "resizeToParent" of a bar: fit the parent's height (vertical) or width
                                      ///< when the orientation is set
    std::int32_t m_stepSize = 5;
    std::int32_t m_pageSize = 20;
    std::string m_sliderTextLabel;  ///< a text label of the same screen that shows the position
    std::string m_soundOnPage;

private:
    void updateThumb();
    void makeParts();
    void connectEndButtons();  ///< one step listener per end button, added once when the button is made
    void connectEndButton(NewButton& button, std::int32_t direction);
    /// A part read from a table takes the place of the one of its kind, active or parked.
    void replacePart(std::unique_ptr<NewButton>& slot, std::unique_ptr<NewButton> fresh);
    void replacePart(std::unique_ptr<ScrollBarTrackButton>& slot, std::unique_ptr<ScrollBarTrackButton> fresh);
    /// The end button's length along the bar.
    std::int32_t buttonSize() const;

    NewButton* m_incrementButton = nullptr;  ///< down or right; one of the owned buttons
    NewButton* m_decrementButton = nullptr;  ///< up or left
    ScrollBarTrackButton* m_thumb = nullptr;
    std::int32_t m_position = 0;
    std::int32_t m_rangeMax = 100;
    std::int32_t m_rangeMin = 0;
    std::int32_t m_orientation = Vertical;
    std::int32_t m_visibleLength = 0;  ///< set by the view that the bar scrolls; 0 uses pageSize
    // The parts that are not children at the moment are held here; the children own the others.
    std::unique_ptr<NewButton> m_upButton;
    std::unique_ptr<NewButton> m_downButton;
    std::unique_ptr<NewButton> m_rightButton;
    std::unique_ptr<NewButton> m_leftButton;
    std::unique_ptr<ScrollBarTrackButton> m_verticalThumb;
    std::unique_ptr<ScrollBarTrackButton> m_horizontalThumb;
    NewFrame* m_track = nullptr;  ///< child "m_frmTrack", gives its mouse input to the bar
    PositionListeners m_positionListeners;
    DragEndListeners m_dragEndListeners;
};

}  // namespace UI
