#pragma once

/// Whether the view hides what the local player does not see. It is on when a game starts, unless nobody plays here.
class FogOfWarVis {
public:
    static void startModule();
    static bool isEnabled() { return s_enabled; }
    static void setEnabled(bool enabled) { s_enabled = enabled; }

private:
    static inline bool s_enabled = true;
};
