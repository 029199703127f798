/*
 * Runs a ship's module from its mounting to its removal. The hardpoint manager calls update(),
 * which acts on the state: an active module without health is knocked out or marked as gone, an
 * inactive one waits to recover, and a gone one returns false so that its hardpoint drops it.
 * During play the state changes through setState(), which keeps the owner's record of active
 * subsystems in step. A kill on a mounted module goes by way of the hardpoint, which cuts the
 * links between the two first.
 */
#include "Rules/Subsystems/SubSystem.h"

#include "Rules/Players/Player.h"
#include "Rules/Production/Payment.h"
#include "Rules/Subsystems/HardPoint.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Animation/AnimatorGun.h"
#include "Sob/Animation/MADState.h"
#include "Sob/Physics/RigidBody.h"
#include "Util/Text.h"

namespace {

constexpr std::string_view kDeployAnimation = "Deploy";
constexpr std::string_view kRecycleAnimation = "Recycle";

void announce(SubSystem& subSystem, GameEvent_SubSystemEvent::State state) {
    raiseGameEvent(GameEvent_SubSystemEvent{subSystem.getOwner(), &subSystem, subSystem.getParentShip(), state});
}

}  // namespace

const SaveTable SubSystem::s_fields{
    "SubSystem",
    SobWithMesh::s_fields,
    {saveField<&SubSystem::m_hardPoint>("m_hardPoint", Deterministic),
     saveField<&SubSystem::m_state, State::Gone>("m_state", Deterministic),
     saveField<&SubSystem::m_currentInactiveTime>("m_currentInactiveTime", Deterministic),
     saveField<&SubSystem::m_weapons>("m_weaponInfo.m_weapons", Deterministic | NotNull),
     saveField<&SubSystem::m_modifierTargets>("m_modifierTargets", Deterministic),
     saveField<&SubSystem::m_staticInfoId>("m_staticInfoId", Deterministic)}};

SubSystem::SubSystem(std::string_view typeName, Player* owner)
    : SobWithMesh(SobType::SubSystem, typeName, true, owner), m_staticInfoId(VkrIdentify::getSobId(typeName)) {
    // The number passed is the weapon's place in the list, so weapons and slots share one index.
    // The gun joints find their weapon by it as well.
    for (const auto& slot : getSubSystemStatic().weaponSlots->slots)
        m_weapons.push_back(slot->weapon->createWeapon(*this, static_cast<std::int32_t>(m_weapons.size())));
    createGunAnimators();
    // Holds until attachToHardPoint() decides by the type of the hardpoint.
    setInvulnerable(true);
    // The first state, NotDeployed, already counts for the owner, and no call of setState() has
    // led to it, so it is entered by hand.
    if (owner)
        owner->addActiveSubSystem(*this);
}

SubSystem::SubSystem() : SobWithMesh(SobType::SubSystem, true) {}

SubSystem::~SubSystem() = default;

void SubSystem::postLoad() {
    SobWithMesh::postLoad();
    // The gun animators made below index the weapons without a check of their own, so the number
    // has to match the type first.
    saveCheck(m_weapons.size() == getSubSystemStatic().weaponSlots->slots.size(), "number of weapons");
    saveCheck(!m_hardPoint || m_hardPoint->getSubSystem() == this, "m_hardPoint");
    createGunAnimators();
    for (const auto& weapon : m_weapons)
        weapon->bind();
}

void SubSystem::createGunAnimators() {
    for (const auto& joint : getSubSystemStatic().weaponSlots->gunJoints)
        getMeshAnimation().addAnimator(std::make_unique<AnimatorGun>(joint, *m_weapons[joint.weaponIndex], *this));
}

// Mounting

Ship* SubSystem::getParentShip() const {
    return m_hardPoint ? m_hardPoint->getOwnerShip() : nullptr;
}

void SubSystem::attachToHardPoint(HardPoint& hardPoint) {
    m_hardPoint = &hardPoint;
    shareVisibilityOf(hardPoint.getOwnerShip());
    // Must follow the setting of m_hardPoint: getMaxHealth() reaches the ship's multiplier through
    // it and would otherwise give the plain maximum of the type.
    setHealth(getMaxHealth());
    teleport(hardPoint.getWorldPosition(), hardPoint.getWorldOrientation());
    setInvulnerable(hardPoint.getStatic().hardpointType == HardpointType::Indestructible);
}

void SubSystem::detachFromHardPoint() {
    m_hardPoint = nullptr;
    shareVisibilityOf(nullptr);
}

void SubSystem::setState(State state) {
    // The owner hears of a change only when the count differs. Deploying to Active changes
    // nothing, Active to Inactive removes the subsystem, and Inactive to Gone does not remove it a
    // second time.
    const bool counted = countsForOwner();
    m_state = state;
    if (Player* owner = getOwner(); owner && counted != countsForOwner())
        counted ? owner->removeActiveSubSystem(*this) : owner->addActiveSubSystem(*this);
}

void SubSystem::deploy() {
    // If the animation does not start, no event would ever end the deployment, so the subsystem
    // becomes active at once.
    if (m_state != State::Deploying)
        setState(startMadAnimation(kDeployAnimation) ? State::Deploying : State::Active);
}

void SubSystem::recycle(bool immediately) {
    // Keeps a repeated call from paying the refund twice, since the first one leaves the state at
    // Recycling or Gone.
    if (m_state == State::Gone || m_state == State::Recycling)
        return;
    if (Player* owner = getOwner()) {
        const FixedRU cost = toFixedRU(limitCost(getSubSystemStatic().costToBuild));
        owner->addResourceUnits(scaleRU(cost, ITweak::i()->buildData.retireRefundRatio), ResourceReason::Refund);
    }
    if (immediately)
        kill(KillReason::Retired);
    else  // one that is knocked out must not count again while it folds away
        setState(countsForOwner() && startMadAnimation(kRecycleAnimation) ? State::Recycling : State::Gone);
}

void SubSystem::onMadAnimationEvent(std::string_view animation, MadEvent event) {
    if (event == MadEvent::Paused)
        return;
    if (m_state == State::Deploying && strEqualNoCase(animation, kDeployAnimation))
        setState(State::Active);
    else if (m_state == State::Recycling && strEqualNoCase(animation, kRecycleAnimation))
        setState(State::Gone);
}

void SubSystem::kill(KillReason reason, int remover) {
    if (m_hardPoint)
        return m_hardPoint->removeSubSystem();  // which comes back here
    setState(State::Gone);
    Sob::kill(reason, remover);
}

void SubSystem::removeFromWorld() {
    if (m_hardPoint)
        m_hardPoint->removeSubSystem();
    // The gun animators refer to the weapons.
    getMadState()->clear();
    getMeshAnimation().bind(getSobStatic().getJointTree());
    m_weapons.clear();
    SobWithMesh::removeFromWorld();
}

void SubSystem::setOwner(Player* owner) {
    Player* previous = getOwner();
    SobWithMesh::setOwner(owner);
    if (!previous || !countsForOwner())
        return;
    previous->removeActiveSubSystem(*this);
    if (owner)
        owner->addActiveSubSystem(*this);
}

// The step

bool SubSystem::update(float dt) {
    // Health that runs out during deployment is dealt with only once the state is Active. A
    // subsystem that becomes Gone here still returns true and leaves at the next update.
    if (m_state == State::Active && getHealth() <= 0.0f)
        onHealthGone();
    else if (m_state == State::Inactive)
        recover(dt);
    else if (m_state == State::Gone)
        return false;
    followHardPoint();
    SobWithMesh::update(dt);
    return true;
}

void SubSystem::onHealthGone() {
    const HardpointType type = m_hardPoint->getStatic().hardpointType;
    if (type == HardpointType::Damageable) {
        // The clock starts anew, so each knock-out lasts the full time. On an indestructible
        // hardpoint neither branch applies and the state stays as it is.
        m_currentInactiveTime = 0.0f;
        setState(State::Inactive);
    } else if (type == HardpointType::Destroyable) {
        getParentShip()->applyDamage(getSubSystemStatic().collateralDamage);
        setState(State::Gone);
    }
}

void SubSystem::recover(float dt) {
    m_currentInactiveTime += dt;
    // The time must be exceeded, not just reached: with a limit of 1 second and steps of 0.25, the
    // fourth step gives 1.0 and still waits, and the fifth recovers. At a share of 0.2, a maximum
    // of 500 then gives 100 health.
    if (m_currentInactiveTime <= getSubSystemStatic().inactiveTimeAfterDamage)
        return;
    setState(State::Active);
    setHealth(getMaxHealth() * getSubSystemStatic().activateHealthPercentage);
    announce(*this, GameEvent_SubSystemEvent::Reactivated);
}

// The step that follows shapes the module anew whenever its body has moved since the physics step, as it has after
// most moves along with the ship: shaping it here as well would only do the same work twice.
void SubSystem::followHardPoint() {
    const vector3 position = m_hardPoint->getWorldPosition();
    // The position alone is not enough: a hardpoint at the ship's origin stays in place while the
    // ship turns, yet its orientation changes.
    if (!m_body || !(position != getPosition() || isRotating()))
        return;
    m_body->setPosition(position);
    m_body->setRotationFromMatrix(m_hardPoint->getWorldOrientation());
    if (!m_body->hasMoved())
        onTransformChanged();
}

void SubSystem::applyModifiers() {
    const ModifierEffects& effects = getSubSystemStatic().modifierEffects;
    if (Ship* ship = getParentShip(); ship && !effects.empty())
        applyEffects(effects, *ship, m_hardPoint->getWorldPosition(), getActivity(), &m_modifierTargets);
}

float SubSystem::getActivity() const {
    // An indestructible mount works fully whatever its health. Otherwise 150 of 200 gives 0.75,
    // and a maximum of zero gives 0 instead of a division by zero.
    if (m_hardPoint && m_hardPoint->getStatic().hardpointType == HardpointType::Indestructible)
        return 1.0f;
    const float most = getMaxHealth();
    return most > 0.0f ? getHealth() / most : 0.0f;
}

bool SubSystem::isMoving() const {
    return getParentShip() && getParentShip()->isMoving();
}

bool SubSystem::isRotating() const {
    return getParentShip() && getParentShip()->isRotating();
}

// Health

float SubSystem::getMaxHealth() const {
    const Ship* ship = getParentShip();
    return getSobStatic().maxhealth * (ship ? ship->getMultiplier(MultiplierType::MaxHealth) : 1.0f);
}

void SubSystem::applyDamage(float amount, std::string_view deathName, int remover, KillReason reason) {
    Ship* ship = getParentShip();
    if (!ship)
        return;
    const float before = getHealth();
    SobWithMesh::applyDamage(amount, deathName, remover, reason);
    if (getHealth() == before)
        return;
    if (getHealth() <= 0.0f) {
        // Health below zero is the surplus: 50 damage to a subsystem with 30 health leaves -20, so
        // the ship takes 20 and the health is put back to 0.
        ship->applyDamage(-getHealth(), deathName, remover, reason);
        setHealth(0.0f);
        announce(*this, GameEvent_SubSystemEvent::Destroyed);
    }

    const float low = getMaxHealth() * ITweak::i()->combatInfo.damagedFractionSubsystem;
    // HealthLow is raised only by the hit that crosses the limit. With a maximum of 100 and a
    // fraction of 0.3, a drop from 40 to 20 raises it and one from 20 to 10 does not. A hit from
    // full health raises FirstDamaged alone, however deep it goes.
    if (before == getMaxHealth())
        announce(*this, GameEvent_SubSystemEvent::FirstDamaged);
    else if (before > low && getHealth() < low)
        announce(*this, GameEvent_SubSystemEvent::HealthLow);
}
