/*
 * Keeps the last two poses taken from an object and blends them by the render clock's fraction. A
 * frame calls update(), which first takes a new pose if the clock's total time has changed since
 * the last one, then blends or snaps. Positions are shifted along at every new step, but
 * orientations only while blending, so m_bCloseEnough records whether the two quaternions can be
 * used. The clock must have heard of a step before update() can notice it.
 */
#include "SimVis/View/InterpolSobData.h"

#include "Sim/Save/SaveTable.h"
#include "SimVis/View/Interpolator.h"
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

// The geometric centre and radius come from the object itself, not from the arguments, so the
// object should already stand at `position` for the two to agree. Stamping the current time keeps
// update() from taking another pose until the next step.
void InterpolSobData::reset(const Sob& sob, const vector3& position, const matrix3& orientation) {
    m_oldPosition = m_newPosition = m_interpolPosition = position;
    m_oldGeometricPosition = m_newGeometricPosition = m_interpolGeometricPosition = sob.getGeometricCentre();
    m_geometricRadius = sob.getBoundingRadius();
    m_oldCoordSys = m_newCoordSys = quaternion::fromMatrix3(orientation);
    m_interpolCoordSys = orientation;
    m_oldSimulationTime = Interpolator::instance().getTotalTime();
}

void InterpolSobData::takeNewState(const Sob& sob, bool blending) {
    // A negative time means that no pose was ever taken. Both ends then start at the object's
    // present place; otherwise it would be seen gliding in from the origin.
    const bool first = m_oldSimulationTime < 0.0f;
    m_brandNew = false;
    m_oldSimulationTime = Interpolator::instance().getTotalTime();
    m_oldPosition = first ? sob.getPosition() : m_newPosition;
    m_oldGeometricPosition = first ? sob.getGeometricCentre() : m_newGeometricPosition;
    m_newPosition = sob.getPosition();
    m_newGeometricPosition = sob.getGeometricCentre();
    m_geometricRadius = sob.getBoundingRadius();
    // The quaternions are converted only when they will be blended. Clearing the flag marks them
    // as out of date, so that the next blended frame sets them afresh.
    if (blending)
        m_oldCoordSys = std::exchange(m_newCoordSys, quaternion::fromMatrix3(sob.getOrientation()));
    else
        m_bCloseEnough = false;
}

void InterpolSobData::update(const Sob& sob, bool wanted, float cameraDistanceSquared) {
    const Interpolator& clock = Interpolator::instance();
    // Squares are compared to spare a root: 15000 becomes 225,000,000, and a distance of exactly
    // 15000 still blends.
    const bool blending = wanted && cameraDistanceSquared <= square(kBlendRange);
    // However many steps went by since the last call, one pose is taken, and the older end is the
    // pose taken before it.
    if (m_oldSimulationTime != clock.getTotalTime())
        takeNewState(sob, blending);

    if (!blending) {
        m_interpolPosition = m_newPosition;
        m_interpolGeometricPosition = m_newGeometricPosition;
        // Read straight from the object, because m_newCoordSys is not kept up to date while
        // nothing is blended.
        m_interpolCoordSys = sob.getOrientation();
        return;
    }
    // On the first blended frame after a step without blending, both ends become the present
    // orientation, so the object does not turn from a long outdated one. Its position is blended
    // at once.
    if (!std::exchange(m_bCloseEnough, true))
        m_oldCoordSys = m_newCoordSys = quaternion::fromMatrix3(sob.getOrientation());
    // With t at 0.25, an x going from 100 to 140 is drawn at 110.
    const float t = clock.getSimulationFraction();
    m_interpolPosition = vector3::lerp(m_oldPosition, m_newPosition, t);
    m_interpolGeometricPosition = vector3::lerp(m_oldGeometricPosition, m_newGeometricPosition, t);
    m_interpolCoordSys = quaternion::slerp(m_oldCoordSys, m_newCoordSys, t).toMatrix3();
}
