#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

/// Decides which sounds get one of the device's few voices when more are asked for than it has.
///
/// Each sound has an audibility: its loudness at the listener weighted by its patch's priority. A new sound takes a
/// free voice, or else the voice of the least audible sound if it is itself more audible; a patch that already plays
/// its most voices at once can only replace one of its own. So with hundreds asked at once, the loudest and nearest
/// are heard.
class VoicePicker {
public:
    explicit VoicePicker(std::size_t voices) : m_voices(voices) {}

    /// The loudness, 0 to 1, of a sound at that distance: full up to `near`, falling as near / distance, and silent
    /// from `far`.
    static float loudnessAt(float distance, float nearDistance, float farDistance);
    /// Audibility from loudness and a patch priority of 0 to 100; priority 50 leaves the loudness as it is.
    static float audibility(float loudness, int priority);
    /// Whether a sound of that audibility may have a voice at all: only silence is refused, so a loudness that cannot
    /// be told (not a number) is not.
    static bool isAudible(float audibility) { return !(audibility <= 0.0f); }

    /// The voice for a new sound, which the caller then stops and reuses; nothing if the sound is not worth one.
    std::optional<std::size_t> pick(float audibility, const void* patch, int patchVoices) const;
    void assign(std::size_t voice, float audibility, const void* patch);
    void free(std::size_t voice);
    void setAudibility(std::size_t voice, float audibility) {
        m_voices[voice].audibility = audibility;
        ++m_changes;
    }

    std::size_t size() const { return m_voices.size(); }
    bool isBusy(std::size_t voice) const { return m_voices[voice].patch != nullptr; }
    float audibilityOf(std::size_t voice) const { return m_voices[voice].audibility; }

private:
    struct Voice {
        float audibility = 0.0f;
        const void* patch = nullptr;  // identity only; null for a free voice
    };
    /// What a pick for a patch learns from the voices, whatever the new sound's audibility. Every sound that lost
    /// its voice asks again each frame, and between their asks the voices seldom change: the surveys of the last few
    /// patches asked for are kept while the voices stay as they were.
    struct Survey {
        const void* patch = nullptr;
        std::size_t changes = 0;  // of the voices when it was made
        int samePatch = 0;
        std::optional<std::size_t> free;
        std::optional<std::size_t> weakest;
        std::optional<std::size_t> weakestOfPatch;
    };
    const Survey& surveyFor(const void* patch) const;

    std::vector<Voice> m_voices;
    std::size_t m_changes = 1;  // counts every change of the voices; 0 is no survey's
    mutable std::array<Survey, 4> m_surveys;
    mutable std::size_t m_nextSurvey = 0;  // the one to replace
};
