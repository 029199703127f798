#pragma once

#include <algorithm>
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

/// A two-pole filter of the usual analogue shapes, cut-off or centre in hertz. It falls off at 12 dB an octave where
/// the one-pole filter falls at 6, which keeps noise and sharp waves out of the bands where they would click.
class Biquad {
public:
    enum class Shape { LowPass, HighPass, BandPass };

    Biquad(Shape shape, float frequency, float q = 0.7071f) : m_shape(shape), m_q(q) { setFrequency(frequency); }

    void setFrequency(float frequency) {
        const float w = kTwoPi * std::min(frequency, 0.45f * kRate) / kRate;
        const float alpha = std::sin(w) / (2.0f * m_q);
        const float cosine = std::cos(w);
        const float a0 = 1.0f + alpha;
        switch (m_shape) {
        case Shape::LowPass:
            m_b0 = m_b2 = (1.0f - cosine) / 2.0f / a0;
            m_b1 = (1.0f - cosine) / a0;
            break;
        case Shape::HighPass:
            m_b0 = m_b2 = (1.0f + cosine) / 2.0f / a0;
            m_b1 = -(1.0f + cosine) / a0;
            break;
        case Shape::BandPass:
            m_b0 = alpha / a0;
            m_b1 = 0.0f;
            m_b2 = -alpha / a0;
            break;
        }
        m_a1 = -2.0f * cosine / a0;
        m_a2 = (1.0f - alpha) / a0;
    }

    float operator()(float input) {
        const float output = m_b0 * input + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = input;
        m_y2 = m_y1;
        m_y1 = output;
        return output;
    }

private:
    Shape m_shape;
    float m_q;
    float m_b0 = 1.0f, m_b1 = 0.0f, m_b2 = 0.0f, m_a1 = 0.0f, m_a2 = 0.0f;
    float m_x1 = 0.0f, m_x2 = 0.0f, m_y1 = 0.0f, m_y2 = 0.0f;
};

/// A sawtooth from -1 to 1 at the phase (0 to 1) that moves by `step` a sample, its jump rounded off over a sample on
/// either side: a plain sawtooth jumps in one sample, which clicks once a period and folds its highest partials back
/// into the audible band.
inline float smoothSaw(float phase, float step) {
    float value = 2.0f * phase - 1.0f;
    if (phase < step) {
        const float x = phase / step;
        value -= x + x - x * x - 1.0f;
    } else if (phase > 1.0f - step) {
        const float x = (phase - 1.0f) / step;
        value -= x * x + x + x + 1.0f;
    }
    return value;
}

/// 1 until `fade` seconds before `length`, then falling to 0 at it: a note that is cut where it is still sounding
/// would end in a click.
inline float tailOff(float t, float length, float fade) {
    return std::clamp((length - t) / fade, 0.0f, 1.0f);
}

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
