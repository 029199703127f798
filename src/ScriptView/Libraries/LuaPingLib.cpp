/*
 * Lets scripts put pings on a volume or on a group's ships, then label, describe or remove them.
 * Adding resolves the script's names first and returns the manager's number for the ping, with 0
 * meaning that none was made. The other functions take that number and share one check before they
 * reach the manager.
 */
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

// Both limits count UTF-16 units of the localised text, not bytes of what the script passed.
constexpr std::size_t kMaxLabelLength = 260;
constexpr std::size_t kMaxDescriptionLength = 1024;

std::u16string localised(std::string_view text, std::size_t maxLength) {
    std::u16string result = Localizer::ConvertLocIDToLocalized(text);
    // The cut comes after localisation, because the text found may be longer than the ID that
    // names it. A label of 300 units keeps its first 260; a shorter one is left whole.
    if (result.size() > maxLength)
        result.resize(maxLength);
    return result;
}

/// The template of that name; a name that the template file lacks leaves a trace, and no ping is made.
const PingTemplate* findTemplate(Name name, Caller caller) {
    PingManager* manager = PingManager::instance();
    // Without a manager the result is null and no trace is left. A template that is found
    // therefore proves that the manager exists, and the two functions that add pings rely on this
    // when they use the instance untested.
    const PingTemplate* found = manager ? manager->lookupTemplate(name) : nullptr;
    if (manager && !found)
        caller.trace("Can't find ping template '%s'", name);
    return found;
}

int Ping_AddPoint(Name label, Name pingTemplate, Name volume) {
    Volume* found = findVolume(volume);
    // The volume is resolved before the template, so when both names are wrong the template is not
    // looked up.
    if (!found)
        return 0;
    const PingTemplate* style = findTemplate(pingTemplate, Caller());
    return style ? PingManager::instance()->addOwnerPing(localised(label, kMaxLabelLength), *style, found) : 0;
}

int Ping_AddSobGroup(Name label, Name pingTemplate, Name group) {
    const SOBGroup* found = findGroup(group);
    if (!found)
        return 0;
    Selection ships;
    // The group holds squadrons while the ping takes ships, so a selection is filled from them. If
    // it comes out empty, the template is not looked up and the result is 0.
    ships.setFromSquadrons(found->getSquadrons());
    const PingTemplate* style = ships.empty() ? nullptr : findTemplate(pingTemplate, Caller());
    return style ? PingManager::instance()->addSelectionListPing(localised(label, kMaxLabelLength), *style, ships) : 0;
}

PingManager* manager() {
    return PingManager::instance();
}

/// 0 is never a ping: a script that passes it is told so. Any other number goes to the manager, which ignores the
/// numbers it does not hold (a ping removed already, a line that a ping does not have).
bool isPingID(int ping, Caller caller) {
    if (ping == 0)
        caller.trace("invalid PingID");
    // The trace for 0 comes before the manager is tested, so a script hears of its mistake even
    // when there is no manager. A true result guarantees one, which lets the callers use manager()
    // directly.
    return ping != 0 && manager();
}

void Ping_Remove(int ping) {
    if (isPingID(ping, Caller()))
        manager()->removePing(ping);
}

void Ping_LabelVisible(int ping, bool visible) {
    if (isPingID(ping, Caller()))
        manager()->setLabelVisible(ping, visible);
}

void Ping_AddDescription(int ping, int line, Name text) {
    // The text is localised only once the number has passed, and is cut to the longer, description
    // limit.
    if (isPingID(ping, Caller()))
        manager()->setDescription(ping, line, localised(text, kMaxDescriptionLength));
}

}  // namespace

LuaLibrary makeLuaPingLib() {
    LuaLibrary lib("luaping");
    lib.bind(SCRIPT_FUNCTION(Ping_AddPoint, "label, template, volume"))
        .does("Adds a ping with the label at the volume, in the style of the ping template; returns its number, or 0.");
    lib.bind(SCRIPT_FUNCTION(Ping_AddSobGroup, "label, template, group"))
        .does("Adds a ping with the label on the group's ships, in the style of the ping template; returns its number, "
              "or 0.");
    lib.bind(SCRIPT_FUNCTION(Ping_Remove, "ping")).does("Takes the ping off the sensors.");
    lib.bind(SCRIPT_FUNCTION(Ping_LabelVisible, "ping, visible")).does("Shows or hides the ping's label.");
    lib.bind(SCRIPT_FUNCTION(Ping_AddDescription, "ping, line, text"))
        .does("Sets the line of that number of the ping's description to the text.");
    return lib;
}
