// The in-game interface: it turns the player's mouse and keys into selections, command modes and orders while a game
// runs, and draws the main screen. It never changes the simulation itself: every order goes through the order
// senders and the network, so a recorded game plays back without it.
#pragma once

#include "MainUI/MainUIModes.h"
#include "MainUI/ScreenEffects.h"
#include "MainUI/UISelection.h"
#include "Math/Vector.h"

#include <cstdint>
#include <memory>

struct Region;
class MainUIImpl;
class PiePlate;
class Player;
class SensorsBlobList;
class SensorsManager;
enum class MainUICommand;

/// One instance, from the first instance() (the "Main Screen" start) to the "Main Screen" stop.
class MainUI {
public:
    static MainUI* instance();
    static bool exists();
    static void destroyInstance();
    /// The "Main Screen" game module.
    static bool startModule();
    static bool stopModule();
    /// The save hook of the "Campaign" game module: clears every selection set.
    static bool saveCampaign();
    /// After a game is set up or loaded: the control groups 1 to 19 from the local player's squadrons.
    static void restoreControlGroups();

    MainUI();
    MainUI(const MainUI&) = delete;
    MainUI& operator=(const MainUI&) = delete;
    ~MainUI();

    // Commands and command modes; ids and modes out of range are ignored.

    void enableAllCommands();
    /// Cancelling always stays enabled.
    void disableAllCommands();
    void enableCommand(int id);
    void disableCommand(int id);
    bool isCommandEnabled(int id) const;
    /// Whether a menu may offer the interface command now: it is enabled, so is the key command that gives it (a
    /// mission that switched that key off switches the command off wherever it is offered), and the selection holds a
    /// ship that can do what it orders.
    bool offersCommand(int id) const;
    void enableAllCommandModes();
    /// Also returns to the normal mode.
    void disableAllCommandModes();
    void enableCommandMode(CommandMode mode);
    void disableCommandMode(CommandMode mode);
    void resetCommandMode();
    /// Runs an enabled interface command with its two arguments; the handler's result, else whether it is enabled.
    bool runKeyCommand(int id, int argument1, int argument2);
    /// A key binding's or a script's key command.
    void dispatchKeyCommand(int id, int argument1, int argument2);

    // Permissions. The setters that return a value return the previous one, for the caller to restore.

    void setInputEnabled(bool enabled);
    bool setMouseOverEnabled(bool enabled);
    bool setEdgePanEnabled(bool enabled);
    bool setSelectAllowed(bool allowed);
    bool setPanningAllowed(bool allowed);
    bool setRightClickMenuAllowed(bool allowed);
    /// The id of the object under the pointer when the right-click menu last opened, for the order of the command
    /// (attack, guard, harvest, dock, capture, special attack) when the order can aim at it; 0 otherwise.
    std::uint32_t rightClickMenuTarget(int command) const;
    void setOverlaysVisible(bool visible);
    bool overlaysVisible() const;
    void setLeftClickAllowed(bool allowed);
    void setMiddleClickAllowed(bool allowed);
    void setRightClickAllowed(bool allowed);
    void setLeftDragAllowed(bool allowed);
    void setMiddleDragAllowed(bool allowed);
    void setRightDragAllowed(bool allowed);
    void setDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
    bool isDrawingEnabled() const { return m_drawingEnabled; }
    void setSavedPanning(bool panning);
    bool savedPanning() const;
    void allowPlayerOrders(bool allowed);
    /// Brackets: each true is undone by one false.
    void blockOrders(bool blocked);
    void clearButtons();

    // Queries for the other parts of the interface

    bool isMoveDiscUp() const;
    bool isWaypointState() const;
    bool waypointPathsVisible() const;
    bool isCameraDragging() const;
    InterfaceState interfaceState() const;
    CommandMode commandMode() const;
    vector3 piePlateOrigin() const;
    vector3 piePlateDestination() const;
    SensorsBlobList* blobSet();
    void setSensorsDistances(float first, float second, float factor);
    void setLocalPlayer(Player* player);

    // Each frame

    /// Before drawing: the camera, the mouse-over and band-box passes, the pie plate.
    void update(float dt);
    /// The main region's draw operation.
    void draw();

    UISelection& selection() { return m_selection; }
    const UISelection& selection() const { return m_selection; }
    MainUIImpl& impl() { return *m_impl; }
    const MainUIImpl& impl() const { return *m_impl; }
    SensorsManager* sensorsManager() { return m_sensorsManager.get(); }
    PiePlate* piePlate() { return m_piePlate.get(); }
    Region* region() { return m_region; }

    // The names by which older callers reach the same settings.

    void clearPendingMouseInput() { clearButtons(); }
    void setMilitaryEnabled(bool enabled) { m_selection.setMilitarySelection(enabled); }
    bool setRightClickMenuEnabled(bool enabled) { return setRightClickMenuAllowed(enabled); }
    void setClicksAllowed(bool allowed);
    void setCommandEnabled(MainUICommand command, bool enabled);
    void setAllCommandsEnabled(bool enabled) { enabled ? enableAllCommands() : disableAllCommands(); }
    void setAllCommandModesEnabled(bool enabled) { enabled ? enableAllCommandModes() : disableAllCommandModes(); }
    void runKeyCommand(MainUICommand command, bool on);

    // ---- Key handlers, commands, fade, letterbox and the main screen frame: declared here, built in their own
    // files. Keep this block when merging. ----
    // The fade and the letterbox of the main screen (see ScreenEffects).
    void fade(float level, float seconds) { m_screenEffects.fade(level, seconds); }
    void setFadeLevel(float level) { m_screenEffects.setFadeLevel(level); }
    float defaultFadeTime() const { return m_screenEffects.defaultFadeTime(); }
    bool endFade() { return m_screenEffects.endFade(); }
    bool isFadeClear() const { return m_screenEffects.isFadeClear(); }
    void setLetterboxBlocked(bool blocked) { m_screenEffects.setLetterboxBlocked(blocked); }
    void letterboxOn(float seconds) { m_screenEffects.letterboxOn(seconds); }
    void letterbox(float seconds, float ratio, bool force) { m_screenEffects.letterbox(seconds, ratio, force); }
    void letterboxOff(float seconds) { m_screenEffects.letterboxOff(seconds); }
    void setLetterboxAmount(float amount) { m_screenEffects.setLetterboxAmount(amount); }
    bool isLetterboxed() const { return m_screenEffects.isLetterboxed(); }
    /// The cameras' letterbox: opens or closes it over the time.
    void setLetterbox(bool on, float seconds, bool withInterface) { on ? letterboxOn(seconds) : letterboxOff(seconds); }
    ScreenEffects& screenEffects() { return m_screenEffects; }
    void setStatMonitorShown(bool shown) { m_statMonitorShown = shown; }
    bool isStatMonitorShown() const { return m_statMonitorShown; }
    void setNISDebugShown(bool shown) { m_nisDebugShown = shown; }
    bool isNISDebugShown() const { return m_nisDebugShown; }
    /// The labels and bars drawn over objects; the frame switches the overlay's elements to follow it.
    void setATIDisplayEnabled(bool enabled) { m_atiDisplay = enabled; }
    bool isATIDisplayEnabled() const { return m_atiDisplay; }
    // ---- end of the block ----

private:
    // The screen frame's state (the block above).
    ScreenEffects m_screenEffects;
    bool m_atiDisplay = true;
    bool m_statMonitorShown = false;
    bool m_nisDebugShown = false;

    bool m_allCommandsDisabled = false;
    bool m_drawingEnabled = true;
    UISelection m_selection;
    std::unique_ptr<SensorsManager> m_sensorsManager;
    std::unique_ptr<PiePlate> m_piePlate;
    std::unique_ptr<MainUIImpl> m_impl;
    Region* m_region = nullptr;
};

/// The handler of an interface command; it returns what running the command returns.
using MainUICommandHandler = bool (*)(MainUIImpl& ui);
/// Null for a command without a handler, and for ids out of range. Built with the interface commands.
MainUICommandHandler findCommandHandler(int id);
/// Runs the handler that a key command has without an interface command; false when it has none. Built with the
/// key handlers.
bool runDirectKeyHandler(int keyCommand, int argument);
