/*
 * Keeps a position within a range and shows it by the thumb's place and length. The parts of both
 * orientations exist at once: those in use are children of the bar, named by m_decrementButton,
 * m_incrementButton and m_thumb, while the rest wait in their slots, so an empty slot means that
 * its part is in use. Steps, pages, drags and range changes end in setPosition, which clamps,
 * moves the thumb and calls the listeners. Code that writes many fields directly, such as
 * copyScrollBarFrom, then calls setOrientation, onResized and setPosition in that order.
 */
#include "UI/Widgets/NewScrollBar.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/NewUIScreen.h"
#include "UI/StyleSheet.h"
#include "UI/UISoundMap.h"
#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/ScrollBarTrackButton.h"

#include <algorithm>
#include <string>

namespace UI {

namespace {

std::unique_ptr<NewButton> endButton(std::string_view name) {
    return std::make_unique<NewButton>(nullptr, name);
}

// Takes the part out of the bar's children and returns it under its own type. The cast is
// unchecked, so T must be the child's real type.
template <class T>
std::unique_ptr<T> takeChild(InterfaceElement& bar, T* child) {
    std::unique_ptr<InterfaceElement> taken = bar.removeChild(child);
    return std::unique_ptr<T>(static_cast<T*>(taken.release()));
}

}  // namespace

NewScrollBar::NewScrollBar(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {
    makeParts();
    if (const StyleSheet* sheet = StyleSheet::instance())
        if (const NewScrollBar* style = sheet->defaultScrollBarStyle(); style && style != this)
            copyScrollBarFrom(*style);
    if (!name.empty())
        setName(name);  // the style's name is not the bar's
}

NewScrollBar::NewScrollBar(Scriptory& layout) {
    makeParts();
    std::string value;
    StyleSheet* sheet = StyleSheet::instance();
    // A style that is named but not found leaves the bar as makeParts made it; the default style
    // is for layouts that name none.
    if (layout.GetString("scrollBarStyle", value)) {
        if (const NewScrollBar* style = sheet ? sheet->getScrollBarStyle(layout, value) : nullptr)
            copyScrollBarFrom(*style);
    } else if (const NewScrollBar* style = sheet ? sheet->defaultScrollBarStyle() : nullptr) {
        copyScrollBarFrom(*style);
    }
    // Needs two numbers. A reversed pair collapses to its first: 10 and 5 give 10 to 10.
    std::int32_t range[2] = {0, 0};
    if (layout.GetIntArray("range", range) == 2) {
        m_rangeMin = range[0];
        m_rangeMax = std::max(range[0], range[1]);
    }
    // Stored unclamped; the setPosition call at the end brings it into the range.
    layout.Get("scrollPosition", m_position);
    layout.Get("stepSize", m_stepSize);
    layout.Get("pageSize", m_pageSize);
    layout.Get("resizeToParent", m_resizeBarToParent);
    layout.GetString("sliderTextLabel", m_sliderTextLabel);

    const auto replaceButton = [&](std::string_view key, std::unique_ptr<NewButton>& slot) {
        if (const auto scope = layout.Enter(key)) {
            auto fresh = std::make_unique<NewButton>(layout);
            connectEndButton(*fresh, slot == m_downButton || slot == m_rightButton ? 1 : -1);
            replacePart(slot, std::move(fresh));
        }
    };
    replaceButton("UpButton", m_upButton);
    replaceButton("DownButton", m_downButton);
    replaceButton("RightButton", m_rightButton);
    replaceButton("LeftButton", m_leftButton);
    const auto replaceThumb = [&](std::string_view key, std::unique_ptr<ScrollBarTrackButton>& slot) {
        if (const auto scope = layout.Enter(key)) {
            auto fresh = std::make_unique<ScrollBarTrackButton>(layout);
            fresh->m_scrollBar = this;
            replacePart(slot, std::move(fresh));
        }
    };
    replaceThumb("TrackVertButton", m_verticalThumb);
    replaceThumb("TrackHorzButton", m_horizontalThumb);
    if (const auto scope = layout.Enter("TrackFrame")) {
        NewFrame frame(layout);
        m_track->copyFromWithChildren(frame);
        // Set again after the copy, so that a press on the track goes on to the bar, whose
        // onMousePressed pages.
        m_track->setGiveParentMouseInput(true);
    }
    layout.GetString("soundOnPage", m_soundOnPage);
    if (layout.GetString("orientation", value)) {
        if (value == "Vertical")
            m_orientation = Vertical;
        else if (value == "Horizontal")
            m_orientation = Horizontal;
        else
            dbWarningf("Invalid orientation in %s style, must be Vertical or Horizontal", m_name.c_str());
    }
    // m_orientation may already differ from the parts in use here; setOrientation copes by looking
    // at which slots are empty.
    setOrientation(m_orientation);
    readCommonKeys(*this, layout);
    setOrientation(m_orientation);
    onResized(m_width, m_height);
    setPosition(m_position);
}

NewScrollBar::NewScrollBar(const NewScrollBar& other) : InterfaceElement(nullptr, {}) {
    makeParts();
    copyScrollBarFrom(other);
}

NewScrollBar::~NewScrollBar() {
    // The active parts go with the children; the others with their slots.
    m_incrementButton = m_decrementButton = nullptr;
    m_thumb = nullptr;
}

std::unique_ptr<InterfaceElement> NewScrollBar::clone() const {
    return std::make_unique<NewScrollBar>(*this);
}

// Starts with the vertical parts in use. The listeners are connected while all four buttons are
// still in their slots, and the raw pointers are taken before the moves at the end leave the slots
// of the up button, the down button and the vertical thumb empty.
void NewScrollBar::makeParts() {
    m_upButton = endButton("m_btnUp");
    m_downButton = endButton("m_btnDown");
    m_rightButton = endButton("m_btnRight");
    m_leftButton = endButton("m_btnLeft");
    connectEndButtons();
    m_verticalThumb = std::make_unique<ScrollBarTrackButton>(this, "m_btnTrackVer");
    m_horizontalThumb = std::make_unique<ScrollBarTrackButton>(this, "m_btnTrackHorz");
    auto track = std::make_unique<NewFrame>(nullptr, "m_frmTrack");
    track->setGiveParentMouseInput(true);
    m_track = track.get();
    addChild(std::move(track));
    m_decrementButton = m_upButton.get();
    m_incrementButton = m_downButton.get();
    m_thumb = m_verticalThumb.get();
    addChild(std::move(m_upButton));
    addChild(std::move(m_downButton));
    addChild(std::move(m_verticalThumb));
}

// An empty slot means the old button is a child: it is taken out and destroyed, and the new one
// takes over its pointer and becomes a child. A waiting button is just replaced in its slot.
void NewScrollBar::replacePart(std::unique_ptr<NewButton>& slot, std::unique_ptr<NewButton> fresh) {
    NewButton* const raw = fresh.get();
    if (!slot) {
        // Active: it is a child at the moment.
        NewButton* old = nullptr;
        if (&slot == &m_upButton || &slot == &m_leftButton)
            old = m_decrementButton;
        else
            old = m_incrementButton;
        takeChild(*this, old);
        if (old == m_decrementButton)
            m_decrementButton = raw;
        else
            m_incrementButton = raw;
        addChild(std::move(fresh));
    } else {
        slot = std::move(fresh);
    }
}

void NewScrollBar::replacePart(std::unique_ptr<ScrollBarTrackButton>& slot,
                               std::unique_ptr<ScrollBarTrackButton> fresh) {
    if (!slot) {
        ScrollBarTrackButton* const raw = fresh.get();
        takeChild(*this, m_thumb);
        m_thumb = raw;
        addChild(std::move(fresh));
    } else {
        slot = std::move(fresh);
    }
}

// Pages towards the press unless it hits the thumb or an end button. On a vertical bar with the
// thumb from y 60 to 100, a press at 30 pages by -1 and one at 150 by 1.
void NewScrollBar::onMousePressed(UIPoint point, std::int32_t button) {
    const auto inside = [&point](const InterfaceElement* part) {
        return part && part->getRect().strictlyContains(point);
    };
    if (inside(m_thumb) || inside(m_incrementButton) || inside(m_decrementButton))
        return;
    const bool before = m_thumb && (m_orientation == Horizontal ? point.x < m_thumb->m_x : point.y < m_thumb->m_y);
    page(before ? -1 : 1);
}

std::int32_t NewScrollBar::buttonSize() const {
    if (!m_incrementButton)
        return 0;
    return m_orientation == Horizontal ? m_incrementButton->width() : m_incrementButton->height();
}

// A vertical bar 200 high with margin 2 and buttons of 16 puts the increment button at 200 - 4 -
// 16 = 180 and the track at 16 with length 164, so the track ends where the button starts.
void NewScrollBar::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {
    const std::int32_t size = buttonSize();
    const std::int32_t track = trackLength();
    if (m_orientation == Horizontal) {
        if (m_incrementButton)
            m_incrementButton->setPosition(m_width - 2 * m_marginWidth - size, 0);
        if (m_decrementButton)
            m_decrementButton->setPosition(0, 0);
        m_track->setPosition(size, 0);
        m_track->setSize(track, m_height);
    } else {
        if (m_incrementButton)
            m_incrementButton->setPosition(0, m_height - 2 * m_marginHeight - size);
        if (m_decrementButton)
            m_decrementButton->setPosition(0, 0);
        m_track->setPosition(0, size);
        m_track->setSize(m_width, track);
    }
    updateThumb();
}

void NewScrollBar::copyScrollBarFrom(const NewScrollBar& other) {
    if (&other == this)
        return;
    copyFrom(other);
    m_position = other.m_position;
    m_rangeMax = other.m_rangeMax;
    m_visibleLength = other.m_visibleLength;
    m_rangeMin = other.m_rangeMin;
    m_stepSize = other.m_stepSize;
    m_pageSize = other.m_pageSize;
    m_resizeBarToParent = other.m_resizeBarToParent;
    m_orientation = other.m_orientation;
    m_sliderTextLabel = other.m_sliderTextLabel;
    // Button values only: each end button keeps the one step listener it was given when it was made.
    const auto activeOf = [](const NewScrollBar& bar, const std::unique_ptr<NewButton>& slot, bool increment) {
        // An empty slot leads to the part in use, so each button is matched with its counterpart
        // whatever the two orientations are.
        return slot ? slot.get() : (increment ? bar.m_incrementButton : bar.m_decrementButton);
    };
    activeOf(*this, m_upButton, false)->copyButtonFrom(*activeOf(other, other.m_upButton, false));
    activeOf(*this, m_downButton, true)->copyButtonFrom(*activeOf(other, other.m_downButton, true));
    activeOf(*this, m_leftButton, false)->copyButtonFrom(*activeOf(other, other.m_leftButton, false));
    activeOf(*this, m_rightButton, true)->copyButtonFrom(*activeOf(other, other.m_rightButton, true));
    const auto thumbOf = [](const NewScrollBar& bar, const std::unique_ptr<ScrollBarTrackButton>& slot) {
        return slot ? slot.get() : bar.m_thumb;
    };
    for (auto slots : {&NewScrollBar::m_verticalThumb, &NewScrollBar::m_horizontalThumb}) {
        ScrollBarTrackButton* mine = thumbOf(*this, this->*slots);
        const ScrollBarTrackButton* theirs = thumbOf(other, other.*slots);
        mine->copyButtonFrom(*theirs);
        mine->m_grabX = theirs->m_grabX;
        mine->m_grabY = theirs->m_grabY;
        mine->m_scrollBar = this;
    }
    m_track->copyFromWithChildren(*other.m_track);
    m_track->setGiveParentMouseInput(true);
    m_soundOnPage = other.m_soundOnPage;
    setOrientation(m_orientation);
    onResized(m_width, m_height);
    setPosition(m_position);
}

// Moves the thumb, fills the label, runs the hook and last calls the listeners, which therefore
// see a finished bar. They are called even when the position has not changed. The inner max keeps
// the upper bound of std::clamp from falling below the lower one, which would be undefined
// behaviour.
void NewScrollBar::setPosition(std::int32_t position) {
    m_position = std::clamp(position, m_rangeMin, std::max(m_rangeMin, m_rangeMax));
    updateThumb();
    if (!m_sliderTextLabel.empty() && screen()) {
        if (InterfaceElement* root = screen()->rootElement())
            if (auto* label = dynamic_cast<NewTextLabel*>(root->findChild(m_sliderTextLabel))) {
                const std::string digits = std::to_string(m_position);
                label->setText(std::u16string(digits.begin(), digits.end()), true);
            }
    }
    onPositionChanged(m_position);
    m_positionListeners(this, m_position);
}

// Goes through setPosition to clamp again: position 200 in a range cut to 0 to 120 becomes 120,
// and the listeners hear of it.
void NewScrollBar::setRange(std::int32_t min, std::int32_t max) {
    m_rangeMin = min;
    m_rangeMax = std::max(min, max);
    setPosition(m_position);
}

void NewScrollBar::setVisibleLength(std::int32_t length) {
    m_visibleLength = length;
    updateThumb();
}

void NewScrollBar::getRange(std::int32_t& min, std::int32_t& max) const {
    min = m_rangeMin;
    max = m_rangeMax;
}

void NewScrollBar::step(std::int32_t count) {
    setPosition(m_position + count * m_stepSize);
}

// The sound plays also when the bar is already at the end.
void NewScrollBar::page(std::int32_t count) {
    setPosition(m_position + count * m_pageSize);
    UISoundMap::playElementSound(m_soundOnPage);
}

void NewScrollBar::setFraction(float fraction) {
    setPosition(static_cast<std::int32_t>(static_cast<float>(m_rangeMax - m_rangeMin) * fraction + 0.5f));
}

float NewScrollBar::getFraction() const {
    // An empty range has nowhere to scroll: 0 rather than a division by zero.
    if (m_rangeMax == m_rangeMin)
        return 0;
    return static_cast<float>(m_position) / static_cast<float>(m_rangeMax - m_rangeMin);
}

// The end buttons are switched off with the thumb, so the whole bar shows that there is nothing to
// scroll.
void NewScrollBar::setThumbVisible(bool visible) {
    if (m_thumb)
        m_thumb->setVisible(visible);
    if (m_incrementButton)
        m_incrementButton->setEnabled(visible);
    if (m_decrementButton)
        m_decrementButton->setEnabled(visible);
}

// Parks the parts in use, picks those of the new orientation and makes them children. It also
// works when given the current m_orientation, which the layout constructor and copyScrollBarFrom
// use to bring the parts in line after writing that field.
void NewScrollBar::setOrientation(std::int32_t orientation) {
    // Park the active parts in their slots.
    const auto park = [this](NewButton*& active, std::unique_ptr<NewButton>& a, std::unique_ptr<NewButton>& b) {
        if (!active)
            return;
        std::unique_ptr<NewButton> taken = takeChild(*this, active);
        // The first slot is the expected one. It is full when m_orientation was written
        // beforehand: with vertical parts in use and m_orientation already Horizontal,
        // m_leftButton is occupied, so the up button goes back to m_upButton.
        if (!a)
            a = std::move(taken);
        else if (!b)
            b = std::move(taken);
        active = nullptr;
    };
    park(m_decrementButton, m_orientation == Horizontal ? m_leftButton : m_upButton,
         m_orientation == Horizontal ? m_upButton : m_leftButton);
    park(m_incrementButton, m_orientation == Horizontal ? m_rightButton : m_downButton,
         m_orientation == Horizontal ? m_downButton : m_rightButton);
    if (m_thumb) {
        // Of the two thumb slots, the empty one belongs to the thumb in use.
        std::unique_ptr<ScrollBarTrackButton> taken = takeChild(*this, m_thumb);
        (m_verticalThumb ? m_horizontalThumb : m_verticalThumb) = std::move(taken);
        m_thumb = nullptr;
    }
    m_orientation = orientation == Horizontal ? Horizontal : Vertical;
    std::unique_ptr<NewButton>& decrement = m_orientation == Horizontal ? m_leftButton : m_upButton;
    std::unique_ptr<NewButton>& increment = m_orientation == Horizontal ? m_rightButton : m_downButton;
    std::unique_ptr<ScrollBarTrackButton>& thumb = m_orientation == Horizontal ? m_horizontalThumb : m_verticalThumb;
    // The raw pointers are read before the moves below empty the slots; the size taken from the
    // parent needs them too.
    m_decrementButton = decrement.get();
    m_incrementButton = increment.get();
    m_thumb = thumb.get();
    if (parent() && m_resizeBarToParent) {
        if (m_orientation == Horizontal)
            setSize(parent()->width(), m_incrementButton->height());
        else
            setSize(m_incrementButton->width(), parent()->height());
    }
    addChild(std::move(decrement));
    addChild(std::move(increment));
    addChild(std::move(thumb));
}

std::int32_t NewScrollBar::minimumLength() const {
    const std::int32_t thumbLength =
        !m_thumb ? 0 : (m_orientation == Horizontal ? m_thumb->width() : m_thumb->height());
    return 2 * buttonSize() + thumbLength + 2;
}

// Goes negative for a bar shorter than its two buttons; updateThumb raises that to 0 and dragTo
// tests the travel.
std::int32_t NewScrollBar::trackLength() const {
    return m_orientation == Horizontal ? m_width - 2 * (buttonSize() + m_marginWidth)
                                       : m_height - 2 * (buttonSize() + m_marginHeight);
}

// Reverses updateThumb: x or y is where the thumb's leading edge should go. With a range of 0 to
// 200, a button of 16, a track of 164 and a thumb of 54, y 71 gives 200 * (71 - 16) / 110 = 100.
// Beyond either end the position stays at that end, and a thumb that fills the track gives the
// start of the range.
void NewScrollBar::dragTo(std::int32_t x, std::int32_t y) {
    const std::int32_t along = m_orientation == Horizontal ? x : y;
    const std::int32_t thumbLength =
        !m_thumb ? 0 : (m_orientation == Horizontal ? m_thumb->width() : m_thumb->height());
    const std::int32_t travel = trackLength() - thumbLength;
    std::int32_t position = m_rangeMin;
    if (travel > 0) {
        const std::int64_t offset =
            static_cast<std::int64_t>(m_rangeMax - m_rangeMin) * (along - buttonSize()) / travel;
        position = std::max<std::int64_t>(m_rangeMin, m_rangeMin + offset);
    }
    setPosition(static_cast<std::int32_t>(std::min<std::int64_t>(position, m_rangeMax)));
}

void NewScrollBar::updateThumb() {
    const std::int32_t range = m_rangeMax - m_rangeMin;
    setThumbVisible(range > 0);
    if (!m_thumb)
        return;
    const std::int32_t size = buttonSize();
    // With nothing to scroll the hidden thumb waits at the start of the track, and the division by
    // range below is not reached.
    if (range <= 0) {
        if (m_orientation == Horizontal)
            m_thumb->setPosition(size, 0);
        else
            m_thumb->setPosition(0, size);
        return;
    }
    // The thumb is to the track as the view is to the whole: a list twice as long as its box gets half a track. It
    // stays as long as the bar is thick, so that it can still be taken hold of, unless the track is shorter.
    const std::int32_t track = std::max(0, trackLength());
    // The page size stands in while no visible length is set.
    const std::int64_t visible = std::max(1, m_visibleLength > 0 ? m_visibleLength : m_pageSize);
    // A track of 164, a view of 100 and a range of 200 give 164 * 100 / 300 = 54.
    const auto share = static_cast<std::int32_t>(static_cast<std::int64_t>(track) * visible / (range + visible));
    const std::int32_t thickness = m_orientation == Horizontal ? m_height : m_width;
    const std::int32_t length = std::min(track, std::max({share, thickness, 1}));
    // The thumb's free travel is spread over the range: with a button of 16, position 100 of 200
    // gives 16 + 110 * 100 / 200 = 71. Position 200 gives 126, and the thumb then ends at 180,
    // where the track ends.
    const auto offset =
        static_cast<std::int32_t>(size + static_cast<std::int64_t>(track - length) * (m_position - m_rangeMin) / range);
    if (m_orientation == Horizontal) {
        m_thumb->setSize(length, m_thumb->height());
        m_thumb->setPosition(offset, 0);
    } else {
        m_thumb->setSize(m_thumb->width(), length);
        m_thumb->setPosition(0, offset);
    }
}

void NewScrollBar::connectEndButtons() {
    connectEndButton(*m_upButton, -1);
    connectEndButton(*m_leftButton, -1);
    connectEndButton(*m_downButton, 1);
    connectEndButton(*m_rightButton, 1);
}

// Each call adds a listener, so a button connected twice would step twice per click. The captured
// this stays valid because the bar owns its buttons.
void NewScrollBar::connectEndButton(NewButton& button, std::int32_t direction) {
    button.clickListeners().add([this, direction](NewButton*) { step(direction); });
}

}  // namespace UI
