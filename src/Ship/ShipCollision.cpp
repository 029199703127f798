// Two ships that touch: who is exempt, the damage, and the four ways of bouncing.
#include "Command/Attack/AttackCommand.h"
#include "Command/FormationCommands/FormationCommand.h"
#include "Debug/Debug.h"
#include "Rules/Players/FamilyList.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Collision/SobCollision.h"
#include "Sob/Physics/RigidBody.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

/// Ships that overlap drift apart at this speed.
constexpr float kSeparationSpeed = 10.0f;

// How much of the closing speed a bounce takes away: 1 stops the approach, 2 reflects it whole.
constexpr float kEqualBounce = 1.2f;
// With 1.5 a small ship that closes in at 100 leaves at 50.
constexpr float kLargerBounce = 1.5f;
// With 2 a pair that closes in at 40 parts at 40.
constexpr float kSmallBounce = 2.0f;

// Seconds without steering after a bounce.
constexpr float kDazedByLarger = 0.3f;
// The longer daze keeps the ship from steering straight back into an obstacle that does not give
// way.
constexpr float kDazedByUnmoveable = 1.0f;

// Null both for a ship without a formation and for a formation without a command; the callers
// accept either.
const FormationCommand* formationCommandOf(const Ship& ship) {
    return ship.getFormation() ? ship.getFormation()->getCommand() : nullptr;
}

bool worksInContact(const FormationCommand* command) {
    if (!command)
        return false;
    // Ships under these commands have to come close to others to do their work, so bouncing would
    // keep them from finishing it.
    const FormationCommandKind kind = command->getKind();
    return kind == FormationCommandKind::Dock || kind == FormationCommandKind::Launch ||
           kind == FormationCommandKind::Latch;
}

bool passesThrough(const auto* command, const Ship& other) {
    // A template, because it takes the commands of formations and of squadrons alike. A null
    // command exempts nothing.
    return command && command->getCollisionExemptSob() == &other;
}

bool isKamikaze(const Ship& ship) {
    // The cast is unchecked and relies on CommandType::Attack belonging to AttackCommand. A ship
    // with no such command gives null, which counts as no kamikaze.
    const auto* attack = static_cast<const AttackCommand*>(ship.getCommandOfType(CommandType::Attack));
    return attack && attack->isKamikaze();
}

std::int32_t collisionFamilyOf(const Ship& ship) {
    // The family decides which response is used, so a ship type without one is treated as an error
    // in the tuning data and reported by name.
    const std::int32_t family = ship.getSobStatic().getCollisionFamily();
    if (family == kNoFamily)
        dbFatalf("Ship %s has no Collision family. Fix this by setting the collision family in Shiptuning.xls",
                 ship.getSobName().c_str());
    return family;
}

vector3 directionBetween(const Ship& from, const Ship& to) {
    return (to.getPosition() - from.getPosition()).normalized();
}

/// Negative while they close in.
float partingSpeed(const Ship& a, const Ship& b, const vector3& normal) {
    // With a flying at 30 towards b, and b at 10 towards a, the result is -40. The normal must
    // point from a to b, or the sign turns round.
    return dot(b.getVelocity() - a.getVelocity(), normal);
}

/// Shares a change of the relative velocity between the two, the lighter one taking more.
void exchangeMomentum(Ship& a, Ship& b, const vector3& change) {
    const float total = a.getMeshStatic().mass + b.getMeshStatic().mass;
    // Each takes the share of the other's mass: with masses of 300 and 100, b takes 0.75 of the
    // change and a 0.25, which keeps the total momentum. Two ships without mass split it evenly
    // instead of dividing by zero.
    const float shareOfB = total > 0.0f ? a.getMeshStatic().mass / total : 0.5f;
    a.setVelocity(a.getVelocity() + change * (1.0f - shareOfB));
    b.setVelocity(b.getVelocity() - change * shareOfB);
}

void driftAlong(Ship& ship, const vector3& direction) {
    // The drift goes to the body as an additional velocity, apart from the one that the bounces
    // compute. A ship without a body does not drift.
    if (RigidBody* body = ship.getRigidBody())
        body->setAdditionalVelocity(direction * kSeparationSpeed);
}

/// Turns the ship away from the other, at the same speed.
void glanceOff(Ship& ship, const Ship& other) {
    const float speed = ship.getVelocity().length();
    // A ship at rest has no heading to turn, and the division below would be by zero.
    if (speed == 0.0f)
        return;
    const vector3 heading = ship.getVelocity() / speed;
    const vector3 toOther = other.getPosition() - ship.getPosition();
    // This is the part of toOther that lies across the heading, reversed, so it points away from
    // the other ship. With heading (1, 0, 0) and toOther (3, 4, 0) it is (3, 0, 0) - (3, 4, 0) =
    // (0, -4, 0).
    const vector3 sideways = heading * dot(toOther, heading) - toOther;
    const vector3 deflection = sideways.withLength(ITweak::i()->shipController.glancingBounceFactor);
    // Normalizing before the speed is put back makes this a pure turn. A bounce factor of 1 turns
    // the ship by 45 degrees, and a larger one turns it further.
    ship.setVelocity((heading + deflection).normalized() * speed);
}

}  // namespace

// The test looks from one side only, so shipShipCollision asks it both ways round. A latched ship
// is exempt from every other ship, not just from the one it is latched to.
bool isCollisionExempt(const Ship& ship, const Ship& other) {
    const FormationCommand* command = formationCommandOf(ship);
    if (passesThrough(command, other) || ship.isLatched())
        return true;
    if (const Squadron* squadron = ship.getSquadron())
        if (passesThrough(squadron->getActiveCommand(), other) || passesThrough(squadron->getInactiveCommand(), other))
            return true;
    const FormationCommand* otherCommand = formationCommandOf(other);
    // Two ships that work at the same object pass through each other, such as two that dock with
    // one carrier. If their objects differ, they collide.
    return worksInContact(command) && worksInContact(otherCommand) &&
           command->getCollisionExemptSob() == otherCommand->getCollisionExemptSob();
}

void shipShipCollision(Ship& a, Ship& b) {
    if (isCollisionExempt(a, b) || isCollisionExempt(b, a))
        return;
    const std::int32_t familyA = collisionFamilyOf(a);
    const std::int32_t familyB = collisionFamilyOf(b);
    const std::int32_t unmoveable = FamilyList::instance().collision.getIndex("Unmoveable");
    const std::int32_t small = FamilyList::instance().collision.getIndex("Small");

    // Damage comes before the choice of a response, so two unmoveable ships still hurt each other
    // although neither is pushed.
    applyCollisionDamage(a, b);
    if (familyA == unmoveable && familyB == unmoveable)
        return;
    // Unmoveable is dealt with before the indices are compared, because below this a higher index
    // means a larger ship. The order of the collision families in the list therefore matters.
    if (familyA == unmoveable)
        unmoveableResponse(b, a);
    else if (familyB == unmoveable)
        unmoveableResponse(a, b);
    else if (familyA > familyB)
        largerFamilyResponse(a, b);
    else if (familyB > familyA)
        largerFamilyResponse(b, a);
    else if (familyA == small)
        smallFamilyResponse(a, b);
    else
        equalFamilyResponse(a, b);
}

void applyCollisionDamage(Ship& a, Ship& b) {
    if (a.isAlliedWith(b.getOwner()))
        return;
    // One kamikaze is enough to switch both directions to the kamikaze formula, so the ship that
    // is hit also deals its damage by it.
    const bool kamikaze = isKamikaze(a) || isKamikaze(b);
    const auto dealtBy = [kamikaze](const Ship& ship) {
        const ITweak::CollisionInfo& tuning = ITweak::i()->collisionInfo;
        if (kamikaze)
            return tuning.kamikazeDamageMultiplier * ship.getHealth() * ship.getShipStatic().collisionMultiplier;
        return tuning.normalCollisionDamageMultiplier * ship.getHealth();
    };
    // Both amounts are taken before either is applied, because each depends on the dealer's
    // health. With healths of 1000 and 200 and a multiplier of 0.1 they are 100 and 20; had b been
    // hit first, it would deal only 10.
    const float dealtByA = dealtBy(a);
    const float dealtByB = dealtBy(b);
    b.applyDamage(dealtByA);
    a.applyDamage(dealtByB);
}

void equalFamilyResponse(Ship& a, Ship& b) {
    const vector3 normal = directionBetween(a, b);
    // Only a closing pair bounces: at 100 it parts at 20. The drift below is given in either case,
    // so ships that overlap at rest still come apart.
    if (const float speed = partingSpeed(a, b, normal); speed < 0.0f)
        exchangeMomentum(a, b, normal * (kEqualBounce * speed));
    driftAlong(a, -normal);
    driftAlong(b, normal);
}

void largerFamilyResponse(Ship& big, Ship& small) {
    const matrix3& orientation = big.getOrientation();
    const OBB& model = big.getModelOBB();
    // The normal comes from a face of the big ship's box and not from the line between the
    // centres, which would point the wrong way along a long hull. The box is in the big ship's own
    // frame, so the small ship's position is turned into it first.
    const ContactInfo contact = boxContactFace({model.centre - model.halfExtents, model.centre + model.halfExtents},
                                               orientation.toLocal(small.getPosition() - big.getPosition()));
    const vector3 normal = orientation * contact.normal;
    // The speed is measured against the hull at the contact point and not at the centre, so the
    // motion of that spot counts.
    const float speed = dot(normal, small.getVelocity() - big.getPointVelocity(contact.point));
    if (speed >= 0.0f)
        return;
    // Only the small ship is changed; the big one keeps its course.
    small.setVelocity(small.getVelocity() - normal * (kLargerBounce * speed));
    small.setDisabledSteeringTime(kDazedByLarger);
}

void unmoveableResponse(Ship& mover, Ship& fixed) {
    const vector3 normal = directionBetween(mover, fixed);
    // A factor of exactly 1: the approach is stopped and the motion along the obstacle stays. A
    // mover that closes in at 50 gets -50 along the normal and is left with 0. The daze and the
    // drift below follow even if it was not closing in.
    if (const float speed = partingSpeed(mover, fixed, normal); speed < 0.0f)
        mover.setVelocity(mover.getVelocity() + normal * speed);
    mover.setDisabledSteeringTime(kDazedByUnmoveable);
    driftAlong(mover, -normal);
}

void smallFamilyResponse(Ship& a, Ship& b) {
    const vector3 normal = directionBetween(a, b);
    const float speed = partingSpeed(a, b, normal);
    if (speed >= 0.0f)
        return;
    // Ships that fly roughly the same way trade speed. With a dot product of zero or less, as when
    // they meet head-on or one stands still, each turns aside at its own speed instead.
    if (dot(a.getVelocity(), b.getVelocity()) > 0.0f)
        return exchangeMomentum(a, b, normal * (kSmallBounce * speed));
    // glanceOff reads only the position of the other ship, so the first turn does not affect the
    // second.
    glanceOff(a, b);
    glanceOff(b, a);
}
