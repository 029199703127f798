#pragma once

#include "MainUI/KeyBindings.h"
#include "UI/Draw/UIBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scriptory;
struct Region;
struct RegionRect;
struct ScreenEntry;
struct UIEvent;

namespace UI {

class InterfaceElement;
class NewFrame;

/// One section of a layout file: a root element with its tree, a place on the 800 x 600 canvas, the regions through
/// which it takes input, hot keys, handler strings and sounds. The base of every screen of the game; the screen
/// manager owns every loaded screen, and a screen owns its root element and its regions. A screen has regions only
/// while it is shown and not click-through. Its identifier is its root element's id.
class NewUIScreen {
public:
    /// Root: a NewFrame named "NewUIScreen::m_rootElement" at (0, 0), 100 x 100; one region rectangle, one empty slot.
    explicit NewUIScreen(std::string_view name);
    NewUIScreen(const NewUIScreen&) = delete;
    NewUIScreen& operator=(const NewUIScreen&) = delete;
    /// Deletes the regions, then the root and its tree.
    virtual ~NewUIScreen();

    // What derived screens build on, in their historical order.
    /// "onDraw", then the root at the screen's position with the whole canvas as clip.
    virtual void draw();
    /// "onUpdate"; Update to every enabled, visible element of the tree (a skipped element skips its subtree); then
    /// follows the root's size.
    virtual void update(std::int32_t elapsedMs);
    /// True when it became the top shown screen, false when it is being hidden.
    virtual void onActivated(bool active) {}
    virtual void onScreenResized(std::int32_t oldWidth, std::int32_t oldHeight) {}
    virtual void onShown(bool shown) {}
    /// True after joining the manager's shown list, false after leaving it.
    virtual void onAddedToActive(bool added) {}
    /// On the fresh state before the layout file is loaded.
    virtual void registerConstants(Scriptory& state) {}
    /// When the section exists, before it is entered.
    virtual void beforeLoad(Scriptory& state) {}
    /// Inside the section, after the elements are built.
    virtual void afterLoad(Scriptory& state) {}
    /// Derived screens look up their named elements here.
    virtual void bindElements() {}
    /// Whether, while shown, the screens below it wait for it: a question or a notice for its answer, a movie for its
    /// end. Their hot keys, clicks and the buttons that their keys press do nothing meanwhile.
    virtual bool holdsScreensBelow() const { return false; }
    /// Whether a press of any button beside it while it is shown, on another screen, closes it and does nothing more:
    /// a menu that stands open until a choice. A press on a window shown over it is that window's, and while a screen
    /// over it holds the screens below, it waits as they do.
    virtual bool closesOnPressBeside() const { return false; }
    /// The key events that the root passes up.
    virtual void onKeyPressed(std::uint8_t key, std::int32_t modifiers) {}
    virtual void onKeyReleased(std::uint8_t key, std::int32_t modifiers) {}
    virtual void onKeyRepeat(std::uint8_t key, std::int32_t modifiers) {}

    /// Reads one section. A file that does not load changes nothing; a missing section warns and leaves an empty
    /// screen. `m_filename` is set and, with bindNow, bindElements runs.
    void load(std::string_view filename, std::string_view section, bool bindNow);

    /// By name, ignoring case, anywhere in the tree; null when absent.
    InterfaceElement* getElement(std::string_view name);
    InterfaceElement* getElementById(std::uint32_t id);
    void addElement(std::unique_ptr<InterfaceElement> element);
    std::unique_ptr<InterfaceElement> removeElement(InterfaceElement* element);
    InterfaceElement* rootElement() const;

    /// Rebuilds the regions when the position changes.
    void setPosition(std::int32_t x, std::int32_t y);
    /// The root takes the size and the screen takes the root's result; a single rectangle without -1 follows it;
    /// regions rebuilt; onScreenResized and "onResize".
    void setSize(std::int32_t width, std::int32_t height);
    /// Sound, regions, mouse-capture claim, onShown, "onShow" or "onHide"; nothing when unchanged.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    /// Hides or shows the first region. Fatal without one.
    void setCapturing(bool capturing);
    /// Whether any region rectangle strictly contains the event point (canvas units).
    bool containsPoint(const UIEvent& event) const;
    /// The manager's showScreenByName of m_nextScreen; warns and returns null when it is not set.
    NewUIScreen* showNextScreen(std::int32_t transition);
    NewUIScreen* showPreviousScreen(std::int32_t transition);
    ScreenEntry toEntry() const;
    /// The pointer in canvas units, as the screen manager reads it.
    static UIPoint getPointerPosition();

    std::uint32_t id() const;
    const std::string& name() const { return m_name; }
    const std::string& type() const { return m_type; }
    void setType(std::string_view type) { m_type = type; }
    const std::string& filename() const { return m_filename; }
    UIBox rect() const { return m_rect; }
    bool isClickThrough() const { return m_clickThrough; }
    bool callsUpdateWhenInactive() const { return m_callUpdateWhenInactive; }
    /// The first region, or null while the screen has none.
    Region* firstRegion() const { return m_regions.empty() ? nullptr : m_regions.front(); }
    const std::vector<UIBox>& regionRects() const { return m_regionRects; }
    /// The "Hotkeys" of the layout. Their commands run as handlers of this screen.
    const KeyBindings& hotkeys() const { return m_hotkeys; }
    /// Installs the hot keys into the first region, or takes them out of it while an element of this screen has the
    /// keyboard focus: the focused element hears every key, and no hot key fires meanwhile. The manager calls it when
    /// the focus moves.
    void refreshHotkeys();
    /// Moves the regions to where the canvas now lies in the window, keeping them, their order and what they hold.
    void placeRegions();
    void setNextScreen(std::string_view name) { m_nextScreen = name; }
    void setPreviousScreen(std::string_view name) { m_previousScreen = name; }

    /// A width or height of -1 in a region rectangle stands for the screen's.
    static constexpr std::int32_t kScreenExtent = -1;

protected:
    enum class Handler : std::uint8_t { OnUpdate, OnShow, OnHide, OnDraw, OnResize, OnLoad, Count };
    const std::string& handler(Handler which) const { return m_handlers[static_cast<std::size_t>(which)]; }

    std::string m_filename;
    std::string m_name;
    std::string m_type;
    bool m_shown = false;
    UIBox m_rect;
    std::unique_ptr<NewFrame> m_rootElement;
    std::string m_stylesheet;  ///< stored only: there is one stylesheet
    std::string m_nextScreen;
    std::string m_previousScreen;
    KeyBindings m_hotkeys;
    std::string m_handlers[static_cast<std::size_t>(Handler::Count)];
    std::int32_t m_hAlign = -1;  ///< recorded when the layout aligns the screen: UIAlign values, -1 none
    std::int32_t m_vAlign = -1;
    std::vector<Region*> m_regions;  ///< owned by the region tree; deleted by this screen (regDelete)
    bool m_claimMousePress = false;
    std::vector<UIBox> m_regionRects;  ///< relative to the screen's position
    std::string m_soundOnShow;
    std::string m_soundOnHide;
    bool m_callUpdateWhenInactive = false;
    bool m_clickThrough = false;  ///< no regions, no pointer input

    /// Runs one of the screen's handler strings; the screen is not deleted before it returns.
    void runHandler(Handler which);

private:
    void rebuildRegions();
    void deleteRegions();
    /// A region rectangle on the canvas: moved by the screen's position, -1 sizes replaced by the screen's.
    UIBox regionBox(const UIBox& rect) const;
    /// Where a region rectangle is drawn in the window.
    RegionRect windowRectOf(const UIBox& rect) const;
    void readSection(Scriptory& state);
    void readRegions(Scriptory& state);
    void readElements(Scriptory& state);
    /// 0, 1 or 2 for the first edge, "Center" or "Middle", the last edge; -1 for anything else.
    static std::int32_t alignIndex(std::string_view text, std::string_view first, std::string_view last);
};

}  // namespace UI
