// What definition files say that only the presentation uses.
#pragma once

#include <cstdint>
#include <string_view>

/// The simulation reads the definition files and keeps their plain data; the parts that only the presentation uses
/// it hands to these readers, which the presentation registers at start-up. A reader left empty drops its part, as a
/// program that shows nothing would.
struct PresentationReaders {
    /// An effect that a definition names, loaded before it is first started.
    void (*preloadEffect)(std::string_view name) = nullptr;
    /// A kind of battle scar that the look of a shot names.
    void (*registerScarType)(std::string_view kind) = nullptr;
    /// The index of a tactical icon by its name, which the type keeps for the presentation to draw. 0 without one.
    std::int32_t (*tacticalIconIndex)(std::string_view name) = nullptr;
    /// Gives the definitions' script state the functions whose values only the presentation keeps.
    void (*registerScriptFunctions)() = nullptr;
    /// Reads the presentation's settings from the general script state once it is up; and forgets them.
    void (*loadSettings)() = nullptr;
    void (*unloadSettings)() = nullptr;
    /// Binds the interface's tweaks as typed globals of the general script state, before the tweak files run.
    void (*bindTweaks)() = nullptr;
};

PresentationReaders& presentationReaders();
