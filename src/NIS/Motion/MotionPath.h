#pragma once

#include "Math/Matrix.h"

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

class AnimCurve;
class NURBSCurve;

/// A route through space for a leader: a curve, the time over which it is flown, a curve that says how far along it
/// the leader is at each time and one that twists it about an axis.
class MotionPath {
public:
    static constexpr int kTwistAxes = 3;  ///< 0 x, 1 y, 2 z

    MotionPath();
    ~MotionPath();

    void setCurve(const NURBSCurve* curve) { m_curve = curve; }
    const NURBSCurve* curve() const { return m_curve; }
    /// "frontTwist" or "uValue"; a null curve changes nothing; another name is false.
    bool setChannelCurve(std::string_view channel, std::unique_ptr<AnimCurve> curve);
    const AnimCurve* uValue() const { return m_uValue.get(); }
    const AnimCurve* frontTwist() const { return m_frontTwist.get(); }
    void setTimes(float start, float end);
    void setOrientAlongPath(bool on) { m_orientAlongPath = on; }
    bool orientsAlongPath() const { return m_orientAlongPath; }
    void setParametric(bool on) { m_parametric = on; }
    void setTwistAxis(int axis) { m_twistAxis = axis; }
    void setSecondValue(int value) { m_secondValue = value; }
    void addValue(float value);

    /// Where the path puts its leader at a time, relative to the cinematic's frame.
    void evaluate(float time, vector3& position, matrix3& orientation);

private:
    const NURBSCurve* m_curve = nullptr;  // the cinematic's
    std::unique_ptr<AnimCurve> m_uValue;
    std::unique_ptr<AnimCurve> m_frontTwist;
    bool m_orientAlongPath = false;
    bool m_parametric = false;
    std::vector<float> m_values;
    float m_valueSum = 0.0f;
    int m_twistAxis = 2;
    int m_secondValue = 1;
    float m_startTime = 0.0f;
    float m_endTime = 0.0f;
    float m_cachedTime = std::numeric_limits<float>::min();  // no real time takes it
    vector3 m_cachedPosition;
    matrix3 m_cachedOrientation;
};
