// The ".mad" file: a model's named animations.
#pragma once

#include "Assets/Formats/Image.h"
#include "Math/AnimCurve.h"

namespace Assets {

/// One coordinate or angle of a joint over time.
struct TrackData {
    std::string joint;
    std::string channel;  ///< "translateX" to "rotateZ"
    std::vector<AnimKey> keys;
};

/// Times are seconds.
struct AnimationData {
    std::string name;
    float start = 0.0f;
    float end = 0.0f;
    float loopStart = 0.0f;
    float loopEnd = 0.0f;
    std::vector<TrackData> tracks;
};

Bytes writeAnimations(const std::vector<AnimationData>& animations);

}  // namespace Assets
