/*
 * Scores sounds by distance and priority and hands out voices by that score. pick() answers from a
 * survey of the voices and reserves nothing, so the caller has to follow it with assign() before
 * the next pick, or the same voice is offered again. Changes to the voices raise m_changes, which
 * makes the kept surveys stale.
 */
#include "Sound/Engine/VoicePicker.h"

#include <algorithm>

float VoicePicker::loudnessAt(float distance, float nearDistance, float farDistance) {
    if (distance >= farDistance)
        return 0.0f;
    if (distance <= nearDistance)
        return 1.0f;
    // Inverse distance, faded to nothing over the last fifth so that a sound does not stop with a step.
    const float inverse = nearDistance / distance;
    // With limits 200 and 10000 the fade starts at 8040; at 9020 the inverse of 0.022 is halved to
    // 0.011.
    const float fadeStart = farDistance - (farDistance - nearDistance) * 0.2f;
    if (distance <= fadeStart)
        return inverse;
    return inverse * (farDistance - distance) / (farDistance - fadeStart);
}

float VoicePicker::audibility(float loudness, int priority) {
    constexpr float NeutralPriority = 50.0f;
    // The added 1 keeps priority 0 audible, at 1/51 of the loudness; priority 100 gives 101/51, so
    // the result can exceed 1.
    return loudness * (static_cast<float>(std::clamp(priority, 0, 100)) + 1.0f) / (NeutralPriority + 1.0f);
}

const VoicePicker::Survey& VoicePicker::surveyFor(const void* patch) const {
    for (const Survey& kept : m_surveys)
        if (kept.changes == m_changes && kept.patch == patch)
            return kept;
    Survey survey{.patch = patch, .changes = m_changes};
    for (std::size_t index = 0; index < m_voices.size(); ++index) {
        const Voice& voice = m_voices[index];
        if (!voice.patch) {
            if (!survey.free)
                survey.free = index;
            continue;
        }
        if (!survey.weakest || voice.audibility < m_voices[*survey.weakest].audibility)
            survey.weakest = index;
        if (voice.patch == patch) {
            ++survey.samePatch;
            if (!survey.weakestOfPatch || voice.audibility < m_voices[*survey.weakestOfPatch].audibility)
                survey.weakestOfPatch = index;
        }
    }
    // Slots are reused in turn, so a returned reference is good only until later surveys come
    // round to it.
    Survey& kept = m_surveys[m_nextSurvey];
    m_nextSurvey = (m_nextSurvey + 1) % m_surveys.size();
    kept = survey;
    return kept;
}

std::optional<std::size_t> VoicePicker::pick(float audibility, const void* patch, int patchVoices) const {
    if (!isAudible(audibility))
        return std::nullopt;
    const Survey& survey = surveyFor(patch);
    const auto ifWeaker = [&](std::optional<std::size_t> voice) -> std::optional<std::size_t> {
        // Strictly weaker, so that equally audible sounds do not keep taking each other's voice.
        if (voice && m_voices[*voice].audibility < audibility)
            return voice;
        return std::nullopt;
    };
    // Tested before the free voice: a patch at its limit takes none, even when some are idle.
    if (survey.samePatch >= patchVoices)
        return ifWeaker(survey.weakestOfPatch);
    if (survey.free)
        return survey.free;
    return ifWeaker(survey.weakest);
}

void VoicePicker::assign(std::size_t voice, float audibility, const void* patch) {
    m_voices[voice] = {audibility, patch};
    ++m_changes;
}

void VoicePicker::free(std::size_t voice) {
    m_voices[voice] = {};
    ++m_changes;
}
