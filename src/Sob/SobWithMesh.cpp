// A mesh object's part in the simulation. Its drawing is in SobWithMeshDrawing.cpp.
#include "Sob/SobWithMesh.h"

#include "Debug/Debug.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Sim/GameEvents.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MADState.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/LatchManager.h"
#include "Sob/SobVis.h"
#include "Sob/Static/SobWithMeshStatic.h"

namespace {

/// Passes a type's name on to the base class, unless the type lacks a model.
std::string_view withModel(SobType type, std::string_view name) {
    // Runs while the arguments of the base constructor are made, so a type without a model stops
    // before any part of the object exists. A null definition is let through to the base class.
    const SobStatic* definition = SobStatic::findOrLoad(type, name);
    if (definition && !definition->model)
        dbFatalf("%s has no model", SobStatic::makeKey(type, name).c_str());
    return name;
}

const SobStatic& withModel(const SobStatic& definition) {
    if (!definition.model)
        dbFatalf("%s has no model", SobStatic::makeKey(definition.getType(), definition.getName()).c_str());
    return definition;
}

// The visual played on is that of the latched object, not of its carrier; objects that are no
// ships, or have no visual, pass silently.
void playLatchEvent(SobWithMesh& object, std::string_view name) {
    if (object.asShip() && object.getSobVis())
        object.getSobVis()->startAnimationNow(name);
}

std::optional<vector3> placeJoint(const JointNode* joint, JointSpace space, const matrix3& rotation,
                                  const vector3& origin) {
    if (!joint)
        return std::nullopt;
    // Rotation comes before the offset. With an unturned object at (100, 0, 0), a joint at (0, 0,
    // 10) is at (100, 0, 10) in the world and stays (0, 0, 10) in model space.
    return space == JointSpace::World ? rotation * joint->getPosition() + origin : joint->getPosition();
}

std::optional<matrix3> turnJoint(const JointNode* joint, JointSpace space, const matrix3& rotation) {
    if (!joint)
        return std::nullopt;
    return space == JointSpace::World ? rotation * joint->getOrientation() : joint->getOrientation();
}

}  // namespace

// The joint animation, its step count and the two "may" flags are not saved: a loaded object
// starts with their defaults, and postLoad() binds the animation again.
const SaveTable SobWithMesh::s_fields{"SobWithMesh",
                                      SobRigidBody::s_fields,
                                      {saveField<&SobWithMesh::m_playerOwner>("m_playerOwner", Deterministic),
                                       saveField<&SobWithMesh::m_sobDieTime>("m_sobDieTime", Deterministic),
                                       saveField<&SobWithMesh::m_latchManager>("m_latchManager", Deterministic),
                                       saveField<&SobWithMesh::m_madState>("m_madState", Deterministic),
                                       saveField<&SobWithMesh::m_origTeamColourHandle>("m_origTeamColourHandle")}};

SobWithMesh::SobWithMesh(SobType type, std::string_view staticName, bool registerNow, Player* owner)
    : SobRigidBody(type, withModel(type, staticName), registerNow), m_playerOwner(owner),
      m_meshAnimation(std::make_unique<MeshAnimatorList>()), m_madState(std::make_unique<MADState>()),
      m_latchManager(std::make_unique<LatchManager>(*this, registerNow)) {
    if (owner)
        m_origTeamColourHandle = owner->getTeamColourHandle();
    // Has to wait for the member initialisers, since it dereferences both m_meshAnimation and
    // m_madState.
    bindModel();
}

SobWithMesh::SobWithMesh(const SobStatic& definition, bool registerNow, Player* owner)
    : SobRigidBody(withModel(definition), registerNow), m_playerOwner(owner),
      m_meshAnimation(std::make_unique<MeshAnimatorList>()), m_madState(std::make_unique<MADState>()),
      m_latchManager(std::make_unique<LatchManager>(*this, registerNow)) {
    if (owner)
        m_origTeamColourHandle = owner->getTeamColourHandle();
    bindModel();
}

// For loading: only the animation, which is not saved, is made here. The MAD state and the latch
// manager come from the save, and the model is bound in postLoad().
SobWithMesh::SobWithMesh(SobType type, bool registerNow)
    : SobRigidBody(type, registerNow), m_meshAnimation(std::make_unique<MeshAnimatorList>()) {}

// Members are freed after this body has run, so the visual lets go of the animator list while the
// list still exists.
SobWithMesh::~SobWithMesh() {
    if (SobVis* visual = getSobVis())
        visual->setJoints(nullptr);
}

void SobWithMesh::postLoad() {
    // Both checks come before bindModel(), which uses the static's model and the MAD state
    // unasked. The latch manager is not checked, as the other methods allow for its absence.
    saveCheck(hasModel(), "m_sobName");
    saveCheck(m_madState != nullptr, "m_madState");
    SobRigidBody::postLoad();
    bindModel();
}

void SobWithMesh::bindModel() {
    m_meshAnimation->bind(getSobStatic().getJointTree());
    m_meshAnimation->setUseHulls(getSobStatic().usesCollisionHulls());
    // The visual receives the list only after it is bound to the joint tree.
    if (SobVis* visual = getSobVis())
        visual->setJoints(m_meshAnimation.get());

    raiseGameEvent(GameEvent_SobModelBound{*this});
    // Drawn from the render stream and left out of s_fields, so the phase can differ after a load.
    m_navLightPhase = gameRandom().m_randyRender.randFloat();
    m_madState->bind(*this);
}

const SobWithMeshStatic& SobWithMesh::getMeshStatic() const {
    return static_cast<const SobWithMeshStatic&>(getSobStatic());
}

// Life cycle

bool SobWithMesh::update(float dt) {
    // The body moves first, so the latch manager then works from this step's pose of the carrier.
    // The result of the base class is returned unchanged, whatever latches or animation do.
    const bool result = SobRigidBody::update(dt);
    if (m_latchManager && m_mayHoldLatched) {
        m_latchManager->update();
        // Once this turns false the manager is left unread until latch() sets the flag again.
        m_mayHoldLatched = m_latchManager->holdsAny();
    }
    // Counted even when the animation is passed over, so the number stays that of the object's
    // steps and updateJointMatrices() can rely on it.
    ++m_meshAnimationSteps;
    if (m_meshAnimationMaySteps)
        m_meshAnimationMaySteps = m_meshAnimation->update(dt);
    raiseGameEvent(GameEvent_EnginesStepped{*this});
    return result;
}

MeshAnimator& SobWithMesh::addSteppedMeshAnimator(std::unique_ptr<MeshAnimator> animator) {
    // Without this, an object whose animation had already come to rest would never step the new
    // animator.
    m_meshAnimationMaySteps = true;
    return m_meshAnimation->addAnimator(std::move(animator));
}

void SobWithMesh::updateJointMatrices(float renderFraction) const {
    // Every object steps by the universe's time step, which stays as it is for the universe's life.
    const float step = m_meshAnimationSteps > 0 ? Universe::instance().getTimeStep() : 0.0f;
    m_meshAnimation->updateJointMatrices({renderFraction, step, m_meshAnimationSteps});
}

void SobWithMesh::fetchLatchesEarly() const {
    // The same condition as in update(), so nothing is fetched that the step will not read.
    if (m_latchManager && m_mayHoldLatched)
        m_latchManager->fetchUpdateEarly();
}

void SobWithMesh::removeFromWorld() {
    // From here on the manager is null for good: latch(), unlatch() and offsetLatchPosition() do
    // nothing, and getLatchedSelection() answers with an empty selection. The MAD state is only
    // cleared and stays allocated.
    m_latchManager.reset();
    if (m_madState)
        m_madState->clear();
    SobRigidBody::removeFromWorld();
}

void SobWithMesh::kill(KillReason reason, int remover) {
    // Only the first call counts, so the removal event is raised at most once and a later reason
    // or remover is ignored.
    if (isDead())
        return;
    setDead(true);
    if (asShip() && m_playerOwner)
        raiseGameEvent(GameEvent_ShipRemoved{m_playerOwner, asShip(), reason, remover});

    // Removal is queued, not done here. Otherwise the object stays, dead, and
    // updateDeathCountdown() runs down the time set below.
    if (removesAtOnce(reason) || isSleeping() || getSobStatic().sobDieTime == 0.0f)
        Universe::instance().queueSobRemoval(*this);
    else
        m_sobDieTime = getDieTime();
}

bool SobWithMesh::updateDeathCountdown(float dt) {
    if (!isDead())
        return true;
    m_sobDieTime -= dt;
    // Zero still counts as time left. With 0.5 to go and steps of 0.25, the second step reaches 0
    // and keeps the object; the third reaches -0.25 and ends it.
    if (m_sobDieTime >= 0.0f)
        return true;

    // Remains are left only for an owner who is still alive, and not for a quiet death. The object
    // does not remove itself: the false below tells the caller that its time is up.
    if (!hasQuietDeath() && m_playerOwner && m_playerOwner->isAlive()) {
        spawnSalvageOnDeath();
        spawnDustCloudOnDeath();
    }
    return false;
}

// Owner

bool SobWithMesh::isAlliedWith(const Player* player) const {
    return player && m_playerOwner && AllianceManager::areAllied(player->getIndex(), m_playerOwner->getIndex());
}

const std::u16string& SobWithMesh::getOwnerName() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::u16string nobody;
    return m_playerOwner ? m_playerOwner->getName() : nobody;
}

// Latching

void SobWithMesh::latch(SobWithMesh& object, const vector3& localPosition, const matrix3& localOrientation,
                        bool instant) {
    if (!m_latchManager)
        return;
    m_latchManager->latch(object, localPosition, localOrientation, instant);
    // Must be set with each latch, or update() would go on skipping a manager that was empty
    // before.
    m_mayHoldLatched = true;
    playLatchEvent(object, "LatchStart");
}

void SobWithMesh::latchInPlace(SobWithMesh& object, bool instant) {
    // Turns the object's present world pose into this one's frame, so that latching does not shift
    // it. With an unturned carrier at (100, 0, 0), an object at (110, 0, 0) gets the local
    // position (10, 0, 0).
    const matrix3& frame = getOrientation();
    latch(object, frame.toLocal(object.getPosition() - getPosition()), frame.inverted() * object.getOrientation(),
          instant);
}

void SobWithMesh::unlatch(SobWithMesh& object) {
    if (!m_latchManager)
        return;
    // m_mayHoldLatched is left as it is: the next update() asks the manager whether others remain.
    m_latchManager->unlatch(object);
    playLatchEvent(object, "LatchEnd");
}

void SobWithMesh::offsetLatchPosition(SobWithMesh& object, const vector3& delta) {
    if (m_latchManager)
        m_latchManager->offsetLatchPosition(object, delta);
}

const Selection& SobWithMesh::getLatchedSelection() const {
    // One empty selection shared by all objects without a manager.
    static const Selection none(Selection::Untracked);
    return m_latchManager ? m_latchManager->getLatchedSelection() : none;
}

// Joints

bool SobWithMesh::startMadAnimation(std::string_view name) {
    return m_madState->startOwnerAnimation(name);
}

const JointNode* SobWithMesh::findJoint(std::string_view name) const {
    // Searches the tree of the type, which its objects share, not this object's own animation.
    return getSobStatic().getJointTree()->findJoint(name);
}

std::optional<vector3> SobWithMesh::getSimJointPosition(const JointNode* joint, JointSpace space) const {
    return placeJoint(joint, space, getOrientation(), getPosition());
}

std::optional<matrix3> SobWithMesh::getSimJointOrientation(const JointNode* joint, JointSpace space) const {
    return turnJoint(joint, space, getOrientation());
}

std::optional<vector3> SobWithMesh::getSimJointPositionByName(std::string_view name, JointSpace space) const {
    // An unknown name gives a null joint, which placeJoint() turns into an empty result.
    return getSimJointPosition(findJoint(name), space);
}

std::optional<matrix3> SobWithMesh::getSimJointOrientationByName(std::string_view name, JointSpace space) const {
    return getSimJointOrientation(findJoint(name), space);
}
