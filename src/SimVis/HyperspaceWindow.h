#pragma once

#include <string>

class Ship;

/// How large hyperspace windows are, as multiples of a ship's half extents.
struct HyperspaceEffectSettings {
    /// Reads data:effect/hyperspaceeffecttweaks.lua. Any fault in it is fatal.
    static void load();
    static const HyperspaceEffectSettings& get();

    float effectSize = 1.5f;
    float effectLead = 1.7f;
    float clipSize = 1.25f;
};

/// The window through which one ship enters or leaves hyperspace.
struct HyperspaceWindow {
    static HyperspaceWindow of(const Ship& ship);

    float width = 0.0f;
    float height = 0.0f;
    float lead = 0.0f;  ///< How far ahead of the ship's centre it opens.
    // The ship type's own, or else its owner's race's.
    std::string visualEffect;
    std::string sound;
};
