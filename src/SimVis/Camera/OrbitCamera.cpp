/*
 * Turns an orbit's angles, distance and target into a view matrix, and an eye position back into
 * angles; update first brings the state within its limits, then builds the view from it unless a
 * manual or supplied view takes its place.
 */
#include "SimVis/Camera/OrbitCamera.h"

namespace {

constexpr float kFullTurn = 360.0f;

matrix3 orientationOf(const CameraState& state) {
    return matrix3::rotationZ(degToRad(state.roll)) * matrix3::rotationX(degToRad(state.declination)) *
           matrix3::rotationY(degToRad(-state.rotation));
}

}  // namespace

vector3 CameraState::getEyePosition() const {
    return target + orientationOf(*this).row(2) * distance;
}

bool CameraState::setFromEyeAndTarget(const vector3& newTarget, const vector3& eye) {
    const vector3 offset = eye - newTarget;
    target = newTarget;
    setDistance(offset.length());
    if (distance == 0.0f)
        return false;

    // An offset of (-4, -3, 0) gives distance 5, declination 36.9 and rotation 90.
    declination = radToDeg(kHalfPi - safeAcos(-offset.y / distance));
    const float angle = radToDeg(Math::atan2(-offset.x, offset.z));
    if (angle != 0.0f)
        rotation = angle;
    return angle != 0.0f;
}

void CameraState::wrapRotation() {
    // A rotation of -90 becomes 270 and 810 becomes 90, while exactly 360 stays.
    if (rotation < 0.0f || rotation > kFullTurn)
        rotation -= kFullTurn * std::floor(rotation / kFullTurn);
}

void CameraOrbitTarget::setTarget(const vector3& target) {
    m_state.target = target;
    m_state.autoMove = false;
}

void CameraOrbitTarget::update() {
    setDistance(m_state.distance);
    m_state.clampDeclination();
    if (m_state.rotation < 0.0f)
        m_state.rotation += kFullTurn;
    else if (m_state.rotation > kFullTurn)
        m_state.rotation -= kFullTurn;

    if (m_manualView) {
        m_view.setIdentity();
    } else if (m_useSuppliedView) {
        m_view = m_suppliedView;
        m_orientation = matrix4::fromMatrix3(m_view.getMatrix3());
    } else {
        m_orientation = matrix4::fromMatrix3(orientationOf(m_state));
        // Read from the right: the target goes to the origin, the world turns, then it moves back
        // by the distance. As getTarget is virtual, a derived camera can shift the target without
        // touching the state.
        m_view = matrix4::fromTranslation({0, 0, -m_state.distance}) * m_orientation *
                 matrix4::fromTranslation(-getTarget());
    }
    Camera::update();
}
