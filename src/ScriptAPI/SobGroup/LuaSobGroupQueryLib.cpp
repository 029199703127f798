// What a group holds, where it is and what it is doing.
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"

#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/Hyperspace/HyperSpaceBaseCommand.h"
#include "Command/Move/GuardCommand.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Ship/WeaponFire/WeaponFireEvent.h"
#include "Sim/SOBGroup.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Static/SobStatic.h"
#include "Util/Text.h"

#include <algorithm>

using std::ranges::all_of;
using std::ranges::any_of;
using std::ranges::none_of;

namespace {

// Lies below any real result, since neither a speed nor a squared length is negative, so a script
// can tell a group without ships from one that stands still.
constexpr float kNoSpeed = -1.0f;

/// False for a group without squadrons.
bool isTrueOfEveryShip(const SOBGroup* group, auto predicate) {
    return group && !group->getSquadrons().empty() && all_of(shipsOf(*group), predicate);
}

Squadron* firstSquadronOf(const char* name, Caller caller = {}) {
    // Null serves for a missing group and for an empty one alike, and the callers treat the two
    // the same.
    const SOBGroup* group = findGroup(name, caller);
    return group ? group->getSquadron(0) : nullptr;
}

// Counting, ownership and membership

std::size_t SobGroup_Count(const char* group) {
    // Ships are counted and not squadrons: a single squadron of five ships gives 5.
    return shipsOf(group, "SobGroupCount").size();
}

std::ptrdiff_t SobGroup_CountByPlayer(const char* group, std::uint32_t player) {
    // The script's number is unsigned and the ship's owner index is signed, so it is converted
    // first; 4294967295 is compared as -1.
    return std::ranges::count(shipsOf(group, "SobGroupCount"), static_cast<int>(player), &Ship::getOwnerIndex);
}

bool SobGroup_Empty(const char* group) {
    // A name that belongs to no group counts as empty too.
    return !firstSquadronOf(group);
}

std::uint32_t SobGroup_GetPlayerOwner(const char* name) {
    const SOBGroup* group = findGroup(name);
    // The conversion turns an owner of -1 into 4294967295. A bad name gives 0, the same answer as
    // for a group owned by player 0.
    return group ? static_cast<std::uint32_t>(group->getPlayerOwner()) : 0;
}

bool SobGroup_GroupInGroup(const char* group, const char* other) {
    const GroupPair groups(group, other);
    // One shared squadron is enough; the other group need not lie wholly inside the first. With 1,
    // 2 in the group and 2, 3 in the other, the answer is yes.
    return groups && any_of(groups.second->getSquadrons(),
                            [&](const Squadron* squadron) { return groups.first->containsSquadron(squadron); });
}

bool SobGroup_InStrikeGroup(const char* name) {
    const SOBGroup* group = findGroup(name);
    // Each squadron is compared with the first, and one outside any strike group fails even if all
    // the others are outside as well. An existing group without squadrons gives true, because
    // nothing is tested.
    return group && all_of(group->getSquadrons(), [&](const Squadron* squadron) {
               return squadron->getStrikeGroup() &&
                      squadron->getStrikeGroup() == group->getSquadron(0)->getStrikeGroup();
           });
}

int SobGroup_GetTactics(const char* group) {
    // Starts at the number of tactics, above every real value, so that any squadron lowers it.
    // Squadrons with tactics 2 and 1 give 1; with no squadron the start value itself is returned.
    int lowest = kTacticsTypeCount;
    for (const Squadron* squadron : squadronsOf(group))
        lowest = std::min(lowest, static_cast<int>(squadron->getTactics()));
    return lowest;
}

bool SobGroup_SalvagedByPlayer(const char* group, std::uint32_t player) {
    const Squadrons squadrons = squadronsOf(group);
    // Without the first test an empty group would count as salvaged, as all_of is true when there
    // is nothing to check. The player is tested before the index is asked for.
    return !squadrons.empty() && all_of(squadrons, [&](const Squadron* squadron) {
        return squadron->isSleeping() && squadron->getPlayer() &&
               squadron->getPlayerIndex() == static_cast<int>(player);
    });
}

// Position, speed and health

vector3 SobGroup_GetPosition(const char* group) {
    const Squadron* squadron = firstSquadronOf(group);
    const Ship* lead = squadron ? squadron->getLeadShip() : nullptr;
    // A group whose first squadron has no lead ship gives the origin as well; later squadrons are
    // not tried.
    return lead ? lead->getPosition() : vector3{};
}

// Squadrons that have not been placed yet wait at the origin, and do not count.
vector3 SobGroup_GetCentrePosition(const char* group) {
    vector3 sum{};
    int count = 0;
    for (const Squadron* squadron : squadronsOf(group)) {
        // The length is squared, so the limit is a distance of 1 from the origin. A squadron that
        // really stands closer than that is left out too.
        if (squadron->getPosition().lengthSq() > 1.0f) {
            sum += squadron->getPosition();
            ++count;
        }
    }
    // Squadrons at x = 10, x = 30 and the origin give a sum of 40 and a count of 2, so the centre
    // is at x = 20. If none counted, the sum is still zero and is returned without dividing.
    return count > 0 ? sum * (1.0f / static_cast<float>(count)) : sum;
}

float SobGroup_GetSpeed(const char* group) {
    const Squadron* squadron = firstSquadronOf(group);
    // Asks the squadron for its speed, while SobGroup_GetActualSpeed measures the velocity of its
    // first ship, so the two can differ by more than the squaring.
    return squadron && squadron->hasShips() ? squadron->getSpeed() : kNoSpeed;
}

// The square of the speed, which is what scripts compare against.
float SobGroup_GetActualSpeed(const char* group) {
    const Squadron* squadron = firstSquadronOf(group);
    // A velocity of (3, 4, 0) gives 25, so a script that tests for a speed of 5 must compare with
    // 25.
    return squadron && squadron->hasShips() ? squadron->getFirstShip()->getVelocity().lengthSq() : kNoSpeed;
}

// Shared by the two setters below, which differ only in the squadron method they pass. The trace
// says "speed" for a multiplier as well.
void changeSpeed(const char* name, float speed, void (Squadron::*setter)(float), Caller caller = {}) {
    const SOBGroup* group = findGroup(name, caller);
    if (!group)
        return;
    // Written as a negation so that a value that is not a number is refused too; a plain test for
    // less than 0 would let it through. Zero is accepted.
    if (!(speed >= 0.0f))
        return caller.trace("bad speed (%f), should be >= 0", speed);
    for (Squadron* squadron : group->getSquadrons())
        (squadron->*setter)(speed);
}

void SobGroup_SetSpeed(const char* group, float speed) {
    changeSpeed(group, speed, &Squadron::setSpeed);
}

void SobGroup_SetMaxSpeedMultiplier(const char* group, float multiplier) {
    changeSpeed(group, multiplier, &Squadron::setMaxSpeedMultiplier);
}

// The healths are summed before dividing, so large squadrons weigh more. One at 100 of 100 and one
// at 100 of 300 give 200 / 400 = 0.5, not the mean of their two fractions.
float SobGroup_HealthPercentage(const char* group) {
    float health = 0.0f;
    float fullHealth = 0.0f;
    for (const Squadron* squadron : squadronsOf(group)) {
        health += squadron->getTotalHealth();
        fullHealth += squadron->getFullHealth();
    }
    return fullHealth > 0.0f ? health / fullHealth : 0.0f;
}

// Commands, abilities and state

bool SobGroup_IsDocked(const char* group) {
    // The first squadron with a docking command settles the answer, even if it is still on its way
    // and a later one has docked. Squadrons without such a command are passed over.
    for (const Squadron* squadron : squadronsOf(group))
        if (const auto* dock = findCommand<DockCommand>(*squadron, CommandType::Dock))
            return dock->isDocked();
    return false;
}

bool SobGroup_IsDockedSobGroup(const char* group, const char* carriers) {
    const GroupPair groups(group, carriers);
    // Unlike SobGroup_IsDocked, this looks past squadrons that are still docking. It is the
    // carrier's squadron that is looked up in the other group, since groups hold squadrons and not
    // ships.
    return groups && any_of(groups.first->getSquadrons(), [&](const Squadron* squadron) {
               const DockCommand* dock = findCompletedDock(*squadron);
               const Ship* carrier = dock ? dock->getCarrier() : nullptr;
               return carrier && groups.second->containsSquadron(carrier->getSquadron());
           });
}

bool isOpenGateTo(const Squadron* end, const Squadron* otherEnd) {
    const auto* gate = end ? findCommand<FormHyperspaceGateCommand>(*end, CommandType::FormHyperspaceGate) : nullptr;
    // An open gate alone is not enough: it must also name the other end as its partner, or a gate
    // leading elsewhere would count.
    return gate && gate->isOpen() && gate->getPartnerSquadron() == otherEnd;
}

bool SobGroup_IsGateDeployed(const char* group, const char* other) {
    const GroupPair groups(group, other);
    if (!groups)
        return false;
    const Squadron* a = groups.first->getSquadron(0);
    const Squadron* b = groups.second->getSquadron(0);
    // Both ends are asked, so a gate that is open on one side only gives false. A group without a
    // first squadron fails as well, because isOpenGateTo refuses a null end.
    return isOpenGateTo(a, b) && isOpenGateTo(b, a);
}

bool SobGroup_IsGuardingSobGroup(const char* group, const char* guarded) {
    const GroupPair groups(group, guarded);
    if (!groups)
        return false;
    // The ships are gathered once, ahead of the loop, as each squadron's guard command is compared
    // with the same selection. One ship in common is enough.
    const Selection ships = selectionOf(*groups.second);
    return any_of(groups.first->getSquadrons(), [&](const Squadron* squadron) {
        const auto* guard = findCommand<GuardCommand>(*squadron, CommandType::Guard);
        return guard && guard->getSobsToGuard().intersects(ships);
    });
}

bool SobGroup_UnderAttack(const char* group) {
    // One ship is enough, and a group with no ships is not under attack.
    return any_of(shipsOf(group), &Ship::isUnderAttack);
}

bool SobGroup_AreAllInHyperspace(const char* name) {
    const SOBGroup* group = findGroup(name);
    // True for an existing group that holds no ships, false for a missing one. A script that needs
    // ships to be there should also ask SobGroup_Count.
    return group && all_of(shipsOf(*group), &Ship::isInHyperspace);
}

bool SobGroup_AreAllInRealSpace(const char* name) {
    const SOBGroup* group = findGroup(name);
    // Not the opposite of SobGroup_AreAllInHyperspace: a group that is partly in hyperspace fails
    // both. The active command is tested too, because a squadron carrying out a hyperspace command
    // may still be, or already be, in real space. A squadron without an active command passes that
    // test.
    return group && none_of(group->getSquadrons(), [](const Squadron* squadron) {
               return squadron->isInHyperspace() ||
                      dynamic_cast<const HyperSpaceBaseCommand*>(squadron->getActiveCommand());
           });
}

bool SobGroup_IsDoingAbility(const char* group, AbilityType ability) {
    return any_of(shipsOf(group),
                  [&](const Ship* ship) { return isAbilityType(ability) && ship->isDoingAbility(ability); });
}

bool SobGroup_CanDoAbility(const char* group, AbilityType ability) {
    return any_of(shipsOf(group),
                  [&](const Ship* ship) { return isAbilityType(ability) && ship->canDoAbility(ability); });
}

bool SobGroup_IsBuilding(const char* group, const char* type) {
    const Ships ships = shipsOf(group);
    // The name is turned into identifiers once, and may give several; a job for any of them
    // counts. A name that gives none matches no job, so the answer is false.
    const std::vector<std::uint32_t> ids = findTypeIds(type);
    const auto buildsType = [&](const auto& job) {
        return std::ranges::count(ids, job->m_jobTypeOwner->typeIdToBuild) > 0;
    };
    // All jobs in a ship's queue are looked at, and ships without a queue are skipped.
    return any_of(ships, [&](const Ship* ship) {
        return ship->getBuildQueue() && any_of(ship->getBuildQueue()->getJobs(), buildsType);
    });
}

bool SobGroup_HasUpgrade(const char* group, const char* research) {
    // One list is passed to every squadron in turn and searched afterwards, so it is enough for a
    // single squadron to have the upgrade. Names are compared without regard to case.
    std::vector<const ResearchData*> upgrades;
    for (const Squadron* squadron : squadronsOf(group))
        squadron->collectUpgrades(upgrades);
    return any_of(upgrades, [&](const ResearchData* item) { return strEqualNoCase(item->getName(), research); });
}

// Uses up the watch that SobGroup_SetFiredAtSobGroup has set.
bool SobGroup_HasFiredAtSobGroup(const char* group, const char* targets, const char* weapon) {
    const GroupPair groups(group, targets);
    if (!groups)
        return false;
    Universe& universe = Universe::instance();
    // The watch is found by the same three things that it was set with: the two first ships and
    // the weapon. If either first ship has changed since, the lookup asks for a different watch.
    WeaponFireEvent* watch = universe.findWeaponFireEvent(SobID::of(firstShipOf(*groups.first)),
                                                          SobID::of(firstShipOf(*groups.second)), weapon);
    // A watch that has not been triggered stays in place, so a rule can keep asking step after
    // step.
    if (!watch || !watch->isTriggered())
        return false;
    // Removed as soon as the yes is given, so one watch answers yes once;
    // SobGroup_SetFiredAtSobGroup has to be called again for the next shot.
    universe.removeWeaponFireEvent(*watch);
    return true;
}

// Types and families

/// Blanks before a name are dropped; those after it are part of it.
std::vector<std::string> splitAtCommas(std::string_view list) {
    std::vector<std::string> names = splitText(list, ",");
    // The list "a , b" gives "a " and "b", and the first will not match a name without the blank.
    // A name made of blanks alone becomes empty, because the search then finds no end and
    // everything is erased. Tabs are not dropped.
    for (std::string& name : names)
        name.erase(0, name.find_first_not_of(' '));
    return names;
}

bool SobGroup_AreAnyFromTheseAttackFamilies(const char* group, const char* families) {
    const std::vector<std::string> names = splitAtCommas(families);
    return any_of(squadronsOf(group), [&](const Squadron* squadron) {
        // The squadron's first ship stands for all of it, while SobGroup_FillShipsByFamily goes by
        // the lead ship. A squadron without ships, or of no known attack family, does not match.
        const Ship* ship = squadron->getFirstShip();
        const Family* family =
            ship ? FamilyList::instance().attack.get(ship->getSobStatic().getAttackFamily()) : nullptr;
        // Family names are compared without regard to case.
        return family && any_of(names, [&](const std::string& name) { return strEqualNoCase(name, family->name); });
    });
}

/// Rules ask about the same list step after step, so the last one is kept parsed. Identifiers depend on names alone.
const std::vector<VkrIdentify::Id>& parseTypeList(std::string_view list) {
    // Both variables outlive the call and are shared by all callers, and they must change
    // together, since the text is what tells whether the identifiers still fit. Only one list is
    // kept: asking for A, B and A again parses three times.
    static std::string lastList;
    static std::vector<VkrIdentify::Id> ids;
    if (list != lastList) {
        lastList = list;
        ids.clear();
        for (const std::string& name : splitAtCommas(list))
            ids.push_back(VkrIdentify::hash(name));
    }
    // The reference is to the shared list, which the next call with other text rewrites in place.
    // Use it before calling again, or copy it.
    return ids;
}

bool SobGroup_AreAnyOfTheseTypes(const char* group, const char* types) {
    // The names are hashed once for the whole group, and each squadron is then tested by its type
    // key, without comparing text.
    const std::vector<VkrIdentify::Id>& ids = parseTypeList(types);
    return any_of(squadronsOf(group),
                  [&](const Squadron* squadron) { return std::ranges::count(ids, squadron->getTypeKey()) > 0; });
}

}  // namespace

void bindSobGroupQueries(LuaLibrary& lib) {
    // The constants are made from the abilities themselves, counting up from 0 until a number is
    // no ability. This relies on the numbers having no gap: those after one would get no constant.
    for (std::int32_t ability = 0; isAbilityType(ability); ++ability)
        lib.constant("AB_" + std::string(abilityName(static_cast<AbilityType>(ability))), ability);

    lib.bind(SCRIPT_FUNCTION(SobGroup_Count, "group")).does("How many ships the group holds.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_CountByPlayer, "group, player"))
        .does("How many of the group's ships the player owns.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_Empty, "group")).does("Whether the group holds no squadron.");
    // 4294967295 is what -1 becomes in the unsigned result of the function.
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetPlayerOwner, "group"))
        .does("The player who owns the group; 4294967295 for an empty group, 0 for a bad name.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GroupInGroup, "group, otherGroup"))
        .does("Whether any squadron of the other group is also in the group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_InStrikeGroup, "group"))
        .does("Whether every squadron of the group is in the strike group of its first squadron.");
    // The 3 in this text is kTacticsTypeCount, so the two have to change together.
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetTactics, "group"))
        .does("The lowest tactics of the group's squadrons: one of the tactics constants; 3 for an empty group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SalvagedByPlayer, "group, player"))
        .does("Whether every squadron of the group is asleep and has been taken over by the player.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_GetPosition, "group"))
        .does("The position of the group's first squadron's lead ship; the origin for an empty group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetCentrePosition, "group"))
        .does("The mean position of the group's squadrons, leaving out those not yet placed.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetSpeed, "group"))
        .does("The speed of the group's first squadron; -1 for an empty group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetActualSpeed, "group"))
        .does("The square of the speed at which the group's first ship moves; -1 for an empty group.");
    // This setter and the next are bound among the queries although they change the squadrons, so
    // scripts find them in the query library and not with the actions.
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetSpeed, "group, multiplier"))
        .does("Sets the speed of each squadron of the group; a speed below 0 is refused with a line in the log.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetMaxSpeedMultiplier, "group, multiplier"))
        .does("Multiplies the top speed of each squadron of the group; a multiplier below 0 is refused.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_HealthPercentage, "group"))
        .does("The group's health as a fraction of its full health, from 0 to 1; 0 for an empty group.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_IsDocked, "group"))
        .does("Whether the first squadron of the group that has a docking order is docked.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsDockedSobGroup, "group, carrierGroup"))
        .does("Whether any squadron of the group is docked with a ship of the carrier group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsGateDeployed, "group, otherGroup"))
        .does("Whether the first squadrons of the two groups hold a hyperspace gate open between them.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsGuardingSobGroup, "group, guardedGroup"))
        .does("Whether any squadron of the group guards a ship of the other group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_UnderAttack, "group")).does("Whether any ship of the group is under attack.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AreAllInHyperspace, "group"))
        .does("Whether every ship of the group is in hyperspace.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AreAllInRealSpace, "group"))
        .does("Whether no squadron of the group is in hyperspace or going into it or out of it.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsDoingAbility, "group, ability"))
        .does("Whether any ship of the group is using the ability: one of the ability constants.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_CanDoAbility, "group, ability"))
        .does("Whether any ship of the group can use the ability: one of the ability constants.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsBuilding, "group, type"))
        .does("Whether any ship of the group has a ship of that type in its build queue.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_HasUpgrade, "group, research"))
        .does("Whether the group's squadrons have the upgrade of that research item's name.");
    // Asking has an effect here: after a yes the same question gives no until the watch is set and
    // triggered again, so a script should keep the answer if it needs it twice.
    lib.bind(SCRIPT_FUNCTION(SobGroup_HasFiredAtSobGroup, "group, targetGroup, weapon"))
        .does("Whether the watch set by SobGroup_SetFiredAtSobGroup has seen the group's first ship fire the weapon at "
              "the other group's first ship; a yes uses the watch up.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_AreAnyFromTheseAttackFamilies, "group, families"))
        .does("Whether any squadron of the group is of one of the attack families in the list, separated by commas.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AreAnyOfTheseTypes, "group, shipTypes"))
        .does("Whether any squadron of the group is of one of the ship types in the list, separated by commas.");
}
