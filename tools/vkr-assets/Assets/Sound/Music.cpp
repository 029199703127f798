#include "Assets/Sound/Music.h"

#include "Assets/Sound/Synth.h"

#include <algorithm>
#include <array>

namespace Assets {
namespace {

using namespace Synth;

/// Seconds over which a note that is let go falls silent.
constexpr float kBassRelease = 0.05f;
constexpr float kDrumRelease = 0.02f;

/// A track being written: what is added past the end is added at the start, so the track loops seamlessly.
class Loop {
public:
    Loop(float beatsPerMinute, int beats)
        : m_beat(60.0f / beatsPerMinute), m_samples(static_cast<std::size_t>(m_beat * beats * kRate), 0.0f) {}

    float beat() const { return m_beat; }
    void add(std::size_t index, float value) { m_samples[index % m_samples.size()] += value; }
    std::size_t at(float beats) const { return static_cast<std::size_t>(beats * m_beat * kRate); }

    /// A note of a few detuned partials with a slow rise and a long fall. Times in beats.
    void pad(float start, float beats, int semitones, float level, float attack = 1.5f, float release = 2.0f) {
        const float frequency = noteFrequency(semitones);
        const float length = (beats + release) * m_beat;
        const std::size_t first = at(start);
        for (std::size_t index = 0; index < static_cast<std::size_t>(length * kRate); ++index) {
            const float t = timeOf(index);
            const float rise = std::min(t / (attack * m_beat), 1.0f);
            const float held = beats * m_beat;
            const float fall = t < held ? 1.0f : std::max(0.0f, 1.0f - (t - held) / (release * m_beat));
            const float value = std::sin(kTwoPi * frequency * t) + 0.5f * std::sin(kTwoPi * frequency * 1.003f * t) +
                                0.3f * std::sin(kTwoPi * frequency * 2.0f * t) +
                                0.12f * std::sin(kTwoPi * frequency * 3.0f * t);
            add(first + index, level * rise * fall * fall * value);
        }
    }

    /// A struck note that dies away: a bell, a pluck. Times in beats, the fall in seconds.
    void strike(float start, int semitones, float level, float fall, float brightness = 1.0f) {
        const float frequency = noteFrequency(semitones);
        const std::size_t first = at(start);
        const float length = fall * 5.0f;
        for (std::size_t index = 0; index < static_cast<std::size_t>(length * kRate); ++index) {
            const float t = timeOf(index);
            const float onset = std::min(t / 0.004f, 1.0f) * tailOff(t, length, kDrumRelease);
            const float value = std::sin(kTwoPi * frequency * t) +
                                brightness * 0.4f * std::sin(kTwoPi * frequency * 2.76f * t) * std::exp(-t * 3.0f) +
                                brightness * 0.2f * std::sin(kTwoPi * frequency * 5.4f * t) * std::exp(-t * 6.0f);
            add(first + index, level * onset * std::exp(-t / fall) * value);
        }
    }

    /// A bass note with a plucked edge, held for `beats`.
    void bass(float start, float beats, int semitones, float level) {
        const float frequency = noteFrequency(semitones);
        const float length = beats * m_beat;
        const std::size_t first = at(start);
        Biquad tone(Biquad::Shape::LowPass, 1600.0f, 0.9f);
        float phase = 0.0f;
        const float step = frequency / kRate;
        for (std::size_t index = 0; index < static_cast<std::size_t>((length + kBassRelease) * kRate); ++index) {
            const float t = timeOf(index);
            tone.setFrequency(200.0f + 1400.0f * std::exp(-t * 12.0f));
            const float onset = std::min(t / 0.003f, 1.0f);
            const float end = tailOff(t, length + kBassRelease, kBassRelease);
            add(first + index, level * onset * end * tone(smoothSaw(phase, step)));
            phase += step;
            phase -= std::floor(phase);
        }
    }

    void kick(float start, float level) {
        const std::size_t first = at(start);
        float phase = 0.0f;
        constexpr float Length = 0.4f;
        for (std::size_t index = 0; index < static_cast<std::size_t>(Length * kRate); ++index) {
            const float t = timeOf(index);
            phase += kTwoPi * (45.0f + 110.0f * std::exp(-t * 30.0f)) / kRate;
            add(first + index, level * std::min(t / 0.002f, 1.0f) * std::exp(-t * 9.0f) *
                                   tailOff(t, Length, kDrumRelease) * std::sin(phase));
        }
    }

    /// Noise in the band of a drum's skin and its wires, with a thump of its body.
    void snare(float start, float level, std::uint32_t seed) {
        const std::size_t first = at(start);
        Noise noise(seed);
        Biquad wires(Biquad::Shape::BandPass, 3500.0f, 0.6f);
        Biquad soft(Biquad::Shape::LowPass, 9000.0f);
        constexpr float Length = 0.3f;
        for (std::size_t index = 0; index < static_cast<std::size_t>(Length * kRate); ++index) {
            const float t = timeOf(index);
            const float value = 2.0f * soft(wires(noise.next())) * std::exp(-t * 16.0f) +
                                0.4f * std::sin(kTwoPi * 190.0f * t) * std::exp(-t * 25.0f);
            add(first + index, level * std::min(t / 0.0015f, 1.0f) * tailOff(t, Length, kDrumRelease) * value);
        }
    }

    /// A closed cymbal: noise of the highest octaves only, which sets in over a millisecond rather than in one sample.
    void hat(float start, float level, std::uint32_t seed) {
        const std::size_t first = at(start);
        Noise noise(seed);
        Biquad high(Biquad::Shape::HighPass, 7000.0f);
        Biquad higher(Biquad::Shape::HighPass, 7000.0f);
        constexpr float Length = 0.08f;
        for (std::size_t index = 0; index < static_cast<std::size_t>(Length * kRate); ++index) {
            const float t = timeOf(index);
            add(first + index, level * std::min(t / 0.001f, 1.0f) * std::exp(-t * 60.0f) * tailOff(t, Length, 0.01f) *
                                   higher(high(noise.next())));
        }
    }

    std::vector<float> finish(float peak) {
        normalise(m_samples, peak);
        return std::move(m_samples);
    }

private:
    float m_beat;
    std::vector<float> m_samples;
};

// Chords as semitones from A440: each list is a voicing.
using Chord = std::array<int, 4>;

}  // namespace

std::vector<float> menuMusic() {
    // Sixteen bars at 72 a minute: D minor, B flat, F, C, twice, with a bell line over the second half.
    Loop loop(72.0f, 64);
    constexpr Chord Chords[] = {{-19, -7, -4, 0}, {-23, -11, -7, -2}, {-16, -9, -4, 0}, {-21, -9, -5, -2}};
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& chord = Chords[bar % 4];
        const float start = static_cast<float>(bar * 4);
        for (std::size_t voice = 1; voice < chord.size(); ++voice)
            loop.pad(start, 4.0f, chord[voice], 0.18f);
        loop.pad(start, 4.0f, chord[0] - 12, 0.22f, 0.5f, 1.0f);
        for (int beat = 0; beat < 4; ++beat)
            loop.strike(start + static_cast<float>(beat) + 0.5f, chord[1 + beat % 3] + 12, 0.05f, 0.35f, 0.3f);
    }
    constexpr int Bells[] = {5, 3, 0, -2, 0, 3, 7, 5};
    for (int note = 0; note < 8; ++note)
        loop.strike(32.0f + static_cast<float>(note * 4), Bells[note] + 12, 0.22f, 1.2f);
    return loop.finish(0.7f);
}

std::vector<float> calmMusic() {
    // Twelve bars at 60 a minute: a drone on A with chords that drift, and a few bells far off.
    Loop loop(60.0f, 48);
    constexpr Chord Chords[] = {{-24, -12, -5, 0}, {-24, -13, -5, -1}, {-24, -12, -7, -3}};
    for (int bar = 0; bar < 12; ++bar) {
        const Chord& chord = Chords[bar % 3];
        const float start = static_cast<float>(bar * 4);
        for (int semitones : chord)
            loop.pad(start, 4.0f, semitones, 0.16f, 2.5f, 3.0f);
    }
    constexpr float BellTimes[] = {3.0f, 11.5f, 19.0f, 30.5f, 41.0f};
    constexpr int BellNotes[] = {12, 7, 15, 10, 3};
    for (int bell = 0; bell < 5; ++bell)
        loop.strike(BellTimes[bell], BellNotes[bell], 0.12f, 2.0f);
    return loop.finish(0.6f);
}

std::vector<float> battleMusic() {
    // Eight bars at 132 a minute in A minor: a four-on-the-floor pulse, eighth-note bass and a stabbed riff.
    Loop loop(132.0f, 32);
    constexpr int Roots[] = {-36, -36, -40, -38, -36, -36, -43, -41};
    for (int bar = 0; bar < 8; ++bar) {
        const float start = static_cast<float>(bar * 4);
        const int root = Roots[bar];
        for (int eighth = 0; eighth < 8; ++eighth)
            loop.bass(start + 0.5f * static_cast<float>(eighth), 0.4f, root + (eighth == 3 || eighth == 6 ? 12 : 0),
                      0.4f);
        for (int beat = 0; beat < 4; ++beat) {
            const float at = start + static_cast<float>(beat);
            loop.kick(at, 0.8f);
            if (beat % 2 == 1)
                loop.snare(at, 0.45f, 0x1234u + static_cast<std::uint32_t>(bar * 4 + beat));
            loop.hat(at + 0.5f, 0.25f, 0x777u + static_cast<std::uint32_t>(bar * 4 + beat));
        }
        for (int stab : {0, 3, 6}) {
            const float at = start + 0.5f * static_cast<float>(stab);
            for (int interval : {24, 27, 31})
                loop.strike(at, root + interval, 0.06f, 0.25f, 0.6f);
        }
        loop.pad(start, 4.0f, root + 24, 0.12f, 0.3f, 0.5f);
    }
    return loop.finish(0.75f);
}

}  // namespace Assets
