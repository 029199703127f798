// Changes the ships of a group directly, without giving them a command.
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"

#include "Command/Move/MoveCommand.h"
#include "Rules/Campaign.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/TeamColourRegistry.h"
#include "ScriptAPI/Libraries/LuaPlayerLib.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Ship/WeaponFire/WeaponFireEvent.h"
#include "Sim/SOBGroup.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "SimVis/RenderAnim/MADState.h"
#include "SimVis/TeamColour.h"

#include <algorithm>

namespace {

constexpr int kCaptureStateCount = 3;

bool isFraction(float value) {
    return value >= 0.0f && value <= 1.0f;
}

// Health

void SobGroup_SetHealth(const char* group, float fraction) {
    if (isFraction(fraction))
        for (Squadron* squadron : squadronsOf(group))
            squadron->setHealth(fraction * squadron->getShipMaxHealth());
}

void SobGroup_TakeDamage(const char* group, float fraction) {
    if (isFraction(fraction))
        for (Squadron* squadron : squadronsOf(group))
            squadron->damageShips(fraction * squadron->getShipMaxHealth());
}

// What is near several ships of the group is damaged once for each.
void SobGroup_DoDamageProximitySobGroup(const char* group, int player, float damage, float radius) {
    for (const Ship* ship : shipsOf(group)) {
        std::vector<Sob*> nearby;
        Universe::instance().findSobsInSphere(vector4(ship->getPosition(), radius), nearby);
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
    for (const Squadron* squadron : group.getSquadrons())
        if (SubSystem* subSystem = squadron->findSubSystem(hardPoint))
            return subSystem;
    return nullptr;
}

void SobGroup_SetHardPointHealth(const char* name, const char* hardPoint, float fraction) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return;
    if (!isFraction(fraction))
        return Caller().trace("new health value (%f) is wrong, should be between 0 and 1", fraction);
    if (SubSystem* subSystem = findSubSystem(*group, hardPoint))
        subSystem->setHealth(subSystem->getMaxHealth() * fraction);
}

float SobGroup_GetHardPointHealth(const char* name, const char* hardPoint) {
    const SOBGroup* group = findGroup(name);
    const SubSystem* subSystem = group ? findSubSystem(*group, hardPoint) : nullptr;
    return subSystem && subSystem->getMaxHealth() > 0.0f ? subSystem->getHealth() / subSystem->getMaxHealth() : 0.0f;
}

void SobGroup_SetInvulnerabilityOfHardPoint(const char* group, const char* hardPoint, bool on) {
    for (const Ship* ship : shipsOf(group))
        if (SubSystem* subSystem = ship->getSubSystemAtHardPoint(hardPoint))
            subSystem->setInvulnerable(on);
}

bool SobGroup_CreateSubSystem(const char* name, const char* type) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return false;
    const std::vector<std::uint32_t> ids = findTypeIds(type);
    bool created = false;
    for (Squadron* squadron : squadronsOf(*group))
        for (const std::uint32_t id : ids)
            created |= squadron->createSubSystem(VkrIdentify::getSobName(id));
    if (!created) {
        Caller().trace("could not create Subsystem (%s)", type);
        Caller().trace("either Ship doesn't have slots, slots are full, or trying to build a Race Specific subsystem");
    }
    return created;
}

void changeBuildOption(const char* group, const char* type, void (BuildQueue::*change)(std::uint32_t),
                       Caller caller = {}) {
    const std::vector<std::uint32_t> ids = findTypeIds(type);
    for (const Squadron* squadron : squadronsOf(group, caller))
        if (BuildQueue* queue = squadron->hasShips() ? squadron->getFirstShip()->getBuildQueue() : nullptr)
            for (const std::uint32_t id : ids)
                (queue->*change)(id);
}

void SobGroup_RestrictBuildOption(const char* group, const char* type) {
    changeBuildOption(group, type, &BuildQueue::restrictOnQueue);
}

void SobGroup_UnRestrictBuildOption(const char* group, const char* type) {
    changeBuildOption(group, type, &BuildQueue::unrestrictOnQueue);
}

// Returns what the last ship's multiplier was.
float SobGroup_SetBuildSpeedMultiplier(const char* group, float multiplier) {
    float previous = -1.0f;
    for (Ship* ship : shipsOf(group)) {
        previous = ship->getBuildSpeedMultiplier();
        MultiplierContainer& multipliers = ship->getMultipliers();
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
    const GroupPair groups(group, targets);
    const Ship* shooter = groups ? firstShipOf(*groups.first) : nullptr;
    const Ship* target = groups ? firstShipOf(*groups.second) : nullptr;
    if (!shooter || !target)
        return false;
    Universe& universe = Universe::instance();
    if (!universe.findWeaponFireEvent(shooter->getSobID(), target->getSobID(), weapon))
        universe.addWeaponFireEvent(std::make_unique<WeaponFireEvent>(shooter->getSobID(), target->getSobID(), weapon));
    return true;
}

void SobGroup_AbilityActivate(const char* group, AbilityType ability, bool on) {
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
    Squadron* ignored = groups.second->getSquadron(0);
    if (!ignored)
        return Caller().trace("could not find sobgroup (%s)", other);
    for (Squadron* squadron : groups.first->getSquadrons())
        squadron->setSquadronNotToAvoid(ignored);
}

void SobGroup_ResetAvoidanceIgnore(const char* group) {
    for (Squadron* squadron : squadronsOf(group))
        squadron->setSquadronNotToAvoid(nullptr);
}

void SobGroup_SetCaptureState(const char* group, int state) {
    if (state < 0 || state >= kCaptureStateCount)
        return Caller().trace("bad capture state %d", state);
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
    for (const Ship* ship : shipsOf(group))
        if (MADState* states = ship->getMadState())
            states->setState(state);
}

void SobGroup_SetTeamColours(const char* name, const vector3& base, const vector3& stripe, const char* badge) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return;
    TeamColour colour;
    paintTeamColour(colour, base, stripe);
    colour.setBadgeTexture(badge);
    const std::int32_t handle = TeamColourRegistry::instance()->add(colour);
    for (Ship* ship : shipsOf(*group))
        ship->setOrigTeamColourHandle(handle);
}

// The campaign

void SobGroup_LoadPersistantData(const char* carrierType) {
    if (Campaign* campaign = Campaign::instance())
        campaign->loadPersistentFleet(VkrIdentify::getSobId(carrierType));
}

}  // namespace

void bindSobGroupPropertyActions(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetHealth, "group, fraction"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_TakeDamage, "group, fraction"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_DoDamageProximitySobGroup, "group, player, damage, radius"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetInvulnerability, "group, on"));

    lib.bind(SCRIPT_FUNCTION(SobGroup_SetHardPointHealth, "group, hardPoint, fraction"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetHardPointHealth, "group, hardPoint"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetInvulnerabilityOfHardPoint, "group, hardPoint, on"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_CreateSubSystem, "group, subSystem"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_RestrictBuildOption, "group, type"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_UnRestrictBuildOption, "group, type"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetBuildSpeedMultiplier, "group, multiplier"));

    lib.bind(SCRIPT_FUNCTION(SobGroup_ChangePower, "group, weapon, on"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetFiredAtSobGroup, "group, targetGroup, weapon"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_AbilityActivate, "group, ability, on"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_AllowPassiveActionsAlways, "group, on"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetAsDeployed, "group"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_AvoidanceIgnore, "group, otherGroup"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_ResetAvoidanceIgnore, "group"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetCaptureState, "group, state"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetCaptureAlwaysDisables, "group, on"));

    lib.bind(SCRIPT_FUNCTION(SobGroup_SetMadState, "group, state"));
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetTeamColours, "group, base, stripe, badge"));
}

void bindSobGroupCampaignActions(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(SobGroup_LoadPersistantData, "shipType"));
}
