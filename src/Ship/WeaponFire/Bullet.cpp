#include "Ship/WeaponFire/Bullet.h"

#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Collision/Span.h"
#include "Sob/Environment/DefenseField.h"

namespace {

/// A bullet outflies its weapon's range by this factor.
constexpr float kOvershoot = 1.1f;
constexpr float kLeastFlightSq = 1e-5f;
/// Homing never turns a bullet round: the old and the new velocity must have at least this dot product.
constexpr float kLeastHomingDot = 0.5f;
constexpr std::uint32_t Obstacles = CollisionCategory::Ship | CollisionCategory::Resource |
                                    CollisionCategory::SubSystem | CollisionCategory::DefenseField;

}  // namespace

const SaveTable Bullet::s_fields{
    "Bullet",
    WeaponFire::s_fields,
    {saveField<&Bullet::m_target>("m_target", Deterministic), saveField<&Bullet::m_speed>("m_speed", Deterministic)}};

Bullet::Bullet(const WeaponFireStatic& definition, Sob* owner, const WeaponTargetInfo& target)
    : WeaponFire(WeaponFireType::Bullet, definition, owner), m_target(target) {}

Bullet::Bullet() : WeaponFire(WeaponFireType::Bullet) {}

float Bullet::launch(const vector3& direction) {
    m_speed = getDefinition().weaponFireSpeed;
    setVelocity((isAccurate() ? direction : direction + drawAimError()) * m_speed);
    return m_speed > 0.0f ? kOvershoot * getDefinition().weaponFireRange / m_speed : 0.0f;
}

bool Bullet::advance() {
    Sob* target = m_target.getLivingSob();
    if (!getDefinition().missResults.empty() && burstIfPast(target))
        return false;
    return !(target && isAccurate() && home(*target));
}

bool Bullet::burstIfPast(const Sob* target) {
    vector3 point = getPosition();
    if (target) {
        const vector3 course = getVelocity().normalized();
        const float ahead = dot(course, target->getPosition() - point);
        if (ahead >= 0.0f)
            return false;
        point += course * ahead;
    }
    applyMissResults(point, getHeading());
    return true;
}

bool Bullet::home(Sob& target) {
    const vector3 toTarget = m_target.getTargetPosition() - getPosition();
    const float closingSpeed = (getVelocity() - target.getVelocity()).length();
    const float time = closingSpeed > 0.0f ? toTarget.length() / closingSpeed : 0.0f;
    const float way = (toTarget + target.getVelocity() * time).length();
    const vector3 velocity = (toTarget + target.getVelocity() * (way / m_speed)).withLength(m_speed);
    if (dot(velocity, getVelocity()) > kLeastHomingDot)
        setVelocity(velocity);

    // Missiles are too small and fast to be found along a line, so one within a second's flight is simply hit.
    if (target.getSobType() != SobType::Missile || m_speed <= way)
        return false;
    onHit(target, target.getPosition(), -velocity);
    return true;
}

void Bullet::findHits() {
    const lineSegment flight = lineSegment::between(getPreviousPosition(), getPosition());
    if (flight.delta.lengthSq() <= kLeastFlightSq)
        return;
    std::vector<Sob*>& nearby = scratchList();
    Universe::instance().getCollisionSpace().querySegment(flight, Obstacles, nearby);

    std::optional<Hit> nearest;
    for (Sob* sob : nearby) {
        if (shouldIgnore(*sob))
            continue;
        // The flight as the object saw it, since it is tested where it is now.
        const vector3 start = flight.start + (sob->getPosition() - sob->getPreviousPosition());
        const std::optional<Hit> hit = intersect(*sob, lineSegment::between(start, getPosition()));
        if (!hit || (nearest && hit->fraction >= nearest->fraction))
            continue;
        if (const DefenseField* field = DefenseField::from(sob); !field || !field->letsPass(*this, getPlayerIndex()))
            nearest = hit;
    }

    if (nearest && strike(*nearest)) {
        kill(KillReason::Unspecified);
    } else if (nearest && DefenseField::from(nearest->sob)) {
        findHits();  // it has got through, and may reach what the field protects within this step
    }
}

// The same as findHits(), with the tests made ahead.
WeaponFire::Lookout Bullet::probe(std::vector<Probe>& out, ProbeRoom& room) {
    const lineSegment flight = lineSegment::between(getPreviousPosition(), getPosition());
    if (flight.delta.lengthSq() <= kLeastFlightSq)
        return Lookout::Nothing;
    for (Sob* sob : room.querySegment(flight, Obstacles))
        if (!shouldIgnore(*sob))
            out.push_back({sob, seenBy(*sob, flight)});
    return Lookout::Probed;
}

void Bullet::strikeProbed(std::span<const Probe> probes, std::span<const std::optional<Hit>> found) {
    std::optional<Hit> nearest;
    for (const std::optional<Hit>& hit : found) {
        if (!hit || (nearest && hit->fraction >= nearest->fraction))
            continue;
        if (const DefenseField* field = DefenseField::from(hit->sob);
            !field || !field->letsPass(*this, getPlayerIndex()))
            nearest = hit;
    }

    if (nearest && strike(*nearest)) {
        kill(KillReason::Unspecified);
    } else if (nearest && DefenseField::from(nearest->sob)) {
        findHits();  // what it has got through has changed what it would find
    }
}

// The flight as the object saw it, since it is tested where it is now.
lineSegment Bullet::seenBy(const Sob& sob, const lineSegment& flight) const {
    return lineSegment::between(flight.start + (sob.getPosition() - sob.getPreviousPosition()), getPosition());
}

bool Bullet::strike(const Hit& hit) {
    if (DefenseField* field = DefenseField::from(hit.sob))
        return field->stopsWeaponFire(*this, hit.point);
    if (!onHit(*hit.sob, hit.point, hit.normal))
        return false;
    if (!isAccurate())
        applyMissResults(hit.point, hit.normal);
    return true;
}
