/*
 * Carries the view from the player's camera into the cinematic's and back out. setBlend or setFade
 * chooses the camera and the times, start builds the pose from where the cameras stand at that
 * moment, update advances the clock, and cameraView turns the present pose into a view matrix. A
 * blend moves the pose itself; a fade keeps one fixed pose and drives the black level through the
 * NISView. releaseCamera places the game camera by the leave flag or the focus set beforehand.
 */
#include "NIS/NISTransition.h"

#include "Debug/Debug.h"
#include "NIS/Motion/MotionCamera.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/NISView.h"

#include <algorithm>

namespace {

constexpr float kFadeLookDistance = 2000.0f;
constexpr float kLeaveLookDistance = 1000.0f;

// The heading runs backwards, from the look point to the eye, and the transpose turns the
// orientation into the inverse rotation that a view needs. When the two points coincide there is
// no direction, so +Z stands in for the zero vector.
matrix3 lookingFrom(const vector3& eye, const vector3& lookPoint) {
    const vector3 back = eye - lookPoint;
    return orientationFromHeading(back.lengthSq() > 0.0f ? back : vector3{0.0f, 0.0f, 1.0f}).transposed();
}

}  // namespace

matrix4 viewMatrix(const matrix3& rotation, const vector3& eye) {
    return matrix4::multiply(matrix4::fromMatrix3(rotation), matrix4::fromTranslation(-eye));
}

void BlendTransition::update(float x) {
    m_fov = m_fovFrom + (m_fovTo - m_fovFrom) * std::clamp(x, 0.0f, 1.0f);
}

TwoNodeBlendTransition::TwoNodeBlendTransition(float fovFrom, float fovTo, const vector3& eyeFrom,
                                               const vector3& targetFrom, const vector3& eyeTo, const vector3& targetTo)
    : BlendTransition(fovFrom, fovTo), m_eyeFrom(eyeFrom), m_eyeTo(eyeTo), m_targetFrom(targetFrom),
      m_targetTo(targetTo), m_eye(eyeFrom), m_target(targetFrom) {}

void TwoNodeBlendTransition::update(float x) {
    BlendTransition::update(x);
    m_eye = m_eyeFrom + (m_eyeTo - m_eyeFrom) * x;
    m_target = m_targetFrom + (m_targetTo - m_targetFrom) * x;
}

void TwoNodeBlendTransition::viewPose(vector3& position, matrix3& rotation) const {
    position = m_eye;
    rotation = lookingFrom(m_eye, m_target);
}

OneNodeBlendTransition::OneNodeBlendTransition(float fovFrom, float fovTo, const vector3& eyeFrom,
                                               const quaternion& rotFrom, const vector3& eyeTo, const quaternion& rotTo)
    : BlendTransition(fovFrom, fovTo), m_eyeFrom(eyeFrom), m_eyeTo(eyeTo), m_rotFrom(rotFrom), m_rotTo(rotTo),
      m_rot(rotFrom), m_eye(eyeFrom) {}

void OneNodeBlendTransition::update(float x) {
    BlendTransition::update(x);
    const float clamped = std::clamp(x, 0.0f, 1.0f);
    m_eye = m_eyeFrom + (m_eyeTo - m_eyeFrom) * clamped;
    m_rot = quaternion::slerp(m_rotFrom, m_rotTo, clamped);
}

void OneNodeBlendTransition::viewPose(vector3& position, matrix3& rotation) const {
    position = m_eye;
    rotation = m_rot.toMatrix3();
}

void StaticBlendTransition::viewPose(vector3& position, matrix3& rotation) const {
    position = m_eye;
    rotation = lookingFrom(m_eye, m_lookPoint);
}

// The transition

void NISTransition::setCurrentCamera(MotionCamera* camera) {
    // A null camera leaves the earlier one in place, but setBlend and setFade still take over the
    // mode and the times of the call.
    if (!camera)
        return dbTracef("NISTransition::setCurrentCamera - setting a NULL camera");
    m_camera = camera;
}

void NISTransition::setBlend(MotionCamera* camera, float seconds) {
    setCurrentCamera(camera);
    m_mode = Mode::Blend;
    m_duration = seconds;
}

void NISTransition::setFade(MotionCamera* camera, float fadeOut, float hold, float fadeIn) {
    setCurrentCamera(camera);
    m_mode = Mode::Fade;
    m_fadeOutTime = fadeOut;
    m_holdTime = hold;
    m_fadeInTime = fadeIn;
    m_duration = fadeOut + hold + fadeIn;
}

// This call and setFocusPoint each undo the other and withdraw setLeave, so setLeave has an effect
// only when it comes after them. It does not clear the focus, which stays as the fallback in
// releaseCamera.
void NISTransition::setFocusSelection(const Selection& sobs) {
    m_focusSelection = sobs;
    m_focusPoint = {};
    m_leave = false;
}

void NISTransition::setFocusPoint(const vector3& point) {
    m_focusSelection.clear();
    m_focusPoint = point;
    m_leave = false;
}

void NISTransition::start(NISView* view) {
    m_stepTime = 0.0f;
    m_elapsed = 0.0f;
    m_active = true;
    // Dropping the old pose makes cameraView answer false until a new one is built. Without a
    // camera or its eye the clock still runs, so the transition ends after its duration all the
    // same.
    m_blend.reset();
    if (!m_camera || !m_camera->eye())
        return;
    if (m_mode == Mode::Blend)
        buildBlend(view);
    else
        buildFade(view);
}

void NISTransition::buildBlend(const NISView* view) {
    m_blendCurve = std::make_unique<AnimCurve>();
    m_blendCurve->addKey(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    m_blendCurve->addKey(1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    const NISView::CameraPose game = view ? view->gameCamera() : NISView::CameraPose{};
    // The end of the blend is where the cinematic's eye stands in the simulation, which is where it will be drawn.
    const vector3 eyeTo = m_camera->eyePosition(nullptr);
    vector3 targetTo;
    if (m_camera->targetPosition(nullptr, targetTo)) {
        m_blend = std::make_unique<TwoNodeBlendTransition>(game.fieldOfView, m_camera->fieldOfView(), game.eye,
                                                           game.target, eyeTo, targetTo);
    } else {
        m_blend = std::make_unique<OneNodeBlendTransition>(
            game.fieldOfView, m_camera->fieldOfView(), game.eye, quaternion::fromMatrix3(game.rotation), eyeTo,
            quaternion::fromMatrix3(m_camera->lookOrientation(nullptr).transposed()));
    }
}

void NISTransition::buildFade(const NISView* view) {
    const NISView::CameraPose game = view ? view->gameCamera() : NISView::CameraPose{};
    const vector3 eye = m_camera->eyePosition(nullptr);
    m_blend =
        std::make_unique<StaticBlendTransition>(game.fieldOfView, m_camera->fieldOfView(), eye,
                                                eye + m_camera->lookOrientation(nullptr).column(2) * kFadeLookDistance);
}

// Gives 0 for clear and 1 for black. With fadeOut 1, hold 0.5 and fadeIn 2 the duration is 3.5: at
// 0.5 s the level is 0.5, at 1.2 s it is 1, at 2.5 s it is 1 - 1.0 / 2 = 0.5, and from 3.5 s on it
// is 0. A part of zero length is passed over by its comparison, so neither division meets a zero.
float NISTransition::fadeLevel() const {
    if (m_duration <= kShortest)
        return 0.0f;
    const float s = m_stepTime;
    if (s < m_fadeOutTime)
        return s / m_fadeOutTime;
    if (s < m_fadeOutTime + m_holdTime)
        return 1.0f;
    if (s < m_duration)
        return 1.0f - (s - m_fadeOutTime - m_holdTime) / m_fadeInTime;
    return 0.0f;
}

bool NISTransition::update(float dt, NISView* view) {
    if (!m_active)
        return false;
    m_stepTime += dt;
    if (m_mode == Mode::Blend) {
        float x = m_duration < kShortest ? 1.0f : m_stepTime / m_duration;
        if (m_duration >= kShortest && m_blendCurve)
            x = m_blendCurve->evaluate(x);
        if (m_blend)
            m_blend->update(x);
    } else if (view) {
        view->setFadeLevel(fadeLevel());
    }
    m_elapsed += dt;
    if (m_duration <= m_elapsed || m_duration < kShortest) {
        m_active = false;
        return false;
    }
    return true;
}

bool NISTransition::cameraView(float& fov, matrix4& view) const {
    if (!m_blend || m_duration <= kShortest)
        return false;
    // The view changes over in the middle of the hold, while the screen is fully black: with
    // fadeOut 1 and hold 0.5 that is at 1.25 s.
    if (m_mode == Mode::Fade && m_stepTime < m_fadeOutTime + m_holdTime / 2.0f)
        return false;
    vector3 position;
    matrix3 rotation;
    m_blend->viewPose(position, rotation);
    view = viewMatrix(rotation, position);
    if (m_mode == Mode::Blend)
        fov = m_blend->fov();
    return true;
}

void NISTransition::releaseCamera(const MotionCamera* camera, NISView* view) const {
    if (!view)
        return;
    // lookFrom takes a point and not a rotation, so a camera without a target gets a look point
    // made from its orientation. When there is no eye to leave from, the focus decides, and an
    // empty selection means the point.
    if (m_leave && camera && camera->eye()) {
        vector3 target;
        const vector3 eye = camera->eyePosition(nullptr);
        if (!camera->targetPosition(nullptr, target))
            target = eye - camera->lookOrientation(nullptr).column(2) * kLeaveLookDistance;
        view->lookFrom(eye, target);
    } else if (!m_focusSelection.empty()) {
        view->focusOn(m_focusSelection);
    } else {
        view->focusOnPoint(m_focusPoint);
    }
}
