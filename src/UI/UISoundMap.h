#pragma once

/// The sounds of the interface, by name.
class UISoundMap {
public:
    // PENDING(UI): all but these entry points
    static UISoundMap* instance() { return nullptr; }
    void setVolume(float volume) {}
};
