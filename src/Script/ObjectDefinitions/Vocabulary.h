// What the files that make up the language of definition scripts share.
#pragma once

#include "Debug/Debug.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Script/ScriptClass.h"

#include <string>
#include <tuple>
#include <vector>

// Each adds to the current script state.
void solRegisterClasses();
void solRegisterObjectFunctions();
void solRegisterWeaponFunctions();
void solRegisterAbilityFunctions();

/// A fatal error, followed by the place in the script; inside a variable's setter it names the variable.
[[noreturn]] void definitionError(const char* format, ...) VKR_PRINTF(1, 2);

/// The largest magnitude of a number in a definition. The starter game's largest are below a million (the world is
/// tens of kilometres wide; health, costs and times are in thousands); a billion leaves mods room, and the product of
/// two such numbers (a distance squared, damage times rate) stays finite in single precision.
inline constexpr double kLargestDefinitionNumber = 1e9;
/// Whether the value at a stack index is a number that the game can hold: finite and within kLargestDefinitionNumber.
bool sctIsHoldableNumber(int index);

/// For each kind, the static that is being defined, or else the last that was.
using CurrentDefinitions = std::tuple<ShipStatic*, SubSystemStatic*, MissileStatic*, WeaponStatic*, AsteroidStatic*,
                                      SalvageStatic*, DustCloudStatic*, CloudStatic*, PebbleStatic*, NebulaStatic*>;
CurrentDefinitions& currentDefinitions();

template <class Static>
Static& currentDefinition() {
    Static* current = std::get<Static*>(currentDefinitions());
    if (!current)
        definitionError("This function belongs in another kind of definition file");
    return *current;
}

/// One entry of a table such as {Fighter = 0.5}.
struct NamedEntry {
    std::string name;
    float number = 0.0f;
    std::string text;
};

/// Takes the arguments of the native function that is running, one after the other.
///
/// The forms without a message take anything, and read what is missing as 0 or the empty text. For the others a wrong
/// type is fatal, with the message after the prefix.
class Arguments {
public:
    /// `first` counts from 1.
    explicit Arguments(int first, std::string messagePrefix = {}) : m_next(first), m_prefix(std::move(messagePrefix)) {}

    bool atEnd() const;
    bool nextIsText() const;
    void skip() { ++m_next; }

    float number();
    std::int32_t integer();
    bool flag() { return number() > 0.0f; }
    std::string text();

    float number(std::string_view message);
    std::int32_t integer(std::string_view message);
    /// Given in degrees; the result is in radians.
    float angle(std::string_view message);
    /// A number or nil; true unless it is 0 or nil.
    bool onOff(std::string_view message);
    std::string text(std::string_view message);

    /// The static behind what StartShipConfig or its like has returned.
    template <class Static>
    Static& definition(std::string_view message) {
        Static* object = sctGetObjectPointer<Static>(m_next++);
        require(object != nullptr, message);
        return *object;
    }

    /// The entries of a table that have names, sorted by them.
    std::vector<NamedEntry> table();
    /// The first entry of each of the remaining arguments, which are tables.
    std::vector<NamedEntry> remainingEntries();

private:
    void require(bool condition, std::string_view message) const;
    void checkHoldable(int index) const;

    int m_next;
    std::string m_prefix;
};
