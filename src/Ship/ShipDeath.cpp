// Ship: its death, and what it leaves behind.
#include "Platform/CmdLine.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SobFactory.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/ViewEvents.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Resource/Salvage.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <string>

namespace {

// Top speeds up to this count as none, so that startDeathAnimation() does not divide by something
// close to zero.
constexpr float kLeastTopSpeed = 0.001f;
/// Salvage records with a greater share than this are left out unless the option "bunny" is given.
constexpr float kMostOrdinaryShare = 2.0f;

/// At most `length` long. It leans towards the positive axes, which the remains in existing data are placed for.
vector3 randomVector(float length) {
    RandomStream& random = gameRandom().m_randyGame;
    vector3 direction;
    // A draw of 0 gives -0.5 and a draw of 1 gives 1.5, hence the lean.
    for (int axis = 0; axis < 3; ++axis)
        direction[axis] = 2.0f * random.randFloat() - 0.5f;
    // Takes a fourth draw for the length. A `length` of 0 still uses all four draws, so the later
    // numbers of the shared game stream do not depend on it.
    return direction.withLength(random.randFloat() * length);
}

// The record's position is turned and moved with the ship, while the random part is added along
// the world's axes.
vector3 pickPosition(const Ship& ship, const DeathSpawn& record) {
    return ship.localToWorld(record.position) + randomVector(record.positionRandom);
}

// The remains keep the ship's own velocity. Only the record's added velocity is turned by the
// ship's orientation; the random part is not.
vector3 pickVelocity(const Ship& ship, const DeathSpawn& record) {
    return ship.getVelocity() + ship.getOrientation() * record.addedVelocity + randomVector(record.addedVelocityRandom);
}

}  // namespace

// Depends on the choice made in startDeathAnimation(), so the answer can change once that has run.
float Ship::getDieTime() const {
    return m_doingSpecialDeath ? getShipStatic().sobSpecialDieTime : SobWithMesh::getDieTime();
}

// Decides between the ordinary and the special death, then sets the ship tumbling. The controller
// goes first; the steering methods test for it and do nothing from then on.
void Ship::startDeathAnimation(std::string_view name) {
    m_shipController.reset();

    const ShipStatic& type = getShipStatic();
    RandomStream& random = gameRandom().m_randyGame;
    const float speed = getVelocity().length();
    const float topSpeed = getScaledMaxSpeed();
    // The share of top speed that scales the tumble: speed 50 of 200 gives 0.25. It is not capped
    // at 1. A type with no top speed to speak of gets all or nothing, by whether it moves faster
    // than specialDeathSpeed.
    const float speedShare = topSpeed > kLeastTopSpeed        ? speed / topSpeed
                             : speed > type.specialDeathSpeed ? 1.0f
                                                              : 0.0f;

    // Drawn in a statement of its own, so that a ship too slow for the special death uses up the
    // same number of draws as a fast one.
    const float chance = random.randFloat();
    m_doingSpecialDeath =
        getVelocity().lengthSq() >= square(type.specialDeathSpeed) && chance <= type.chanceOfSpecialDeath;
    // The flag is set before this call, so getDieTime() already answers for the chosen death. A
    // special death replaces the caller's animation name.
    SobWithMesh::startDeathAnimation(m_doingSpecialDeath ? "deathTrail" : name);

    const vector3 dynamic =
        m_doingSpecialDeath
            ? vector3{type.tumbleSpecialDynamicX, type.tumbleSpecialDynamicY, type.tumbleSpecialDynamicZ}
            : vector3{type.tumbleDynamicX, type.tumbleDynamicY, type.tumbleDynamicZ};
    // The static part applies even to a ship at rest. With a dynamic value of 2, a share of 0.25
    // and a static value of 0.5, the range is 1, and that axis gets a spin between -1 and 1.
    const vector3 range = dynamic * speedShare + vector3{type.tumbleStaticX, type.tumbleStaticY, type.tumbleStaticZ};
    vector3 tumble;
    for (int axis = 0; axis < 3; ++axis)
        tumble[axis] = random.getFloat(-range[axis], range[axis]);
    addAngularVelocity(tumble);
}

// A sum of shares, not an amount of resources: three pieces of 0.5 and one of 0.5 give 2. Records
// that spawnSalvagePieces() leaves out are counted too, so their part is not spread over the
// others.
float Ship::getSalvageValue() const {
    float value = 0.0f;
    for (const SalvageOnDeath& record : getShipStatic().salvageOnDeath)
        value += static_cast<float>(record.number) * record.percentage;
    return value;
}

// Salvage does not depend on the cargo; dust needs at least one whole resource unit aboard.
void Ship::spawnSalvageOnDeath() {
    spawnSalvagePieces();
    if (m_resources >= kOneRU)
        spawnDustClouds();
}

void Ship::spawnSalvagePieces() {
    const ShipStatic& type = getShipStatic();
    const float totalShares = getSalvageValue();
    // Covers an empty list as well, and keeps the division below from dividing by zero.
    if (totalShares == 0.0f)
        return;
    for (const SalvageOnDeath& record : type.salvageOnDeath) {
        if (record.percentage > kMostOrdinaryShare && !CmdLine::Exist("bunny"))
            continue;
        // The amount is for one piece, as the total already counts every piece. A cost of 1000, a
        // share of 0.5, a spawn percentage of 0.4 and a total of 2 give 100.
        const int amount = toInt(static_cast<float>(type.buildCost) * record.percentage *
                                 ITweak::i()->ship.salvageSpawnPercentage / totalShares);
        for (int piece = 0; piece < record.number; ++piece) {
            // Each random value gets its own statement because C++ leaves the order in which
            // arguments are evaluated open, and the order of draws from the game stream must be
            // fixed.
            const vector3 position = pickPosition(*this, record);
            const matrix3 orientation =
                getOrientation() * matrix3::fromEuler(record.rotation + randomVector(record.rotationRandom));
            const vector3 velocity = pickVelocity(*this, record);
            const vector3 spin =
                getAngularVelocity() + record.addedAngularVelocity + randomVector(record.addedAngularVelocityRandom);
            Salvage::spawn(record.name, position, velocity, orientation, spin, amount, false, false);
        }
    }
}

void Ship::spawnDustClouds() {
    RandomStream& random = gameRandom().m_randyGame;
    // All clouds of one ship share this group name, made from its id.
    const std::string group = std::to_string(getSobID().getId());
    for (const DustCloudOnDeath& record : getShipStatic().dustCloudOnDeath) {
        for (int cloud = 0; cloud < record.number; ++cloud) {
            const vector3 position = pickPosition(*this, record);
            // The random part is scaled by a single draw and added to the base value, and the size
            // below works the same way.
            const float rotation = record.rotation + random.randFloat() * record.rotationRandom;
            const vector3 velocity = pickVelocity(*this, record);
            const float size = record.size + random.randFloat() * record.sizeRandom;
            DustCloud::spawn(group, record.name, position, velocity, record.colour, rotation, size);
        }
    }
}

// Leaves a wreck, not dust: a new squadron of one ship, of the type named by spawnShipOnDeath,
// which takes over this ship's pose and motion. Nothing happens when the type names no wreck or
// the ship has no owner.
void Ship::spawnDustCloudOnDeath() {
    const std::string& wreckType = getShipStatic().spawnShipOnDeath;
    if (wreckType.empty() || !getOwner())
        return;
    Squadron* squadron = SobFactory::addSquadron("skeletonShip", wreckType, getOwnerIndex(), 1);
    Ship* wreck = squadron ? squadron->getFirstShip() : nullptr;
    if (!wreck)
        return;

    // The wreck is moved before its squadron regroups, as regroupAt() is given the wreck to gather
    // at.
    wreck->teleport(getPosition(), getOrientation());
    squadron->regroupAt(*wreck);
    wreck->setVelocity(getVelocity());
    wreck->setAngularVelocity(getAngularVelocity());
    wreck->setLocalFlags(SobLocalFlag::NotSelectable, true);
    squadron->wakeUp();
    // Marks the wreck visible to every player, not just to the owner.
    for (int player = 0; player < GameSettings::i()->getPlayerCount(); ++player)
        wreck->getVisibility().markVisibleTo(player);
    // Raised last, when the wreck already has its final pose, motion and flags.
    raiseGameEvent(GameEvent_SobPoseTaken{*wreck});
}
