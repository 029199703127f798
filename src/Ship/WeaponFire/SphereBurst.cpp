/*
 * Looks for objects around a burst in every step and applies the weapon's hit results to those
 * that its sphere touches. The ids of those it has hit are kept and saved, so shouldIgnore()
 * passes them over in later steps and after a load.
 */
#include "Ship/WeaponFire/SphereBurst.h"

#include "Math/Intersect.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Collision/Span.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kVictims =
    CollisionCategory::Ship | CollisionCategory::Missile | CollisionCategory::Resource | CollisionCategory::SubSystem;

}  // namespace

const SaveTable SphereBurst::s_fields{"SphereBurst",
                                      WeaponFire::s_fields,
                                      {saveField<&SphereBurst::m_radius>("m_radius", Deterministic),
                                       saveCounted<&SphereBurst::m_hitSobs>("m_hitSobs", Deterministic)}};

SphereBurst::SphereBurst(const WeaponFireStatic& definition, Sob* owner)
    : WeaponFire(WeaponFireType::SphereBurst, definition, owner) {}

SphereBurst::SphereBurst() : WeaponFire(WeaponFireType::SphereBurst) {}

float SphereBurst::launch(const vector3& direction) {
    m_radius = getDefinition().weaponFireRadius;
    return getDefinition().weaponFireLifetime;
}

bool SphereBurst::advance() {
    raiseGameEvent(GameEvent_BurstRadius{nullptr, this, m_radius});
    return true;
}

bool SphereBurst::shouldIgnore(const Sob& sob) const {
    return WeaponFire::shouldIgnore(sob) || std::ranges::find(m_hitSobs, sob.getSobID().getId()) != m_hitSobs.end();
}

void SphereBurst::findHits() {
    // All shots share this list, so nothing reached from the loop below may call scratchList()
    // again.
    std::vector<Sob*>& nearby = scratchList();
    Universe::instance().getCollisionSpace().querySphere(getSphere(), kVictims, nearby);
    // An object is remembered only once onHit() has applied the results; one that an inaccurate
    // burst passes by is tried again in the next step.
    for (Sob* sob : nearby)
        if (!shouldIgnore(*sob) && obbIntersectsSphere(sob->getWorldOBB(), getSphere()) &&
            onHit(*sob, getPosition(), {}))
            m_hitSobs.push_back(sob->getSobID().getId());
}
