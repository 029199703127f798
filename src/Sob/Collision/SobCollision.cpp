#include "Sob/Collision/SobCollision.h"

#include "Math/Intersect.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Sob/Environment/DefenseField.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Environment/Nebula.h"

#include <cmath>

namespace {

bool isCloud(const Sob& sob) {
    return sob.getSobType() == SobType::DustCloud || sob.getSobType() == SobType::Nebula;
}

vector4 boundingSphere(const Sob& sob) {
    return {sob.getGeometricCentre(), sob.getBoundingRadius()};
}

std::optional<ContactInfo> contactIf(bool touching) {
    return touching ? std::optional(ContactInfo{}) : std::nullopt;
}

/// The missile's flight in this step as the target saw it, ending where the missile is now.
lineSegment flightPast(const Sob& missile, const Sob& target, float dt) {
    return lineSegment::between(missile.getPreviousPosition() + target.getVelocity() * dt, missile.getPosition());
}

// A field only stops what comes from outside.
std::optional<ContactInfo> missileAgainstField(const lineSegment& flight, const vector4& field) {
    if (distanceSq(flight.start, field.xyz()) < square(field.w) || flight.delta.isZero())
        return std::nullopt;
    const SurfaceCrossings crossings = segmentIntersectsSphere(flight, field);
    if (!crossings)
        return std::nullopt;
    return ContactInfo{crossings.points[0], (crossings.points[0] - field.xyz()).normalized()};
}

std::optional<ContactInfo> missileAgainstHull(const lineSegment& flight, const OBB& hull) {
    if (!obbIntersectsSegment(hull, flight))
        return std::nullopt;
    const vector3 point = flight.start + flight.delta.withLength(segmentEntersOBB(flight, hull).value_or(0.0f));
    const ContactInfo face =
        boxContactFace({-hull.halfExtents, hull.halfExtents}, hull.axes.toLocal(point - hull.centre));
    return ContactInfo{point, hull.axes * face.normal};
}

std::optional<ContactInfo> missileAgainst(const Sob& missile, const Sob& target, float dt) {
    const lineSegment flight = flightPast(missile, target, dt);
    if (target.getSobType() == SobType::DefenseField)
        return missileAgainstField(flight, boundingSphere(target));
    return missileAgainstHull(flight, target.getWorldOBB());
}

void missileContact(Missile& missile, Sob& target, const ContactInfo& contact) {
    if (target.getSobType() == SobType::DefenseField)
        static_cast<DefenseField&>(target).stopsMissile(missile, contact);
    else if (missile.onHit(target, contact.point, contact.normal))
        missile.dieNow();
}

/// Responds when `first` is of the kind that decides what happens, and `second` is not.
bool respondAs(SobType type, Sob& first, Sob& second, const ContactInfo& contact) {
    if (first.getSobType() != type || second.getSobType() == type)
        return false;
    if (type == SobType::Missile)
        missileContact(*first.asMissile(), second, contact);
    else if (type == SobType::DustCloud)
        static_cast<DustCloud&>(first).onSobInside(second);
    else
        static_cast<Nebula&>(first).onSobInside(second);
    return true;
}

void steerAround(Sob& sob, const Sob& obstacle) {
    if (Ship* ship = sob.asShip(); ship && ship->shouldAvoid(obstacle))
        ship->avoid(obstacle);
}

AvoidanceVerdict judgeAvoidance(const Sob& sob, const Sob& obstacle) {
    const Ship* ship = sob.asShip();
    return ship ? ship->judgeAvoidance(obstacle) : AvoidanceVerdict::No;
}

void steerAsChosen(Sob& sob, const Sob& obstacle, AvoidanceVerdict verdict) {
    if (verdict == AvoidanceVerdict::No)
        return;
    if (Ship* ship = sob.asShip(); ship->isAvoidanceDue(verdict))
        ship->avoid(obstacle);
}

bool eitherIsDead(const Sob& a, const Sob& b) {
    return a.isDead() || b.isDead();
}

}  // namespace

ContactInfo boxContactFace(const AABB& box, const vector3& point) {
    constexpr int kFaceCount = 6;  // the three minimum faces, then the three maximum ones
    ContactInfo contact{point, {}};
    const auto moveOnto = [&](int face) {
        const int axis = face % 3;
        contact.point[axis] = face < 3 ? box.min[axis] : box.max[axis];
        contact.normal[axis] = face < 3 ? -1.0f : 1.0f;
    };

    int nearestFace = 0;
    float leastDepth = kFloatMax;
    for (int face = 0; face < kFaceCount; ++face) {
        const int axis = face % 3;
        const float depth = face < 3 ? point[axis] - box.min[axis] : box.max[axis] - point[axis];
        if (depth < 0.0f)
            moveOnto(face);
        if (depth < leastDepth) {
            leastDepth = depth;
            nearestFace = face;
        }
    }
    moveOnto(nearestFace);
    contact.normal.normalize();
    return contact;
}

std::optional<ContactInfo> findContact(const Sob& a, const Sob& b, float dt) {
    if (a.asMissile())
        return missileAgainst(a, b, dt);
    if (b.asMissile())
        return missileAgainst(b, a, dt);
    if (a.getSobType() != b.getSobType()) {
        if (isCloud(a))
            return contactIf(obbIntersectsSphere(b.getWorldOBB(), boundingSphere(a)));
        if (isCloud(b))
            return contactIf(obbIntersectsSphere(a.getWorldOBB(), boundingSphere(b)));
    }
    return contactIf(obbIntersectsOBB(a.getWorldOBB(), b.getWorldOBB()));
}

void collisionResponse(Sob& a, Sob& b, const ContactInfo& contact) {
    if (a.isDead() || b.isDead())
        return;
    for (const SobType type : {SobType::Missile, SobType::DustCloud, SobType::Nebula})
        if (respondAs(type, a, b, contact) || respondAs(type, b, a, contact))
            return;
    if (a.asShip() && b.asShip())
        shipShipCollision(*a.asShip(), *b.asShip());
}

void avoidanceResponse(Sob& a, Sob& b) {
    if (eitherIsDead(a, b))
        return;
    steerAround(a, b);
    steerAround(b, a);
}

AvoidanceChoice::operator bool() const {
    return first != AvoidanceVerdict::No || second != AvoidanceVerdict::No;
}

// A response leaves the obstacles that a ship has noted, which no choice reads, so the choice of the second ship is
// the same before the first steers as after; whether a formation is at its goal is worked out and kept as it is first
// read in a step, from what the stage does not change, so asking it in turn gives what it gave before.
AvoidanceChoice chooseAvoidance(const Sob& a, const Sob& b) {
    if (eitherIsDead(a, b))
        return {};
    return {judgeAvoidance(a, b), judgeAvoidance(b, a)};
}

void avoidanceResponse(Sob& a, Sob& b, AvoidanceChoice choice) {
    steerAsChosen(a, b, choice.first);
    steerAsChosen(b, a, choice.second);
}
