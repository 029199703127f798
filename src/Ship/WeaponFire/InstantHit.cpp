#include "Ship/WeaponFire/InstantHit.h"

#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Collision/Span.h"
#include "Sob/Environment/DefenseField.h"

#include <algorithm>
#include <map>

namespace {

constexpr float kLeastLengthSq = 1e-5f;
/// A beam is drawn this far into what stops it.
constexpr float kDrawnPenetration = 10.0f;
constexpr std::uint32_t Obstacles = CollisionCategory::Ship | CollisionCategory::Resource |
                                    CollisionCategory::SubSystem | CollisionCategory::DustCloud |
                                    CollisionCategory::DefenseField;

}  // namespace

const SaveTable InstantHit::s_fields{"InstantHit",
                                     WeaponFire::s_fields,
                                     {saveField<&InstantHit::m_target>("m_target", Deterministic),
                                      saveField<&InstantHit::m_owner>("m_owner", Deterministic),
                                      saveField<&InstantHit::m_inaccurateOffset>("m_inaccurateOffset", Deterministic)}};

InstantHit::InstantHit(const WeaponFireStatic& definition, Sob* owner, const WeaponTargetInfo& target)
    : WeaponFire(WeaponFireType::InstantHit, definition, owner), m_target(target), m_owner(SobID::of(owner)) {}

InstantHit::InstantHit() : WeaponFire(WeaponFireType::InstantHit) {}

float InstantHit::launch(const vector3& direction) {
    if (!isAccurate())
        m_inaccurateOffset = drawAimError();
    return getDefinition().weaponFireLifetime;
}

// The timer has been counted down by the time the beam looks for hits. Half a step's margin keeps rounding from adding
// a step at either end, so that the shares add up to one.
float InstantHit::getDamageScale() const {
    const float step = Universe::instance().getTimeStep();
    const float activeTime = std::max(getDefinition().weaponFireLifetime - getDefinition().weaponFireMisc1, step);
    const float left = getExpireTime() + 0.5f * step;
    return left > 0.0f && left <= activeTime ? step / activeTime * WeaponFire::getDamageScale() : 0.0f;
}

bool InstantHit::shouldIgnore(const Sob& sob) const {
    return sob.getSobType() != SobType::DustCloud && WeaponFire::shouldIgnore(sob);
}

bool InstantHit::advance() {
    if (!m_owner.isEmpty() && !m_owner.getLiving())
        return false;
    if (const Weapon* weapon = getFiringWeapon()) {
        if (!m_target.getLivingSob())
            return false;
        const FireFrame muzzle = weapon->getFireFrame();
        setPositionAndOrientation(muzzle.position,
                                  orientationFromHeading((muzzle.direction + m_inaccurateOffset).normalized()));
    }
    return true;
}

void InstantHit::findHits() {
    const float range = getDefinition().weaponFireRange;
    if (getDamageScale() == 0.0f || square(range) <= kLeastLengthSq)
        return;
    raiseGameEvent(GameEvent_BeamShown{nullptr, this});

    const lineSegment beam{getPosition(), getHeading() * range};
    std::vector<Sob*>& nearby = scratchList();
    Universe::instance().getCollisionSpace().querySegment(beam, Obstacles, nearby);
    std::map<float, Hit> hits;  // by distance
    for (Sob* sob : nearby)
        if (const std::optional<Hit> hit = shouldIgnore(*sob) ? std::nullopt : intersect(*sob, beam))
            hits[distance(beam.start, hit->point)] = *hit;

    for (const auto& [length, hit] : hits)
        if (!strike(hit))
            return raiseGameEvent(GameEvent_BeamLength{nullptr, this, length + kDrawnPenetration, 1.0f});
    raiseGameEvent(GameEvent_BeamLength{nullptr, this, range, ITweak::i()->fxInfo.beamFadePercentage});
}

// The same as findHits(), with the tests made ahead.
WeaponFire::Lookout InstantHit::probe(std::vector<Probe>& out, ProbeRoom& room) {
    const float range = getDefinition().weaponFireRange;
    if (getDamageScale() == 0.0f || square(range) <= kLeastLengthSq)
        return Lookout::Nothing;
    const lineSegment beam{getPosition(), getHeading() * range};
    for (Sob* sob : room.querySegment(beam, Obstacles))
        if (!shouldIgnore(*sob))
            out.push_back({sob, beam});
    return Lookout::Probed;
}

void InstantHit::strikeProbed(std::span<const Probe> probes, std::span<const std::optional<Hit>> found) {
    raiseGameEvent(GameEvent_BeamShown{nullptr, this});
    std::map<float, Hit> hits;
    for (const std::optional<Hit>& hit : found)
        if (hit)
            hits[distance(getPosition(), hit->point)] = *hit;

    for (const auto& [length, hit] : hits)
        if (!strike(hit))
            return raiseGameEvent(GameEvent_BeamLength{nullptr, this, length + kDrawnPenetration, 1.0f});
    raiseGameEvent(
        GameEvent_BeamLength{nullptr, this, getDefinition().weaponFireRange, ITweak::i()->fxInfo.beamFadePercentage});
}

bool InstantHit::strike(const Hit& hit) {
    if (DefenseField* field = DefenseField::from(hit.sob))
        return !field->stopsWeaponFire(*this, hit.point);
    const bool counted = onHit(*hit.sob, hit.point, hit.normal);
    if (hit.sob->getSobType() == SobType::DustCloud)
        return true;
    if (counted && hit.sob->getHealth() > getDefinition().blowThroughHealth)
        return false;
    raiseGameEvent(GameEvent_BeamPassedThrough{nullptr, this, hit.sob, hit.point, hit.normal});
    return true;
}
