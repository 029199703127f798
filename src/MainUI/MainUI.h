#pragma once

#include "MainUI/ScreenEffects.h"
#include "Math/Vector.h"

#include <cstdint>

struct Region;
enum class MainUICommand;

/// The in-game interface: the region that covers the screen during a game, draws the game view and steers the camera.
class MainUI {
public:
    static bool exists() { return instance() != nullptr; }
    static MainUI* instance();
    static bool startModule();
    static bool stopModule();

    MainUI();
    MainUI(const MainUI&) = delete;
    MainUI& operator=(const MainUI&) = delete;
    ~MainUI();

    /// One frame of the main screen.
    void draw();
    void clearPendingMouseInput() { setCameraDrag(false); }

    // Each returns the previous setting.
    bool setPanningAllowed(bool allowed);
    bool setEdgePanEnabled(bool enabled);
    /// Whether keys and clicks reach the game view, and not just the interface's screens.
    void setInputEnabled(bool enabled) {}  // PENDING(MainUI): the input that this holds back

    // PENDING(MainUI): selection, orders, command modes, the letterbox and the sensors view
    void setMilitaryEnabled(bool enabled) {}
    bool setRightClickMenuEnabled(bool enabled) { return false; }
    void setSelectAllowed(bool allowed) {}
    void setMouseOverEnabled(bool enabled) {}
    void setClicksAllowed(bool allowed) {}
    void blockOrders(bool blocked) {}
    void setCommandEnabled(MainUICommand command, bool enabled) {}
    /// Cancelling always stays enabled.
    void setAllCommandsEnabled(bool enabled) {}
    void setAllCommandModesEnabled(bool enabled) {}
    void runKeyCommand(MainUICommand command, bool on) {}
    void setOverlaysVisible(bool visible) {}
    void setStatMonitorShown(bool shown) {}
    void setNISDebugShown(bool shown) {}
    /// The labels and bars drawn over objects.
    void setATIDisplayEnabled(bool enabled) { m_atiDisplay = enabled; }

    // --- The screen frame: fade, letterbox, cursor and what the frame reads -------------------------------------
    // Forwarded to the fade and letterbox of the main screen (see ScreenEffects).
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
    /// Whether the marks over objects are drawn; once switched off, the overlay's elements stay off.
    bool isATIDisplayEnabled() const { return m_atiDisplay; }
    /// Whether the screen's edges scroll the camera now.
    bool isEdgePanActive() const { return m_panningAllowed && m_edgePanEnabled; }
    // --- end of the screen frame's block ---------------------------------------------------------------------------

private:
    void onEvent(std::uint32_t event, int datum1, int datum2);
    void setCameraDrag(bool on);
    void zoomByWheel();
    void pan(float dt);
    vector2 edgePanAmounts() const;

    Region* m_region = nullptr;
    bool m_cameraDrag = false;
    bool m_panningAllowed = true;
    bool m_edgePanEnabled = false;

    // The screen frame's state.
    ScreenEffects m_screenEffects;
    bool m_atiDisplay = true;
};
