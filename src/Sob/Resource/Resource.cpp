/*
 * Keeps a harvestable object's slots, collectors, units and latches in step with each other. A
 * ship enters the resourcing selection and a slot together in assignSlot(). It leaves through the
 * selection, whose observer call frees the slot. Each update serves the ships whose command still
 * targets this object, releases the others, and ends every harvest once nothing is left.
 */
#include "Sob/Resource/Resource.h"

#include "Command/Latch/ResourceCommand.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/Resource/ResourceStatic.h"

#include <algorithm>
#include <limits>

const SaveTable ResourceController::s_fields{
    "ResourceController",
    RigidBodyController::s_fields,
    {saveField<&ResourceController::m_maxVelocity>("m_maxVelocity", Deterministic),
     saveField<&ResourceController::m_maxAngularVelocity>("m_maxAngularVelocity", Deterministic),
     saveField<&ResourceController::m_linearFriction>("m_linearFriction", Deterministic),
     saveField<&ResourceController::m_angularFriction>("m_angularFriction", Deterministic)}};

ResourceController::ResourceController(const ResourceStatic& type)
    : m_maxVelocity(type.maxVelocity), m_maxAngularVelocity(type.maxAngularVelocity),
      m_linearFriction(type.linearFriction), m_angularFriction(type.angularFriction) {}

namespace {

/// A brake that is stronger than one step can take would throw the body back, faster each step, until its numbers
/// are no longer finite. The most that it does is stop the body within the step; a negative one does nothing.
float brakeFor(float friction, float dt) {
    // At a step of 0.1 the limit is 10: a friction of 0.2 passes unchanged, while 30 is cut to 10,
    // which removes exactly the whole velocity in that step. The test of dt avoids a division by
    // zero.
    return dt > 0.0f ? std::clamp(friction, 0.0f, 1.0f / dt) : 0.0f;
}

}  // namespace

// The brake grows with the speed and stops at the limit, so a resource within its limits keeps
// drifting.
void ResourceController::update(float dt) {
    RigidBody& body = *getRigidBody();
    if (body.getVelocity().length() > m_maxVelocity)
        body.addAcceleration(-body.getVelocity() * brakeFor(m_linearFriction, dt));
    if (body.getAngularVelocity().length() > m_maxAngularVelocity)
        body.addAngularAcceleration(-body.getAngularVelocity() * brakeFor(m_angularFriction, dt));
}

const SaveTable Resource::s_fields{
    "Resource",
    SobWithMesh::s_fields,
    {saveField<&Resource::m_shipsResourcingMe>("m_shipsResourcingMe", Deterministic),
     saveField<&Resource::m_shipsInterestedInMe>("m_shipsInterestedInMe", Deterministic),
     saveField<&Resource::m_resourceValue>("m_resourceValue", Deterministic),
     saveField<&Resource::m_shipSlots>("m_shipSlots", Deterministic),
     saveField<&Resource::m_resourceController>("m_resourceController", Deterministic),
     saveField<&Resource::m_canBeToppedUpByReactiveFleet>("m_canBeToppedUpByReactiveFleet", Deterministic)}};

// The observer is registered in this constructor too, because a loaded resource must also free
// slots when ships leave.
Resource::Resource(SobType type) : SobWithMesh(type, true) {
    m_shipsResourcingMe.addObserver(this);
}

Resource::Resource(SobType type, std::string_view staticName, bool canBeToppedUp)
    : SobWithMesh(type, staticName, true, nullptr), m_shipSlots(getResourceStatic().latchPoints.size()),
      m_resourceController(std::make_unique<ResourceController>(getResourceStatic())),
      m_canBeToppedUpByReactiveFleet(canBeToppedUp) {
    getRigidBody()->attachController(*m_resourceController);
    // Damping would slow the body in steps in which the controller does not brake, and so end its
    // drift.
    getRigidBody()->setDamping(false, false);
    fillToPercent(100);
    m_shipsResourcingMe.addObserver(this);
}

Resource::~Resource() {
    m_shipsResourcingMe.removeObserver(this);
}

// Slots are indexed by latch point, so the counts must match. update() uses each collector as a
// ship without a test, so no other type may be among them. A slot's ship must also be a collector,
// since only its removal from that selection frees the slot.
void Resource::postLoad() {
    SobWithMesh::postLoad();
    saveCheck(m_shipSlots.size() == getResourceStatic().latchPoints.size(), "resource's slots");
    saveCheck(m_shipsResourcingMe.allOfType(SobType::Ship), "resource's collectors");
    for (const Ship* ship : m_shipSlots)
        saveCheck(!ship || m_shipsResourcingMe.contains(ship), "resource's slots");
}

Resource* Resource::from(Sob* sob) {
    const bool isResource = sob && (sob->getSobType() == SobType::Asteroid || sob->getSobType() == SobType::Salvage);
    return isResource ? static_cast<Resource*>(sob) : nullptr;
}

const ResourceStatic& Resource::getResourceStatic() const {
    return static_cast<const ResourceStatic&>(getSobStatic());
}

void Resource::place(const vector3& position, const vector3& velocity, const matrix3& orientation,
                     const vector3& angularVelocity) {
    setPositionAndOrientation(position, orientation);
    setVelocity(velocity);
    setAngularVelocity(angularVelocity);
}

void Resource::fillToPercent(int percent) {
    // The product needs 64 bits: 50,000,000 units times 100 already exceeds 32. The division drops
    // fractions, so 33 percent of 150 gives 49. The clamp comes before the conversion to fixed
    // point.
    const std::int64_t units = std::int64_t{getResourceStatic().resourceValue} * percent / 100;
    m_resourceValue = toFixedRU(static_cast<std::int32_t>(std::clamp<std::int64_t>(units, 0, kMaxWholeRU)));
}

void Resource::tumble() {
    setRandomAngularVelocity(getResourceStatic().maxAngularVelocity);
}

bool Resource::update(float dt) {
    // Serving or releasing a ship can take it out of the selection, so the loop walks a snapshot.
    for (Sob* sob : m_shipsResourcingMe.snapshot()) {
        Ship& ship = *sob->asShip();
        if (const ResourceCommand* command = commandOf(ship); command && command->getTarget() == this)
            serve(ship, dt);
        else
            releaseShip(ship);
    }
    // When one ship takes the last units, the others are let go in the same step. The fresh
    // snapshot leaves out ships that serve() has already finished with.
    if (isDepleted())
        for (Sob* ship : m_shipsResourcingMe.snapshot())
            endHarvest(*ship->asShip());

    const bool result = SobWithMesh::update(dt);
    if (!updateDeathCountdown(dt))
        Universe::instance().queueSobRemoval(*this);
    return result;
}

void Resource::removeFromWorld() {
    m_shipsResourcingMe.clear();
    m_resourceController.reset();
    SobWithMesh::removeFromWorld();
}

ResourceCommand* Resource::commandOf(const Ship& ship) {
    return static_cast<ResourceCommand*>(ship.getCommandOfType(CommandType::Resource));
}

void Resource::addInterestedShip(Ship* ship) {
    if (ship)
        m_shipsInterestedInMe.add(ship);
}

void Resource::removeInterestedShip(Ship* ship) {
    m_shipsInterestedInMe.remove(ship);
}

// A ship that already has a slot keeps it, even if a nearer one has become free, so asking again
// is harmless.
bool Resource::assignSlot(Ship& ship) {
    if (getSlotPoint(ship))
        return true;
    const std::vector<LatchPoint>& points = getResourceStatic().latchPoints;
    Ship** nearest = nullptr;
    float nearestDistanceSq = std::numeric_limits<float>::max();
    for (std::size_t slot = 0; slot < std::min(m_shipSlots.size(), points.size()); ++slot) {
        const float away = distanceSq(ship.getPosition(), localToWorld(points[slot].position));
        // With squared distances of 9, 4 and 4 and the second slot taken, the third wins. The
        // strict comparison gives a tie to the lower slot.
        if (!m_shipSlots[slot] && away < nearestDistanceSq) {
            nearest = &m_shipSlots[slot];
            nearestDistanceSq = away;
        }
    }
    if (!nearest)
        return false;
    // Both records change together, because getFreeSlotCount() counts the selection and not the
    // empty slots.
    m_shipsResourcingMe.add(&ship);
    *nearest = &ship;
    return true;
}

const LatchPoint* Resource::getSlotPoint(const Ship& ship) const {
    const std::vector<LatchPoint>& points = getResourceStatic().latchPoints;
    // For a ship without a slot the search ends at the size of the list, which fails the range
    // test below and gives null.
    const auto slot = static_cast<std::size_t>(std::ranges::find(m_shipSlots, &ship) - m_shipSlots.begin());
    return slot < std::min(m_shipSlots.size(), points.size()) ? &points[slot] : nullptr;
}

// Removal from the selection reaches sobRemoved(), which clears the slot. The latch can run either
// way, ship on resource or resource on ship, so both directions are checked.
void Resource::releaseShip(Ship& ship) {
    m_shipsResourcingMe.remove(&ship);
    if (ship.getLatchedObject() == this)
        unlatch(ship);
    if (getLatchedObject() == &ship)
        ship.unlatch(*this);
}

// The ship is released first, so its command hears of the end when slot and latch are already
// gone. A ship whose command has changed has nobody to tell.
void Resource::endHarvest(Ship& ship) {
    releaseShip(ship);
    if (ResourceCommand* command = commandOf(ship))
        command->onHarvestEnded();
}

void Resource::sobRemoved(Sob* sob) {
    for (Ship*& occupant : m_shipSlots)
        if (occupant == sob)
            occupant = nullptr;
}

float Resource::getFadeFactor() const {
    const float units = static_cast<float>(toWholeRU(m_resourceValue));
    // With an inverse of 0.01, 50 units give 0.5, and 100 or more give 1.
    return std::clamp(units * ITweak::i()->resource.inverseStartFadeResources, 0.0f, 1.0f);
}
