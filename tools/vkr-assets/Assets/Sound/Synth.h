#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Assets::Synth {

inline constexpr int kRate = 44100;
inline constexpr float kPeak = 0.79f;  // about -2 dB, room for what the lossy coding adds to the peaks
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// The same noise on every build.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9E3779B9u) : m_state(seed) {}
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

/// A one-pole low-pass filter, cut-off in hertz.
class LowPass {
public:
    explicit LowPass(float cutoff) { setCutoff(cutoff); }
    void setCutoff(float cutoff) { m_alpha = 1.0f - std::exp(-kTwoPi * cutoff / kRate); }
    float operator()(float input) { return m_value += m_alpha * (input - m_value); }

private:
    float m_alpha = 1.0f;
    float m_value = 0.0f;
};

inline std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

inline float timeOf(std::size_t sample) {
    return static_cast<float>(sample) / kRate;
}

/// Scales so that the loudest sample is `peak`.
inline void normalise(std::vector<float>& samples, float peak = kPeak) {
    float loudest = 0.0f;
    for (float value : samples)
        loudest = std::max(loudest, std::fabs(value));
    if (loudest > 0.0f) {
        for (float& value : samples)
            value *= peak / loudest;
    }
}

/// The frequency of a note, counted in semitones from the A at 440 Hz.
inline float noteFrequency(int semitones) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

}  // namespace Assets::Synth
