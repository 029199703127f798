// What a group looks like, and what the player at this machine has done with it.
#include "ScriptView/Libraries/LuaSobGroupViewLibs.h"

#include "MainUI/UISelection.h"
#include "Rules/Subsystems/SubSystem.h"
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"
#include "ScriptView/Libraries/MissionOnlyCalls.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/ShipVis.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>
#include <set>

using std::ranges::all_of;
using std::ranges::any_of;

namespace {

constexpr int kScarsToFillAShip = 100;

/// False for a group without squadrons.
bool isTrueOfEveryShip(const SOBGroup* group, auto predicate) {
    // all_of is true for an empty range, so without the test for squadrons an empty group would
    // count as selected or cloaked. The null test has to come first, since the next one already
    // reads the group.
    return group && !group->getSquadrons().empty() && all_of(shipsOf(*group), predicate);
}

// The interface. All but the last two differ from machine to machine, and are for scripts that one player runs.

bool SobGroup_Selected(const char* group) {
    return isTrueOfEveryShip(findGroup(group), &Ship::isSelected);
}

bool isInSelection(const SubSystem* subSystem) {
    return UISelection::instance() && UISelection::instance()->getSelected().contains(subSystem);
}

bool SobGroup_SubSystemSelected(const char* group) {
    // One selected module on any one ship is enough; a group without ships gives false.
    return any_of(shipsOf(group), [](const Ship* ship) { return any_of(ship->getSubSystems(), isInSelection); });
}

// The numbers are what the script receives, and their order is used too: std::max picks the
// stronger answer, so Selected has to stay above Present and Present above Absent.
enum class ResearchModule { NoSquadrons = -1, Absent = 0, Present = 1, Selected = 2 };

ResearchModule SobGroup_ResearchModuleExistOrSelected(const char* name) {
    const SOBGroup* group = findGroup(name);
    // Kept apart from Absent so that a script can tell a group with no squadrons, -1, from one
    // whose ships lack the module, 0.
    if (!group || group->getSquadrons().empty())
        return ResearchModule::NoSquadrons;
    ResearchModule best = ResearchModule::Absent;
    // The answer only rises over the whole group: an unselected research module on the first ship
    // gives 1, a selected one on the second gives 2, and a further unselected one leaves it at 2.
    for (const Ship* ship : shipsOf(*group))
        for (const SubSystem* subSystem : ship->getSubSystems())
            if (subSystem->getSubSystemStatic().isResearch)
                best = std::max(best, isInSelection(subSystem) ? ResearchModule::Selected : ResearchModule::Present);
    return best;
}

bool SobGroup_AssignedToGroup(const char* name, int hotkeyGroup) {
    const SOBGroup* group = findGroup(name);
    const UISelection* selection = UISelection::instance();
    // The number is checked against 1 to kHotkeyGroupCount before getControlGroup sees it, so 0
    // gives false. The control group may hold other ships besides; only the named group has to be
    // in it whole.
    return group && selection && hotkeyGroup >= 1 && hotkeyGroup <= kHotkeyGroupCount &&
           selection->getControlGroup(hotkeyGroup).containsAllOf(selectionOf(*group));
}

// Takes the number first, the other way round from SobGroup_AssignedToGroup. It compares the one
// number each ship displays instead of looking into UISelection, so it needs no selection object.
bool SobGroup_IsInControlGroup(int hotkeyGroup, const char* group) {
    return isTrueOfEveryShip(findGroup(group),
                             [&](const Ship* ship) { return ship->getDisplayedHotkeyGroup() == hotkeyGroup; });
}

bool SobGroup_OnScreen(const char* group) {
    // One ship that is not culled makes this true. For a group without ships all_of is true, and
    // the negation turns that into false.
    return !all_of(shipsOf(group), &Ship::isCulled);
}

bool SobGroup_IsCloaked(const char* group) {
    return isTrueOfEveryShip(findGroup(group), [](const Ship* ship) { return ship->getVisibility().isCloaked(); });
}

void FOW_RevealGroup(const char* group, bool reveal) {
    for (Ship* ship : shipsOf(group)) {
        ship->setFowVisible(reveal);
        // Only revealing needs the extra step on the visual, and only a ship that has one gets it;
        // for hiding, the flag is all that is set.
        if (RenderModelVis* visual = ship->getRenderModelVis(); visual && reveal)
            visual->revealAtOnce();
    }
}

// The interface

void SobGroup_SelectSobGroup(const char* name) {
    if (const SOBGroup* group = findGroup(name); group && UISelection::instance())
        UISelection::instance()->select(selectionOf(*group));
}

void SobGroup_DeSelectAll() {
    if (UISelection* selection = UISelection::instance())
        selection->clearSelected();
}

void SobGroup_MakeSelectable(const char* group, bool selectable) {
    // The flag says the opposite of the parameter: selectable true clears NotSelectable, false
    // sets it.
    for (Ship* ship : shipsOf(group, "SobGroup_MakeUnselectable"))
        ship->setLocalFlags(SobLocalFlag::NotSelectable, !selectable);
}

bool SobGroup_IsSelectable(const char* group) {
    // Only the first ship is asked, so a group with mixed flags answers for that ship alone. The
    // test for emptiness must precede front().
    const Ships ships = shipsOf(group);
    return !ships.empty() && ships.front()->isSelectable();
}

void SobGroup_SetHidden(const char* group, int hidden) {
    for (Squadron* squadron : squadronsOf(group))
        squadron->setHidden(hidden != 0);
}

void SobGroup_SetDisplayedRestrictedHardpoint(const char* group, int count) {
    for (Ship* ship : shipsOf(group, "SobGroup_SetDisplayedRestrictedModuleSlot"))
        ship->setRestrictedHardpointCount(count);
}

// Looks

void forEachVisual(const char* group, Caller caller, auto change) {
    // Shared by the functions for engine glow and battle scars. getSobVis may give null or another
    // kind of visual; dynamic_cast yields null for both, and such a ship is skipped while the rest
    // are still changed.
    for (const Ship* ship : shipsOf(group, caller))
        if (auto* visual = dynamic_cast<ShipVis*>(ship->getSobVis()))
            change(*visual);
}

void SobGroup_ManualEngineGlow(const char* group, float level) {
    // Levels end up between 0 and 1: 1.7 becomes 1 and -0.5 becomes 0. Asking for level > 0 also
    // sends a NaN to 0, as the comparison is false for it.
    forEachVisual(group, Caller(),
                  [&](ShipVis& visual) { visual.holdEngineGlow(level > 0.0f ? std::min(level, 1.0f) : 0.0f); });
}

void SobGroup_AutoEngineGlow(const char* group) {
    forEachVisual(group, Caller(), [](ShipVis& visual) { visual.releaseEngineGlow(); });
}

void SobGroup_FillBattleScar(const char* group, const char* scar) {
    forEachVisual(group, Caller(), [&](ShipVis& visual) { visual.fillBattleScars(scar, kScarsToFillAShip); });
}

void SobGroup_FillBattleScar_Debug(const char* group, const char* scar, int count) {
    forEachVisual(group, Caller(), [&](ShipVis& visual) { visual.fillBattleScars(scar, count); });
}

// Calls from outside the mission's script

/// What the actions library offers that changes nothing of the game itself: this machine's selection and looks, and
/// questions.
const std::set<std::string_view, std::less<>> kActionsThatLeaveTheGame{
    "SobGroup_SelectSobGroup", "SobGroup_DeSelectAll",          "SobGroup_ManualEngineGlow", "SobGroup_AutoEngineGlow",
    "SobGroup_FillBattleScar", "SobGroup_FillBattleScar_Debug", "SobGroup_IsSelectable",     "SobGroup_OwnedBy",
    "SobGroup_InWorldBound",   "SobGroup_GetHardPointHealth"};

// Everything not listed counts as a change, so a newly bound action is treated as one until its
// exact script name is added to the set.
bool changesTheGame(std::string_view function) {
    return !kActionsThatLeaveTheGame.contains(function);
}

}  // namespace

// The bindSobGroup helpers add their functions to the same library object as the ones bound here,
// some before and some after them. Unlike the actions library, this one sets no guard.
LuaLibrary makeLuaTeamQueryLib() {
    LuaLibrary lib("luateamquery");
    bindSobGroupQueries(lib);

    lib.bind(SCRIPT_FUNCTION(SobGroup_Selected, "group"))
        .does("Whether every ship of the group is selected at this machine.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SubSystemSelected, "group"))
        .does("Whether a module of one of the group's ships is selected at this machine.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_ResearchModuleExistOrSelected, "group"))
        .does("Whether the group's ships have a research module: 2 if one is selected at this machine, 1 if there is "
              "one, 0 if none, -1 for an empty group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AssignedToGroup, "group, hotkey"))
        .does("Whether every ship of the group is in the control group of that number, from 1, at this machine.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsInControlGroup, "hotkey, group"))
        .does("Whether every ship of the group shows the control group of that number.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_OnScreen, "group"))
        .does("Whether any ship of the group is on the screen at this machine.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsCloaked, "group")).does("Whether every ship of the group is cloaked.");
    lib.bind(SCRIPT_FUNCTION(FOW_RevealGroup, "group, reveal"))
        .does("Shows the group's ships through the fog of war at once, or hides them again.");

    bindSobGroupSpatialQueries(lib);
    return lib;
}

LuaLibrary makeLuaTeamActionsLib() {
    LuaLibrary lib("luateamactions");
    bindSobGroupOrders(lib);
    bindSobGroupDockingActions(lib);
    bindSobGroupMembershipActions(lib);
    lib.bind(SCRIPT_FUNCTION(SobGroup_SelectSobGroup, "group")).does("Selects the group's ships at this machine.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_DeSelectAll, "")).does("Clears the selection at this machine.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_MakeSelectable, "group, selectable"))
        .does("Lets the player select the group's ships, or stops them.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsSelectable, "group")).does("Whether the group's first ship can be selected.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetHidden, "group, hidden"))
        .does("Hides the group's squadrons from view, or shows them again.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetDisplayedRestrictedHardpoint, "group, count"))
        .does("Sets how many module slots of the group's ships are shown as closed.");
    bindSobGroupPropertyActions(lib);
    lib.bind(SCRIPT_FUNCTION(SobGroup_ManualEngineGlow, "group, level"))
        .does("Holds the glow of the group's engines at that level, from 0 to 1.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AutoEngineGlow, "group"))
        .does("Lets the glow of the group's engines follow their speed again.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillBattleScar, "group, scar"))
        .does("Covers the group's ships in battle scars of that name.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillBattleScar_Debug, "group, scar, count"))
        .does("Puts that many battle scars of that name on each of the group's ships.");
    bindSobGroupCampaignActions(lib);
    // Ties the two predicates together: changesTheGame picks functions by name, and
    // mayChangeTheGame decides about them. It stands after the last binding, the helpers'
    // included, so new ones belong above it.
    lib.guard(changesTheGame, mayChangeTheGame);
    return lib;
}
