/*
 * Runs the groups of nebulae: each update ages the record of squadrons, damages the ships in those
 * still remembered, and advances a fade if one has begun. When the fade ends the nebulae are
 * dissolved and the list emptied, which is what reports the group as finished. Modifiers are
 * applied by a separate call.
 */
#include "Sob/Environment/NebulaGroupManager.h"

#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Sob/Environment/Nebula.h"

const SaveTable NebulaGroup::s_fields{"NebulaGroup",
                                      NebulaGroupBase::s_fields,
                                      {saveField<&NebulaGroup::m_name>("m_name", Deterministic),
                                       saveField<&NebulaGroup::m_nebulas>("m_nebulas", Deterministic),
                                       saveField<&NebulaGroup::m_fading>("m_fading", Deterministic),
                                       saveField<&NebulaGroup::m_currentTime>("m_currentTime", Deterministic),
                                       saveField<&NebulaGroup::m_deathTime>("m_deathTime", Deterministic)}};

// The casts to Nebula in the methods below rely on this check after a load.
void NebulaGroup::postLoad() {
    saveCheck(m_nebulas.allOfType(SobType::Nebula), "nebulae of a group");
}

void NebulaGroup::addNebula(Nebula& nebula) {
    m_nebulas.add(&nebula);
}

// The record is aged first, so a squadron that has just expired takes no damage. Fading comes
// last, so a group it empties is reported as finished in the same update.
bool NebulaGroup::update(float dt) {
    NebulaGroupBase::update(dt);
    if (!m_nebulas.empty())
        damageShips(dt);
    if (m_fading)
        fade(dt);
    return m_nebulas.empty();
}

// Two seconds into a fade of eight gives 1 - 2 / 8 = 0.75. A fade of no length gives 0 without
// dividing.
float NebulaGroup::getStrength() const {
    if (!m_fading)
        return 1.0f;
    return m_deathTime > 0.0f ? clampRef(1.0f - m_currentTime / m_deathTime, 0.0f, 1.0f) : 0.0f;
}

// Needs at least one nebula, as it reads the front one; update sees to that. Damage is a rate
// times dt, so a rate of 10 over 0.1 seconds at half strength costs 0.5, with the other factors at
// 1.
void NebulaGroup::damageShips(float dt) const {
    const float harm = static_cast<const Nebula*>(m_nebulas.front())->getNebulaStatic().damageMultiplier;
    if (harm == 0.0f)
        return;
    forEachShipInside([&](Ship& ship) {
        const float sensitivity = ship.getMultiplier(MultiplierType::NebulaSensitivity);
        ship.applyDamage(ship.getShipStatic().nebulaDamageRate * dt * getStrength() * sensitivity * harm);
    });
}

void NebulaGroup::fade(float dt) {
    m_currentTime += dt;
    for (Sob* nebula : m_nebulas)
        static_cast<Nebula*>(nebula)->setFading(getStrength());
    if (m_currentTime <= m_deathTime)
        return;
    // Works on a snapshot, since killing a nebula may alter the selection being walked.
    for (Sob* nebula : m_nebulas.snapshot())
        static_cast<Nebula*>(nebula)->dissolve();
    m_nebulas.clear();
}

void NebulaGroup::applyModifiers() const {
    if (!m_nebulas.empty())
        forEachShipInside(
            [this](Ship& ship) { static_cast<const Nebula*>(m_nebulas.front())->applyModifiersTo(ship); });
}

// Leaves the elapsed time alone. Calling it with 4 when two seconds of an eight-second fade have
// passed drops the strength from 0.75 to 0.5.
void NebulaGroup::startFade(float seconds) {
    m_fading = true;
    m_deathTime = seconds;
}

void NebulaGroup::resetFade() {
    m_fading = false;
    m_currentTime = m_deathTime = 0.0f;
}

const SaveTable NebulaGroupManager::s_fields{
    "NebulaGroupManager", {saveField<&NebulaGroupManager::m_groups>("m_nebulaGroup", Deterministic | NotNull)}};

void NebulaGroupManager::applyModifiers() const {
    for (const auto& [name, group] : m_groups)
        group->applyModifiers();
}
