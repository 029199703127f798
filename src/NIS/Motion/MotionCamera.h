#pragma once

#include "Math/Matrix.h"

#include <memory>
#include <string>

class AnimCurve;
class MotionFollower;
class NISView;

/// A shot of a cinematic: an eye follower, perhaps a target follower, and a lens that gives the field of view.
class MotionCamera {
public:
    static constexpr float kDefaultLens = 10.0f;

    MotionCamera();
    ~MotionCamera();

    void setName(std::string name) { m_name = std::move(name); }
    const std::string& name() const { return m_name; }
    /// The follower becomes an invisible point.
    void setEye(MotionFollower* eye);
    void setTarget(MotionFollower* target);
    MotionFollower* eye() const { return m_eye; }
    MotionFollower* target() const { return m_target; }
    void setLens(float lens, float aperture, float third);
    void setLensCurve(std::unique_ptr<AnimCurve> curve);
    const AnimCurve* lensCurve() const { return m_lensCurve.get(); }

    /// The lens at a time of the lens curve.
    void update(float time);
    float fieldOfView() const;
    /// Where the eye is drawn; with a null view, where it is in the simulation.
    vector3 eyePosition(const NISView* view) const;
    /// False without a target.
    bool targetPosition(const NISView* view, vector3& position) const;
    /// Towards the target, else the eye's own orientation.
    matrix3 lookOrientation(const NISView* view) const;

private:
    std::string m_name;
    MotionFollower* m_eye = nullptr;     // the cinematic's
    MotionFollower* m_target = nullptr;  // the cinematic's
    float m_lens = kDefaultLens;
    float m_aperture = 0.0f;
    float m_third = 0.0f;
    std::unique_ptr<AnimCurve> m_lensCurve;
};
