// How a cinematic's view takes over from the player's camera and gives it back.
#pragma once

#include "Math/AnimCurve.h"
#include "Math/Matrix.h"
#include "Math/Quaternion.h"
#include "Sim/Selection.h"

#include <memory>

class MotionCamera;
class NISView;

/// A camera that moves between two poses as x runs from 0 to 1, with its field of view.
class BlendTransition {
public:
    BlendTransition(float fovFrom, float fovTo) : m_fovFrom(fovFrom), m_fovTo(fovTo), m_fov(fovFrom) {}
    virtual ~BlendTransition() = default;

    virtual void update(float x);
    /// The eye and the rotation of the view.
    virtual void viewPose(vector3& position, matrix3& rotation) const = 0;
    float fov() const { return m_fov; }

protected:
    float m_fovFrom;
    float m_fovTo;
    float m_fov;
};

/// From one eye and target to another, both in straight lines.
class TwoNodeBlendTransition final : public BlendTransition {
public:
    TwoNodeBlendTransition(float fovFrom, float fovTo, const vector3& eyeFrom, const vector3& targetFrom,
                           const vector3& eyeTo, const vector3& targetTo);
    void update(float x) override;
    void viewPose(vector3& position, matrix3& rotation) const override;

private:
    vector3 m_eyeFrom, m_eyeTo, m_targetFrom, m_targetTo, m_eye, m_target;
};

/// From one eye and rotation to another, the rotation by the shorter arc.
class OneNodeBlendTransition final : public BlendTransition {
public:
    OneNodeBlendTransition(float fovFrom, float fovTo, const vector3& eyeFrom, const quaternion& rotFrom,
                           const vector3& eyeTo, const quaternion& rotTo);
    void update(float x) override;
    void viewPose(vector3& position, matrix3& rotation) const override;

private:
    vector3 m_eyeFrom, m_eyeTo;
    quaternion m_rotFrom, m_rotTo, m_rot;
    vector3 m_eye;
};

/// A fixed pose; only the field of view changes.
class StaticBlendTransition final : public BlendTransition {
public:
    StaticBlendTransition(float fovFrom, float fovTo, const vector3& eye, const vector3& lookPoint)
        : BlendTransition(fovFrom, fovTo), m_eye(eye), m_lookPoint(lookPoint) {}
    void viewPose(vector3& position, matrix3& rotation) const override;

private:
    vector3 m_eye;
    vector3 m_lookPoint;
};

/// The opening of a cinematic (a blend from the player's camera or a fade through black) and the hand-over at its
/// end. It runs on the cinematic's clock, in the step, so a cinematic lasts as long whether it is drawn or not.
class NISTransition {
public:
    enum class Mode : std::int32_t { Blend = 0, Fade = 1 };
    static constexpr float kShortest = 0.0001f;  // seconds

    void setCurrentCamera(MotionCamera* camera);
    MotionCamera* camera() const { return m_camera; }
    void setBlend(MotionCamera* camera, float seconds);
    void setFade(MotionCamera* camera, float fadeOut, float hold, float fadeIn);
    void setLeave() { m_leave = true; }
    void setFocusSelection(const Selection& sobs);
    void setFocusPoint(const vector3& point);
    const Selection& focusSelection() const { return m_focusSelection; }

    void start(NISView* view);
    /// True while it runs.
    bool update(float dt, NISView* view);
    bool isActive() const { return m_active; }
    /// Whether the transition gives this frame's view, and the view. False without a camera or before the fade has
    /// gone black: the game camera stays as it is.
    bool cameraView(float& fov, matrix4& view) const;
    void releaseCamera(const MotionCamera* camera, NISView* view) const;
    void stop() { m_active = false; }
    Mode mode() const { return m_mode; }
    float duration() const { return m_duration; }
    float fadeLevel() const;

private:
    void buildBlend(const NISView* view);
    void buildFade(const NISView* view);

    MotionCamera* m_camera = nullptr;
    Mode m_mode = Mode::Fade;
    bool m_leave = false;
    float m_fadeOutTime = 0.0f;
    float m_holdTime = 0.0f;
    float m_fadeInTime = 0.0f;
    bool m_active = false;
    float m_stepTime = 0.0f;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    std::unique_ptr<AnimCurve> m_blendCurve;
    std::unique_ptr<BlendTransition> m_blend;
    Selection m_focusSelection;
    vector3 m_focusPoint;
};

/// The view matrix of an eye that looks along its rotation.
matrix4 viewMatrix(const matrix3& rotation, const vector3& eye);
