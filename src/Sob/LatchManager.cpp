/*
 * Holds, for each latched object, a start and a target pose in the host's frame and turns them
 * back into world poses as the host moves. latch() records both poses, update() advances each
 * entry's progress, and carry() blends the poses and writes the result to the object. Objects and
 * host are kept as IDs and looked up when needed, so an entry may outlast its object until
 * update() drops it.
 */
#include "Sob/LatchManager.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Physics/RigidBody.h"
#include "Squadron/Formation.h"

#include <algorithm>

namespace {

constexpr const char* kLatchTag = "LatchData";
constexpr float kFullyLatchedProgress = 0.99f;

}  // namespace

const SaveTable LatchManager::s_fields{
    "LatchManager",
    {saveField<&LatchManager::m_managedSob>("m_managedSob", Deterministic),
     saveField<&LatchManager::m_latchedSel>("m_latchedSel", Deterministic),
     saveCustom<&LatchManager::saveLatches, &LatchManager::loadLatches>("m_latchedSobs", Deterministic)}};

LatchManager::LatchManager(const SobWithMesh& host, bool registerNow)
    : SaveObject(registerNow), m_managedSob(host.getSobID()) {}

// Entries whose object no longer resolves are skipped.
LatchManager::~LatchManager() {
    for (const LatchData& latch : m_latchedSobs)
        if (SobWithMesh* object = latch.sob.getSobWithMesh())
            object->unlatch();
}

// Start and target begin equal, so without a living host there is no glide. An instant latch
// begins at progress 1: it counts as fully latched at once, and the next update() puts it on the
// target.
void LatchManager::latch(SobWithMesh& object, const vector3& localPosition, const matrix3& localOrientation,
                         bool instant) {
    const quaternion rotation = quaternion::fromMatrix3(localOrientation);
    LatchData latch{object.getSobID(), rotation, rotation, localPosition, localPosition, instant ? 1.0f : 0.0f};
    if (const Sob* host = m_managedSob.getLiving()) {
        // The transpose of a rotation is its inverse. With an unrotated host at (100, 0, 0), an
        // object at (130, 0, 0) starts at (30, 0, 0).
        const matrix3 worldToHost = host->getOrientation().transposed();
        latch.startPosition = worldToHost * (object.getPosition() - host->getPosition());
        latch.startRotation = quaternion::fromMatrix3(worldToHost * object.getOrientation());
    }
    m_latchedSel.add(&object);
    m_latchedSobs.push_back(latch);
    object.latchTo(m_managedSob);
}

void LatchManager::unlatch(SobWithMesh& object) {
    m_latchedSel.remove(&object);
    std::erase_if(m_latchedSobs, [&](const LatchData& latch) { return latch.sob == object.getSobID(); });
    object.unlatch();
}

// Only the target shifts, so the object moves by delta times its progress: half of it at 0.5, all
// of it at 1. An object that is not latched is ignored.
void LatchManager::offsetLatchPosition(const SobWithMesh& object, const vector3& delta) {
    if (const auto latch = std::ranges::find(m_latchedSobs, object.getSobID(), &LatchData::sob);
        latch != m_latchedSobs.end())
        latch->targetPosition += delta;
}

bool LatchManager::isFullyLatched(const SobID& object) const {
    const auto latch = std::ranges::find(m_latchedSobs, object, &LatchData::sob);
    return latch != m_latchedSobs.end() && latch->progress >= kFullyLatchedProgress;
}

void LatchManager::update() {
    // With no host to follow, progress stands still and the entries stay.
    const Sob* host = m_latchedSobs.empty() ? nullptr : m_managedSob.get();
    if (!host)
        return;
    // Must come before the loop, which dereferences each object without a check.
    std::erase_if(m_latchedSobs, [](const LatchData& latch) { return !latch.sob.getSobWithMesh(); });
    for (LatchData& latch : m_latchedSobs) {
        latch.progress = std::min(1.0f, latch.progress + ITweak::i()->docking.latchInterpolationStep);
        carry(*latch.sob.getSobWithMesh(), latch, *host);
    }
}

void LatchManager::carry(SobWithMesh& object, const LatchData& latch, const Sob& host) {
    if (RigidBody* body = object.getRigidBody())
        body->syncPreviousState();

    // A start of 30 and a target of 10 give 25 at progress 0.25.
    const vector3 position = latch.startPosition + (latch.targetPosition - latch.startPosition) * latch.progress;
    const matrix3 orientation =
        quaternion::slerp(latch.startRotation, latch.targetRotation, latch.progress).toMatrix3();
    // The object takes the host's own velocities; the glide adds nothing to them.
    object.setAngularVelocity(host.getAngularVelocity());
    object.setVelocity(host.getVelocity());
    object.setPositionAndOrientation(host.localToWorld(position), host.getOrientation() * orientation);

    if (const Ship* ship = object.asShip(); ship && ship->getFormation())
        ship->getFormation()->snapToLeadShip(false);
}

void LatchManager::saveLatches(SaveGameData& data) const {
    data.stream().writeCount(m_latchedSobs.size());
    data.stream().writeLineEnd();
    // loadLatches() reads in this same order, target before start, so the two must change
    // together.
    for (const LatchData& latch : m_latchedSobs) {
        data.stream().writeTag(kLatchTag);
        data.write(latch.sob);
        data.write(latch.targetRotation);
        data.write(latch.startRotation);
        data.write(latch.targetPosition);
        data.write(latch.startPosition);
        data.write(latch.progress);
    }
    data.stream().writeLineEnd();
}

void LatchManager::loadLatches(SaveGameData& data) {
    // Refills the list alone: the selection is a saved field of its own in s_fields.
    m_latchedSobs.clear();
    for (std::size_t count = data.stream().readCount(); count > 0; --count) {
        data.checkField(data.stream().readToken() == kLatchTag);
        LatchData& latch = m_latchedSobs.emplace_back();
        data.read(latch.sob);
        data.read(latch.targetRotation);
        data.read(latch.startRotation);
        data.read(latch.targetPosition);
        data.read(latch.startPosition);
        data.read(latch.progress);
    }
}
