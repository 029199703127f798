/*
 * Builds nebulae, keeps their bounds in step with position and radius, and reacts to objects found
 * inside them. A nebula joins its group on construction and is then handed to the universe. A ship
 * inside is hidden at once, but damage and modifiers come later from the group, which works from
 * the squadrons reported here.
 */
#include "Sob/Environment/Nebula.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Sob/Environment/NebulaGroupManager.h"
#include "Sob/Physics/RigidBody.h"

const SaveTable Nebula::s_fields{
    "Nebula",
    SobWithMesh::s_fields,
    {saveField<&Nebula::m_radius>("m_radius", Deterministic),
     saveField<&Nebula::m_nebulaGroup>("m_nebulaGroup", Deterministic), saveField<&Nebula::m_fading>("m_fading"),
     saveField<&Nebula::m_spin>("m_billboardRender"), saveField<&Nebula::m_colour>("m_colour")}};

Nebula* Nebula::spawn(std::string_view groupName, std::string_view type, const vector3& position, const vector4& colour,
                      float degrees, float radius) {
    auto nebula = std::make_unique<Nebula>(groupName, type);
    nebula->m_spin = CloudSpin::random(degrees);
    nebula->m_colour = colour;
    nebula->teleport(position, matrix3::fromEuler(0.0f, 0.0f, -degToRad(degrees)));
    // Comes after the teleport, so that the bounds it rebuilds use the final position.
    nebula->setRadius(radius);
    return SobFactory::add(std::move(nebula));
}

Nebula::Nebula(std::string_view groupName, std::string_view type)
    : SobWithMesh(SobType::Nebula, type, true, nullptr),
      m_nebulaGroup(&NebulaGroupManager::instance().getOrCreateGroup(groupName)) {
    m_nebulaGroup->addNebula(*this);
    setLocalFlags(SobLocalFlag::NotSelectable, true);
    getRigidBody()->setSimulationEnabled(false);
    for (int player = 0; player < Universe::instance().getPlayerCount(); ++player)
        getVisibility().markVisibleTo(player);
}

Nebula::Nebula() : SobWithMesh(SobType::Nebula, true) {}

// Loading fills m_radius directly, past setRadius, so the bounds have to be rebuilt here.
void Nebula::postLoad() {
    SobWithMesh::postLoad();
    // A game saved before the spin was kept has none.
    if (!m_spin.wasLoaded())
        m_spin = CloudSpin::random();
    onTransformChanged();
}

const NebulaStatic& Nebula::getNebulaStatic() const {
    return static_cast<const NebulaStatic&>(getSobStatic());
}

bool Nebula::update(float dt) {
    const bool result = SobWithMesh::update(dt);
    if (!updateDeathCountdown(dt))
        Universe::instance().queueSobRemoval(*this);
    return result;
}

// The group pointer is cleared first because the nebula can outlive its group while the death
// countdown runs; onSobInside tests the pointer before it reports a squadron.
void Nebula::dissolve() {
    m_nebulaGroup = nullptr;
    kill(KillReason::Unspecified);
}

void Nebula::setRadius(float radius) {
    m_radius = radius;
    onTransformChanged();
}

// The sphere is set first, since the box is made from its radius. With a drawn radius of 1000 and
// a scale of 0.5, both would reach 500 from the centre.
void Nebula::onTransformChanged() {
    setBoundingSphere(getPosition(), m_radius * ITweak::i()->nebula.radiusScale);
    setWorldBox(AABB::fromSphere(getPosition(), getBoundingRadius()));
    updateSpatialEntries();
}

void Nebula::onSobInside(Sob& sob) {
    Ship* ship = sob.asShip();
    if (!ship)
        return;
    if (getNebulaStatic().damageMultiplier != 0.0f) {
        ship->startRadiation();
        raiseGameEvent(GameEvent_CloudEvent{ship->getOwner(), ship, GameEvent_CloudEvent::InHarmfulNebula});
    }
    // Asked before hideFromSensors below, so the local player hears of a target as it vanishes and
    // not again while it stays hidden.
    if (ship->getOwner() != Universe::instance().getLocalPlayer() && !ship->isHiddenFromSensors())
        tellLocalAttacker(*ship, GameEvent_CloudEvent::TargetInNebula);
    ship->hideFromSensors();
    // A ship without a squadron is hidden too, but the group never learns of it and so neither
    // harms nor modifies it.
    if (m_nebulaGroup && ship->getSquadron())
        m_nebulaGroup->addSquadron(*ship->getSquadron());
}

// The strength is a constant 1, so a fading nebula modifies ships as much as a full one.
void Nebula::applyModifiersTo(Ship& ship) const {
    for (const auto& effect : getNebulaStatic().modifierEffects)
        effect->apply(ship, 1.0f);
}
