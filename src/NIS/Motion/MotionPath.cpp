/*
 * Turns a time into a place and an orientation along a curve for whatever follows the path. The
 * time is held within the path's start and end, becomes a share of the curve through the "uValue"
 * curve or a straight ramp, and that share gives the position and the tangent. The last result is
 * kept, so asking again for the same time costs nothing.
 */
#include "NIS/Motion/MotionPath.h"

#include "Math/AnimCurve.h"
#include "NIS/Curve/NURBSCurve.h"

#include <algorithm>

MotionPath::MotionPath() = default;
MotionPath::~MotionPath() = default;

bool MotionPath::setChannelCurve(std::string_view channel, std::unique_ptr<AnimCurve> curve) {
    std::unique_ptr<AnimCurve>* slot = channel == "frontTwist" ? &m_frontTwist
                                       : channel == "uValue"   ? &m_uValue
                                                               : nullptr;
    if (!slot)
        return false;
    if (curve)
        *slot = std::move(curve);
    return true;
}

void MotionPath::setTimes(float start, float end) {
    m_startTime = start;
    m_endTime = end;
}

void MotionPath::addValue(float value) {
    m_values.push_back(value);
    m_valueSum += value;
}

void MotionPath::evaluate(float time, vector3& position, matrix3& orientation) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    const float t = std::clamp(time, m_startTime, std::max(m_startTime, m_endTime));
    if (t == m_cachedTime) {
        position = m_cachedPosition;
        orientation = m_cachedOrientation;
        return;
    }
    float s = 0.0f;
    if (m_uValue)
        s = m_uValue->evaluate(t);
    else if (m_endTime - m_startTime > 0.0f)
        s = (t - m_startTime) / (m_endTime - m_startTime);

    vector3 tangent{0.0f, 0.0f, 1.0f};
    if (m_curve) {
        if (m_parametric) {
            m_curve->evaluate(s, &position, &tangent);
        } else {
            // Here s is a share of the length, so 0.25 of a curve 200 long is the point 50 along
            // it.
            const float u = m_curve->parameterAtLength(m_curve->length() * s);
            m_curve->evaluateExact(std::clamp(u, m_curve->knotMin(), m_curve->knotMax()), &position, &tangent);
            tangent = tangent.lengthSq() > 0.0f ? tangent.normalized() : vector3{0.0f, 0.0f, 1.0f};
        }
    }
    const float twist = m_frontTwist ? m_frontTwist->evaluate(t) : 0.0f;
    const matrix3 twistRotation = m_twistAxis == 0   ? matrix3::rotationX(-twist)
                                  : m_twistAxis == 1 ? matrix3::rotationY(-twist)
                                                     : matrix3::rotationZ(-twist);
    orientation = (m_orientAlongPath ? orientationFromHeading(tangent) : matrix3::identity()) * twistRotation;
    m_cachedTime = t;
    m_cachedPosition = position;
    m_cachedOrientation = orientation;
}
