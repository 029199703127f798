// How script functions find what their arguments name. A lookup that fails leaves a trace in the name of the function
// that asked, which then returns its neutral result; so the functions bear the names by which scripts know them.
#pragma once

#include "Debug/Debug.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class Player;
class SOBGroup;
class Ship;
class Squadron;
class SquadronList;
class SubSystemStatic;
class Volume;

/// The arguments of LuaLibrary::bind() for such a function. The parameters' names show in errors and in the reference.
#define SCRIPT_FUNCTION(name, parameters) #name, &name, #name "(" parameters ")"

/// The script function that is running, unless another name is given for it.
class Caller {
public:
    Caller(const char* name = __builtin_FUNCTION(), const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : m_name(name), m_file(file), m_line(line) {}

    /// A ScriptTrace that begins with the function's name.
    void trace(const char* format, ...) const VKR_PRINTF(2, 3);

private:
    const char* m_name;
    const char* m_file;
    int m_line;
};

/// Copies, which stay as they are while a loop kills ships or moves squadrons between lists.
using Squadrons = std::vector<Squadron*>;
using Ships = std::vector<Ship*>;

Squadrons squadronsOf(const SquadronList& list);
Squadrons squadronsOf(const SOBGroup& group);
Ships shipsOf(const Squadron& squadron);
Ships shipsOf(const SOBGroup& group);
// These are empty when there is no such group.
Squadrons squadronsOf(const char* group, Caller caller = {});
Ships shipsOf(const char* group, Caller caller = {});

/// The first ship of the first squadron that has ships, or null.
Ship* firstShipOf(const SOBGroup& group);
/// The lead ship of the first squadron that has one, or null.
Ship* firstLeadShipOf(const SOBGroup& group);

SOBGroup* findGroup(const char* name, Caller caller = {});
/// Also refuses a player's group, which is that player's own list of squadrons.
SOBGroup* findGroupToChange(const char* name, Caller caller = {});
/// Replaces the members. They are worked out beforehand, so a group can be filled from itself. False when none are
/// left.
bool fillGroup(SOBGroup& group, const Squadrons& members);

Volume* findVolume(const char* name, Caller caller = {});
/// A sphere or a box.
Volume* findSolidVolume(const char* name, Caller caller = {});

/// Whether the number is that of a player other than the neutral one.
bool isPlayerIndex(int index);

/// The type of that name if it is loaded; otherwise the loaded subsystems whose "typeString" it is.
std::vector<std::uint32_t> findTypeIds(std::string_view name);
bool isLoadedType(std::string_view name);
/// Whether a file of the data defines a ship or subsystem type of that name, loaded or not.
bool isDefinedType(std::string_view name);
/// What a trace adds when a type that findTypeIds() does not know has a definition all the same.
inline constexpr const char* kTypeNotLoaded = "the type exists but is not loaded in this level";

// Filters, which keep the order.

Squadrons keepOfType(Squadrons squadrons, std::string_view shipType);
/// Those with a ship inside.
Squadrons keepInside(Squadrons squadrons, const Volume& volume);
/// Those whose lead ship is no further than that from the group's average position.
Squadrons keepNear(Squadrons squadrons, const SOBGroup& centre, float distance);
