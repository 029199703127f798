/*
 * Keeps a contents frame and two scroll bars in step around m_scrollPosition. The bars' listeners
 * write that position and call placeContents, which shifts the frame the opposite way; layoutBars
 * derives the bars' ranges, lengths and places from m_contentsRect and the viewport. Each
 * constructor runs makeParts first, because reading, copying and layout dereference the three
 * parts. Anything that changes the viewport, such as a resize or showing a bar, has to run both
 * layout methods.
 */
#include "UI/Widgets/ScrollView.h"

#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/StyleSheet.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/NewScrollBar.h"

#include <algorithm>
#include <array>

namespace UI {

namespace {

constexpr std::size_t kStyleNameLength = 256;
constexpr std::string_view kVertName = "m_sbarVert";
constexpr std::string_view kHorzName = "m_sbarHorz";
constexpr std::string_view kContentsName = "m_contents";

/// The size of a bar across itself: its button's height for a horizontal bar, its width for a vertical one.
std::int32_t breadth(const NewScrollBar& bar, bool horizontal) {
    const NewButton* button = bar.incrementButton();
    // Without a button the breadth is 0, and layoutBars then gives the bar no thickness.
    if (!button)
        return 0;
    return horizontal ? button->height() : button->width();
}

// The name and orientation are set after the copy, so a source with another name or direction
// still becomes the part asked for.
void copyBarInto(NewScrollBar& bar, const NewScrollBar& source, std::string_view name, std::int32_t orientation) {
    bar.copyScrollBarFrom(source);
    bar.setName(name);
    bar.setOrientation(orientation);
}

}  // namespace

ScrollView::ScrollView(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {
    makeParts();
    if (const StyleSheet* sheet = StyleSheet::instance())
        if (const ScrollView* style = sheet->defaultScrollViewStyle(); style && style != this)
            copyScrollViewFrom(*style);
    if (!name.empty())
        setName(name);  // the style's name is not the view's
    layoutBars();
}

ScrollView::ScrollView(Scriptory& layout) : InterfaceElement(DefaultsOnly{}) {
    makeParts();
    read(layout);
    layoutBars();
}

ScrollView::ScrollView(const ScrollView& other) : InterfaceElement(DefaultsOnly{}) {
    makeParts();
    copyScrollViewFrom(other);
}

ScrollView::~ScrollView() = default;

std::unique_ptr<InterfaceElement> ScrollView::clone() const {
    return std::make_unique<ScrollView>(*this);
}

void ScrollView::makeParts() {
    auto vertical = std::make_unique<NewScrollBar>(nullptr, kVertName);
    vertical->setOrientation(NewScrollBar::Vertical);
    auto horizontal = std::make_unique<NewScrollBar>(nullptr, kHorzName);
    horizontal->setOrientation(NewScrollBar::Horizontal);
    auto contents = std::make_unique<NewFrame>(nullptr, kContentsName);
    // These pointers are borrowed; the child list takes ownership in the moves below. The base
    // addChild is named explicitly because m_contents is already set: this class's own addChild
    // would put the parts, even the frame itself, inside the frame.
    m_sbarVert = vertical.get();
    m_sbarHorz = horizontal.get();
    m_contents = contents.get();
    // The contents first, so that the bars are drawn over them and hit before them.
    InterfaceElement::addChild(std::move(contents));
    InterfaceElement::addChild(std::move(vertical));
    InterfaceElement::addChild(std::move(horizontal));
    // The captured this stays usable because removeChild refuses to hand the bars out of the view.
    m_sbarHorz->positionListeners().add([this](NewScrollBar*, std::int32_t position) {
        m_scrollPosition.x = position;
        placeContents();
    });
    m_sbarVert->positionListeners().add([this](NewScrollBar*, std::int32_t position) {
        m_scrollPosition.y = position;
        placeContents();
    });
}

void ScrollView::read(Scriptory& layout) {
    // The named style is copied before the other keys are read, so the layout's own values
    // override it.
    if (std::string name; layout.GetString("scrollViewStyle", name, kStyleNameLength))
        if (StyleSheet* sheet = StyleSheet::instance())
            if (const ScrollView* style = sheet->getScrollViewStyle(layout, name); style && style != this)
                copyScrollViewFrom(*style);
    readLayout(*this, layout);  // the numbered children go into the contents
    layout.GetBool("scrollHorz", m_scrollHorz);
    layout.GetBool("scrollVert", m_scrollVert);
    // Only a table that yields exactly four integers is taken; otherwise the rectangle from the
    // style or the default stays.
    if (std::array<int, 4> box{};
        layout.GetType("contentsRect") == LuaType::Table && layout.GetIntArray("contentsRect", box) == box.size())
        m_contentsRect = {box[0], box[1], box[2], box[3]};
    readPoint(layout, "scrollPosition", m_scrollPosition);
    const UIPoint scrolled = m_scrollPosition;
    if (const auto table = layout.Enter("VertScrollBar")) {
        // Read into a temporary and copied over the existing bar, so m_sbarVert and the child list
        // keep referring to the same object.
        const NewScrollBar bar(layout);
        copyBarInto(*m_sbarVert, bar, kVertName, NewScrollBar::Vertical);
    }
    if (const auto table = layout.Enter("HorzScrollBar")) {
        const NewScrollBar bar(layout);
        copyBarInto(*m_sbarHorz, bar, kHorzName, NewScrollBar::Horizontal);
    }
    m_scrollPosition = scrolled;  // a bar's own position is not the view's
    if (const auto table = layout.Enter("ContentsFrame")) {
        const NewFrame frame(layout);
        m_contents->copyFromWithChildren(frame);
        m_contents->setName(kContentsName);
    }
}

void ScrollView::draw(UIPoint origin, const UIBox& clip) {
    m_contents->m_backgroundColor = m_backgroundColor;
    InterfaceElement::draw(origin, clip);
}

void ScrollView::addChild(std::unique_ptr<InterfaceElement> child) {
    if (!m_contents) {
        InterfaceElement::addChild(std::move(child));
        return;
    }
    m_contents->addChild(std::move(child));
}

std::unique_ptr<InterfaceElement> ScrollView::removeChild(InterfaceElement* child) {
    if (!child || child == m_contents || child == m_sbarVert || child == m_sbarHorz)
        return nullptr;  // the view's own parts stay
    // The contents are searched first because addChild puts children there; the view's own list is
    // the fallback.
    if (m_contents)
        if (auto removed = m_contents->removeChild(child))
            return removed;
    return InterfaceElement::removeChild(child);
}

void ScrollView::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {
    layoutBars();
    // Needed even if no bar reports a new position, since the frame's size depends on the viewport
    // as well as on the scroll.
    placeContents();
}

void ScrollView::onWheelUp() {
    if (m_sbarVert && m_sbarVert->isVisible())
        m_sbarVert->onWheelUp();
}

void ScrollView::onWheelDown() {
    if (m_sbarVert && m_sbarVert->isVisible())
        m_sbarVert->onWheelDown();
}

void ScrollView::copyScrollViewFrom(const ScrollView& other) {
    if (&other == this)
        return;
    copyFrom(other);
    m_scrollHorz = other.m_scrollHorz;
    m_scrollVert = other.m_scrollVert;
    m_contentsRect = other.m_contentsRect;
    const UIPoint scrolled = other.m_scrollPosition;
    copyBarInto(*m_sbarVert, *other.m_sbarVert, kVertName, NewScrollBar::Vertical);
    copyBarInto(*m_sbarHorz, *other.m_sbarHorz, kHorzName, NewScrollBar::Horizontal);
    m_sbarHorz->setVisible(other.m_sbarHorz->isVisible());
    m_sbarVert->setVisible(other.m_sbarVert->isVisible());
    m_contents->copyFromWithChildren(*other.m_contents);
    m_contents->setName(kContentsName);
    // Restored after the bars are copied, because their listeners write this view's
    // m_scrollPosition.
    m_scrollPosition = scrolled;
    layoutBars();
}

void ScrollView::setContentsRect(const UIBox& rect) {
    m_contentsRect = rect;
    m_scrollPosition = {0, 0};
    placeContents();
    layoutBars();
    // The bars go to 0 only after layoutBars has given them the new ranges. With one argument
    // setPosition sets the scroll value; with two, as in layoutBars, it places the element.
    m_sbarHorz->setPosition(0);
    m_sbarVert->setPosition(0);
}

void ScrollView::setHorzScrollBarVisible(bool visible) {
    m_scrollPosition.x = 0;
    m_sbarHorz->setVisible(visible);
    // Hiding or showing this bar changes the viewport's height, so the frame and both bars are
    // laid out again, not just the horizontal one.
    placeContents();
    layoutBars();
}

void ScrollView::setVertScrollBarVisible(bool visible) {
    m_scrollPosition.y = 0;
    m_sbarVert->setVisible(visible);
    placeContents();
    layoutBars();
}

void ScrollView::scrollVerticallyTo(std::int32_t y) {
    m_sbarVert->setPosition(y);  // its listener moves the contents
}

// Only visible bars take space: a 200 by 100 view with a vertical bar 16 wide and the horizontal
// one hidden leaves 184 by 100.
UIBox ScrollView::viewport() const {
    const std::int32_t vw = m_sbarVert->isVisible() ? m_sbarVert->width() : 0;
    const std::int32_t hh = m_sbarHorz->isVisible() ? m_sbarHorz->height() : 0;
    return {0, 0, m_width - vw, m_height - hh};
}

void ScrollView::layoutBars() {
    const UIBox view = viewport();
    const std::int32_t vw = m_sbarVert->isVisible() ? m_sbarVert->width() : 0;
    const std::int32_t hh = m_sbarHorz->isVisible() ? m_sbarHorz->height() : 0;
    const std::int32_t horzBreadth = breadth(*m_sbarHorz, true);
    const std::int32_t vertBreadth = breadth(*m_sbarVert, false);
    // The range ends where the last part of the contents meets the viewport's edge: contents 500
    // high from 0 in a viewport of 100 scroll from 0 to 400. Contents of 80 give an end of -20,
    // passed to setRange as it is.
    m_sbarHorz->setRange(m_contentsRect.x, m_contentsRect.x + m_contentsRect.w - view.w);
    m_sbarVert->setRange(m_contentsRect.y, m_contentsRect.y + m_contentsRect.h - view.h);
    m_sbarHorz->setVisibleLength(view.w);
    m_sbarVert->setVisibleLength(view.h);
    // The breadth comes from the increment button, so a hidden bar is placed too: in a view 200
    // wide, a button 16 wide puts the vertical bar at x = 184.
    m_sbarHorz->setPosition(0, m_height - horzBreadth);
    m_sbarVert->setPosition(m_width - vertBreadth, 0);
    // Each bar is shortened by the other while that one shows, which leaves the corner free.
    m_sbarHorz->setSize(m_width - vw, horzBreadth);
    m_sbarVert->setSize(vertBreadth, m_height - hh);
}

void ScrollView::placeContents() {
    const UIBox view = viewport();
    m_contents->setPosition(-m_scrollPosition.x, -m_scrollPosition.y);
    // The size grows by the scroll, so the far edge stays at the viewport's edge while the origin
    // moves out of view. Contents 500 high in a viewport of 100, scrolled by 50, sit at -50 with
    // height 150 and so still reach 100.
    m_contents->setSize(std::min(m_contentsRect.w, view.w) + m_scrollPosition.x,
                        std::min(m_contentsRect.h, view.h) + m_scrollPosition.y);
}

}  // namespace UI
