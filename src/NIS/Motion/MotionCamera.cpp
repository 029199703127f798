/*
 * Turns the sobs of up to two followers and a lens into a view: where the eye is, which way it
 * looks and how wide it sees. The camera does not own the followers and reads their sobs afresh on
 * each call, so they must be placed first. With a lens curve, fieldOfView() follows the time of
 * the last update(), which overwrites what setLens() gave.
 */
#include "NIS/Motion/MotionCamera.h"

#include "Math/AnimCurve.h"
#include "Math/Scalar.h"
#include "NIS/Motion/MotionNode.h"

namespace {

constexpr float kFieldOfViewScale = 1.2375f;
constexpr const char* kEyeName = "MotionCamera::eye";
constexpr const char* kTargetName = "MotionCamera::target";

}  // namespace

MotionCamera::MotionCamera() = default;
MotionCamera::~MotionCamera() = default;

void MotionCamera::setEye(MotionFollower* eye) {
    m_eye = eye;
    // The follower's createSob() reads this type, so a sob it already has stays as it was until
    // the next createSob().
    if (eye)
        eye->setSobType(SobType::Volume, kEyeName);
}

void MotionCamera::setTarget(MotionFollower* target) {
    m_target = target;
    if (target)
        target->setSobType(SobType::Volume, kTargetName);
}

void MotionCamera::setLens(float lens, float aperture, float third) {
    m_lens = lens;
    m_aperture = aperture;
    m_third = third;
}

void MotionCamera::setLensCurve(std::unique_ptr<AnimCurve> curve) {
    m_lensCurve = std::move(curve);
}

void MotionCamera::update(float time) {
    if (m_lensCurve)
        m_lens = m_lensCurve->evaluate(time);
}

float MotionCamera::fieldOfView() const {
    // A zero lens would divide by zero below. Otherwise the twos cancel: aperture 10 and lens 10
    // give atan(1), 45 degrees, scaled to about 55.7.
    if (m_lens == 0.0f)
        return 0.0f;
    return radToDeg(Math::atan(2.0f * m_aperture / (2.0f * m_lens))) * kFieldOfViewScale;
}

vector3 MotionCamera::eyePosition(const NISView* view) const {
    return m_eye ? m_eye->sobPosition(view) : vector3{};
}

bool MotionCamera::targetPosition(const NISView* view, vector3& position) const {
    if (!m_target)
        return false;
    position = m_target->sobPosition(view);
    return true;
}

matrix3 MotionCamera::lookOrientation(const NISView* view) const {
    vector3 target;
    if (targetPosition(view, target)) {
        const vector3 towards = target - eyePosition(view);
        // With eye and target at one point there is no direction to take, so the heading falls
        // back to the z axis.
        return orientationFromHeading(towards.lengthSq() > 0.0f ? towards : vector3{0.0f, 0.0f, 1.0f});
    }
    return m_eye ? m_eye->sobOrientation(view) : matrix3::identity();
}
