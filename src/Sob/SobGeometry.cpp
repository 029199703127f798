// Where a space object is: its world shapes, and its entries in the collision and avoidance indexes.
#include "Ship/Ship.h"
#include "Sim/Save/SaveValue.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Collision/Span.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/Sob.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <optional>

namespace {

// Zero rather than the identity: any local point times it is zero, so without an override of
// getOrientation, localToWorld gives the object's own position.
constexpr matrix3 kNoOrientation{{0, 0, 0, 0, 0, 0, 0, 0, 0}};

/// A proxy's masks; a category of 0 means no entry.
struct EntryKind {
    std::uint32_t category = 0;
    std::uint32_t collidesWith = 0;
    std::int32_t group = 0;
};

/// Clouds and fields pass through one another.
constexpr std::int32_t kIntangibleGroup = 1;

// The masks need not mirror each other: a dust cloud names ships, while a ship's mask leaves dust
// clouds out. A type not listed gets category 0, for which createEntry makes no proxy.
EntryKind collisionKind(SobType type) {
    namespace C = CollisionCategory;
    switch (type) {
    case SobType::Ship: return {C::Ship, C::Ship | C::Missile | C::Resource | C::Nebula};
    case SobType::Asteroid:
    case SobType::Salvage: return {C::Resource, C::Ship};
    case SobType::DustCloud: return {C::DustCloud, C::Ship, kIntangibleGroup};
    case SobType::Missile: return {C::Missile, C::Ship | C::SubSystem | C::DefenseField};
    case SobType::SubSystem: return {C::SubSystem, C::Missile};
    case SobType::Nebula: return {C::Nebula, C::Ship, kIntangibleGroup};
    case SobType::DefenseField: return {C::DefenseField, C::Missile, kIntangibleGroup};
    default: return {};
    }
}

// Fewer types than in collisionKind, so an object such as a missile has a collision proxy and a
// null avoidance proxy. That is why the two are tested separately throughout.
EntryKind avoidanceKind(SobType type) {
    namespace C = CollisionCategory;
    switch (type) {
    case SobType::Ship: return {C::Ship, C::Ship | C::Resource};
    case SobType::Asteroid:
    case SobType::Salvage: return {C::Resource, C::Ship};
    default: return {};
    }
}

// The object needs its id and world box before this call, as both are read here. For avoidance the
// world box is only a first value, until updateAvoidanceCapsule sets the capsule's box.
std::unique_ptr<Collision::Proxy> createEntry(Collision::Internal::Span& space, const EntryKind& kind, Sob& sob) {
    if (kind.category == 0)
        return nullptr;
    auto proxy = space.createProxy(sob.getWorldBox(), &sob);
    proxy->category = kind.category;
    proxy->collidesWith = kind.collidesWith;
    proxy->group = kind.group;
    proxy->rank = sob.getSobID().getId();
    return proxy;
}

// For the types listed here placeWorldShapes moves the geometric centre and leaves the boxes
// alone. A defense field is among them although collisionKind gives it an entry.
bool hasWorldBoxes(SobType type) {
    constexpr SobTypeMask kShapeless =
        sobTypeMask(SobType::WeaponFire, SobType::Volume, SobType::Formation, SobType::DefenseField, SobType::Waypoint);
    return (sobTypeMask(type) & kShapeless) == 0;
}

/// The part of an entry that follows the object; the rest is fixed by its kind.
struct EntryState {
    AABB box;
    std::int32_t group = 0;
};

// A missing proxy still yields a default state, so a save holds two states for each object and
// loadShapes can read two without asking.
EntryState stateOf(const Collision::Proxy* proxy) {
    return proxy ? EntryState{proxy->getBox(), proxy->group} : EntryState{};
}

void restoreState(Collision::Proxy* proxy, const EntryState& state) {
    if (!proxy)
        return;
    proxy->setBox(state.box);
    proxy->group = state.group;
}

}  // namespace

// Motion

const vector3& Sob::getOwnPosition() const {
    return kBodyAtRest.position;
}

const matrix3& Sob::getOrientation() const {
    return kNoOrientation;
}

const quaternion& Sob::getRotation() const {
    return kBodyAtRest.rotation;
}

const vector3& Sob::getVelocity() const {
    return kBodyAtRest.velocity;
}

const vector3& Sob::getAngularVelocity() const {
    return kBodyAtRest.angularVelocity;
}

vector3 Sob::getUp() const {
    return {};
}

vector3 Sob::getHeading() const {
    return getOrientation().forward();
}

// The spin is in world axes, so the point is turned into them first. Unturned, with a spin of (0,
// 0, 0.5), the local point (10, 0, 0) adds (0, 5, 0) to the object's velocity.
vector3 Sob::getPointVelocity(const vector3& localPoint) const {
    return getVelocity() + cross(getAngularVelocity(), getOrientation() * localPoint);
}

void Sob::teleport(const vector3& position, const matrix3& orientation) {
    setPositionAndOrientation(position, orientation);
    // A jump is not a flight: nothing between the two places may be hit.
    if (const SobRigidBody* rigid = asSobRigidBody(); rigid && rigid->getRigidBody()) {
        // setPositionAndOrientation has already updated the collision box, which may reach back to
        // the old place. With the previous state brought level the sweep is zero, and the second
        // update shrinks the box to the world box.
        rigid->getRigidBody()->syncPreviousState();
        updateSpatialEntries();
    }
    raiseGameEvent(GameEvent_SobPlaced{*this, position, orientation});
}

vector3 Sob::localToWorld(const vector3& localPoint) const {
    return localToWorld(localPoint, getOrientation());
}

vector3 Sob::localToWorld(const vector3& localPoint, const matrix3& orientation) const {
    return getPosition() + orientation * localPoint;
}

// Measured between bounding spheres, as of each object's last shape update. Radii of 30 and 20
// with centres 100 apart give 50; centres 40 apart give -10, so a negative result means overlap.
float Sob::surfaceDistance(const Sob& other) const {
    return distance(m_geometricCentre, other.m_geometricCentre) - m_boundingRadius - other.m_boundingRadius;
}

vector3 Sob::getInterceptPoint(const Sob& target) const {
    constexpr float kLeastRelativeSpeed = 10.0f;
    constexpr float kLeastDistance = 20.0f;
    constexpr float kLongestLead = 1000.0f;

    const vector3 toTarget = target.getPosition() - getPosition();
    const float range = toTarget.length();
    const float relativeSpeed = distance(getVelocity(), target.getVelocity());
    // Also keeps the division below away from zero.
    if (relativeSpeed < kLeastRelativeSpeed || range < kLeastDistance)
        return target.getPosition();

    // The first guess takes range over relative speed as the flight time; a ship refines it with
    // the way to that point at its top speed. Range 1000, a target crossing at 50, and a resting
    // ship with top speed 200: the first lead is 1000, the way to it about 1414, the time about
    // 7.1 and the final lead about 354.
    vector3 lead = target.getVelocity() * (range / relativeSpeed);
    if (const float speed = asShip() ? asShip()->getScaledMaxSpeed() : 0.0f; speed > 0.0f)
        lead = target.getVelocity() * ((lead + toTarget).length() / speed);
    lead.clampMaxLength(kLongestLead);
    return target.getPosition() + lead;
}

// World shapes

VKR_INLINE AABB Sob::placeWorldShapes(const matrix3& orientation) {
    const vector3& position = getPosition();
    m_geometricCentre = position + orientation * m_sobStatic->getBoundingSphere().xyz();
    if (!hasWorldBoxes(m_sobType))
        return m_worldBox;
    // The box is made from the parts, before the OBB is stored: made from the stored OBB, it would wait for the stores.
    const OBB& model = m_sobStatic->getModelOBB();
    const vector3 centre = position + orientation * model.centre;
    const AABB box = AABB::fromOBB(centre, orientation, model.halfExtents);
    m_worldBox = box;
    // Part by part: a whole OBB would be made on the stack first and then copied.
    m_worldOBB.centre = centre;
    m_worldOBB.axes = orientation;
    m_worldOBB.halfExtents = model.halfExtents;
    return box;
}

// The caller must have checked that the proxy exists. The box is joined with itself at the
// previous position, so that a fast object cannot skip over something between steps: a box from
// 100 to 110 on one axis after a move of 30 becomes 70 to 110.
VKR_INLINE void Sob::updateCollisionEntry(const AABB& worldBox) {
    const vector3 moved = getPosition() - getPreviousPosition();
    AABB swept = worldBox;
    swept.unite({worldBox.min - moved, worldBox.max - moved});
    m_collisionProxy->setBox(swept);
}

// The orientation is read once for all the shapes: a body checks at every reading whether it has turned.
void Sob::onTransformChanged() {
    const matrix3& orientation = getOrientation();
    const AABB worldBox = placeWorldShapes(orientation);
    if (m_collisionProxy)
        updateCollisionEntry(worldBox);
    if (m_avoidanceProxy)
        updateAvoidanceEntry(orientation);
}

void Sob::updateWorldGeometry() {
    updateWorldGeometry(getOrientation());
}

// The proxies keep their old boxes here; onTransformChanged is the call that brings shapes and
// entries forward together.
void Sob::updateWorldGeometry(const matrix3& orientation) {
    placeWorldShapes(orientation);
}

void Sob::updateAvoidanceCapsule() {
    updateAvoidanceCapsule(getOrientation());
}

void Sob::updateAvoidanceCapsule(const matrix3& orientation) {
    constexpr float kMargin = 1.5f;

    const AvoidanceShape& shape = m_sobStatic->getAvoidanceShape();
    const float core = shape.core;

    // Nothing moves while the capsule is made, so the motion is read once for both ends.
    const vector3& velocity = getVelocity();
    const vector3& spin = getAngularVelocity();
    const vector3& position = getPosition();
    const auto pointVelocity = [&](const vector3& localPoint) {
        return velocity + cross(spin, orientation * localPoint);
    };
    const auto toWorld = [&](const vector3& localPoint) { return position + orientation * localPoint; };

    const float lookAhead = ITweak::i()->avoidance.capsuleLookAheadTime;
    const vector3& a = shape.front;
    const vector3& b = shape.back;
    // The ends' moves are turned into the object's own axes so that they can be added to the local
    // points a and b.
    const vector3 moveA = orientation.toLocal(pointVelocity(a) * lookAhead);
    const vector3 moveB = orientation.toLocal(pointVelocity(b) * lookAhead);

    // A slow object is wrapped along its length, a fast one along its path.
    const bool slow = 2.0f * square(core) > moveA.lengthSq() + moveB.lengthSq();
    // When both ends move equally far, the switch comes where that distance equals the core. With
    // core 10 and girth 5, a move of 8 is slow (200 > 128) and gives radius 13, or 19.5 with the
    // margin; a move of 12 is fast (200 < 288) and gives 15, or 22.5. At the switch both formulas
    // give the same radius, so it does not jump.
    const vector3 start = slow ? a + moveA * 0.5f : (a + b) * 0.5f;
    const vector3 end = slow ? b + moveB * 0.5f : (a + moveA + b + moveB) * 0.5f;
    const float radius = shape.girth + (slow ? std::max(moveA.length(), moveB.length()) : core);

    m_avoidanceCapsule = {lineSegment::between(toWorld(start), toWorld(end)), radius * kMargin};
    if (m_avoidanceProxy)
        m_avoidanceProxy->setBox(AABB::fromCapsule(m_avoidanceCapsule));
}

// Entries in the indexes

void Sob::updateSpatialEntries() {
    // Works from the stored world box, so the shapes must be up to date already.
    updateCollisionEntry();
    if (m_avoidanceProxy)
        updateAvoidanceEntry(getOrientation());
}

void Sob::updateCollisionEntry() {
    if (m_collisionProxy)
        updateCollisionEntry(m_worldBox);
}

void Sob::updateAvoidanceEntry(const matrix3& orientation) {
    // Read at each update, so a ship that changes squadron takes the new group the next time.
    // Without a squadron the entry keeps the group it has.
    if (const Ship* ship = asShip(); ship && ship->getSquadron())
        m_avoidanceProxy->group = ship->getSquadron()->getID();
    updateAvoidanceCapsule(orientation);
}

void Sob::fetchSpatialEntriesEarly() const {
    for (const Collision::Proxy* proxy : {m_collisionProxy.get(), m_avoidanceProxy.get()}) {
        if (!proxy)
            continue;
        // Fetched for writing, at the first and last byte, because a proxy may straddle cache
        // lines. This is only a hint and changes no state.
        __builtin_prefetch(proxy, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(proxy) + sizeof(Collision::Proxy) - 1, 1);
    }
}

// For an object that did not move this step. Its entry may still hold the last step's swept box,
// say 70 to 110 around a world box of 100 to 110; once shrunk, the boxes match and later calls do
// nothing.
void Sob::settleSpatialEntries() {
    if (m_collisionProxy && m_collisionProxy->getBox() != m_worldBox)
        updateSpatialEntries();
}

// Can be called again at any time, as the old entries go first; an object that may not have
// entries ends up with none. New entries start with the plain world box and their kind's group
// until the next update.
void Sob::registerCollisionEntries() {
    destroyCollisionEntries();
    if (isSleeping() || isInHyperspace() || isRetired() || !Universe::exists())
        return;
    const Universe& universe = Universe::instance();
    m_collisionProxy = createEntry(universe.getCollisionSpace(), collisionKind(m_sobType), *this);
    m_avoidanceProxy = createEntry(universe.getAvoidanceSpace(), avoidanceKind(m_sobType), *this);
}

void Sob::destroyCollisionEntries() {
    m_collisionProxy.reset();
    m_avoidanceProxy.reset();
}

// The shapes date from the object's last move, and its speed may have changed since, so they cannot be made anew.
void Sob::saveShapes(SaveGameData& data) const {
    data.write(std::tie(m_geometricCentre, m_worldBox, m_worldOBB, m_avoidanceCapsule));
    data.write(stateOf(m_collisionProxy.get()));
    data.write(stateOf(m_avoidanceProxy.get()));
}

void Sob::loadShapes(SaveGameData& data) {
    auto shapes = std::tie(m_geometricCentre, m_worldBox, m_worldOBB, m_avoidanceCapsule);
    data.read(shapes);
    // Comes after the shapes, since createEntry reads the world box, and needs the object's type,
    // id and state flags to be loaded already. The saved boxes and groups then replace the fresh
    // ones, which lack the sweep and the squadron.
    registerCollisionEntries();
    restoreState(m_collisionProxy.get(), data.read<EntryState>());
    restoreState(m_avoidanceProxy.get(), data.read<EntryState>());
}
