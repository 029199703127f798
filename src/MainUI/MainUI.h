#pragma once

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
    bool isFadeClear() const { return true; }
    void setMilitaryEnabled(bool enabled) {}
    bool setRightClickMenuEnabled(bool enabled) { return false; }
    void setLetterbox(bool on, float seconds, bool withInterface) {}
    void fade(float level, float seconds) {}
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
    void setATIDisplayEnabled(bool enabled) {}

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
};
