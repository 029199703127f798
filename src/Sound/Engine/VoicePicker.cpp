#include "Sound/Engine/VoicePicker.h"

#include <algorithm>

float VoicePicker::loudnessAt(float distance, float nearDistance, float farDistance) {
    if (distance >= farDistance)
        return 0.0f;
    if (distance <= nearDistance)
        return 1.0f;
    // Inverse distance, faded to nothing over the last fifth so that a sound does not stop with a step.
    const float inverse = nearDistance / distance;
    const float fadeStart = farDistance - (farDistance - nearDistance) * 0.2f;
    if (distance <= fadeStart)
        return inverse;
    return inverse * (farDistance - distance) / (farDistance - fadeStart);
}

float VoicePicker::audibility(float loudness, int priority) {
    constexpr float NeutralPriority = 50.0f;
    return loudness * (static_cast<float>(std::clamp(priority, 0, 100)) + 1.0f) / (NeutralPriority + 1.0f);
}

std::optional<std::size_t> VoicePicker::pick(float audibility, const void* patch, int patchVoices) const {
    if (audibility <= 0.0f)
        return std::nullopt;
    int samePatch = 0;
    std::optional<std::size_t> free;
    std::optional<std::size_t> weakest;
    std::optional<std::size_t> weakestOfPatch;
    for (std::size_t index = 0; index < m_voices.size(); ++index) {
        const Voice& voice = m_voices[index];
        if (!voice.patch) {
            if (!free)
                free = index;
            continue;
        }
        if (!weakest || voice.audibility < m_voices[*weakest].audibility)
            weakest = index;
        if (voice.patch == patch) {
            ++samePatch;
            if (!weakestOfPatch || voice.audibility < m_voices[*weakestOfPatch].audibility)
                weakestOfPatch = index;
        }
    }
    const auto ifWeaker = [&](std::optional<std::size_t> voice) -> std::optional<std::size_t> {
        if (voice && m_voices[*voice].audibility < audibility)
            return voice;
        return std::nullopt;
    };
    if (samePatch >= patchVoices)
        return ifWeaker(weakestOfPatch);
    if (free)
        return free;
    return ifWeaker(weakest);
}

void VoicePicker::assign(std::size_t voice, float audibility, const void* patch) {
    m_voices[voice] = {audibility, patch};
}

void VoicePicker::free(std::size_t voice) {
    m_voices[voice] = {};
}
