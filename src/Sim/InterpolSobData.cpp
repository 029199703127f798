/*
 * Smooths an object's motion between simulation steps by blending its last two states. update()
 * takes a new state from the parent when the total time has changed, then blends by the clock's
 * fraction or, for far or unwanted objects, shows the newest state. Positions are kept up in both
 * cases, orientations only while blending; m_bCloseEnough tells whether the stored pair of
 * orientations can be used.
 */
#include "Sim/InterpolSobData.h"

#include "Sim/Interpolator.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Sob.h"

#include <utility>

namespace {

/// Further from the camera than this, nobody can tell that motion comes in steps.
constexpr float kBlendRange = 15000.0f;

}  // namespace

const SaveTable InterpolSobData::s_fields{
    "InterpolSobData",
    {saveField<&InterpolSobData::m_oldPosition>("m_oldPosition"),
     saveField<&InterpolSobData::m_newPosition>("m_newPosition"),
     saveField<&InterpolSobData::m_interpolPosition>("m_interpolPosition"),
     saveField<&InterpolSobData::m_oldGeometricPosition>("m_oldGeometricPosition"),
     saveField<&InterpolSobData::m_newGeometricPosition>("m_newGeometricPosition"),
     saveField<&InterpolSobData::m_interpolGeometricPosition>("m_interpolGeometricPosition"),
     saveField<&InterpolSobData::m_geometricRadius>("m_geometricRadius"),
     saveField<&InterpolSobData::m_oldCoordSys>("m_oldCoordSys"),
     saveField<&InterpolSobData::m_newCoordSys>("m_newCoordSys"),
     saveField<&InterpolSobData::m_interpolCoordSys>("m_interpolCoordSys"),
     saveField<&InterpolSobData::m_oldSimulationTime>("m_oldSimulationTime"),
     saveField<&InterpolSobData::m_bCloseEnough>("m_bCloseEnough"),
     saveField<&InterpolSobData::m_brandNew>("m_brandNew")}};

// Old, new and blended states become equal, so no motion is blended in from an earlier place. The
// centre and radius come from the parent, which must therefore be in place already.
void InterpolSobData::reset(const vector3& position, const matrix3& orientation) {
    m_oldPosition = m_newPosition = m_interpolPosition = position;
    m_oldGeometricPosition = m_newGeometricPosition = m_interpolGeometricPosition = m_parent->getGeometricCentre();
    m_geometricRadius = m_parent->getBoundingRadius();
    m_oldCoordSys = m_newCoordSys = quaternion::fromMatrix3(orientation);
    m_interpolCoordSys = orientation;
    m_oldSimulationTime = Interpolator::instance().getTotalTime();
}

void InterpolSobData::takeNewState(bool blending) {
    // A negative time marks that no state was taken yet; old and new then both come from the
    // parent.
    const bool first = m_oldSimulationTime < 0.0f;
    m_brandNew = false;
    m_oldSimulationTime = Interpolator::instance().getTotalTime();
    // Must come before m_newPosition is overwritten below, or both ends of the blend would be the
    // same.
    m_oldPosition = first ? m_parent->getPosition() : m_newPosition;
    m_oldGeometricPosition = first ? m_parent->getGeometricCentre() : m_newGeometricPosition;
    m_newPosition = m_parent->getPosition();
    m_newGeometricPosition = m_parent->getGeometricCentre();
    m_geometricRadius = m_parent->getBoundingRadius();
    if (blending)
        m_oldCoordSys = std::exchange(m_newCoordSys, quaternion::fromMatrix3(m_parent->getOrientation()));
    else
        m_bCloseEnough = false;
}

void InterpolSobData::update(bool wanted, float cameraDistanceSquared) {
    const Interpolator& clock = Interpolator::instance();
    const bool blending = wanted && cameraDistanceSquared <= square(kBlendRange);
    // Done before the early return below, so that positions stay current for objects that do not
    // blend. Further updates at the same total time keep the pair.
    if (m_oldSimulationTime != clock.getTotalTime())
        takeNewState(blending);

    if (!blending) {
        m_interpolPosition = m_newPosition;
        m_interpolGeometricPosition = m_newGeometricPosition;
        m_interpolCoordSys = m_parent->getOrientation();
        return;
    }
    // On the first blended update after a pause the stored orientations are stale, even if
    // takeNewState() has just shifted them, so both start from the current one. Turning is thus
    // blended again from the next step on.
    if (!std::exchange(m_bCloseEnough, true))
        m_oldCoordSys = m_newCoordSys = quaternion::fromMatrix3(m_parent->getOrientation());
    const float t = clock.getSimulationFraction();
    // With old x 100, new x 110 and t 0.25 this gives 102.5: the picture trails the simulation by
    // up to a step.
    m_interpolPosition = vector3::lerp(m_oldPosition, m_newPosition, t);
    m_interpolGeometricPosition = vector3::lerp(m_oldGeometricPosition, m_newGeometricPosition, t);
    m_interpolCoordSys = quaternion::slerp(m_oldCoordSys, m_newCoordSys, t).toMatrix3();
}
