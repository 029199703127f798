#include "ScriptView/Libraries/LuaPingLib.h"

#include "Localizer/Localizer.h"
#include "MainUI/PingManager.h"
#include "ScriptAPI/ScriptLookup.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/SOBGroup.h"
#include "Sim/Selection.h"
#include "Sob/Volume.h"

namespace {

using Name = const char*;

constexpr std::size_t kMaxLabelLength = 260;
constexpr std::size_t kMaxDescriptionLength = 1024;

std::u16string localised(std::string_view text, std::size_t maxLength) {
    std::u16string result = Localizer::ConvertLocIDToLocalized(text);
    if (result.size() > maxLength)
        result.resize(maxLength);
    return result;
}

int Ping_AddPoint(Name label, Name pingTemplate, Name volume) {
    Volume* found = findVolume(volume);
    return found ? PingManager::addOwnerPing(localised(label, kMaxLabelLength), pingTemplate, *found) : 0;
}

int Ping_AddSobGroup(Name label, Name pingTemplate, Name group) {
    const SOBGroup* found = findGroup(group);
    if (!found)
        return 0;
    Selection ships;
    ships.setFromSquadrons(found->getSquadrons());
    return ships.empty() ? 0 : PingManager::addSelectionPing(localised(label, kMaxLabelLength), pingTemplate, ships);
}

/// Refuses the number that names no ping.
bool isPing(int ping, Caller caller) {
    if (ping == 0)
        caller.trace("invalid PingID");
    return ping != 0;
}

void Ping_Remove(int ping) {
    if (isPing(ping, Caller()))
        PingManager::removePing(ping);
}

void Ping_LabelVisible(int ping, bool visible) {
    if (isPing(ping, Caller()))
        PingManager::setLabelVisible(ping, visible);
}

void Ping_AddDescription(int ping, int line, Name text) {
    if (isPing(ping, Caller()))
        PingManager::setDescription(ping, line, localised(text, kMaxDescriptionLength));
}

}  // namespace

LuaLibrary makeLuaPingLib() {
    LuaLibrary lib("luaping");
    lib.bind(SCRIPT_FUNCTION(Ping_AddPoint, "label, template, volume"));
    lib.bind(SCRIPT_FUNCTION(Ping_AddSobGroup, "label, template, group"));
    lib.bind(SCRIPT_FUNCTION(Ping_Remove, "ping"));
    lib.bind(SCRIPT_FUNCTION(Ping_LabelVisible, "ping, visible"));
    lib.bind(SCRIPT_FUNCTION(Ping_AddDescription, "ping, line, text"));
    return lib;
}
