#pragma once

#include "Sound/PatchHandle.h"

#include <map>
#include <string>
#include <string_view>

/// The interface's sounds by name: the element, screen and widget sound keys of layouts, "UI_PlaySound" and the in-game
/// interface's own sounds. Each name holds a loaded sound patch, played without position at the interface volume.
/// Names compare exactly. A name that is not in the map traces and plays nothing; sound switched off plays nothing
/// silently.
class UISoundMap {
public:
    /// Creates the map and reads the sound file unless it exists.
    static void startup();
    /// Runs startup first when there is none.
    static UISoundMap* instance();
    static void shutdown();

    UISoundMap(const UISoundMap&) = delete;
    UISoundMap& operator=(const UISoundMap&) = delete;
    ~UISoundMap();

    /// Every global table with a string "filename" is a sound named after the global. A file that does not load warns
    /// and leaves the map unchanged.
    void load(std::string_view file);
    /// Plays the sound once.
    void play(std::string_view name);
    /// An element's sound: the named one once; nothing for an empty name (no sound set) or while there is no map.
    static void playElementSound(std::string_view name);
    void setVolume(float volume) { m_volume = volume; }
    float getVolume() const { return m_volume; }

    static constexpr std::string_view kFile = "data:ui\\newui\\uisound.lua";

private:
    UISoundMap();

    std::map<std::string, PatchHandle, std::less<>> m_sounds;
    std::string m_fileName;
    float m_volume = 1.0f;
};
