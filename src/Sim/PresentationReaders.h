// What definition files and saved games hold that only the presentation uses.
#pragma once

#include <cstdint>
#include <string_view>

class SaveGameData;
class Sob;

/// The members of an object's saved record that the view keeps, each written under its own name where the record
/// has always held it.
enum class SobViewField : std::uint8_t { DistanceToCamera, CurrentNlips, InRenderList, Interpolation };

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
    /// Writes, and reads back, what the view keeps of an object, at the place of `field` in the object's record.
    /// Without them the record holds what the view keeps of an object that has never been drawn, and reading skips it;
    /// the interpolation, whose blocks only the view can write, is then left empty.
    void (*saveSobView)(const Sob& sob, SobViewField field, SaveGameData& data) = nullptr;
    void (*loadSobView)(const Sob& sob, SobViewField field, SaveGameData& data) = nullptr;
};

PresentationReaders& presentationReaders();
