// A ".mad" file is one form "MAD " with these chunks. Names are offsets into STRI; counts are 32 bits.
//
//     VERS   a version, unused
//     INFO   an unused word; the numbers of animations, curves, joint bindings and curve indices
//     STRI   zero-terminated names
//     CURV   for each curve: name, key count, the keys (f64 time, f64 value, 4 f32 of tangents), pre- and post-infinity
//     MARK   for each animation: name, f32 start, end, loop start and loop end, joint count; for each joint: name,
//            curve count, the indices of its curves
#pragma once

#include "Math/AnimCurve.h"

#include <memory>

class IFFChunk;
class JointNode;
class JointTree;

/// Reads the key count, the keys and the two infinities. False when they are damaged or out of order.
bool readCurveKeys(IFFChunk& chunk, AnimCurve& curve);

/// The curves with which an animation moves one joint. What has no curve stays at rest.
struct MadJointBinding {
    const JointNode* joint = nullptr;  ///< Null when the model lacks it.
    std::array<const AnimCurve*, 3> position{};
    std::array<const AnimCurve*, 3> rotation{};
};

/// A named stretch of a type's curves. Times are in seconds.
struct MadAnimation {
    std::string name;
    float start = 0.0f;
    float end = 0.0f;
    float loopStart = 0.0f;
    float loopEnd = 0.0f;
    std::vector<MadJointBinding> bindings;
};

/// The keyframed animations of one type of model: doors, arms, dishes.
class MadData {
public:
    MadData() = default;
    MadData(const MadData&) = delete;
    MadData& operator=(const MadData&) = delete;

    /// Null when there is no such file. A damaged one is fatal, since joints decide hits and a game without them would
    /// differ from its peers'. The tree must outlive the result.
    static std::unique_ptr<MadData> load(std::string_view path, const JointTree& tree);

    /// The first of exactly that name, or null.
    const MadAnimation* findAnimation(std::string_view name) const;
    std::span<const MadAnimation> getAnimations() const { return m_animations; }

private:
    class Reader;

    std::vector<AnimCurve> m_curves;
    std::vector<MadAnimation> m_animations;
};
