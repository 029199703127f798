#pragma once

#include "UI/Draw/UIAlign.h"
#include "UI/Draw/UIBox.h"
#include "UI/Draw/UIColor.h"
#include "UI/ListenerList.h"
#include "UI/UIEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scriptory;
struct UILine;

namespace UI {

class Graphic;
class NewTextLabel;
class NewUIScreen;
class RadioItem;

/// The base of every widget of the toolkit. Elements form trees: a screen owns one root, every element owns its
/// children (the last child is drawn last and hit first) and its lines; graphics are shared by counted references with
/// copies and styles. Geometry is in canvas units (800 x 600, y down): {x, y} is relative to the parent's content box,
/// which is the element shrunk by the margins on each side. `screen` is the same along a whole tree and null outside
/// any screen. How events reach an element (hit test, clicks, capture, focus, popup) is the screen manager's; this
/// class delivers one event to one element and draws itself and its children.
///
/// The handler strings are run by runUIScript; a handler may reload or delete its own screen, which the screen manager
/// defers until the handler has returned. Destroying an element tells the screen manager to forget it (capture, popup,
/// pressed element, focus).
class InterfaceElement {
public:
    using MouseListeners =
        ListenerList<InterfaceElement*, std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*button*/>;
    using KeyListeners = ListenerList<InterfaceElement*, std::uint8_t /*key*/, std::int32_t /*modifiers*/>;
    using FocusListeners = ListenerList<InterfaceElement*>;

    /// The handler strings, in the order layouts list them.
    enum class Handler : std::uint8_t {
        OnMouseMoved,
        OnMouseClicked,
        OnMouseEnter,
        OnMouseExit,
        OnMousePressed,
        OnMouseReleased,
        OnMouseDoubleClicked,
        OnKeyPressed,
        OnKeyReleased,
        OnKeyRepeat,
        OnResize,
        OnUpdate,
        OnLoad,
        OnDraw,
        Count
    };
    /// The sound names, played through the interface sound map.
    enum class Sound : std::uint8_t {
        OnEnter,
        OnExit,
        OnClicked,
        OnPressed,
        OnReleased,
        OnKeyDown,
        OnKeyUp,
        OnKeyRepeat,
        Count
    };

    /// From a parent and a name, both optional: takes the stylesheet's default element style with its children, then
    /// the name, then adds itself to the parent (which then owns it).
    explicit InterfaceElement(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// From a layout table: the common keys and numbered children (readLayout).
    explicit InterfaceElement(Scriptory& layout);
    /// From a prototype: copyFromWithChildren. Every constructor takes the next id.
    InterfaceElement(const InterfaceElement& prototype);
    InterfaceElement& operator=(const InterfaceElement&) = delete;
    /// Deletes the children in list order, then has the screen manager forget this element.
    virtual ~InterfaceElement();

    /// Tells whether the element still exists: a listener or handler may delete the element it runs for.
    std::weak_ptr<const void> lifeToken() const { return m_lifeToken; }

    // The 27 operations that widgets override, in their historical order.
    /// A new element of the same class, copied from this one, children cloned. The caller owns it.
    virtual std::unique_ptr<InterfaceElement> clone() const;
    /// Draws with the top-left at `origin` (absolute canvas point) inside `clip`; nothing when hidden or outside.
    virtual void draw(UIPoint origin, const UIBox& clip);
    /// Takes ownership; sets parent and screen, joins a radio button to radioGroup, arranges, then fits the child to
    /// this element when it asks to.
    virtual void addChild(std::unique_ptr<InterfaceElement> child);
    /// Unlinks a direct child (matched by id) without deleting it and hands it back; null when it is not a child.
    virtual std::unique_ptr<InterfaceElement> removeChild(InterfaceElement* child);
    /// Stores the position unless unchanged, then tells the parent (onChildMoved).
    virtual void setPosition(std::int32_t x, std::int32_t y);
    /// resize unless `autosize` is set (then nothing).
    virtual void setSize(std::int32_t w, std::int32_t h);
    /// Automatic arrangement (autoarrange) then automatic sizing (autosize). Re-entry from a child moved or added by
    /// the arrangement itself is ignored.
    virtual void arrangeChildren();
    virtual void onMouseMoved(UIPoint point, std::int32_t button) {}
    virtual void onMousePressed(UIPoint point, std::int32_t button) {}
    virtual void onMouseReleased(UIPoint point, std::int32_t button) {}
    virtual void onMouseClicked(UIPoint point, std::int32_t button) {}
    virtual void onMouseDoubleClicked(UIPoint point, std::int32_t button) {}
    virtual void onMouseEnter(UIPoint point, std::int32_t button) {}
    virtual void onMouseExit(UIPoint point, std::int32_t button) {}
    virtual void onResized(std::int32_t oldWidth, std::int32_t oldHeight) {}
    virtual void onUpdate(std::int32_t elapsedMs) {}
    virtual void onWheelUp() {}
    virtual void onWheelDown() {}
    virtual void onFocusChanged(bool gained) {}
    /// Called before `enabled` is stored.
    virtual void onEnabledChanged(bool enabled) {}
    /// Passed to the parent, or to the screen for a root; nothing without either.
    virtual void onKeyPressed(std::uint8_t key, std::int32_t modifiers);
    virtual void onKeyReleased(std::uint8_t key, std::int32_t modifiers);
    virtual void onKeyRepeat(std::uint8_t key, std::int32_t modifiers);
    virtual void onChildMoved() { arrangeChildren(); }
    virtual void onChildResized() { arrangeChildren(); }
    /// With a parent and `resizeToParent` set: setSize(parent width - x, parent height - y).
    virtual void resizeToParent();
    /// Whether a turn of the wheel over the element moves it (a list, a scroll bar, a scroll view): with no element
    /// holding the focus, the wheel goes to the innermost such element under the pointer, and to no other.
    virtual bool scrollsWithWheel() const { return false; }

    // Tree.
    void setScreen(NewUIScreen* screen);
    /// Depth first, an element before its children; names compare ignoring ASCII case. Null when absent.
    InterfaceElement* findChild(std::string_view name);
    InterfaceElement* findChildById(std::uint32_t id);
    void setChildEnabled(std::string_view name, bool enabled);
    void setChildVisible(std::string_view name, bool visible);
    void deleteAllChildren();
    enum class ChildOrder : std::uint8_t { CustomData2Ascending, CustomDataAscending };
    /// Removes every child, sorts stably, adds them back.
    void sortChildren(ChildOrder order);
    void addLine(const UILine& line);
    const std::vector<std::unique_ptr<InterfaceElement>>& children() const { return m_children; }
    /// The children as they are now: a walk over this copy survives children added or removed by what it calls.
    std::vector<InterfaceElement*> childPointers() const;
    InterfaceElement* parent() const { return m_parent; }
    NewUIScreen* screen() const { return m_screen; }

    // Radio group: the radio items among the children, borrowed.
    void deselectRadioGroup();
    void removeRadioItem(RadioItem* item);
    void addRadioItem(RadioItem* item);

    // State and geometry.
    /// onEnabledChanged, then the store.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    void setGiveParentMouseInput(bool flag) { m_giveParentMouseInput = flag; }
    void setGiveParentMouseInputRecursive(bool flag);
    void setHelpTip(std::u16string_view text) { m_helpTip = text; }
    void setDisabledHelpTip(std::u16string_view text) { m_disabledHelpTip = text; }
    void setHelpTipTextLabel(std::string_view name) { m_helpTipTextLabel = name; }
    void setHelpTipScreen(std::string_view name) { m_helpTipScreen = name; }
    /// Store the bound, then setSize with the current size so that it is clamped again.
    void setMinSize(std::int32_t w, std::int32_t h);
    void setMaxSize(std::int32_t w, std::int32_t h);
    void setAutoarrange(bool flag);
    void setAutoarrangeWidth(std::int32_t w);
    void setAutosize(bool flag);
    /// Clamps to the bounds, then to at least 2 x margin + 1; on a change calls onResized and "onResize", tells the
    /// parent, or resizes an autosized screen, and fits every child that asks to.
    void resize(std::int32_t w, std::int32_t h);
    UIBox getRect() const { return {m_x, m_y, m_width, m_height}; }
    UIPoint getPosition() const { return {m_x, m_y}; }
    /// Adds every ancestor's position and margins and the screen's position; a modal-popup tree is in canvas units.
    UIPoint getAbsolutePosition() const;
    UIBox getAbsoluteRect() const;
    UIPoint toLocal(UIPoint point) const { return point - getAbsolutePosition(); }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    const std::string& name() const { return m_name; }
    void setName(std::string_view name) { m_name = name; }
    std::uint32_t id() const { return m_id; }

    // Events.
    /// Delivers one event to this element only: sound, virtual operation, listeners, handler string. True when it took
    /// the event; an element with giveParentMouseInput declines presses, releases and clicks after handling them.
    bool handleEvent(UIEventType type, UIEvent& event);
    /// Pressed, released, clicked; the last result.
    bool simulateClick(UIPoint point, std::int32_t button);
    /// Pressed, released, clicked, double-clicked, released.
    bool simulateDoubleClick(UIPoint point, std::int32_t button);

    MouseListeners& mouseMovedListeners() { return m_mouseMoved; }
    MouseListeners& mouseEnterListeners() { return m_mouseEnter; }
    MouseListeners& mouseExitListeners() { return m_mouseExit; }
    MouseListeners& mousePressedListeners() { return m_mousePressed; }
    MouseListeners& mouseReleasedListeners() { return m_mouseReleased; }
    MouseListeners& mouseClickedListeners() { return m_mouseClicked; }
    MouseListeners& mouseDoubleClickedListeners() { return m_mouseDoubleClicked; }
    KeyListeners& keyPressedListeners() { return m_keyPressed; }
    KeyListeners& keyReleasedListeners() { return m_keyReleased; }
    KeyListeners& keyRepeatListeners() { return m_keyRepeat; }
    FocusListeners& focusGainedListeners() { return m_focusGained; }
    FocusListeners& focusLostListeners() { return m_focusLost; }

    const std::string& handler(Handler which) const { return m_handlers[static_cast<std::size_t>(which)]; }
    void setHandler(Handler which, std::string_view text) { m_handlers[static_cast<std::size_t>(which)] = text; }
    const std::string& sound(Sound which) const { return m_sounds[static_cast<std::size_t>(which)]; }
    void setSound(Sound which, std::string_view name) { m_sounds[static_cast<std::size_t>(which)] = name; }

    /// Everything but hotKeyID, id, parent, screen, listeners, radio group and children; lines are replaced by copies.
    void copyFrom(const InterfaceElement& prototype);
    /// copyFrom, then a clone of each of the prototype's children added after this element's own.
    void copyFromWithChildren(const InterfaceElement& prototype);

    // The element record. Layout readers and widgets set these directly.
    bool m_autosize = false;
    bool m_visible = true;
    bool m_enabled = true;
    std::string m_name = "unnamed";
    bool m_backgroundGraphicVisible = true;
    bool m_backgroundGraphic2Visible = false;
    std::shared_ptr<Graphic> m_backgroundGraphic;
    std::shared_ptr<Graphic> m_backgroundGraphic2;
    std::shared_ptr<Graphic> m_disabledGraphic;
    std::int32_t m_graphicHAlign = UIAlign::Left;
    std::int32_t m_graphicVAlign = UIAlign::Top;
    UIColor m_backgroundColor;
    UIColor m_borderColor;
    UIColor m_disabledColor;
    UIColor m_disabledBorderColor;
    UIColor m_backgroundGraphicColor;  ///< replaces the graphic's colour while drawn when its alpha is not 0
    std::int32_t m_borderWidth = 0;
    std::int32_t m_outerBorderWidth = 0;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_width = 0;  ///< 0 until the first resize: such an element is neither drawn as a child nor hit
    std::int32_t m_height = 0;
    std::int64_t m_customData = 0;  ///< free for the owner of the element
    std::int32_t m_customData2 = 0;
    std::int32_t m_customData3 = 0;
    bool m_backgroundRepeat = false;  ///< tile the background graphics instead of aligning them
    bool m_autoarrange = false;
    std::int32_t m_autoarrangeWidth = 0;
    std::int32_t m_autoarrangeSpace = 0;
    bool m_giveParentFocus = false;
    bool m_giveParentMouseInput = false;
    bool m_resizeToParent = false;
    std::int32_t m_minWidth = 0;
    std::int32_t m_minHeight = 0;
    std::int32_t m_maxWidth = 0;
    std::int32_t m_maxHeight = 0;
    bool m_hasMinSize = false;
    bool m_hasMaxSize = false;
    std::int32_t m_marginWidth = 0;   ///< inset of the content box, left and right
    std::int32_t m_marginHeight = 0;  ///< inset of the content box, top and bottom
    std::int32_t m_hotKeyID = 0;      ///< key-binding command whose key name goes into the help tip; 0 none
    bool m_greyscale = false;
    std::int32_t m_hAlign = UIAlign::Left;  ///< moves the drawing only: hits use the unaligned rectangle
    std::int32_t m_vAlign = UIAlign::Top;
    UIBox m_lastClip;  ///< the clip with which the parent last drew this element
    std::u16string m_helpTip;
    std::u16string m_disabledHelpTip;
    std::string m_helpTipTextLabel;
    std::string m_helpTipScreen;
    bool m_mouseOver = false;  ///< set by the first MouseEnter, cleared by MouseExit
    bool m_allowDoubleClicks = false;

protected:
    /// The defaults of the record and the next id, nothing else: no style, no reading. Widgets that read their own
    /// tables start from this and then call their reader, so that their own operations take part in the reading.
    struct DefaultsOnly {};
    explicit InterfaceElement(DefaultsOnly);

    /// Fills, borders and graphics within R = {origin, size}, clipped; runs "onDraw". Widgets call it from draw.
    void drawSelf(UIPoint origin, const UIBox& clip);
    /// Children at the content box, then the lines.
    void drawChildrenAndLines(UIPoint origin, const UIBox& clip);

private:
    void showHelpTip();
    void restoreHelpTip();
    NewTextLabel* helpTipLabel() const;
    bool hasDisabledAncestry() const;
    void drawGraphic(const Graphic& graphic, const UIBox& box, const UIBox& clip) const;

    std::vector<std::unique_ptr<InterfaceElement>> m_children;
    std::vector<std::unique_ptr<UILine>> m_lines;
    std::uint32_t m_id = 0;  ///< unique per process; every constructor takes the next
    InterfaceElement* m_parent = nullptr;
    NewUIScreen* m_screen = nullptr;
    std::vector<RadioItem*> m_radioGroup;
    MouseListeners m_mouseMoved, m_mouseEnter, m_mouseExit, m_mousePressed, m_mouseReleased, m_mouseClicked,
        m_mouseDoubleClicked;
    KeyListeners m_keyPressed, m_keyReleased, m_keyRepeat;
    FocusListeners m_focusGained, m_focusLost;
    std::string m_handlers[static_cast<std::size_t>(Handler::Count)];
    std::string m_sounds[static_cast<std::size_t>(Sound::Count)];
    bool m_arranging = false;  ///< guards arrangeChildren against its own re-entry
    std::shared_ptr<const char> m_lifeToken = std::make_shared<const char>('\0');
};

}  // namespace UI
