/*
 * Implements the node of the interface's tree, in which a parent owns its children and has a raw
 * link back from each. Adding or removing a child runs the parent's arrangement, which can resize
 * the parent and so climb toward the screen, while a resize also goes down to children that follow
 * their parent's size. Drawing passes an origin and a shrinking clip box down the tree. Listeners
 * and script handlers may delete the element they run for, so event delivery, resizing and draw()
 * hold a life token and stop once it has expired.
 */
#include "UI/InterfaceElement.h"

#include "Debug/Debug.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UILine.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/ElementFactory.h"
#include "UI/NewUIScreen.h"
#include "UI/StyleSheet.h"
#include "UI/UIScreenManager.h"
#include "UI/UIScript.h"
#include "UI/UISoundMap.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/RadioButton.h"
#include "Util/Text.h"

#include <algorithm>

namespace UI {

namespace {

/// Ids are never reused while the process runs.
std::uint32_t s_lastId = 0;

/// The help tip's text as the label shows it: through the application's key-name formatter when the element names a
/// command and the formatter is installed.
std::u16string helpText(std::int32_t hotKeyID, const std::u16string& text) {
    // The cut comes after formatting, so it also bounds text that the formatter made longer.
    constexpr std::size_t kHelpTextCapacity = 255;
    std::u16string result = text;
    // Zero means that the element names no command, and the text is then left as written.
    if (hotKeyID != 0)
        if (const HelpTextFormatter formatter = helpTextFormatter())
            result = formatter(hotKeyID, text);
    if (result.size() > kHelpTextCapacity)
        result.resize(kHelpTextCapacity);
    return result;
}

/// Keeps the element's screen from being deleted while one of its handlers runs.
class ScreenInUse {
public:
    // The manager is looked up once and kept, so the begin and the end of the use reach the same
    // one. Without a manager or a screen both do nothing.
    explicit ScreenInUse(NewUIScreen* screen) : m_screen(screen), m_manager(UIScreenManager::instance()) {
        if (m_manager && m_screen)
            m_manager->beginUse(m_screen);
    }
    // A copy would end the use twice for one begin.
    ScreenInUse(const ScreenInUse&) = delete;
    ~ScreenInUse() {
        if (m_manager && m_screen)
            m_manager->endUse(m_screen);
    }

private:
    NewUIScreen* m_screen;
    UIScreenManager* m_manager;
};

}  // namespace

// The other constructors delegate to this one, so each element gets an id of its own, copies
// included.
InterfaceElement::InterfaceElement(DefaultsOnly) : m_id(++s_lastId) {
    onEnabledChanged(true);
}

InterfaceElement::InterfaceElement(InterfaceElement* parent, std::string_view name) : InterfaceElement(DefaultsOnly{}) {
    // The style is copied before the name is set, because copying overwrites the name. The
    // comparison keeps the default style from being copied into itself.
    if (StyleSheet* sheet = StyleSheet::instance())
        if (const InterfaceElement* style = sheet->defaultElementStyle(); style && style != this)
            copyFromWithChildren(*style);
    if (!name.empty())
        m_name = name;
    // The parent owns the new element from here on. One made with a parent must therefore come
    // from new, and its creator must not delete it.
    if (parent)
        parent->addChild(std::unique_ptr<InterfaceElement>(this));
}

InterfaceElement::InterfaceElement(Scriptory& layout) : InterfaceElement(DefaultsOnly{}) {
    // The stylesheet's default element is not copied on this path; values come from the defaults
    // and from what the layout names.
    readLayout(*this, layout);
}

InterfaceElement::InterfaceElement(const InterfaceElement& prototype) : InterfaceElement(DefaultsOnly{}) {
    // Copies the content and clones the children. The copy has no parent and no screen until it is
    // added somewhere.
    copyFromWithChildren(prototype);
}

InterfaceElement::~InterfaceElement() {
    // Items that were taken out of the tree but not out of the group outlive it.
    for (RadioItem* item : m_radioGroup)
        item->setGroup(nullptr);
    m_radioGroup.clear();
    // The children go while this element's members still exist, and each tells the manager to
    // forget it before this element does.
    for (auto& child : m_children)
        child.reset();
    m_children.clear();
    if (UIScreenManager* manager = UIScreenManager::instance())
        manager->forgetElement(this);
}

std::unique_ptr<InterfaceElement> InterfaceElement::clone() const {
    return std::make_unique<InterfaceElement>(*this);
}

// Tree.

void InterfaceElement::addChild(std::unique_ptr<InterfaceElement> child) {
    if (!child)
        return;
    // Taken before the move, as `child` is empty afterwards.
    InterfaceElement& added = *child;
    added.m_parent = this;
    m_children.push_back(std::move(child));
    // Parent and screen are set before the arrangement below, because that can send size changes
    // up through them.
    added.setScreen(m_screen);
    if (auto* radio = dynamic_cast<RadioButton*>(&added))
        addRadioItem(radio);
    // Arranged first, as this may change the size of this element, which resizeToParent() then
    // reads.
    arrangeChildren();
    if (added.m_resizeToParent)
        added.resizeToParent();
}

std::unique_ptr<InterfaceElement> InterfaceElement::removeChild(InterfaceElement* child) {
    if (!child)
        return nullptr;
    // Looks among the direct children only, not deeper. Ids are unique, so at most one matches.
    const auto found = std::ranges::find_if(m_children, [&](const auto& c) { return c->m_id == child->m_id; });
    if (found == m_children.end())
        return nullptr;
    std::unique_ptr<InterfaceElement> removed = std::move(*found);
    m_children.erase(found);
    // Detached before the rest is arranged. The caller now owns the element, and dropping the
    // result deletes it. A radio button stays listed in its group until removeRadioItem() is
    // called.
    removed->m_parent = nullptr;
    removed->setScreen(nullptr);
    arrangeChildren();
    return removed;
}

void InterfaceElement::setScreen(NewUIScreen* screen) {
    m_screen = screen;
    // The link is held by each element, so the whole subtree has to be told.
    for (const auto& child : m_children)
        child->setScreen(screen);
}

InterfaceElement* InterfaceElement::findChild(std::string_view name) {
    // The search starts with the element itself and goes depth first, ignoring case. Where names
    // repeat, the first in child order wins, including anything nested inside an earlier child.
    if (strEqualNoCase(m_name, name))
        return this;
    for (const auto& child : m_children)
        if (InterfaceElement* found = child->findChild(name))
            return found;
    return nullptr;
}

InterfaceElement* InterfaceElement::findChildById(std::uint32_t id) {
    if (m_id == id)
        return this;
    for (const auto& child : m_children)
        if (InterfaceElement* found = child->findChildById(id))
            return found;
    return nullptr;
}

void InterfaceElement::setChildEnabled(std::string_view name, bool enabled) {
    // An unknown name changes nothing. As findChild() starts with the element itself, its own name
    // works too.
    if (InterfaceElement* child = findChild(name))
        child->setEnabled(enabled);
}

void InterfaceElement::setChildVisible(std::string_view name, bool visible) {
    if (InterfaceElement* child = findChild(name))
        child->m_visible = visible;
}

void InterfaceElement::deleteAllChildren() {
    // Taken out of the list first, so that a child's destructor never sees a half-emptied list.
    auto doomed = std::move(m_children);
    m_children.clear();
    for (auto& child : doomed)
        child.reset();
    // Arranged once, after all are gone, so an autosized element shrinks to its empty size in one
    // step.
    arrangeChildren();
}

void InterfaceElement::sortChildren(ChildOrder order) {
    std::vector<std::unique_ptr<InterfaceElement>> removed;
    // Taking the children out and adding them back sorts the list and renews their places, since
    // the arrangement follows list order.
    while (!m_children.empty())
        removed.push_back(removeChild(m_children.front().get()));
    const auto key = [order](const std::unique_ptr<InterfaceElement>& e) {
        return order == ChildOrder::CustomData2Ascending ? std::int64_t(e->m_customData2) : e->m_customData;
    };
    // The sort is stable, so children with equal keys keep their order.
    std::ranges::stable_sort(removed, {}, key);
    for (auto& child : removed)
        addChild(std::move(child));
}

void InterfaceElement::addLine(const UILine& line) {
    // Stores a copy; the caller's line can go away afterwards.
    m_lines.push_back(std::make_unique<UILine>(line));
}

// Radio groups.

void InterfaceElement::deselectRadioGroup() {
    // Walks a copy of the list, so a setSelected() that changes the group does not upset the loop.
    for (RadioItem* item : std::vector(m_radioGroup))
        item->setSelected(false);
}

void InterfaceElement::removeRadioItem(RadioItem* item) {
    if (!item)
        return;
    item->setGroup(nullptr);
    std::erase(m_radioGroup, item);
}

void InterfaceElement::addRadioItem(RadioItem* item) {
    if (!item)
        return;
    // An item is listed by one group only, or a group it has left would still reach it.
    if (item->group() && item->group() != this)
        item->group()->removeRadioItem(item);
    // Adding an item again does not list it twice.
    if (std::ranges::find(m_radioGroup, item) == m_radioGroup.end())
        m_radioGroup.push_back(item);
    item->setGroup(this);
}

// Keys go up the tree to the screen.

void InterfaceElement::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {
    // An element with a parent passes the key up, and only the root hands it to the screen, so the
    // screen gets it once. Releases and repeats below take the same path.
    if (m_parent)
        m_parent->onKeyPressed(key, modifiers);
    else if (m_screen)
        m_screen->onKeyPressed(key, modifiers);
}

void InterfaceElement::onKeyReleased(std::uint8_t key, std::int32_t modifiers) {
    if (m_parent)
        m_parent->onKeyReleased(key, modifiers);
    else if (m_screen)
        m_screen->onKeyReleased(key, modifiers);
}

void InterfaceElement::onKeyRepeat(std::uint8_t key, std::int32_t modifiers) {
    if (m_parent)
        m_parent->onKeyRepeat(key, modifiers);
    else if (m_screen)
        m_screen->onKeyRepeat(key, modifiers);
}

// State and geometry.

void InterfaceElement::setEnabled(bool enabled) {
    // The hook runs before the flag changes, so it can still read the old state. It also runs when
    // the state stays the same.
    onEnabledChanged(enabled);
    m_enabled = enabled;
}

void InterfaceElement::setGiveParentMouseInputRecursive(bool flag) {
    m_giveParentMouseInput = flag;
    for (const auto& child : m_children)
        child->setGiveParentMouseInputRecursive(flag);
}

void InterfaceElement::setMinSize(std::int32_t w, std::int32_t h) {
    m_minWidth = w;
    m_minHeight = h;
    m_hasMinSize = true;
    // Setting the present size again applies the new limit at once. With autosize on, setSize()
    // does nothing and the limit counts from the next arrangement.
    setSize(m_width, m_height);
}

void InterfaceElement::setMaxSize(std::int32_t w, std::int32_t h) {
    m_maxWidth = w;
    m_maxHeight = h;
    m_hasMaxSize = true;
    setSize(m_width, m_height);
}

void InterfaceElement::setAutoarrange(bool flag) {
    const bool changed = m_autoarrange != flag;
    m_autoarrange = flag;
    // Switching it off leaves the children where they are.
    if (changed && flag)
        arrangeChildren();
}

void InterfaceElement::setAutoarrangeWidth(std::int32_t w) {
    if (m_autoarrangeWidth == w)
        return;
    m_autoarrangeWidth = w;
    if (m_autoarrange)
        arrangeChildren();
}

void InterfaceElement::setAutosize(bool flag) {
    if (m_autosize == flag)
        return;
    m_autosize = flag;
    // Switching autosize on fits the element to its children now; switching it off keeps the size
    // it has.
    arrangeChildren();
}

void InterfaceElement::setPosition(std::int32_t x, std::int32_t y) {
    // An unchanged position tells the parent nothing, which spares it a needless arrangement.
    if (m_x == x && m_y == y)
        return;
    m_x = x;
    m_y = y;
    if (m_parent)
        m_parent->onChildMoved();
}

void InterfaceElement::setSize(std::int32_t w, std::int32_t h) {
    // With autosize on, sizes from outside are ignored. arrangeChildren() calls resize() directly
    // and so still gets through.
    if (!m_autosize)
        resize(w, h);
}

void InterfaceElement::resize(std::int32_t w, std::int32_t h) {
    // Kept from before the limits, because the screen further down is given the size asked for and
    // not the limited one.
    const std::int32_t requestedW = w;
    const std::int32_t requestedH = h;
    if (m_hasMinSize) {
        w = std::max(w, m_minWidth);
        h = std::max(h, m_minHeight);
    }
    // Applied after the minimum, so the maximum wins if they conflict: minimum 100 with maximum 50
    // gives 50.
    if (m_hasMaxSize) {
        w = std::min(w, m_maxWidth);
        h = std::min(h, m_maxHeight);
    }
    // Leaves at least one unit between the margins. With a margin of 5, a width of 8 becomes 11.
    // This comes after the limits and can exceed the maximum.
    if (w <= 2 * m_marginWidth)
        w = 2 * m_marginWidth + 1;
    if (h <= 2 * m_marginHeight)
        h = 2 * m_marginHeight + 1;
    // Stops here when nothing changes, so handlers do not run again and sizes passed between
    // parent and child come to rest.
    if (w == m_width && h == m_height)
        return;
    const std::int32_t oldWidth = m_width;
    const std::int32_t oldHeight = m_height;
    m_width = w;
    m_height = h;
    // The hook and the script below may delete this element, so the token is taken before them and
    // tested before the parent is read.
    const auto alive = lifeToken();
    onResized(oldWidth, oldHeight);
    runUIScript(handler(Handler::OnResize));
    if (alive.expired())
        return;
    // A child reports to its parent. Only an autosized root goes on to size the screen, and not
    // while it is the modal popup.
    if (m_parent) {
        m_parent->onChildResized();
    } else if (m_screen && m_autosize) {
        const UIScreenManager* manager = UIScreenManager::instance();
        const bool popup = manager && manager->getModalPopup() == this;
        const UIBox screen = m_screen->rect();
        // A screen that already has this size is left alone, which ends the exchange when the
        // screen sizes its root in turn.
        if (!popup && (requestedW != screen.w || requestedH != screen.h))
            m_screen->setSize(requestedW, requestedH);
    }
    for (InterfaceElement* child : childPointers())
        child->resizeToParent();
}

void InterfaceElement::resizeToParent() {
    // Fills the parent from this element's position to the far corner: at x 30 in a parent 200
    // wide, the width becomes 170. An autosized element ignores this, as setSize() does.
    if (m_parent && m_resizeToParent)
        setSize(m_parent->m_width - m_x, m_parent->m_height - m_y);
}

void InterfaceElement::arrangeChildren() {
    // Placing and sizing children tells this element again (onChildMoved, onChildResized); one pass is enough.
    if (m_arranging)
        return;
    m_arranging = true;
    const std::int32_t s = m_autoarrangeSpace;
    if (m_autoarrange) {
        // With a space of 4 and a width limit of 100, three children of 40 by 20 go to (4, 4),
        // (48, 4) and (4, 28): the third would reach 132, so it starts a new row 24 lower. Hidden
        // children take up room too.
        std::int32_t x = s, y = s, rowHeight = s;
        for (InterfaceElement* child : childPointers()) {
            // The first child of a row stays there even when it is wider than the limit, or it
            // would leave an empty row above it.
            if (x != s && x + child->m_width > m_autoarrangeWidth) {
                y += rowHeight;
                x = s;
                rowHeight = s;
            }
            child->setPosition(x, y);
            x += child->m_width + s;
            if (child->m_height > rowHeight)
                rowHeight = child->m_height + s;
        }
    }
    if (m_autosize) {
        // Runs after the placing, since it reads the new positions. The three children in the
        // example above give 92 by 52, and a margin of 3 makes that 98 by 58. Without children the
        // content is 1 by 1.
        std::int32_t w = 1, h = 1;
        for (const auto& child : m_children) {
            w = std::max(w, child->m_x + child->m_width + s);
            h = std::max(h, child->m_y + child->m_height + s);
        }
        resize(w + 2 * m_marginWidth, h + 2 * m_marginHeight);
    }
    m_arranging = false;
}

// A snapshot for loops whose body may add or remove children, which would invalidate iterators
// into the list itself.
std::vector<InterfaceElement*> InterfaceElement::childPointers() const {
    std::vector<InterfaceElement*> pointers;
    pointers.reserve(m_children.size());
    for (const auto& child : m_children)
        pointers.push_back(child.get());
    return pointers;
}

UIPoint InterfaceElement::getAbsolutePosition() const {
    const UIScreenManager* manager = UIScreenManager::instance();
    const InterfaceElement* popup = manager ? manager->getModalPopup() : nullptr;
    // Adds up positions and margins toward the root. An element at (8, 8) in a root at (100, 50)
    // with margins of 5, on a screen at (10, 20), comes to (123, 83).
    UIPoint position{m_x, m_y};
    if (this == popup)
        return position;
    for (const InterfaceElement* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        position =
            position + UIPoint{ancestor->m_x + ancestor->m_marginWidth, ancestor->m_y + ancestor->m_marginHeight};
        // The modal popup acts as a root: its own position and margins count, but neither its
        // ancestors nor the screen do.
        if (ancestor == popup)
            return position;
    }
    if (m_screen) {
        const UIBox screen = m_screen->rect();
        position = position + UIPoint{screen.x, screen.y};
    }
    return position;
}

UIBox InterfaceElement::getAbsoluteRect() const {
    const UIPoint p = getAbsolutePosition();
    return {p.x, p.y, m_width, m_height};
}

// Drawing.

void InterfaceElement::draw(UIPoint origin, const UIBox& clip) {
    // A hidden element skips its whole subtree, and its "onDraw" handler does not run.
    if (!m_visible)
        return;
    const UIBox box{origin.x, origin.y, m_width, m_height};
    if (!box.overlaps(clip))
        return;
    const auto alive = lifeToken();
    drawSelf(origin, clip);
    if (!alive.expired())  // an "onDraw" handler may take the element away
        drawChildrenAndLines(origin, clip);
}

void InterfaceElement::drawSelf(UIPoint origin, const UIBox& clip) {
    // Runs first, so that what the handler changes shows in this frame. The box is built
    // afterwards and tested against the clip again, because the handler may have changed the size.
    runUIScript(handler(Handler::OnDraw));
    const UIBox box{origin.x, origin.y, m_width, m_height};
    if (!box.overlaps(clip))
        return;
    const UIColor fill = m_enabled ? m_backgroundColor : m_disabledColor;
    // With a border the drawing call gets the whole box and the clip. The plain fill has no clip
    // argument, so its box is cut here and drawn as a quad with four equal corner colours.
    if (m_borderWidth > 0 || m_outerBorderWidth > 0) {
        UIRectDesc rect;
        rect.fill = fill;
        rect.border = m_enabled ? m_borderColor : m_disabledBorderColor;
        rect.left = float(box.x);
        rect.top = float(box.y);
        rect.right = float(box.right());
        rect.bottom = float(box.bottom());
        rect.borderWidth = float(m_borderWidth);
        rect.outerBorderWidth = float(m_outerBorderWidth);
        UIDraw::drawRect(rect, clip);
    } else if (m_backgroundColor.a != 0) {
        const UIBox area = box.intersect(clip);
        UIGradientDesc quad;
        for (UIColor& colour : quad.colours)
            colour = fill;
        const float l = float(area.x), t = float(area.y), r = float(area.right()), b = float(area.bottom());
        quad.corners[0] = {l, t};
        quad.corners[1] = {r, t};
        quad.corners[2] = {r, b};
        quad.corners[3] = {l, b};
        UIDraw::drawGradientQuad(quad);
    }

    const UIBox graphicClip = box.intersect(clip);
    // The disabled graphic replaces both background graphics. A disabled element without one keeps
    // showing its backgrounds.
    if (m_enabled || !m_disabledGraphic) {
        if (m_backgroundGraphic && m_backgroundGraphicVisible) {
            Graphic& graphic = *m_backgroundGraphic;
            // Copied elements share one graphic, so the changes made for this draw are undone
            // right after it; otherwise they would show in the others.
            const bool blackAndWhite = graphic.m_blackAndWhite;
            const UIColor colour = graphic.m_colour;
            if (m_greyscale)
                graphic.m_blackAndWhite = true;
            // An alpha of 0 means no colour of its own, and the graphic keeps the one it has.
            if (m_backgroundGraphicColor.a != 0)
                graphic.m_colour = m_backgroundGraphicColor;
            drawGraphic(graphic, box, graphicClip);
            graphic.m_blackAndWhite = blackAndWhite;
            graphic.m_colour = colour;
        }
        if (m_backgroundGraphic2 && m_backgroundGraphic2Visible)
            drawGraphic(*m_backgroundGraphic2, box, graphicClip);
    } else {
        m_disabledGraphic->draw(box, graphicClip, UIAlign::Left, UIAlign::Top);
    }
}

void InterfaceElement::drawGraphic(const Graphic& graphic, const UIBox& box, const UIBox& clip) const {
    // Tiles start at the box's top left corner, so the graphic's alignment counts only when it is
    // not repeated.
    if (m_backgroundRepeat)
        graphic.drawTiled({box.x, box.y}, box, clip);
    else
        graphic.draw(box, clip, m_graphicHAlign, m_graphicVAlign);
}

void InterfaceElement::drawChildrenAndLines(UIPoint origin, const UIBox& clip) {
    // Children are placed in the area inside the margins and clipped to it, so they do not draw
    // over the margins.
    const UIBox content{origin.x + m_marginWidth, origin.y + m_marginHeight, m_width - 2 * m_marginWidth,
                        m_height - 2 * m_marginHeight};
    if (!content.overlaps(clip))
        return;
    const UIBox childClip = content.intersect(clip);
    const UIPoint contentOrigin{content.x, content.y};
    const auto alive = lifeToken();
    for (InterfaceElement* child : childPointers()) {
        // Recorded before the tests below, so hidden children and those outside the clip get the
        // current clip too.
        child->m_lastClip = childClip;
        if (!child->m_visible)
            continue;
        // The child's position is an offset from where its alignment puts it. In content 200 wide,
        // a child 50 wide with x 10 is drawn at 10 from the left, at 85 when centred and at 160
        // when aligned right.
        UIPoint at = contentOrigin + UIPoint{child->m_x, child->m_y};
        if (child->m_hAlign == UIAlign::Centre)
            at.x += (content.w - child->m_width) / 2;
        else if (child->m_hAlign == UIAlign::Right)
            at.x += content.w - child->m_width;
        if (child->m_vAlign == UIAlign::Centre)
            at.y += (content.h - child->m_height) / 2;
        else if (child->m_vAlign == UIAlign::Bottom)
            at.y += content.h - child->m_height;
        const UIBox placed{at.x, at.y, child->m_width, child->m_height};
        if (!placed.overlaps(childClip) || placed.w <= 0 || placed.h <= 0)
            continue;
        // Under a disabled parent an enabled child is switched off just for this draw. Its own
        // children see it disabled and are treated alike, so the look reaches the whole subtree. A
        // child already disabled is left alone and is not enabled afterwards.
        const bool drawnDisabled = !m_enabled && child->m_enabled;
        if (drawnDisabled) {
            child->onEnabledChanged(false);
            child->m_enabled = false;
        }
        const auto childAlive = child->lifeToken();
        child->draw(at, childClip);
        // This element is tested first, as the child can only be restored if the loop goes on. The
        // child has its own token because a handler may remove it alone.
        if (alive.expired())
            return;  // an "onDraw" handler took the tree away
        if (drawnDisabled && !childAlive.expired()) {
            child->onEnabledChanged(true);
            child->m_enabled = true;
        }
    }
    const UIPoint lineOrigin = contentOrigin + UIPoint{m_marginWidth, m_marginHeight};
    // Lines come after the children and so lie over them.
    for (const auto& line : m_lines)
        line->draw(lineOrigin, childClip);
}

// Events.

bool InterfaceElement::handleEvent(UIEventType type, UIEvent& event) {
    // True when the element keeps mouse input for itself, false when its parent is to have it. The
    // press, release and click cases return this, even when the double-click setting makes them do
    // nothing.
    const bool declined = !m_giveParentMouseInput;
    const UIPoint point{event.x, event.y};
    const std::int32_t button = event.button;
    const ScreenInUse inUse(m_screen);
    const auto alive = lifeToken();

    // The steps of one delivery: sound, operation, listeners, handler string. Each may delete this element (a
    // listener that rebuilds a list, a handler that reloads the screen); later steps then do nothing.
    const auto mouse = [&](Sound sound, void (InterfaceElement::*operation)(UIPoint, std::int32_t),
                           MouseListeners& listeners, Handler which) {
        UISoundMap::playElementSound(m_sounds[std::size_t(sound)]);
        (this->*operation)(point, button);
        if (alive.expired())
            return;
        listeners(this, point.x, point.y, button);
        if (alive.expired())
            return;
        // The handler's text is copied, because the script may delete the element that holds the
        // original while it runs.
        runUIScript(std::string(handler(which)));
    };
    const auto key = [&](Sound sound, void (InterfaceElement::*operation)(std::uint8_t, std::int32_t),
                         KeyListeners& listeners, Handler which) {
        // The same steps as for the mouse, with the key and its modifiers in place of the point
        // and button.
        UISoundMap::playElementSound(m_sounds[std::size_t(sound)]);
        (this->*operation)(event.key, event.modifiers);
        if (alive.expired())
            return;
        listeners(this, event.key, event.modifiers);
        if (alive.expired())
            return;
        runUIScript(std::string(handler(which)));
    };

    switch (type) {
    case UIEventType::MouseMoved:
        // An element that gives its mouse input away runs nothing for a move. The result is false
        // in either case, so a move does not count as used.
        if (m_giveParentMouseInput)
            return false;
        onMouseMoved(point, button);
        if (!alive.expired())
            m_mouseMoved(this, point.x, point.y, button);
        if (!alive.expired())
            runUIScript(std::string(handler(Handler::OnMouseMoved)));
        return false;
    case UIEventType::MouseReleasedSecond:
        // Where double clicks are allowed, the second release is left out, as MouseDoubleClicked
        // stands for it. Where they are not, it counts as a plain release, so fast clicking on a
        // button counts each time. The second press and click below work alike.
        if (m_allowDoubleClicks)
            return declined;
        [[fallthrough]];
    case UIEventType::MouseReleased:
        mouse(Sound::OnReleased, &InterfaceElement::onMouseReleased, m_mouseReleased, Handler::OnMouseReleased);
        return declined;
    case UIEventType::MousePressedSecond:
        if (m_allowDoubleClicks)
            return declined;
        [[fallthrough]];
    case UIEventType::MousePressed:
        mouse(Sound::OnPressed, &InterfaceElement::onMousePressed, m_mousePressed, Handler::OnMousePressed);
        return declined;
    case UIEventType::MouseClickedSecond:
        if (m_allowDoubleClicks)
            return declined;
        [[fallthrough]];
    case UIEventType::MouseClicked:
        mouse(Sound::OnClicked, &InterfaceElement::onMouseClicked, m_mouseClicked, Handler::OnMouseClicked);
        return declined;
    case UIEventType::MouseDoubleClicked:
        // An element that does not allow double clicks has already treated the second click as a
        // plain one.
        if (!m_allowDoubleClicks)
            return declined;
        // No sound of its own: the clicks that make it have theirs.
        onMouseDoubleClicked(point, button);
        if (!alive.expired())
            m_mouseDoubleClicked(this, point.x, point.y, button);
        if (!alive.expired())
            runUIScript(std::string(handler(Handler::OnMouseDoubleClicked)));
        return declined;
    case UIEventType::MouseEnter:
        // The flag makes enter and exit take turns: a repeated enter, or an exit without an enter,
        // does nothing and returns false. It changes before any handler runs, so an enter sent
        // from a handler finds it set.
        if (m_mouseOver)
            return false;
        m_mouseOver = true;
        UISoundMap::playElementSound(m_sounds[std::size_t(Sound::OnEnter)]);
        onMouseEnter(point, button);
        if (alive.expired())
            return true;
        // The tip is shown before the listeners run, so a listener can still replace the label's
        // text.
        showHelpTip();
        m_mouseEnter(this, point.x, point.y, button);
        if (!alive.expired())
            runUIScript(std::string(handler(Handler::OnMouseEnter)));
        return true;
    case UIEventType::MouseExit:
        if (!m_mouseOver)
            return false;
        m_mouseOver = false;
        UISoundMap::playElementSound(m_sounds[std::size_t(Sound::OnExit)]);
        onMouseExit(point, button);
        if (alive.expired())
            return true;
        restoreHelpTip();
        m_mouseExit(this, point.x, point.y, button);
        if (!alive.expired())
            runUIScript(std::string(handler(Handler::OnMouseExit)));
        return true;
    case UIEventType::WheelDown:
        if (m_giveParentMouseInput)
            return false;
        onWheelDown();
        return true;
    case UIEventType::WheelUp:
        if (m_giveParentMouseInput)
            return false;
        onWheelUp();
        return true;
    case UIEventType::KeyPressed:
        // Key events count as handled whether or not anything reacted to them.
        key(Sound::OnKeyDown, &InterfaceElement::onKeyPressed, m_keyPressed, Handler::OnKeyPressed);
        return true;
    case UIEventType::KeyReleased:
        key(Sound::OnKeyUp, &InterfaceElement::onKeyReleased, m_keyReleased, Handler::OnKeyReleased);
        return true;
    case UIEventType::KeyRepeat:
        key(Sound::OnKeyRepeat, &InterfaceElement::onKeyRepeat, m_keyRepeat, Handler::OnKeyRepeat);
        return true;
    case UIEventType::Update:
        // An update returns false, so it is not reported as used.
        onUpdate(event.elapsed);
        if (!alive.expired())
            runUIScript(std::string(handler(Handler::OnUpdate)));
        return false;
    case UIEventType::FocusGained:
        onFocusChanged(true);
        if (!alive.expired())
            m_focusGained(this);
        return true;
    case UIEventType::FocusLost:
        onFocusChanged(false);
        if (!alive.expired())
            m_focusLost(this);
        return true;
    }
    return false;
}

bool InterfaceElement::simulateClick(UIPoint point, std::int32_t button) {
    UIEvent event;
    event.x = point.x;
    event.y = point.y;
    event.button = button;
    // A button's press handler may delete the element, so the token is tested before each further
    // step. The result is that of the last step delivered.
    const auto alive = lifeToken();
    bool result = handleEvent(UIEventType::MousePressed, event);
    if (!alive.expired())
        result = handleEvent(UIEventType::MouseReleased, event);
    if (!alive.expired())
        result = handleEvent(UIEventType::MouseClicked, event);
    return result;
}

bool InterfaceElement::simulateDoubleClick(UIPoint point, std::int32_t button) {
    UIEvent event;
    event.x = point.x;
    event.y = point.y;
    event.button = button;
    const auto alive = lifeToken();
    bool result = false;
    // One full click, then the double click and its release. The order matters to listeners that
    // expect a press before a release.
    for (const UIEventType type : {UIEventType::MousePressed, UIEventType::MouseReleased, UIEventType::MouseClicked,
                                   UIEventType::MouseDoubleClicked, UIEventType::MouseReleased}) {
        if (alive.expired())
            break;
        result = handleEvent(type, event);
    }
    return result;
}

// Help tips.

NewTextLabel* InterfaceElement::helpTipLabel() const {
    NewUIScreen* screen = m_screen;
    // A tip can go to a label on another screen, found by name. Without that name, the element's
    // own screen is searched.
    if (!m_helpTipScreen.empty()) {
        UIScreenManager* manager = UIScreenManager::instance();
        screen = manager ? manager->findScreen(m_helpTipScreen, true) : nullptr;
    }
    if (!screen)
        return nullptr;
    // Null as well when the element of that name is not a text label, so callers need only one
    // test.
    return dynamic_cast<NewTextLabel*>(screen->getElement(m_helpTipTextLabel));
}

bool InterfaceElement::hasDisabledAncestry() const {
    // Starts with the element itself, so its own disabled state counts too.
    for (const InterfaceElement* e = this; e; e = e->m_parent)
        if (!e->m_enabled)
            return true;
    return false;
}

void InterfaceElement::showHelpTip() {
    if (m_helpTip.empty())
        return;
    // The disabled text is used only when there is one and this element or an ancestor is
    // disabled. An element without a normal tip has returned above, so a disabled text alone shows
    // nothing.
    const std::u16string& text = !m_disabledHelpTip.empty() && hasDisabledAncestry() ? m_disabledHelpTip : m_helpTip;
    if (m_helpTipTextLabel.empty())
        return;
    if (NewTextLabel* label = helpTipLabel())
        label->setText(helpText(m_hotKeyID, text), true);
}

void InterfaceElement::restoreHelpTip() {
    if (m_helpTip.empty() || m_helpTipTextLabel.empty())
        return;
    if (NewTextLabel* label = helpTipLabel())
        label->setText(helpText(label->m_hotKeyID, label->m_helpTip), true);
}

// Copying.

void InterfaceElement::copyFrom(const InterfaceElement& prototype) {
    // Copying from itself would lose the lines, as they are cleared before they are read. Id,
    // parent, screen, children and listeners are not copied.
    if (&prototype == this)
        return;
    const InterfaceElement& p = prototype;
    m_visible = p.m_visible;
    m_name = p.m_name;
    m_backgroundGraphic = p.m_backgroundGraphic;
    m_backgroundGraphic2 = p.m_backgroundGraphic2;
    m_disabledGraphic = p.m_disabledGraphic;
    m_backgroundGraphicVisible = p.m_backgroundGraphicVisible;
    m_backgroundGraphic2Visible = p.m_backgroundGraphic2Visible;
    m_backgroundColor = p.m_backgroundColor;
    m_backgroundRepeat = p.m_backgroundRepeat;
    // Position and size are set directly, so no limits apply, no parent is told and no "onResize"
    // handler runs.
    m_x = p.m_x;
    m_y = p.m_y;
    m_width = p.m_width;
    m_height = p.m_height;
    m_customData = p.m_customData;
    m_customData2 = p.m_customData2;
    m_customData3 = p.m_customData3;
    m_autosize = p.m_autosize;
    m_autoarrange = p.m_autoarrange;
    m_autoarrangeWidth = p.m_autoarrangeWidth;
    m_autoarrangeSpace = p.m_autoarrangeSpace;
    m_borderColor = p.m_borderColor;
    m_borderWidth = p.m_borderWidth;
    m_outerBorderWidth = p.m_outerBorderWidth;
    m_giveParentFocus = p.m_giveParentFocus;
    m_giveParentMouseInput = p.m_giveParentMouseInput;
    m_disabledBorderColor = p.m_disabledBorderColor;
    m_disabledColor = p.m_disabledColor;
    m_backgroundGraphicColor = p.m_backgroundGraphicColor;
    // Each element owns its lines, so they are copied one by one, while the graphics above are
    // shared.
    m_lines.clear();
    for (const auto& line : p.m_lines)
        m_lines.push_back(std::make_unique<UILine>(*line));
    m_greyscale = p.m_greyscale;
    m_resizeToParent = p.m_resizeToParent;
    m_minWidth = p.m_minWidth;
    m_minHeight = p.m_minHeight;
    m_maxWidth = p.m_maxWidth;
    m_maxHeight = p.m_maxHeight;
    m_hasMinSize = p.m_hasMinSize;
    m_hasMaxSize = p.m_hasMaxSize;
    m_marginWidth = p.m_marginWidth;
    m_marginHeight = p.m_marginHeight;
    m_hAlign = p.m_hAlign;
    m_vAlign = p.m_vAlign;
    m_graphicHAlign = p.m_graphicHAlign;
    m_graphicVAlign = p.m_graphicVAlign;
    // Hook first and flag second, as in setEnabled().
    onEnabledChanged(p.m_enabled);
    m_enabled = p.m_enabled;
    std::ranges::copy(p.m_handlers, std::begin(m_handlers));
    std::ranges::copy(p.m_sounds, std::begin(m_sounds));
    m_allowDoubleClicks = p.m_allowDoubleClicks;
    m_helpTip = p.m_helpTip;
    m_disabledHelpTip = p.m_disabledHelpTip;
    m_helpTipTextLabel = p.m_helpTipTextLabel;
    m_helpTipScreen = p.m_helpTipScreen;
    m_mouseOver = p.m_mouseOver;
}

void InterfaceElement::copyFromWithChildren(const InterfaceElement& prototype) {
    // The settings come first, so that adding the children arranges them by the copied rules.
    // Children already present stay, and the clones are added after them.
    copyFrom(prototype);
    for (const InterfaceElement* child : prototype.childPointers())
        addChild(child->clone());
}

}  // namespace UI
