#pragma once

/// The in-game interface.
class MainUI {
public:
    // PENDING(MainUI): all but these entry points
    static bool exists() { return false; }
    static MainUI* instance() { return nullptr; }
    bool isFadeClear() const { return true; }
    void clearPendingMouseInput() {}
    bool setEdgePanEnabled(bool enabled) { return false; }
    void setMilitaryEnabled(bool enabled) {}
    bool setRightClickMenuEnabled(bool enabled) { return false; }
};
