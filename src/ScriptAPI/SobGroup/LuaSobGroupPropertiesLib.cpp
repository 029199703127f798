// Changes the ships of a group directly, without giving them a command.
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"

#include "Command/Move/MoveCommand.h"
#include "Rules/Campaign.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/TeamColour.h"
#include "Rules/TeamColourRegistry.h"
#include "ScriptAPI/Libraries/LuaPlayerLib.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Ship/WeaponFire/WeaponFireEvent.h"
#include "Sim/SOBGroup.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Animation/MADState.h"

#include <algorithm>

namespace {

// SobGroup_SetCaptureState accepts numbers from 0 up to, but not including, this one.
constexpr int kCaptureStateCount = 3;

bool isFraction(float value) {
    // Both ends are allowed. A value that is not a number fails the comparisons, so it is turned
    // away too.
    return value >= 0.0f && value <= 1.0f;
}

// Health

void SobGroup_SetHealth(const char* group, float fraction) {
    // The fraction is tested once, before any squadron is touched, and a bad one is dropped
    // without a trace. With a full ship health of 400, a fraction of 0.25 sets 100.
    if (isFraction(fraction))
        for (Squadron* squadron : squadronsOf(group))
            squadron->setHealth(fraction * squadron->getShipMaxHealth());
}

void SobGroup_TakeDamage(const char* group, float fraction) {
    // The damage is measured against full health and not against what is left: at a full health of
    // 400, 0.25 means 100 points whether the ships are whole or nearly gone.
    if (isFraction(fraction))
        for (Squadron* squadron : squadronsOf(group))
            squadron->damageShips(fraction * squadron->getShipMaxHealth());
}

// What is near several ships of the group is damaged once for each.
void SobGroup_DoDamageProximitySobGroup(const char* group, int player, float damage, float radius) {
    for (const Ship* ship : shipsOf(group)) {
        // A fresh list for each ship keeps one sphere's finds out of the next. A target within
        // reach of two ships of the group, with a damage of 50, gets two hits of 50.
        std::vector<Sob*> nearby;
        // The sphere is passed as one vector: the ship's position, with the radius as the fourth
        // component.
        Universe::instance().findSobsInSphere(vector4(ship->getPosition(), radius), nearby);
        // The ship at the centre is spared by its own sphere only. If the player named owns ships
        // in the group itself, they can still be hit from a neighbour's sphere. Objects without an
        // owner are passed over before their owner's index is asked for.
        for (Sob* sob : nearby)
            if (sob != ship && sob->getOwner() && sob->getOwnerIndex() == player)
                sob->applyDamage(damage);
    }
}

void SobGroup_SetInvulnerability(const char* group, bool on) {
    for (Ship* ship : shipsOf(group))
        ship->setInvulnerable(on);
}

// Subsystems and building

SubSystem* findSubSystem(const SOBGroup& group, const char* hardPoint) {
    // The group's order decides: the first squadron with a module at that hardpoint ends the
    // search. Setting and reading the health both come through here, so they reach the same module
    // while the group and its modules stay unchanged.
    for (const Squadron* squadron : group.getSquadrons())
        if (SubSystem* subSystem = squadron->findSubSystem(hardPoint))
            return subSystem;
    return nullptr;
}

void SobGroup_SetHardPointHealth(const char* name, const char* hardPoint, float fraction) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return;
    // Unlike SobGroup_SetHealth, this reports a bad fraction. The check comes after the group
    // lookup, so a missing group ends the call before the fraction is looked at.
    if (!isFraction(fraction))
        return Caller().trace("new health value (%f) is wrong, should be between 0 and 1", fraction);
    if (SubSystem* subSystem = findSubSystem(*group, hardPoint))
        subSystem->setHealth(subSystem->getMaxHealth() * fraction);
}

float SobGroup_GetHardPointHealth(const char* name, const char* hardPoint) {
    const SOBGroup* group = findGroup(name);
    const SubSystem* subSystem = group ? findSubSystem(*group, hardPoint) : nullptr;
    // The test of the full health guards the division. A result of 0 can therefore mean a missing
    // group, a missing module or a module without health, and a script cannot tell these apart.
    return subSystem && subSystem->getMaxHealth() > 0.0f ? subSystem->getHealth() / subSystem->getMaxHealth() : 0.0f;
}

void SobGroup_SetInvulnerabilityOfHardPoint(const char* group, const char* hardPoint, bool on) {
    // Goes through every ship instead of using findSubSystem, so several modules at the same
    // hardpoint name are all changed, where the health functions touch just one.
    for (const Ship* ship : shipsOf(group))
        if (SubSystem* subSystem = ship->getSubSystemAtHardPoint(hardPoint))
            subSystem->setInvulnerable(on);
}

bool SobGroup_CreateSubSystem(const char* name, const char* type) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return false;
    // One type name can stand for several identifiers, and each is tried on every squadron.
    const std::vector<std::uint32_t> ids = findTypeIds(type);
    bool created = false;
    // The loops do not stop at a success: two squadrons and two identifiers make four attempts.
    // The flag is joined to the earlier results, so a later failure cannot undo a yes.
    for (Squadron* squadron : squadronsOf(*group))
        for (const std::uint32_t id : ids)
            created |= squadron->createSubSystem(VkrIdentify::getSobName(id));
    // Traced only when nothing at all was fitted. One success among many failures keeps this
    // silent, and a name that gives no identifiers ends up here too.
    if (!created) {
        Caller().trace("could not create Subsystem (%s)", type);
        Caller().trace("either Ship doesn't have slots, slots are full, or trying to build a Race Specific subsystem");
    }
    return created;
}

// The shared body of restricting and unrestricting. The two differ only in the queue method passed
// as `change` and in the verb used for the trace.
void changeBuildOption(const char* group, const char* type, const char* verb, void (BuildQueue::*change)(std::uint32_t),
                       Caller caller = {}) {
    const std::vector<std::uint32_t> ids = findTypeIds(type);
    // This must come before the plain test for an empty list below, which would otherwise report a
    // defined but unloaded type as unknown.
    if (ids.empty() && isDefinedType(type))  // one that this level's data never asked for
        return caller.trace("unable to %s (%s): %s", verb, type, kTypeNotLoaded);
    if (ids.empty())
        return caller.trace("could not find type (%s)", type);
    // The queue is taken from the squadron's first ship, so hasShips is asked before that ship is
    // fetched. Squadrons without ships or without a queue are skipped, and the rest get every
    // identifier of the type.
    for (const Squadron* squadron : squadronsOf(group, caller))
        if (BuildQueue* queue = squadron->hasShips() ? squadron->getFirstShip()->getBuildQueue() : nullptr)
            for (const std::uint32_t id : ids)
                (queue->*change)(id);
}

void SobGroup_RestrictBuildOption(const char* group, const char* type) {
    changeBuildOption(group, type, "restrict", &BuildQueue::restrictOnQueue);
}

void SobGroup_UnRestrictBuildOption(const char* group, const char* type) {
    changeBuildOption(group, type, "unrestrict", &BuildQueue::unrestrictOnQueue);
}

// Returns what the last ship's multiplier was.
float SobGroup_SetBuildSpeedMultiplier(const char* group, float multiplier) {
    // Stays at -1 when no ship is visited, which tells the script that nothing was changed.
    float previous = -1.0f;
    for (Ship* ship : shipsOf(group)) {
        // Read before the factor is changed, both for the return value and for the difference
        // below, which has to be worked out for each ship on its own.
        previous = ship->getBuildSpeedMultiplier();
        MultiplierContainer& multipliers = ship->getMultipliers();
        // The upgrade factor is shifted by the gap between the wanted and the present multiplier
        // instead of being overwritten. With a present multiplier of 1.5, a factor of 1.2 and 2
        // wanted, the factor becomes 1.2 + 0.5 = 1.7.
        multipliers.setUpgradeFactor(MultiplierType::BuildSpeed,
                                     multipliers.getUpgradeFactor(MultiplierType::BuildSpeed) +
                                         (multiplier - previous));
    }
    return previous;
}

// Weapons and abilities

void SobGroup_ChangePower(const char* group, const char* weapon, bool on) {
    for (Squadron* squadron : squadronsOf(group))
        squadron->setWeaponEnabled(weapon, on);
}

bool SobGroup_SetFiredAtSobGroup(const char* group, const char* targets, const char* weapon) {
    // Just the first ship of each group is watched, as it stands at this moment.
    // SobGroup_HasFiredAtSobGroup works out the first ships anew, so it finds this watch only
    // while both are still the first of their groups.
    const GroupPair groups(group, targets);
    const Ship* shooter = groups ? firstShipOf(*groups.first) : nullptr;
    const Ship* target = groups ? firstShipOf(*groups.second) : nullptr;
    if (!shooter || !target)
        return false;
    Universe& universe = Universe::instance();
    // A watch for the same two ships and weapon is left in place, even one that has already been
    // triggered, so a rule may repeat this call without losing a shot that was seen.
    if (!universe.findWeaponFireEvent(shooter->getSobID(), target->getSobID(), weapon))
        universe.addWeaponFireEvent(std::make_unique<WeaponFireEvent>(shooter->getSobID(), target->getSobID(), weapon));
    return true;
}

void SobGroup_AbilityActivate(const char* group, AbilityType ability, bool on) {
    // The number comes from the script, so it is tested before it reaches a ship; one that is no
    // ability changes nothing.
    for (Ship* ship : shipsOf(group))
        if (isAbilityType(ability))
            ship->setAbilityActive(ability, on);
}

void SobGroup_AllowPassiveActionsAlways(const char* group, bool on) {
    for (Squadron* squadron : squadronsOf(group))
        squadron->setAllowPassiveActionsEvenIfTurnedOff(on);
}

void SobGroup_SetAsDeployed(const char* group) {
    for (Squadron* squadron : squadronsOf(group)) {
        // Both the squadron's type and its move settings may be missing, and such squadrons are
        // left alone. No move order is given: only the effect on abilities is applied, and only
        // where the type's settings ask for it.
        const ShipStatic* type = squadron->getShipStatic();
        const auto* move = type ? type->getCommandInfo<MoveCommandStaticInfo>() : nullptr;
        if (move && move->moveDeactivatesAbilities)
            squadron->deactivateShipAbilities();
    }
}

void SobGroup_AvoidanceIgnore(const char* group, const char* other) {
    const GroupPair groups(group, other);
    if (!groups)
        return;
    // However many squadrons the other group holds, only its first is ignored.
    Squadron* ignored = groups.second->getSquadron(0);
    // This trace is for a group that exists but holds no squadron; a missing one has already ended
    // the call above.
    if (!ignored)
        return Caller().trace("could not find sobgroup (%s)", other);
    for (Squadron* squadron : groups.first->getSquadrons())
        squadron->setSquadronNotToAvoid(ignored);
}

void SobGroup_ResetAvoidanceIgnore(const char* group) {
    // Null takes the place of the squadron that SobGroup_AvoidanceIgnore had set.
    for (Squadron* squadron : squadronsOf(group))
        squadron->setSquadronNotToAvoid(nullptr);
}

void SobGroup_SetCaptureState(const char* group, int state) {
    // Tested before any ship is touched, so a bad number never changes part of the group.
    if (state < 0 || state >= kCaptureStateCount)
        return Caller().trace("bad capture state %d", state);
    // Ships without a capture manager are skipped without a trace, so a mixed group is allowed.
    for (const Ship* ship : shipsOf(group))
        if (CaptureManager* capture = ship->getCaptureManager())
            capture->setActivationState(state);
}

void SobGroup_SetCaptureAlwaysDisables(const char* group, bool on) {
    for (const Ship* ship : shipsOf(group))
        if (CaptureManager* capture = ship->getCaptureManager())
            capture->setCaptureAlwaysDisables(on);
}

// Looks

void SobGroup_SetMadState(const char* group, const char* state) {
    // A ship that has no animation states is passed over, and the others still change.
    for (const Ship* ship : shipsOf(group))
        if (MADState* states = ship->getMadState())
            states->setState(state);
}

void SobGroup_SetTeamColours(const char* name, const vector3& base, const vector3& stripe, const char* badge) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return;
    // The colour is built once, after the group is known to exist, so a bad name adds nothing to
    // the registry.
    TeamColour colour;
    paintTeamColour(colour, base, stripe);
    colour.setBadgeTexture(badge);
    // The base, stripe and badge are all set before the colour is added, and the one handle that
    // comes back is shared by every ship of the group.
    const std::int32_t handle = TeamColourRegistry::instance()->add(colour);
    for (Ship* ship : shipsOf(*group))
        ship->setOrigTeamColourHandle(handle);
}

// The campaign

void SobGroup_LoadPersistantData(const char* carrierType) {
    // Outside a campaign there is no instance, and the call does nothing.
    if (Campaign* campaign = Campaign::instance())
        campaign->loadPersistentFleet(VkrIdentify::getSobId(carrierType));
}

}  // namespace

// Entries follow the order of the functions above. A function keeps its arguments in the order
// given in the string, so a change to a signature needs the same change here.
void bindSobGroupPropertyActions(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetHealth, "group, fraction"))
        .does("Sets each squadron's health to that fraction of its ships' full health; a fraction outside 0 to 1 does "
              "nothing.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_TakeDamage, "group, fraction"))
        .does("Damages each squadron's ships by that fraction of their full health; a fraction outside 0 to 1 does "
              "nothing.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_DoDamageProximitySobGroup, "group, player, damage, radius"))
        .does("Damages the player's objects within the radius of each ship of the group, once for each ship they are "
              "near.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetInvulnerability, "group, on"))
        .does("Makes the group's ships take no damage, or take it again.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_SetHardPointHealth, "group, hardPoint, fraction"))
        .does("Sets the health of the first module at that hardpoint to that fraction of its full health; a fraction "
              "outside 0 to 1 is refused.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetHardPointHealth, "group, hardPoint"))
        .does(
            "The health of the first module at that hardpoint, as a fraction of its full health; 0 if there is none.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetInvulnerabilityOfHardPoint, "group, hardPoint, on"))
        .does("Makes the modules at that hardpoint of the group's ships take no damage, or take it again.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_CreateSubSystem, "group, subSystem"))
        .does("Fits a module of that type to each squadron; whether any was fitted (a ship without a free slot takes "
              "none).");
    lib.bind(SCRIPT_FUNCTION(SobGroup_RestrictBuildOption, "group, type"))
        .does("Takes the ship or module type off the build menus of the group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_UnRestrictBuildOption, "group, type"))
        .does("Puts the ship or module type back on the build menus of the group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetBuildSpeedMultiplier, "group, multiplier"))
        .does("Sets how fast the group's ships build; returns the last ship's multiplier before, or -1 for an empty "
              "group.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_ChangePower, "group, weapon, on"))
        .does("Switches the group's weapons of that name on or off.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetFiredAtSobGroup, "group, targetGroup, weapon"))
        .does("Sets a watch for the group's first ship firing the weapon at the other group's first ship (see "
              "SobGroup_HasFiredAtSobGroup); whether both ships exist.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AbilityActivate, "group, ability, on"))
        .does("Lets the group's ships use the ability, or stops them: one of the ability constants.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AllowPassiveActionsAlways, "group, on"))
        .does("Lets the group's squadrons keep their passive actions, such as repairing, even while their abilities "
              "are turned off.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetAsDeployed, "group"))
        .does(
            "Turns off the abilities of the squadrons whose type turns them off when it moves, as if they had moved.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AvoidanceIgnore, "group, otherGroup"))
        .does("The group's squadrons stop steering round the other group's first squadron.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_ResetAvoidanceIgnore, "group"))
        .does("The group's squadrons steer round every squadron again.");
    // The numbers in this text have to follow kCaptureStateCount.
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetCaptureState, "group, state"))
        .does("Sets whether the group's ships can be captured: 0, 1 or 2; another number is refused.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetCaptureAlwaysDisables, "group, on"))
        .does("Sets whether a capture of the group's ships always disables them.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_SetMadState, "group, state"))
        .does("Puts the group's ships into the animation state of that name.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetTeamColours, "group, base, stripe, badge"))
        .does("Paints the group's ships in the base and stripe colours, with the badge texture.");
}

// Bound by a function of its own, so that the campaign's entry can be added to a library
// separately from the other property actions.
void bindSobGroupCampaignActions(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(SobGroup_LoadPersistantData, "shipType"))
        .does(
            "Brings in the fleet that the campaign kept from the last mission, around the carrier of that ship type.");
}
