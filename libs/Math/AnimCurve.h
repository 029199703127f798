#pragma once

#include "Math/Vector.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// A value at a time in seconds, with the tangents that arrive and leave as (time, value) vectors. A leaving tangent of
/// zero holds the value until the next key.
struct AnimKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTanX = 0.0f;
    float inTanY = 0.0f;
    float outTanX = 0.0f;
    float outTanY = 0.0f;
};

/// What a curve does before its first key or after its last. Files store the value.
enum class AnimInfinity : std::int32_t { Constant = 0, Linear = 1, Cycle = 2, CycleRelative = 3, Oscillate = 4 };

/// The part of a placement that a curve drives. Files store the value.
enum class AnimChannel : std::int32_t { None = 0, TranslateX, TranslateY, TranslateZ, RotateX, RotateY, RotateZ };

/// A number that changes with time: cubic segments through a list of keys. Curves move the joints of ships and the
/// actors of cinematics.
///
/// Each segment is worked out when its keys are added, so evaluating changes nothing: ships can share a curve, and what
/// the simulation reads from it does not depend on what was drawn.
class AnimCurve {
public:
    /// By what follows the last underscore, as in "turret_rotateY".
    static AnimChannel channelFromName(std::string_view name);

    /// Keys must come in order of time.
    void addKey(float time, float value, float inTanX, float inTanY, float outTanX, float outTanY);
    /// Leaves the range of values as it is.
    void setLastKeyValue(float value);

    void setPreInfinity(AnimInfinity mode) { m_preInfinity = mode; }
    void setPostInfinity(AnimInfinity mode) { m_postInfinity = mode; }
    /// In a weighted curve the length of a tangent counts, as well as its slope.
    void setWeighted(bool weighted);
    /// A static curve keeps its first value throughout its keys.
    void setStatic(bool isStatic) { m_static = isStatic; }

    void setName(std::string name) { m_name = std::move(name); }
    void setChannel(AnimChannel channel) { m_channel = channel; }
    void setChannelFromName(std::string_view name) { m_channel = channelFromName(name); }

    /// 0 when there are no keys.
    float evaluate(float time) const;

    const std::string& name() const { return m_name; }
    AnimChannel channel() const { return m_channel; }
    std::span<const AnimKey> keys() const { return m_keys; }
    int keyCount() const { return static_cast<int>(m_keys.size()); }
    float keyTime(int index) const { return m_keys[index].time; }
    float keyValue(int index) const { return m_keys[index].value; }

    // The ranges of the keys; inverted while there are none.
    float timeMin() const { return m_timeMin; }
    float timeMax() const { return m_timeMax; }
    float valueMin() const { return m_valueMin; }
    float valueMax() const { return m_valueMax; }

private:
    /// Coefficients from the constant up.
    using Cubic = std::array<float, 4>;

    /// The curve between two keys. Unweighted, the value is a cubic in the seconds since the first of them. Weighted,
    /// the value and the fraction of the duration that has passed are both cubics in a parameter from 0 to 1.
    struct Segment {
        Cubic value{};
        Cubic elapsed{};
    };

    static Segment makeHermiteSegment(const AnimKey& from, const AnimKey& to);
    static Segment makeBezierSegment(const AnimKey& from, const AnimKey& to);
    void buildSegment(std::size_t index);

    float evaluateWithinKeys(float time) const;
    float evaluateInfinity(float time, bool before) const;

    std::string m_name;
    AnimChannel m_channel = AnimChannel::None;
    AnimInfinity m_preInfinity = AnimInfinity::Constant;
    AnimInfinity m_postInfinity = AnimInfinity::Constant;
    bool m_weighted = false;
    bool m_static = false;
    float m_timeMin = kFloatMax;
    float m_timeMax = -kFloatMax;
    float m_valueMin = kFloatMax;
    float m_valueMax = -kFloatMax;
    std::vector<AnimKey> m_keys;
    std::vector<Segment> m_segments;  // segment i leaves key i
};

/// The curves of the x, y and z of one vector. Any of them may be missing.
class AnimCurveTriple {
public:
    void clear() { m_curves = {}; }

    // An axis above 2 has no curve and takes none.
    void set(unsigned axis, std::unique_ptr<AnimCurve> curve);
    AnimCurve* get(unsigned axis) const { return axis < m_curves.size() ? m_curves[axis].get() : nullptr; }

    /// Leaves the components that have no curve.
    void evaluateInto(float time, vector3& result) const;

private:
    std::array<std::unique_ptr<AnimCurve>, 3> m_curves;
};

/// Drives a number with a curve. Both must outlive it.
struct AnimCurveBinding {
    float* target = nullptr;
    const AnimCurve* curve = nullptr;

    void apply(float time) const { *target = curve->evaluate(time); }
};
