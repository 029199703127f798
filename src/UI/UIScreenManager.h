#pragma once

#include "MainUI/KeyBindings.h"
#include "Math/Vector.h"
#include "UI/Draw/UIBox.h"
#include "UI/ScreenEntry.h"
#include "UI/UIEvent.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Scriptory;
class UIDirectRenderer;
struct Region;

namespace UI {
class InterfaceElement;
class NewDropDownListBox;
class NewUIScreen;
}  // namespace UI

/// How a screen is shown; scripts know them as "ePopup" and "eTransition".
namespace ScreenTransition {
constexpr std::int32_t Popup = 0;       ///< on top of the shown screens
constexpr std::int32_t Transition = 1;  ///< hide the current top screen first
}  // namespace ScreenTransition

/// Owns every interface screen and runs them: loads them from the settings file's lists, keeps the shown screens in
/// drawing order (the last is the top), applies show, hide, load and delete requests at safe points (the start of the
/// next input event, update or draw, and the queries that say so), saves and restores sets of shown screens, routes
/// every input event (capture, modal popup, keyboard focus, then the screens from the top down, where a shown dialog
/// keeps the pointer's buttons from the screens below it until it is answered), makes clicks and
/// double clicks, updates the screens once a frame and draws them over everything else.
///
/// A screen is in exactly one of: not loaded; pending add (owned here); loaded and hidden; loaded and shown. Screens
/// are deleted only while the pending lists are applied, and never while one of their handlers runs: a screen that is
/// being updated, drawn or given input is deleted after that call returns. Deleting a screen takes it out of every
/// pending list. Lists are walked over copies, so handlers may show, hide, load and delete freely.
class UIScreenManager {
public:
    /// Starts the string table, creates the manager, starts the graphic registry and the sound map. False when the
    /// manager exists.
    static bool startup();
    /// Deletes every screen, then the renderer and lists; shuts down the registry, the sound map, the string table.
    static bool shutdown();
    static UIScreenManager* instance();

    UIScreenManager(const UIScreenManager&) = delete;
    UIScreenManager& operator=(const UIScreenManager&) = delete;
    ~UIScreenManager();

    // Screens by name and identifier.
    /// Exact name; the nearer the front of the loaded list wins. With warn, a miss traces "Warning, screen with name %s
    /// does not exist" (except while the scripted front end runs).
    UI::NewUIScreen* findScreen(std::string_view name, bool warn);
    UI::NewUIScreen* findScreenById(std::uint32_t id, bool warn);
    bool isScreenActive(std::string_view name) const;
    /// Applies the pending lists first unless they are being applied or the screens updated.
    UI::NewUIScreen* topScreen();
    const std::vector<UI::NewUIScreen*>& activeScreens();
    std::vector<UI::NewUIScreen*> loadedScreens();
    void screenEntries(std::vector<ScreenEntry>& out);
    /// The element of that name (ignoring case) in the top-most shown screen that has one; null when none has it.
    /// Played input finds the elements it clicks this way.
    UI::InterfaceElement* findShownElement(std::string_view name);
    /// The screen being updated, drawn or given input now; null outside those calls.
    UI::NewUIScreen* currentScreen() const { return m_currentScreen; }

    // Requests, applied with the pending lists.
    /// Transition 0 or 1 (ScreenTransition); another value traces "Warning: unknown ScreenTransitionType: %d" and
    /// shows as 0. Sound and handlers run now, the screen joins the shown list later.
    void showScreen(UI::NewUIScreen* screen, std::int32_t transition);
    UI::NewUIScreen* showScreenByName(std::string_view name, std::int32_t transition);
    void hideScreen(UI::NewUIScreen* screen);
    /// A shown screen comes above the others, as a screen shown now would, with no handler run; one that is not shown
    /// stays hidden.
    void raiseScreen(UI::NewUIScreen* screen);
    /// Also callable without a manager (then nothing); a name that is not loaded traces.
    static void hideScreenByName(std::string_view name);
    void showAllScreens();
    void hideAllScreens();
    void hideScreens(const std::vector<ScreenEntry>& entries);
    /// A screen that is done with, such as the loading screen once the game has started, does not come back when a
    /// state saved while it showed is restored.
    void forgetInSavedStates(std::string_view name);
    void showActivatedScreens(const std::vector<ScreenEntry>& entries);
    void setAllScreensEnabled(bool enabled);

    // Loading and deleting.
    /// Reads one list of the settings file ("FrontEndScreens", "GameScreens", "TransientScreens"); false when absent.
    static bool readScreenList(Scriptory& settings, std::string_view tableName, std::vector<ScreenEntry>& out);
    /// Through UI::createScreenByType; the new screen waits in the pending-add list. Null with a trace on failure.
    UI::NewUIScreen* loadScreen(std::string_view filename, std::string_view name, std::string_view type, bool bindNow);
    /// The new screens go to the front of the loaded list in their order, then each binds its elements.
    void loadScreens(const std::vector<ScreenEntry>& entries);
    void queueDelete(UI::NewUIScreen* screen);
    void queueDeleteByName(std::string_view name);
    void queueDeleteList(const std::vector<ScreenEntry>& entries);
    void deleteAllScreens();
    /// Reloads from the layout file and shows again when shown. A screen that asks for its own reload from one of its
    /// handlers is reloaded after the handler returns.
    void reloadScreen(UI::NewUIScreen* screen);
    void reloadScreenById(std::uint32_t id);
    void reloadScreenByName(std::string_view name);
    void reloadAllScreens();

    // Saved states: names of the shown screens in drawing order.
    void pushState();
    /// Shows again the screens shown at the push, in their old order; screens shown since stay shown.
    void popState();
    void popAllStates();

    // Input, focus and popups.
    /// Routes one event; true when an element took it. The wheel reaches the element that has the keyboard focus, and
    /// with none the innermost element under the pointer that scrolls with it (a list, a scroll bar), on the top screen
    /// under the pointer; no other element hears it.
    bool handleInput(UIEventType type, UIEvent& event);
    /// Delivers an event into one tree whose point is in the coordinates of e's parent content box.
    bool dispatchToElement(UI::InterfaceElement* element, UIEventType type, UIEvent& event);
    /// Climbs while giveParentFocus is set; FocusLost to the old, FocusGained to the new; the key-focus region follows.
    void setFocus(UI::InterfaceElement* element);
    UI::InterfaceElement* getFocus() const;
    void setCapture(UI::InterfaceElement* element);
    void releaseCapture();
    /// Also clears the pressed element. Null removes the popup.
    void setModalPopup(UI::InterfaceElement* element);
    UI::InterfaceElement* getModalPopup() const;
    /// The drop-down whose list is the modal popup; cleared when that drop-down is destroyed.
    void setOpenDropDown(UI::NewDropDownListBox* dropDown);
    UI::NewDropDownListBox* getOpenDropDown() const;
    /// Clears capture, popup, focus and pressed element wherever they name it; element destructors call it.
    void forgetElement(UI::InterfaceElement* element);
    /// Set during a frame when the interface took a pointer event; the in-game selection then ignores the pointer.
    bool isPointerOverInterface() const { return m_pointerOverInterface; }
    /// Set during a frame when the interface took that frame's wheel: a list, scroll bar or scroll view under the
    /// pointer, the element that holds the keyboard focus or the capture, a modal popup that is open, or the window
    /// under the pointer, where nothing of it scrolls too. The game camera then does not zoom with it.
    bool tookWheel() const { return m_wheelTaken; }
    /// The event operation of every screen region: region codes become interface events for handleInput.
    void handleRegionEvent(std::uint32_t code, int datum1);
    /// The canvas unit under the pointer, where drawing places the canvas in the window; outside 0 to 800 by 600 on a
    /// bar.
    static UIPoint pointerPosition();
    /// The parent of every screen region.
    Region* region() const { return m_region; }

    /// A screen between these is not deleted: a deletion asked for meanwhile unlinks it at once and frees it after the
    /// last endUse. Updates, draws, input and every handler string of a screen or its elements run inside such a pair.
    void beginUse(UI::NewUIScreen* screen);
    void endUse(UI::NewUIScreen* screen);
    /// Whether a shown screen above this one holds the screens below it: a question or a notice that waits for its
    /// answer, a movie that plays (`holdsScreensBelow`).
    bool isCovered(const UI::NewUIScreen& screen);
    /// Runs a command of the screen's hot keys as one of its handlers: the screen is the current one meanwhile, so
    /// that "UI_DialogAccept" and the like find it, and it is not deleted before the command returns.
    /// False, and not run, while the screen is covered: the key is left to the question or the movie over it, as the
    /// screen's clicks wait.
    bool runAsScreen(UI::NewUIScreen* screen, const std::string& command);
    /// The front-end keys of the key-binding file, installed into the manager's region.
    const KeyBindings& frontEndKeys() const { return m_frontEndKeys; }
    /// Where the front-end keys are read.
    static constexpr const char* kKeyBindingFile = "locale:scripts/keybindings.lua";

    // Per frame.
    /// From the region update task, after the region events of the frame.
    void update(float seconds);
    /// From the region draw task after the region draw operations; menus also call it to draw outside the frame.
    void renderAll();

    // Screens made by the program rather than by a layout, for tools that build them in code. Each acts on the
    // manager when there is one and does nothing otherwise; sizes are in pixels of the window.
    static bool loadScreen(std::string_view file, std::string_view className);
    static void addScreen(std::string_view name, const vector2& position, const vector2& size);
    static void showScreen(std::string_view name);
    static void hideScreen(std::string_view name);
    static void setControlText(std::string_view screen, std::string_view control, std::u16string_view text);
    static std::u16string getControlText(std::string_view screen, std::string_view control);
    static void setClickHandler(std::string_view screen, std::string_view control, std::function<void()> onClick);

    /// The option "-showScreens LIST": the screen list of that name in the settings file is loaded at the first update
    /// and its activated screens shown, as the front end does with its own lists. For trying screens out and for tests
    /// that play input into them.
    static constexpr const char* kShowScreensOption = "showScreens";

    /// The application tells the toolkit that the window has changed size: texts are wrapped and laid out again for
    /// the new size before the next frame, in the faces that the fonts have reloaded.
    static void displayResized();

    /// The application tells whether its scripted front end runs, during which a missing screen name is no news.
    static void setScriptedFrontEndQuery(bool (*running)());

    /// The user value of the manager's region, and its event mask (keys only).
    static constexpr std::uint32_t kRegionUserValue = 85;
    static constexpr std::uint32_t kRegionEventMask = 0x78000;
    /// The event mask of every screen region.
    static constexpr std::uint32_t kScreenRegionEventMask = 0x1FFFFFFF;

private:
    UIScreenManager();

    /// Deletes, adds, hides, shows; walks copies and never deletes a screen that is in use.
    void processQueues();
    void pollPointer(float seconds);
    /// Hides the shown screens that close on a press beside them and that the press is not on, nor on a screen over
    /// them, nor held by a screen over them that the screens below wait for; whether there was one.
    bool closeScreensPressedBeside(const UIEvent& event);
    /// Gives a turn of the wheel to what scrolls under the pointer on the top screen there; false when nothing does.
    bool offerWheel(UIEventType type, UIEvent& event);
    /// The innermost element of e's tree under the point (in the coordinates of e's parent's content box, as
    /// dispatchToElement takes it) that scrolls with the wheel; null when none does.
    static UI::InterfaceElement* wheelScrollerAt(UI::InterfaceElement& e, UIPoint point);
    void loadStartList();
    /// The canvas's place in the window, for what is measured before the first frame is drawn.
    static void syncCanvas();
    UIEvent makePointerEvent() const;
    bool isLoaded(const UI::NewUIScreen* screen) const;
    /// The screen drawn over all others that are shown, counting those whose show is still queued.
    UI::NewUIScreen* topShownScreen() const;
    /// When the top screen hides with nothing focused, the screen now on top gets back the element it last focused.
    void giveFocusBack();
    /// Remembers the element as the one that the screen gets back (giveFocusBack).
    void keepFocusOf(UI::NewUIScreen* screen, UI::InterfaceElement* element);
    std::vector<UI::NewUIScreen*> loadedPointers() const;

    std::vector<UI::NewUIScreen*> m_pendingShow;
    std::vector<UI::NewUIScreen*> m_pendingHide;
    std::vector<UI::NewUIScreen*> m_pendingRaise;
    std::vector<std::unique_ptr<UI::NewUIScreen>> m_pendingAdd;
    std::vector<UI::NewUIScreen*> m_pendingDelete;
    std::vector<UI::NewUIScreen*> m_activeScreens;  ///< drawing order: the last is the top
    std::vector<std::unique_ptr<UI::NewUIScreen>> m_loadedScreens;
    UI::NewUIScreen* m_currentScreen = nullptr;
    Region* m_region = nullptr;  ///< owned by the region tree
    UI::InterfaceElement* m_pressedElement = nullptr;
    std::deque<std::vector<ScreenEntry>> m_stateStack;
    KeyBindings m_frontEndKeys;  ///< "fekeys": heard while no element has the keyboard focus
    std::unique_ptr<UIDirectRenderer> m_renderer;
    bool m_updating = false;
    bool m_processingQueues = false;
    bool m_pointerOverInterface = false;
    bool m_wheelTaken = false;
    bool m_pressClosedScreen = false;  ///< the press closed a screen beside it: its release is taken too
    UI::InterfaceElement* m_capture = nullptr;
    UI::InterfaceElement* m_modalPopup = nullptr;
    UI::InterfaceElement* m_focus = nullptr;
    /// Each screen's last focused element, until it gives the focus up: a notice or dialog over it takes the keyboard
    /// only while it is shown.
    std::vector<std::pair<UI::NewUIScreen*, UI::InterfaceElement*>> m_screenFocus;
    UI::NewDropDownListBox* m_openDropDown = nullptr;
    std::vector<UI::NewUIScreen*> m_inUse;  ///< screens whose update, draw or input is running; deletion waits
    std::vector<std::unique_ptr<UI::NewUIScreen>> m_doomed;  ///< deleted while in use: unlinked, freed at endUse
    float m_pointerRest = 0;                                 ///< seconds the pointer has rested, up to 1
    std::int32_t m_lastPointerX = 0;
    std::int32_t m_lastPointerY = 0;
    std::string m_startList;  ///< the list of "-showScreens", until the first update loads it
};
