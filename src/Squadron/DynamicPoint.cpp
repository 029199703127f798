/*
 * Answers where a possibly moving target is, how it is turned and how fast it goes. Each getter
 * asks its cache whether the frame has changed and only then calls the matching find function,
 * which branches on the type. Position and velocity fall back on the remembered value when nothing
 * is found, so those two values outlive the target and travel with copies and saves. Setters only
 * store and reset the frame stamps; the work waits for the next getter. m_followingClear ties the
 * setters to setFixed(), which skips resetting the following members while it is true.
 */
#include "Squadron/DynamicPoint.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/SobRigidBody.h"
#include "Squadron/Squadron.h"

#include <utility>

namespace {

/// Closer than this to its destination, a squadron faces mostly the way its lead ship does.
constexpr float kArrivedDistance = 30.0f;
constexpr float kLookAheadDistance = 100.0f;

/// Upright, and towards where the squadron is going.
matrix3 facingOf(const Squadron& squadron, const Ship& lead) {
    const vector3& position = squadron.getPosition();
    vector3 target = squadron.getCommandDestination();
    // Near the destination the remaining way is short and its direction jumps about. With a unit
    // heading, under 30 units of it against 100 of heading turn the result less than 18 degrees
    // from the lead's, and the sum cannot be zero when normalized.
    if ((target - position).lengthSq() < kArrivedDistance * kArrivedDistance)
        target += lead.getHeading() * kLookAheadDistance;
    const vector3 forward = (target - position).normalized();
    const vector3 right = cross(vector3::unitY(), forward).normalized();
    return orientationFromHeadingAndUp(forward, cross(forward, right).normalized());
}

}  // namespace

// The last answers are saved too: they are all that is left of a target that has gone.
const SaveTable DynamicPoint::s_fields{
    "DynamicPoint",
    {saveField<&DynamicPoint::m_Position>("m_Position", Deterministic),
     saveField<&DynamicPoint::m_Offset>("m_Offset", Deterministic),
     saveField<&DynamicPoint::m_orientation>("m_orientation", Deterministic),
     saveField<&DynamicPoint::m_velocity>("m_velocity", Deterministic),
     saveField<&DynamicPoint::m_SobID>("m_SobID", Deterministic),
     saveField<&DynamicPoint::m_SobIDForTracking>("m_SobIDForTracking", Deterministic),
     saveField<&DynamicPoint::m_squadronID>("m_squadronID", Deterministic),
     saveField<&DynamicPoint::m_Type, Type::Squadron>("m_Type", Deterministic),
     saveField<&DynamicPoint::m_forceZeroVelocity>("m_forceZeroVelocity", Deterministic),
     saveField<&DynamicPoint::m_OffsetInBodySpace>("m_OffsetInBodySpace", Deterministic),
     saveCustom<&DynamicPoint::saveLastAnswers, &DynamicPoint::loadLastAnswers>("m_lastAnswers")}};

DynamicPoint::DynamicPoint(const DynamicPoint& other) : Saveable(other) {
    *this = other;
}

DynamicPoint& DynamicPoint::operator=(const DynamicPoint& other) {
    m_Type = other.m_Type;
    m_Position = other.m_Position;
    m_Offset = other.m_Offset;
    m_orientation = other.m_orientation;
    m_velocity = other.m_velocity;
    m_SobID = other.m_SobID;
    m_SobIDForTracking = other.m_SobIDForTracking;
    m_squadronID = other.m_squadronID;
    m_OffsetInBodySpace = other.m_OffsetInBodySpace;
    m_forceZeroVelocity = other.m_forceZeroVelocity;
    // The flag describes the members copied above, so it must come along with them.
    m_followingClear = other.m_followingClear;
    // The values are copied as the fallback for a target that is already gone; the stamps are then
    // reset. The orientation cache is left out because its value is never a fallback.
    m_positionCache = other.m_positionCache;
    m_velocityCache = other.m_velocityCache;
    invalidateCaches();
    return *this;
}

bool DynamicPoint::load(SaveGameData& data) {
    // The flag is not saved, and the loaded offset or IDs may differ from a fresh point's. False
    // makes the next setFixed() clear them.
    m_followingClear = false;  // whatever the file holds
    return Saveable::load(data);
}

void DynamicPoint::saveLastAnswers(SaveGameData& data) const {
    data.write(m_positionCache.value);
    data.write(m_velocityCache.value);
}

// Reads in the order in which saveLastAnswers() writes. The stamps are reset so that the first
// getter looks for the target before settling for a loaded value.
void DynamicPoint::loadLastAnswers(SaveGameData& data) {
    data.read(m_positionCache.value);
    data.read(m_velocityCache.value);
    invalidateCaches();
}

template <class T>
bool DynamicPoint::PerFrame<T>::needsRefresh() {
    const std::int32_t now = Universe::exists() ? Universe::instance().getFrameCount() : 0;
    // Stamps the frame and compares the old stamp in one go: with 41 stored in frame 42 the first
    // call gives true, the second false. The -1 of a reset forces a refresh; without a universe
    // the frame stays 0, so an answer holds until a setter resets it.
    return std::exchange(frame, now) != now;
}

// The reference is to the cache itself, so a caller who keeps it sees the value change with later
// refreshes.
const vector3& DynamicPoint::getPosition() const {
    if (m_positionCache.needsRefresh())
        m_positionCache.value = findPosition().value_or(m_positionCache.value);
    return m_positionCache.value;
}

// Needs no fallback, as findOrientation() always answers: once the target is gone it gives
// m_orientation alone, not the last combined turn.
const matrix3& DynamicPoint::getOrientation() const {
    if (m_orientationCache.needsRefresh())
        m_orientationCache.value = findOrientation();
    return m_orientationCache.value;
}

const vector3& DynamicPoint::getVelocity() const {
    if (m_velocityCache.needsRefresh())
        m_velocityCache.value = findVelocity().value_or(m_velocityCache.value);
    return m_velocityCache.value;
}

namespace {

/// Adds the body of an object that is gone or moved by a rigid body; false for any other.
bool listBodyOf(const Sob* sob, std::vector<const PhysicsObject*>& read) {
    if (!sob)
        return true;
    const SobRigidBody* rigid = sob->asSobRigidBody();
    if (!rigid)
        return false;
    if (const RigidBody* body = rigid->getRigidBody())
        read.push_back(body);
    return true;
}

}  // namespace

// On false, `read` may already hold the first object's body, since the second is looked at
// afterwards.
bool DynamicPoint::listReads(std::vector<const PhysicsObject*>& read) const {
    switch (m_Type) {
    case Type::Point: return true;
    case Type::Sob: return listBodyOf(m_SobID.get(), read);
    case Type::Intercept: return listBodyOf(m_SobID.get(), read) && listBodyOf(m_SobIDForTracking.get(), read);
    case Type::Squadron: break;
    }
    return false;
}

// Looked up by ID at each refresh, so a squadron that gets another lead ship is followed through
// the new one.
const Ship* DynamicPoint::findLeadShip() const {
    const Squadron* squadron = Universe::instance().findSquadronByID(m_squadronID);
    return squadron ? squadron->getLeadShip() : nullptr;
}

std::optional<vector3> DynamicPoint::findPosition() const {
    switch (m_Type) {
    case Type::Point: return m_Position;
    case Type::Sob:
        // Without a rigid body the offset is added along the world's axes, whatever
        // m_OffsetInBodySpace says.
        if (const Sob* sob = m_SobID.get())
            return m_OffsetInBodySpace && sob->isRigidBody() ? sob->localToWorld(m_Offset)
                                                             : sob->getPosition() + m_Offset;
        break;
    case Type::Intercept:
        if (const Sob* sob = m_SobID.get(), *target = m_SobIDForTracking.get(); sob && target)
            return sob->getInterceptPoint(*target);
        break;
    case Type::Squadron:
        // The offset starts at the lead ship but turns with facingOf(), so a new command
        // destination swings the point round even if the ship has not turned yet.
        if (const Ship* lead = findLeadShip())
            return lead->getPosition() +
                   (m_OffsetInBodySpace ? facingOf(*lead->getSquadron(), *lead) * m_Offset : m_Offset);
        break;
    }
    return std::nullopt;
}

// The point's own turn is multiplied on the right, so it applies within the frame of what is
// followed. An interception has no such frame and gives m_orientation as it is.
matrix3 DynamicPoint::findOrientation() const {
    if (m_Type == Type::Sob) {
        if (const Sob* sob = m_SobID.get(); sob && sob->isRigidBody())
            return sob->getOrientation() * m_orientation;
    } else if (m_Type == Type::Squadron) {
        if (const Ship* lead = findLeadShip())
            return facingOf(*lead->getSquadron(), *lead) * m_orientation;
    }
    return m_orientation;
}

std::optional<vector3> DynamicPoint::findVelocity() const {
    // Comes before the type is looked at, so it holds for fixed points too. The zero also becomes
    // the remembered velocity, which stays if the force is lifted after the target has gone.
    if (m_forceZeroVelocity)
        return vector3{};
    if (m_Type == Type::Point)
        return m_velocity;
    // An interception reports the velocity of the intercepting object, not that of its target.
    const Sob* followed = m_Type == Type::Squadron ? findLeadShip() : m_SobID.get();
    if (followed && followed->isRigidBody())
        return followed->getPointVelocity(m_Offset);
    return std::nullopt;
}

// Leaves the offset, the orientation and the cached values alone. If the new object is null, the
// position therefore stays at the last answer worked out for the previous target.
void DynamicPoint::follow(Type type, const Sob* sob, const Sob* trackingSob) {
    m_Type = type;
    m_followingClear = false;
    m_SobID = SobID::of(sob);
    m_SobIDForTracking = SobID::of(trackingSob);
    invalidateCaches();
}

void DynamicPoint::setPoint(const vector3& position) {
    follow(Type::Point, nullptr, nullptr);
    m_Position = position;
}

// These values must match the member initialisers in the header. A new member that only following
// points read has to be reset here as well, or setFixed() would leave its old value behind.
void DynamicPoint::clearFollowing() {
    m_Offset = {};
    m_SobID = {};
    m_SobIDForTracking = {};
    m_squadronID = 0;
    m_OffsetInBodySpace = true;
    m_followingClear = true;
}

void DynamicPoint::setFixed(const vector3& position, const matrix3& orientation, const vector3& velocity) {
    m_Type = Type::Point;
    m_Position = position;
    m_orientation = orientation;
    m_velocity = velocity;
    m_forceZeroVelocity = false;
    // Drops the remembered values too, unlike the other setters, so that nothing of an earlier
    // target can come back as a fallback.
    m_positionCache = {};
    m_velocityCache = {};
    invalidateCaches();
    // A formation sets its ships' goals so every step: most of them have followed nothing since it last did.
    if (!m_followingClear)
        clearFollowing();
}

void DynamicPoint::setSob(const Sob* sob) {
    follow(Type::Sob, sob, nullptr);
}

void DynamicPoint::setSobPair(const Sob* sob, const Sob* trackingSob) {
    follow(Type::Intercept, sob, trackingSob);
}

// The answers go through m_squadronID; the SobID stored by follow() remains that of the lead ship
// at this call.
void DynamicPoint::setSquadron(const Squadron& squadron) {
    follow(Type::Squadron, squadron.getLeadShip(), nullptr);
    m_squadronID = squadron.getID();
}

void DynamicPoint::setOffset(const vector3& offset) {
    m_Offset = offset;
    // Without this, setFixed() would take the offset for a fresh point's and skip clearing it.
    m_followingClear = false;
    invalidateCaches();
}

void DynamicPoint::setOffsetInBodySpace(bool inBodySpace) {
    m_OffsetInBodySpace = inBodySpace;
    m_followingClear = false;
    invalidateCaches();
}

// Leaves m_followingClear alone, as setFixed() writes the orientation itself every time; the same
// goes for the velocity setters below.
void DynamicPoint::setOrientation(const matrix3& orientation) {
    m_orientation = orientation;
    invalidateCaches();
}

// Replaces one column and keeps the other two, so the caller must pass an axis that fits them.
void DynamicPoint::setForward(const vector3& axis) {
    m_orientation = matrix3::fromColumns(m_orientation.right(), m_orientation.up(), axis);
    invalidateCaches();
}

void DynamicPoint::setUp(const vector3& axis) {
    m_orientation = matrix3::fromColumns(m_orientation.right(), axis, m_orientation.forward());
    invalidateCaches();
}

void DynamicPoint::setVelocity(const vector3& velocity) {
    m_velocity = velocity;
    invalidateCaches();
}

// The reset makes the change count within the current frame, even if the velocity was already
// asked for.
void DynamicPoint::setForceZeroVelocity(bool force) {
    m_forceZeroVelocity = force;
    invalidateCaches();
}
