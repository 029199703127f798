/*
 * Gives Lua scripts their hold on one player, named by index, through two libraries that start
 * from the same common part. A bound function usually turns the index into a Player with
 * findPlayer, which writes a log line when there is none, and then gives a neutral result or does
 * nothing. Changes to research and to build options go through one shared helper apiece, which
 * resolves the name, applies a manager's method and reports a refusal. Functions about squadrons
 * gather a list from the player, filter it, and pass it to fillGroup or act on its members. No
 * state is kept here: what changes lives in the player, its managers, the groups and the team
 * colour registry.
 */
#include "ScriptAPI/Libraries/LuaPlayerLib.h"

#include "Command/Dock/DockCommand.h"
#include "Localizer/Localizer.h"
#include "Rules/GameStats.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/Race.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/TeamColour.h"
#include "Rules/TeamColourRegistry.h"
#include "ScriptAPI/ScriptLookup.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/Ship.h"
#include "Sim/GameHost.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Resource/Resource.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"

#include <algorithm>

using std::ranges::any_of;

namespace {

// The ways in which a missing player is reported.
enum Wording { UnableToFind, CouldNotFind, CouldNotFindInBrackets, CouldNotGet };

/// The neutral player for -1.
Player* findPlayer(int index, Wording wording = UnableToFind, Caller caller = {}) {
    // A hit returns before the switch, so the wording and the caller matter just for a failed
    // look-up.
    if (Player* player = Universe::instance().getPlayer(index))
        return player;
    // There is no default case: a new Wording needs its own line here, or a missing player would
    // pass without a trace.
    switch (wording) {
    case UnableToFind: caller.trace("unable to find player %d", index); break;
    case CouldNotFind: caller.trace("could not find player %d", index); break;
    case CouldNotFindInBrackets: caller.trace("could not find player (%d)", index); break;
    case CouldNotGet: caller.trace("could not get player %d", index); break;
    }
    // By now the failure is in the log, so callers test for null and leave quietly instead of
    // reporting it again.
    return nullptr;
}

// Research. Commands ignore the case of an item's name; queries do not.

void changeResearch(int index, const char* name, const char* noun, const char* verb, Caller caller, auto change) {
    // The player is looked up before the name, so a call with both wrong reports just the player.
    const Player* player = findPlayer(index, UnableToFind, caller);
    if (!player)
        return;
    // The id search is what lets commands ignore case; the queries below compare names themselves
    // and so do not.
    const VkrIdentify::Id id = VkrIdentify::getResearchId(name);
    // The noun words the first message and the verb the second: for the restrict command they read
    // "could not find research to restrict (x)" and "unable to restrict (x)". An unknown name
    // stops here and does not reach the manager. std::invoke accepts both a lambda taking the
    // manager and the id and a pointer to a member of ResearchManager; either must return
    // something that reads as false when the change is refused.
    if (id == VkrIdentify::kNoId)
        caller.trace("could not find research %s (%s)", noun, name);
    else if (!std::invoke(change, player->getResearchManager(), id))
        caller.trace("unable to %s (%s)", verb, name);
}

// The Caller is made here and handed down, so the helper's log lines go through this function's
// own. The lambda takes just the two arguments that changeResearch passes, and its result decides
// whether a refusal is logged.
void Player_Research(int player, const char* name) {
    changeResearch(player, name, "item", "start", Caller(),
                   [](ResearchManager& research, VkrIdentify::Id id) { return research.startResearch(id); });
}

void Player_CancelResearch(int player, const char* name) {
    changeResearch(player, name, "item", "cancel", Caller(),
                   [](ResearchManager& research, VkrIdentify::Id id) { return research.cancelResearch(id); });
}

// A member pointer is enough where the method needs nothing but the id; std::invoke supplies the
// manager as its object.
void Player_GrantResearchOption(int player, const char* name) {
    changeResearch(player, name, "item", "grant", Caller(), &ResearchManager::grantResearch);
}

void Player_RestrictResearchOption(int player, const char* name) {
    changeResearch(player, name, "to restrict", "restrict", Caller(), &ResearchManager::restrictResearch);
}

void Player_UnrestrictResearchOption(int player, const char* name) {
    changeResearch(player, name, "to unrestrict", "unrestrict", Caller(), &ResearchManager::unrestrictResearch);
}

// With no item name to resolve there is nothing for changeResearch to do, so the manager is called
// directly and a bad player is the one failure reported.
void Player_GrantAllResearch(int index) {
    if (const Player* player = findPlayer(index))
        player->getResearchManager().grantAllResearch();
}

// Names must match whole and in case: a script that starts an item as "ITEM" can do so although a
// query for "ITEM" misses an item named "Item". An unknown name is not logged; it is simply not in
// the list, and an empty list gives false.
bool isListed(const ResearchManager::Items& items, std::string_view name) {
    return any_of(items, [&](const ResearchData* item) { return item->getName() == name; });
}

// The three name queries differ just in the list they search: pending, done or queued. The &&
// keeps a missing player from being followed, so false can mean either a bad player or an item
// that is not listed.
bool Player_CanResearch(int index, const char* name) {
    const Player* player = findPlayer(index, CouldNotFind);
    return player && isListed(player->getResearchManager().getPendingResearch(), name);
}

bool Player_HasResearch(int index, const char* name) {
    const Player* player = findPlayer(index, CouldNotFind);
    return player && isListed(player->getResearchManager().getDoneResearch(), name);
}

bool Player_HasQueuedResearch(int index, const char* name) {
    const Player* player = findPlayer(index, CouldNotFind);
    return player && isListed(player->getResearchManager().getResearchQueue(), name);
}

// Looks at the queue as a whole and not at one item, so a single entry is enough for true.
bool Player_IsResearching(int index) {
    const Player* player = findPlayer(index, CouldNotFind);
    return player && !player->getResearchManager().getResearchQueue().empty();
}

// Building

/// A kind of subsystem includes those of the other races, so only the refusal of a single type is reported.
void changeBuildOption(int index, const char* type, const char* verb, bool (BuildManager::*change)(std::uint32_t),
                       Caller caller = {}) {
    // Reads the first character, so `type` must not be null. An empty name skips the search and
    // leaves the list empty, which sends it past the next test to the general refusal below.
    const std::vector<std::uint32_t> ids = *type == '\0' ? std::vector<std::uint32_t>{} : findTypeIds(type);
    // Must come before the general test for an empty list: a type that is defined but not loaded
    // also yields no ids, and would otherwise be reported like a misspelt one, without the reason.
    if (ids.empty() && *type != '\0' && isDefinedType(type))  // one that this level's data never asked for
        return caller.trace("unable to %s (%s): %s", verb, type, kTypeNotLoaded);
    // Returns before the player is looked up, so a bad type together with a bad player reports
    // just the type.
    if (ids.empty())  // no ship, module or kind of module bears the name: a misspelt type changes nothing
        return caller.trace("unable to %s (%s)", verb, type);
    // A refusal does not end the loop: of three ids with the second refused, the third is still
    // changed. isLoadedType tells the name of a single type from that of a kind, for which a
    // refusal stays silent.
    if (const Player* player = findPlayer(index, UnableToFind, caller))
        for (const std::uint32_t id : ids)
            if (!(player->getBuildManager().*change)(id) && isLoadedType(type))
                caller.trace("unable to %s (%s)", verb, type);
}

// The member pointer does the work while the verb just words the log line, so the two have to be
// kept in agreement.
void Player_RestrictBuildOption(int player, const char* type) {
    changeBuildOption(player, type, "restrict", &BuildManager::restrictBuildOption);
}

void Player_UnrestrictBuildOption(int player, const char* type) {
    changeBuildOption(player, type, "unrestrict", &BuildManager::unrestrictBuildOption);
}

// Resolves the type once, then compares its id with the jobs of the squadrons that the player
// lists as having build queues. A job counts wherever it stands in its queue, not just at the
// front.
bool Player_HasQueuedBuild(int index, const char* shipType) {
    const VkrIdentify::Id id = VkrIdentify::getSobId(shipType);
    // Leaves before the player is looked up, so kNoId is not compared with any job.
    if (id == VkrIdentify::kNoId) {
        Caller().trace("could not identify ship (%s)", shipType);
        return false;
    }
    const Player* player = findPlayer(index);
    return player && any_of(player->getBuildQueueSquadrons(), [&](const Squadron* squadron) {
               // The queue belongs to the lead ship. A squadron without a lead, or a lead without
               // a queue, counts as having no jobs.
               const Ship* lead = squadron->getLeadShip();
               const BuildQueue* queue = lead ? lead->getBuildQueue() : nullptr;
               return queue && any_of(queue->getJobs(),
                                      [&](const auto& job) { return job->m_jobTypeOwner->typeIdToBuild == id; });
           });
}

bool Player_HasShipWithBuildQueue(int index) {
    const Player* player = findPlayer(index);
    // The lists hold Sobs, so asShip is tested before the queue is asked for. One test serves both
    // lists, and the sleeping ships are searched just when no owned ship has passed it.
    const auto canBuild = [](const Sob* sob) { return sob->asShip() && sob->asShip()->getBuildQueue(); };
    return player && (player->getOwnedShips().any(canBuild) || player->getSleepingShips().any(canBuild));
}

// Searches the owned ships and not the separate list of sleeping ones, so a module on a sleeping
// ship does not count. One ship that has it is enough.
bool Player_HasSubsystem(int index, const char* kind) {
    const Player* player = findPlayer(index);
    return player && player->getOwnedShips().any(
                         [&](const Sob* sob) { return sob->asShip() && sob->asShip()->hasSubSystemOfType(kind); });
}

// Resources

int Player_GetRU(int index) {
    const Player* player = findPlayer(index, CouldNotFindInBrackets);
    return player ? player->getResourceUnits() : 0;
}

void Player_SetRU(int index, int units) {
    // The clamp comes before toFixedRU, so that the conversion gets a whole amount within the
    // limits. The range reaches below zero too: anything under -kMaxWholeRU becomes -kMaxWholeRU,
    // while a smaller debt is kept as it is.
    if (Player* player = findPlayer(index, CouldNotFindInBrackets))
        player->setResourceUnitsRaw(toFixedRU(std::clamp(units, -kMaxWholeRU, kMaxWholeRU)));
}

int Player_GatheredRUs(int index) {
    // Goes through the game's statistics and not through findPlayer. No host, no statistics or no
    // entry for the index each give 0, and nothing is logged, so 0 does not tell a bad player from
    // one who has gathered nothing.
    GameStats* game = GameHost::i() ? GameHost::i()->getStats() : nullptr;
    const PlayerStats* stats = game ? game->findPlayer(index) : nullptr;
    return stats ? toWholeRU(stats->gatheredRUs) : 0;
}

// The asteroids and the salvage keep their values.
void Player_InstantlyGatherAllResources(int index) {
    Player* player = findPlayer(index, CouldNotGet);
    if (!player)
        return;
    // Each type is paired with its reason, so that asteroids are credited as harvested and salvage
    // as salvaged. With asteroids worth 500 and 300 and salvage worth 200, the player is credited
    // three times, for 1000 in all. As the objects are left as they were, a second call credits
    // them again.
    for (const auto& [type, reason] : {std::pair(SobType::Asteroid, ResourceReason::Harvested),
                                       std::pair(SobType::Salvage, ResourceReason::Salvaged)})
        for (const Sob* sob : Universe::instance().getAwakeTypeList(type))
            player->addResourceUnits(Resource::from(sob)->getResourceValue(), reason);
}

void Player_SetBounty(int index, float bounty) {
    if (Player* player = findPlayer(index))
        player->setBounty(bounty);
}

// Life and identity

bool Player_IsAlive(int index) {
    const Player* player = findPlayer(index);
    return player && player->isAlive();
}

void Player_Kill(int index) {
    if (Player* player = findPlayer(index))
        player->killPlayer();
}

int Player_GetRace(int index) {
    const Player* player = findPlayer(index, CouldNotGet);
    return player ? player->getRaceID() : 0;
}

std::u16string Player_GetName(int index) {
    const Player* player = findPlayer(index);
    return player ? player->getName() : std::u16string();
}

void Player_SetPlayerName(int index, const char* name) {
    if (Player* player = findPlayer(index))
        player->setName(Localizer::ConvertLocIDToLocalized(name));
}

// Shared by the colour and the badge functions, which each alter a part of one TeamColour. The
// registry must exist before a script gets here, as its pointer is followed straight away.
void changeTeamColour(int index, Caller caller, auto change) {
    if (const Player* player = findPlayer(index, UnableToFind, caller)) {
        TeamColourRegistry& registry = *TeamColourRegistry::instance();
        // Takes a copy of the whole colour, so that the parts which `change` leaves alone survive:
        // a new badge keeps the base and stripe colours.
        TeamColour colour = registry.getTeamColour(player->getTeamColourHandle());
        change(colour);
        // Without this the change would be lost with the local copy.
        registry.setTeamColour(player->getTeamColourHandle(), colour);
    }
}

// The lambda holds both colours by reference, which is enough because changeTeamColour runs it
// before returning and does not keep it.
void Player_SetTeamColours(int player, const vector3& base, const vector3& stripe) {
    changeTeamColour(player, Caller(), [&](TeamColour& colour) { paintTeamColour(colour, base, stripe); });
}

void Player_SetBadgeTexture(int player, const char* texture) {
    changeTeamColour(player, Caller(), [&](TeamColour& colour) { colour.setBadgeTexture(texture); });
}

void Player_ShareVision(int a, int b, bool on) {
    // Both indices are tested before the order is given, so a bad one leaves the alliances as they
    // were. If both are bad, just the first is reported.
    for (const int index : {a, b})
        if (!isPlayerIndex(index))
            return Caller().trace("no player with index %d", index);
    AllianceManager::instance().executeAllianceOrder(
        on ? AllianceOrderKind::ShareVision : AllianceOrderKind::StopSharingVision, a, b);
}

// Ships and squadrons

Squadrons awakeAndSleepingSquadronsOf(const Player* player) {
    // Taking null as a player who owns nothing lets callers pass the result of findPlayer straight
    // in; the trace has been written by then.
    if (!player)
        return {};
    Squadrons squadrons = squadronsOf(player->getOwnedSquadrons());
    // The player keeps sleeping squadrons in a list apart, so they are appended after the awake
    // ones.
    squadrons.insert(squadrons.end(), player->getSleepingSquadrons().begin(), player->getSleepingSquadrons().end());
    return squadrons;
}

// Returns a list of its own and not the player's, and an empty one for null, so that callers can
// filter it or give orders to its squadrons while they walk it.
Squadrons awakeSquadronsOf(const Player* player) {
    return player ? squadronsOf(player->getOwnedSquadrons()) : Squadrons{};
}

std::size_t Player_NumberOfAwakeShips(int index) {
    const Player* player = findPlayer(index, CouldNotGet);
    return player ? player->getOwnedShips().size() : 0;
}

std::ptrdiff_t Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(int player, const char* shipType) {
    // Compares the id with each squadron's type key and counts squadrons, not ships: a squadron of
    // five fighters adds 1. A name that is not found is not logged here.
    return std::ranges::count(awakeAndSleepingSquadronsOf(findPlayer(player, CouldNotGet)),
                              VkrIdentify::getSobId(shipType), &Squadron::getTypeKey);
}

void Player_SetDefaultShipTactic(int player, int tactics) {
    for (Squadron* squadron : awakeAndSleepingSquadronsOf(findPlayer(player)))
        if (isTacticsType(tactics))
            squadron->setTactics(static_cast<TacticsType>(tactics));
}

void Player_AllowDockFromUIOverride(int index, const char* shipType) {
    const VkrIdentify::Id id = VkrIdentify::getSobId(shipType);
    if (const Player* player = findPlayer(index))
        for (Sob* sob : player->getOwnedShips())
            if (Ship* ship = sob->asShip(); ship && ship->getSquadronTypeKey() == id)
                ship->setOverrideDock(true);
}

bool Player_IsShipInVolume(int index, const char* volumeName) {
    // The volume is looked for first, and the player just when it was found, so a wrong volume
    // name gives false without a line about the player.
    const Volume* volume = findSolidVolume(volumeName);
    const Player* player = volume ? findPlayer(index, CouldNotFindInBrackets) : nullptr;
    return player && player->getOwnedShips().any(Selection::InsideVolume{*volume});
}

void Player_FillShipsByType(const char* outputName, int player, const char* shipType) {
    // The output group is found first, and without it nothing else is looked up. A bad player
    // leads to an empty list and still reaches fillGroup.
    if (SOBGroup* output = findGroupToChange(outputName))
        fillGroup(*output, keepOfType(awakeSquadronsOf(findPlayer(player)), shipType));
}

std::optional<std::string> Player_GetShipsByType(int index, const char* shipType) {
    // Checked before the group is made, so that a bad player does not leave an unused group behind
    // in the manager.
    const Player* player = findPlayer(index);
    if (!player)
        return std::nullopt;
    SOBGroup* group = Universe::instance().getSOBGroupManager().createUniqueGroup();
    if (!group) {  // a script has taken the name that was next
        Caller().trace("could not create a sobgroup");
        return std::nullopt;
    }
    // The group is returned by name, which is how scripts refer to groups. If no squadron matches,
    // the name is still returned: nil stands for failure and not for an empty result. Another call
    // makes another group.
    fillGroup(*group, keepOfType(awakeSquadronsOf(player), shipType));
    return group->getName();
}

void Player_FillSobGroupInVolume(const char* outputName, int player, const char* volumeName) {
    if (SOBGroup* output = findGroupToChange(outputName)) {
        const Volume* volume = findSolidVolume(volumeName);
        // A missing volume gives fillGroup an empty list instead of skipping it, so the output is
        // handled as it is when no squadron is inside.
        fillGroup(*output, volume ? keepInside(awakeSquadronsOf(findPlayer(player)), *volume) : Squadrons{});
    }
}

bool Player_FillProximitySobGroup(const char* outputName, int player, const char* centreName, float radius) {
    SOBGroup* output = findGroupToChange(outputName);
    if (!output)
        return false;
    const SOBGroup* centre = findGroup(centreName);
    // A centre that is missing or has no squadrons offers nothing to measure from, so the output
    // is given no squadrons and the distance test is not reached. The result is fillGroup's own,
    // as in the usual case.
    if (!centre || centre->getSquadrons().empty())
        return fillGroup(*output, {});
    return fillGroup(*output, keepNear(awakeSquadronsOf(findPlayer(player, CouldNotFindInBrackets)), *centre, radius));
}

/// Keeps what is inside the carrier, and lets go of what is only latched on.
void closeHold(const Ship& carrier, ShipHold& hold) {
    // Comes before the launches, and before Player_InstantDockAndParade docks more squadrons, so
    // that the mode already holds for those that go in.
    hold.setAutoLaunch(AutoLaunchMode::StayDockedAlways);
    for (Squadron* squadron : squadronsOf(hold.getSquadronsInHold()))
        if (!squadron->isSleeping())
            squadron->launch(carrier.getSobID(), CommandOrigin::Script);
}

void dockOrParade(Squadron& squadron, const Ship& carrier, ParadeMode mode) {
    // Old orders go first; otherwise the squadron could carry on with them after it has been
    // docked or placed.
    squadron.deleteAllCommands();
    ShipHold* hold = carrier.getShipHold();
    // The order matters: the hold must exist before its static data is read, and the family test
    // comes before the one on a particular ship. getFirstShip is followed without a test, so the
    // squadron must have a ship, which the caller checks with hasShips. If one test fails, the
    // squadron parades beside the carrier.
    if (hold && hold->getShipHoldStatic().acceptsDockFamily(squadron.getDockFamily()) &&
        DockCommand::canDockWith(carrier, *squadron.getFirstShip(), DockMode::Inside))
        hold->instantDock(squadron, true);
    else
        squadron.parade(carrier.getSobID(), CommandOrigin::Script, mode);
}

// Gathers the whole fleet in and round its flagship, as at the end of a mission.
void Player_InstantDockAndParade(int index, const char* name, bool byHyperspace) {
    const Player* player = findPlayer(index, CouldNotGet);
    const SOBGroup* group = player ? findGroup(name) : nullptr;
    if (!group)
        return;
    // Kept apart from the next failure: here the group has no squadrons, while there it has some
    // but no ship can be found among them.
    if (group->getSquadrons().empty())
        return Caller().trace("sob group was empty (%s)", name);
    const Ship* carrier = firstShipOf(*group);
    if (!carrier)
        return Caller().trace("could not find any ships in (%s)", name);
    // The carrier gives up its own orders before the others gather, so that they form up on a ship
    // that is not heading elsewhere.
    carrier->getSquadron()->idle(CommandOrigin::Script);
    // Runs before the loop, so that squadrons latched on have been let go when the loop docks or
    // parades them with the rest. A carrier without a hold skips this, and the others then parade.
    if (ShipHold* hold = carrier->getShipHold())
        closeHold(*carrier, *hold);
    // Sleeping squadrons, such as those already stored inside, are not in this list and stay where
    // they are. The carrier's own squadron is left out, as it cannot dock with itself, and one
    // without ships would break what dockOrParade needs.
    for (Squadron* squadron : awakeSquadronsOf(player))
        if (squadron != carrier->getSquadron() && squadron->hasShips())
            dockOrParade(*squadron, *carrier, byHyperspace ? ParadeMode::Hyperspace : ParadeMode::Appear);
}

// Whatever is bound here reaches the console library too, which is meant just to read. Functions
// that change the player therefore belong in makeLuaPlayerLib.
LuaLibrary makeWithCommonPart(std::string_view name) {
    LuaLibrary lib(name);
    addTacticsConstants(lib);
    lib.constant("Race_Korvessan", Race::kKorvessan);
    lib.constant("Race_Drakth", Race::kDrakth);
    lib.bind(SCRIPT_FUNCTION(Player_GetRU, "player"))
        .does("The resource units that the player has; 0 for a bad player.");
    return lib;
}

}  // namespace

// These give scripts names for the numbers that Player_SetDefaultShipTactic takes, so a new tactic
// needs a line here before scripts can name it.
void addTacticsConstants(LuaLibrary& lib) {
    lib.constant("AggressiveTactics", TacticsType::Aggressive);
    lib.constant("DefensiveTactics", TacticsType::Defensive);
    lib.constant("PassiveTactics", TacticsType::Passive);
}

// Adds a fourth component of 1 to both colours: a base of (0.2, 0.4, 0.6) is stored as (0.2, 0.4,
// 0.6, 1), for the hull and the trail alike. The badge is not touched.
void paintTeamColour(TeamColour& colour, const vector3& base, const vector3& stripe) {
    colour.setColours(vector4(base, 1.0f), vector4(stripe, 1.0f));
    colour.setTrailColour(vector4(base, 1.0f));
}

LuaLibrary makeLuaPlayerConsoleLib() {
    return makeWithCommonPart("luaplayer_console");
}

LuaLibrary makeLuaPlayerLib() {
    LuaLibrary lib = makeWithCommonPart("luaplayer");
    // SCRIPT_FUNCTION is given no separate script name, so renaming a function above also changes
    // what scripts must call. The text beside it names the parameters, in the order of the C++
    // ones.
    lib.bind(SCRIPT_FUNCTION(Player_SetRU, "player, units"))
        .does("Sets the player's resource units, held within the most that can be kept.");
    lib.bind(SCRIPT_FUNCTION(Player_GatheredRUs, "player"))
        .does("The resource units that the player has gathered in this game, from the game's statistics.");
    lib.bind(SCRIPT_FUNCTION(Player_InstantlyGatherAllResources, "player"))
        .does("Gives the player at once the value of every asteroid and piece of salvage in the game.");
    lib.bind(SCRIPT_FUNCTION(Player_SetBounty, "player, bounty")).does("Sets the player's bounty.");

    lib.bind(SCRIPT_FUNCTION(Player_Research, "player, research"))
        .does("Starts researching the item; a bad name or an item that cannot be started writes a line to the log.");
    lib.bind(SCRIPT_FUNCTION(Player_CancelResearch, "player, research"))
        .does("Stops researching the item; a bad name or an item not being researched writes a line to the log.");
    lib.bind(SCRIPT_FUNCTION(Player_GrantResearchOption, "player, research"))
        .does("Gives the player the research item, done, as if it had been researched.");
    lib.bind(SCRIPT_FUNCTION(Player_RestrictResearchOption, "player, research"))
        .does("Takes the research item off the player's research menus.");
    lib.bind(SCRIPT_FUNCTION(Player_UnrestrictResearchOption, "player, research"))
        .does("Puts the research item back on the player's research menus.");
    lib.bind(SCRIPT_FUNCTION(Player_GrantAllResearch, "player")).does("Gives the player every research item, done.");
    lib.bind(SCRIPT_FUNCTION(Player_CanResearch, "player, research"))
        .does("Whether the research item is one the player may start.");
    lib.bind(SCRIPT_FUNCTION(Player_HasResearch, "player, research"))
        .does("Whether the player has done the research item.");
    lib.bind(SCRIPT_FUNCTION(Player_HasQueuedResearch, "player, research"))
        .does("Whether the research item is in the player's research queue.");
    lib.bind(SCRIPT_FUNCTION(Player_IsResearching, "player"))
        .does("Whether the player's research queue holds anything.");

    lib.bind(SCRIPT_FUNCTION(Player_RestrictBuildOption, "player, type"))
        .does("Takes the ship or module type off the player's build menus.");
    lib.bind(SCRIPT_FUNCTION(Player_UnrestrictBuildOption, "player, type"))
        .does("Puts the ship or module type back on the player's build menus.");
    lib.bind(SCRIPT_FUNCTION(Player_HasQueuedBuild, "player, shipType"))
        .does("Whether a ship of that type is in one of the player's build queues.");
    lib.bind(SCRIPT_FUNCTION(Player_HasShipWithBuildQueue, "player"))
        .does("Whether the player has a ship, awake or asleep, that can build.");
    lib.bind(SCRIPT_FUNCTION(Player_HasSubsystem, "player, subSystem"))
        .does("Whether one of the player's ships has a module of that type.");

    lib.bind(SCRIPT_FUNCTION(Player_IsAlive, "player")).does("Whether the player is still in the game.");
    lib.bind(SCRIPT_FUNCTION(Player_Kill, "player")).does("Puts the player out of the game.");
    lib.bind(SCRIPT_FUNCTION(Player_GetRace, "player"))
        .does("The player's race: one of the race constants; 0 for a bad player.");
    lib.bind(SCRIPT_FUNCTION(Player_GetName, "player")).does("The player's name; empty for a bad player.");
    lib.bind(SCRIPT_FUNCTION(Player_SetPlayerName, "player, name"))
        .does("Sets the player's name, from a text id of the localised texts.");
    lib.bind(SCRIPT_FUNCTION(Player_SetTeamColours, "player, base, stripe"))
        .does("Paints the player's ships in the base and stripe colours.");
    lib.bind(SCRIPT_FUNCTION(Player_SetBadgeTexture, "player, texture"))
        .does("Puts the badge texture on the player's ships.");
    lib.bind(SCRIPT_FUNCTION(Player_ShareVision, "player, otherPlayer, on"))
        .does("Makes the two players share what their sensors see, or stop.");

    lib.bind(SCRIPT_FUNCTION(Player_NumberOfAwakeShips, "player")).does("How many ships the player has awake.");
    lib.bind(SCRIPT_FUNCTION(Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping, "player, shipType"))
        .does("How many squadrons of that ship type the player has, awake or asleep.");
    lib.bind(SCRIPT_FUNCTION(Player_SetDefaultShipTactic, "player, tactics"))
        .does("Sets the tactics of every squadron of the player, awake or asleep: one of the tactics constants.");
    lib.bind(SCRIPT_FUNCTION(Player_AllowDockFromUIOverride, "player, shipType"))
        .does(
            "Lets the player order the ships of that type to dock from the interface, even where their type says not.");
    lib.bind(SCRIPT_FUNCTION(Player_IsShipInVolume, "player, volume"))
        .does("Whether any ship of the player is inside the volume.");
    lib.bind(SCRIPT_FUNCTION(Player_FillShipsByType, "outputGroup, player, shipType"))
        .does("Fills the output group with the player's awake squadrons of that ship type.");
    lib.bind(SCRIPT_FUNCTION(Player_GetShipsByType, "player, shipType"))
        .does("The name of a new group holding the player's awake squadrons of that ship type, or nil.");
    lib.bind(SCRIPT_FUNCTION(Player_FillSobGroupInVolume, "outputGroup, player, volume"))
        .does("Fills the output group with the player's awake squadrons inside the volume.");
    lib.bind(SCRIPT_FUNCTION(Player_FillProximitySobGroup, "outputGroup, player, centreGroup, radius"))
        .does("Fills the output group with the player's awake squadrons within the radius of the centre group; whether "
              "it holds any.");
    lib.bind(SCRIPT_FUNCTION(Player_InstantDockAndParade, "player, carrierGroup, byHyperspace"))
        .does("Stops the carrier group's first ship and docks every other squadron of the player inside it at once, or "
              "lines those that do not fit up beside it, by hyperspace or appearing.");
    return lib;
}
