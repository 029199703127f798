#include "Assets/Sound/SoundEffects.h"

#include "Assets/Sound/Music.h"
#include "Assets/Sound/Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Assets {
namespace {

using namespace Synth;

constexpr float kQuality = 0.5f;  // Vorbis quality, -0.1 to 1

/// Scales to the peak, and shapes the first and last milliseconds so that nothing starts or ends with a click.
std::vector<float> finished(std::vector<float> samples, float edge = 0.004f) {
    float loudest = 0.0f;
    for (float value : samples)
        loudest = std::max(loudest, std::fabs(value));
    if (loudest > 0.0f) {
        for (float& value : samples)
            value *= kPeak / loudest;
    }
    const auto ramp = std::min(static_cast<std::size_t>(edge * kRate), samples.size() / 2);
    for (std::size_t index = 0; index < ramp; ++index) {
        const float gain = static_cast<float>(index) / static_cast<float>(ramp);
        samples[index] *= gain;
        samples[samples.size() - 1 - index] *= gain;
    }
    return samples;
}

/// Seconds over which a burst of noise sets in: noise that starts at full strength in one sample is heard as a click
/// and spreads over every band.
constexpr float kNoiseAttack = 0.003f;

float noiseOnset(float t) {
    return std::min(t / kNoiseAttack, 1.0f);
}

// A bolt: a bright tone that falls fast in pitch, with a little hiss at its start.
std::vector<float> weaponShot() {
    std::vector<float> out = silence(0.32f);
    Noise noise;
    Biquad hiss(Biquad::Shape::BandPass, 3000.0f, 0.8f), hissTop(Biquad::Shape::LowPass, 5000.0f);
    float phase = 0.0f;
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float frequency = 260.0f + 1700.0f * std::exp(-t * 18.0f);
        phase += kTwoPi * frequency / kRate;
        const float tone = std::sin(phase) + 0.35f * std::sin(2.0f * phase);
        out[index] =
            tone * std::exp(-t * 11.0f) + 0.8f * hissTop(hiss(noise.next())) * noiseOnset(t) * std::exp(-t * 60.0f);
    }
    return finished(std::move(out));
}

// A hit on a hull: a dull knock and a short metallic ring.
std::vector<float> hit() {
    std::vector<float> out = silence(0.45f);
    Noise noise;
    LowPass knock(1200.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float ring = std::sin(kTwoPi * 523.0f * t) + 0.6f * std::sin(kTwoPi * 1391.0f * t);
        out[index] =
            knock(noise.next()) * 2.5f * noiseOnset(t) * std::exp(-t * 28.0f) + 0.25f * ring * std::exp(-t * 9.0f);
    }
    return finished(std::move(out));
}

// An explosion: a crack, then a roar that darkens as it dies away over a low rumble.
std::vector<float> explosion() {
    std::vector<float> out = silence(2.6f);
    Noise noise;
    LowPass roar(3000.0f);
    LowPass rumble(120.0f);
    Biquad crackBand(Biquad::Shape::LowPass, 7000.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        roar.setCutoff(200.0f + 2800.0f * std::exp(-t * 2.2f));
        const float source = noise.next();
        const float crack = crackBand(source) * noiseOnset(t) * std::exp(-t * 40.0f);
        out[index] = 0.6f * crack + 1.4f * roar(source) * std::exp(-t * 1.6f) +
                     5.0f * rumble(source) * std::exp(-t * 0.9f) +
                     0.3f * std::sin(kTwoPi * 42.0f * t) * std::exp(-t * 1.2f);
    }
    return finished(std::move(out), 0.02f);
}

// An engine's hum, two seconds long and looped: every partial and the throb make whole cycles in that time, so the
// end joins the start without a step.
std::vector<float> engineLoop() {
    constexpr float Length = 2.0f;
    std::vector<float> out = silence(Length);
    struct Partial {
        float frequency;  // a multiple of 1 / Length
        float level;
    };
    constexpr Partial Partials[] = {{55.0f, 1.0f}, {110.0f, 0.6f}, {165.0f, 0.35f}, {220.5f, 0.2f}, {331.0f, 0.12f}};
    constexpr float Throb = 6.0f;  // hertz, also whole cycles
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        float value = 0.0f;
        for (const Partial& partial : Partials)
            value += partial.level * std::sin(kTwoPi * partial.frequency * t);
        out[index] = value * (0.8f + 0.2f * std::sin(kTwoPi * Throb * t));
    }
    float loudest = 0.0f;
    for (float value : out)
        loudest = std::max(loudest, std::fabs(value));
    for (float& value : out)
        value *= kPeak / loudest;  // no edge ramps: they would be heard once a loop
    return out;
}

// The interface's click: a short tick with a soft body.
std::vector<float> interfaceClick() {
    std::vector<float> out = silence(0.06f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        out[index] = (std::sin(kTwoPi * 2100.0f * t) + 0.5f * std::sin(kTwoPi * 700.0f * t)) * std::exp(-t * 90.0f);
    }
    return finished(std::move(out), 0.001f);
}

/// A sweep of filtered noise: a whoosh from `from` to `to` hertz.
std::vector<float> whoosh(float seconds, float from, float to, float attack, std::uint32_t seed) {
    std::vector<float> out = silence(seconds);
    Noise noise(seed);
    LowPass low(from), lower(from);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float along = t / seconds;
        low.setCutoff(from + (to - from) * along);
        lower.setCutoff(0.5f * (from + (to - from) * along));
        const float band = low(noise.next()) - 0.7f * lower(noise.next());
        out[index] = band * std::min(t / attack, 1.0f) * (1.0f - along) * (1.0f - along);
    }
    return out;
}

// A plasma bolt: lower and rounder than the gun's, with a buzz of its own.
std::vector<float> plasmaFire() {
    std::vector<float> out = silence(0.5f);
    Noise noise(7);
    Biquad hiss(Biquad::Shape::BandPass, 2200.0f, 0.8f), hissTop(Biquad::Shape::LowPass, 4500.0f);
    float phase = 0.0f;
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        phase += kTwoPi * (140.0f + 900.0f * std::exp(-t * 12.0f)) / kRate;
        const float buzz = std::sin(phase) + 0.5f * std::sin(3.0f * phase) * std::sin(kTwoPi * 37.0f * t);
        out[index] =
            buzz * std::exp(-t * 7.0f) + 0.6f * hissTop(hiss(noise.next())) * noiseOnset(t) * std::exp(-t * 40.0f);
    }
    return finished(std::move(out));
}

// A beam: a sustained, wavering electric hum that swells and fades.
std::vector<float> beamFire() {
    std::vector<float> out = silence(1.4f);
    Noise noise(11);
    LowPass hiss(2500.0f);
    float phase = 0.0f;
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float waver = 1.0f + 0.015f * std::sin(kTwoPi * 5.0f * t);
        phase += kTwoPi * 220.0f * waver / kRate;
        const float body = std::sin(phase) + 0.6f * std::sin(2.0f * phase) + 0.35f * std::sin(3.01f * phase) +
                           0.2f * std::sin(5.0f * phase);
        const float swell = std::min(t / 0.08f, 1.0f) * std::min((1.4f - t) / 0.35f, 1.0f);
        out[index] = swell * (body * (0.8f + 0.2f * std::sin(kTwoPi * 11.0f * t)) + 0.5f * hiss(noise.next()));
    }
    return finished(std::move(out), 0.01f);
}

// A missile leaving its rack: a thump, then a rushing hiss that climbs.
std::vector<float> missileLaunch() {
    std::vector<float> out = whoosh(1.3f, 600.0f, 4500.0f, 0.05f, 21);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        out[index] = 2.0f * out[index] +
                     0.8f * std::sin(kTwoPi * (70.0f + 40.0f * std::exp(-t * 20.0f)) * t) * std::exp(-t * 14.0f);
    }
    return finished(std::move(out), 0.01f);
}

// Flak: a hard, short cough of noise over a low thud.
std::vector<float> flakFire() {
    std::vector<float> out = silence(0.35f);
    Noise noise(31);
    LowPass body(1800.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        out[index] = 1.6f * body(noise.next()) * noiseOnset(t) * std::exp(-t * 22.0f) +
                     0.7f * std::sin(kTwoPi * (60.0f + 80.0f * std::exp(-t * 40.0f)) * t) * std::exp(-t * 12.0f);
    }
    return finished(std::move(out));
}

// A mine released: a metallic clunk and a small arming chirp.
std::vector<float> mineDrop() {
    std::vector<float> out = silence(0.7f);
    Noise noise(41);
    LowPass knock(900.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float clunk = 2.0f * knock(noise.next()) * noiseOnset(t) * std::exp(-t * 35.0f) +
                            0.4f * std::sin(kTwoPi * 310.0f * t) * std::exp(-t * 14.0f);
        const float chirpTime = t - 0.35f;
        const float chirp = chirpTime > 0.0f && chirpTime < 0.12f
                                ? 0.25f * std::sin(kTwoPi * (1500.0f + 3000.0f * chirpTime) * chirpTime) *
                                      std::sin(std::numbers::pi_v<float> * chirpTime / 0.12f)
                                : 0.0f;
        out[index] = clunk + chirp;
    }
    return finished(std::move(out));
}

// A stun burst: crackling sparks over a falling whine.
std::vector<float> stunFire() {
    std::vector<float> out = silence(0.8f);
    Noise noise(51), gate(52);
    Biquad crackle(Biquad::Shape::LowPass, 9000.0f);
    float spark = 0.0f, sparkTarget = 0.0f;
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        if (gate.next() > 0.995f)
            sparkTarget = 1.0f;
        sparkTarget *= 0.992f;
        spark += 0.08f * (sparkTarget - spark);  // a spark swells over a fraction of a millisecond
        out[index] = spark * crackle(noise.next()) * std::exp(-t * 3.0f) +
                     0.4f * std::sin(kTwoPi * (2400.0f - 1800.0f * t) * t) * std::exp(-t * 4.0f);
    }
    return finished(std::move(out));
}

// A shot stopped by a shield: a bright shimmer.
std::vector<float> shieldHit() {
    std::vector<float> out = silence(0.6f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float shimmer = std::sin(kTwoPi * 1320.0f * t) + 0.7f * std::sin(kTwoPi * 1765.0f * t) +
                              0.5f * std::sin(kTwoPi * 2490.0f * t);
        out[index] = shimmer * std::exp(-t * 7.0f) * (0.7f + 0.3f * std::sin(kTwoPi * 23.0f * t));
    }
    return finished(std::move(out));
}

// A small craft breaking up: a sharp crack and a short roar.
std::vector<float> explosionSmall() {
    std::vector<float> out = silence(1.3f);
    Noise noise(61);
    LowPass roar(4000.0f), rumble(200.0f);
    Biquad crackBand(Biquad::Shape::LowPass, 7000.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        roar.setCutoff(300.0f + 3700.0f * std::exp(-t * 4.0f));
        const float source = noise.next();
        out[index] = 0.8f * crackBand(source) * noiseOnset(t) * std::exp(-t * 60.0f) +
                     1.5f * roar(source) * std::exp(-t * 3.5f) + 3.0f * rumble(source) * std::exp(-t * 2.5f);
    }
    return finished(std::move(out), 0.01f);
}

// A capital ship dying: three blasts that roll into a long, deep rumble and the groan of its hull.
std::vector<float> explosionCapital() {
    std::vector<float> out = silence(5.5f);
    Noise noise(71);
    LowPass roar(2500.0f), rumble(90.0f), deep(45.0f);
    Biquad crackBand(Biquad::Shape::LowPass, 7000.0f);
    constexpr float Blasts[] = {0.0f, 0.55f, 1.3f};
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float source = noise.next();
        float cracks = 0.0f;
        for (float blast : Blasts)
            if (t >= blast)
                cracks += noiseOnset(t - blast) * std::exp(-(t - blast) * 30.0f);
        roar.setCutoff(150.0f + 2300.0f * std::exp(-t * 1.2f));
        const float groan =
            0.25f * std::sin(kTwoPi * (38.0f - 6.0f * t / 5.5f) * t) * std::min(t / 0.5f, 1.0f) * std::exp(-t * 0.5f);
        out[index] = 0.5f * crackBand(source) * cracks + 1.3f * roar(source) * std::exp(-t * 0.9f) +
                     6.0f * rumble(source) * std::exp(-t * 0.55f) + 9.0f * deep(source) * std::exp(-t * 0.4f) + groan;
    }
    return finished(std::move(out), 0.05f);
}

// A capital ship's engines, four seconds and looped: deep partials, all whole cycles in that time, and a slow throb.
std::vector<float> engineCapital() {
    constexpr float Length = 4.0f;
    std::vector<float> out = silence(Length);
    constexpr float Partials[][2] = {{36.0f, 1.0f}, {54.0f, 0.5f}, {72.0f, 0.45f}, {108.25f, 0.2f}, {144.5f, 0.1f}};
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        float value = 0.0f;
        for (const auto& partial : Partials)
            value += partial[1] * std::sin(kTwoPi * partial[0] * t);
        out[index] = value * (0.85f + 0.15f * std::sin(kTwoPi * 1.5f * t));
    }
    normalise(out);  // no edge ramps: they would be heard once a loop
    return out;
}

// Docking: the clamps close with two clunks and the air equalises with a hiss.
std::vector<float> dock() {
    std::vector<float> out = whoosh(1.4f, 2500.0f, 800.0f, 0.2f, 81);
    Noise noise(82);
    LowPass knock(700.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        float clunk = 0.0f;
        for (float at : {0.0f, 0.18f})
            if (t >= at)
                clunk += std::exp(-(t - at) * 30.0f) * std::sin(kTwoPi * 140.0f * (t - at));
        out[index] = 0.4f * out[index] + clunk + 0.6f * knock(noise.next()) * std::exp(-t * 25.0f);
    }
    return finished(std::move(out), 0.01f);
}

// A launch: the clamps let go and the craft rushes out.
std::vector<float> launch() {
    std::vector<float> out = whoosh(1.1f, 400.0f, 3500.0f, 0.1f, 91);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        out[index] = 2.0f * out[index] + 0.6f * std::exp(-t * 30.0f) * std::sin(kTwoPi * 180.0f * t);
    }
    return finished(std::move(out), 0.01f);
}

// Harvesting: a rising hum of the collector's beam and two soft beeps as the load is counted.
std::vector<float> harvest() {
    std::vector<float> out = silence(1.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float hum = std::sin(kTwoPi * (180.0f + 120.0f * t) * t) * std::sin(std::numbers::pi_v<float> * t);
        float beeps = 0.0f;
        for (float at : {0.55f, 0.72f})
            if (t >= at && t < at + 0.1f)
                beeps += std::sin(kTwoPi * 1250.0f * t) * std::sin(std::numbers::pi_v<float> * (t - at) / 0.1f);
        out[index] = 0.7f * hum + 0.35f * beeps;
    }
    return finished(std::move(out));
}

// Into hyperspace: a swell of rising tones and air that ends in a snap.
std::vector<float> hyperspaceIn() {
    constexpr float Length = 2.8f;
    std::vector<float> out = whoosh(Length, 300.0f, 6000.0f, 1.0f, 101);
    float phase = 0.0f;
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float along = t / Length;
        phase += kTwoPi * (80.0f * std::pow(12.0f, along)) / kRate;
        const float swell = along * along * (along < 0.95f ? 1.0f : (1.0f - along) / 0.05f);
        out[index] = 1.5f * out[index] + swell * (std::sin(phase) + 0.5f * std::sin(1.5f * phase));
    }
    return finished(std::move(out), 0.005f);
}

// Out of hyperspace: a boom and tones that fall away to nothing.
std::vector<float> hyperspaceOut() {
    constexpr float Length = 2.8f;
    std::vector<float> out = silence(Length);
    Noise noise(111);
    LowPass boom(300.0f);
    float phase = 0.0f;
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float along = t / Length;
        phase += kTwoPi * (900.0f * std::pow(0.08f, along)) / kRate;
        out[index] = 4.0f * boom(noise.next()) * std::exp(-t * 3.0f) +
                     (std::sin(phase) + 0.5f * std::sin(1.5f * phase)) * (1.0f - along) * (1.0f - along);
    }
    return finished(std::move(out), 0.005f);
}

// An alert of the interface: two rising chimes.
std::vector<float> interfaceAlert() {
    std::vector<float> out = silence(0.7f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        float value = 0.0f;
        constexpr float Notes[][2] = {{0.0f, 880.0f}, {0.16f, 1318.5f}};
        for (const auto& note : Notes)
            if (t >= note[0]) {
                const float since = t - note[0];
                value += (std::sin(kTwoPi * note[1] * since) + 0.3f * std::sin(kTwoPi * 2.0f * note[1] * since)) *
                         std::exp(-since * 6.0f) * std::min(since / 0.003f, 1.0f);
            }
        out[index] = value;
    }
    return finished(std::move(out), 0.002f);
}

/// One sound of the interface's own set: a tone that glides from `from` to `to` hertz, with an octave above it, a
/// tick of filtered noise at its start and, for a chime, a second tone a fifth above that enters halfway.
struct InterfaceTone {
    float seconds;
    float from, to;    // hertz
    float decay;       // per second
    float overtone;    // level of the octave
    float tick;        // level of the noise at the start
    float tickCutoff;  // hertz
    float fifth;       // level of the second tone; 0 for none
};

std::vector<float> interfaceTone(const InterfaceTone& tone, std::uint32_t seed) {
    std::vector<float> out = silence(tone.seconds);
    Noise noise(seed);
    Biquad tick(Biquad::Shape::BandPass, tone.tickCutoff, 1.2f);
    float phase = 0.0f, fifthPhase = 0.0f;
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float along = t / tone.seconds;
        const float frequency = tone.from * std::pow(tone.to / tone.from, along);
        phase += kTwoPi * frequency / kRate;
        float value = (std::sin(phase) + tone.overtone * std::sin(2.0f * phase)) * std::exp(-t * tone.decay) *
                      std::min(t / 0.002f, 1.0f);
        value += tone.tick * tick(noise.next()) * std::exp(-t * 250.0f);
        if (tone.fifth > 0.0f && along >= 0.5f) {
            const float since = t - 0.5f * tone.seconds;
            fifthPhase += kTwoPi * 1.5f * tone.to / kRate;
            value += tone.fifth * std::sin(fifthPhase) * std::exp(-since * tone.decay) * std::min(since / 0.002f, 1.0f);
        }
        out[index] = value * tailOff(t, tone.seconds, 0.01f);
    }
    return finished(std::move(out), 0.001f);
}

/// A panel sliding: a short whoosh that rises as it opens and falls as it closes.
std::vector<float> panelSlide(bool opening) {
    std::vector<float> out =
        opening ? whoosh(0.28f, 500.0f, 3200.0f, 0.04f, 121) : whoosh(0.28f, 3200.0f, 500.0f, 0.02f, 122);
    return finished(std::move(out), 0.004f);
}

// The interface's set, by the names its sound map gives.
std::vector<float> clickSoft() {
    return interfaceTone({0.05f, 1800.0f, 1500.0f, 110.0f, 0.3f, 0.8f, 4000.0f, 0.0f}, 131);
}
std::vector<float> hoverTick() {
    return interfaceTone({0.03f, 3200.0f, 3000.0f, 180.0f, 0.1f, 0.3f, 6000.0f, 0.0f}, 132);
}
std::vector<float> pressDown() {
    return interfaceTone({0.06f, 900.0f, 650.0f, 80.0f, 0.4f, 1.0f, 2500.0f, 0.0f}, 133);
}
std::vector<float> pressUp() {
    return interfaceTone({0.05f, 1100.0f, 1400.0f, 100.0f, 0.3f, 0.6f, 3500.0f, 0.0f}, 134);
}
std::vector<float> toggleLatch() {
    return interfaceTone({0.09f, 1300.0f, 1000.0f, 60.0f, 0.5f, 1.2f, 3000.0f, 0.0f}, 135);
}
std::vector<float> panelSlideIn() {
    return panelSlide(true);
}
std::vector<float> panelSlideOut() {
    return panelSlide(false);
}
std::vector<float> listUnfold() {
    return interfaceTone({0.12f, 700.0f, 1400.0f, 30.0f, 0.3f, 0.4f, 3000.0f, 0.0f}, 136);
}
std::vector<float> listFold() {
    return interfaceTone({0.12f, 1400.0f, 700.0f, 30.0f, 0.3f, 0.4f, 3000.0f, 0.0f}, 137);
}
std::vector<float> scrollPage() {
    return interfaceTone({0.07f, 2200.0f, 1900.0f, 70.0f, 0.2f, 1.0f, 5000.0f, 0.0f}, 138);
}
std::vector<float> confirmChime() {
    return interfaceTone({0.35f, 880.0f, 880.0f, 9.0f, 0.3f, 0.0f, 3000.0f, 0.8f}, 139);
}
std::vector<float> cancelBuzz() {
    return interfaceTone({0.22f, 330.0f, 220.0f, 12.0f, 0.9f, 0.2f, 1500.0f, 0.0f}, 140);
}
std::vector<float> keyTap() {
    return interfaceTone({0.025f, 2600.0f, 2400.0f, 200.0f, 0.2f, 0.9f, 5000.0f, 0.0f}, 141);
}
std::vector<float> errorLow() {
    return interfaceTone({0.4f, 180.0f, 140.0f, 6.0f, 0.8f, 0.3f, 1200.0f, 0.0f}, 142);
}

// The sensors map's hum, four seconds and looped: every partial and the shimmer's swell make whole cycles in that
// time, so the end joins the start.
std::vector<float> sensorsAmbience() {
    constexpr float Length = 4.0f;
    std::vector<float> out = silence(Length);
    constexpr float Partials[][2] = {{60.0f, 1.0f}, {90.0f, 0.5f}, {120.25f, 0.3f}, {1200.0f, 0.05f}, {1800.5f, 0.03f}};
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        float value = 0.0f;
        for (const auto& partial : Partials)
            value += partial[1] * std::sin(kTwoPi * partial[0] * t) *
                     (partial[0] > 1000.0f ? 0.5f + 0.5f * std::sin(kTwoPi * 0.5f * t) : 1.0f);
        out[index] = value;
    }
    normalise(out, 0.5f);  // no edge ramps: they would be heard once a loop
    return out;
}

// The blips of the sensors map, one for each kind of event that it marks.
std::vector<float> pointerPing() {
    return interfaceTone({0.25f, 1760.0f, 1760.0f, 14.0f, 0.2f, 0.0f, 3000.0f, 0.0f}, 151);
}
std::vector<float> pingBattle() {
    return interfaceTone({0.4f, 440.0f, 440.0f, 8.0f, 0.5f, 0.2f, 2000.0f, 0.6f}, 152);
}
std::vector<float> pingBattleGood() {
    return interfaceTone({0.4f, 660.0f, 990.0f, 7.0f, 0.3f, 0.0f, 2000.0f, 0.0f}, 153);
}
std::vector<float> pingBattleBad() {
    return interfaceTone({0.45f, 440.0f, 300.0f, 6.0f, 0.6f, 0.0f, 2000.0f, 0.0f}, 154);
}
std::vector<float> pingHyperspace() {
    return interfaceTone({0.6f, 300.0f, 1500.0f, 4.0f, 0.4f, 0.2f, 4000.0f, 0.0f}, 155);
}
std::vector<float> pingNewShip() {
    return interfaceTone({0.35f, 1046.5f, 1046.5f, 9.0f, 0.3f, 0.0f, 3000.0f, 0.7f}, 156);
}

void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> encodeVorbis(const std::vector<float>& samples, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, kQuality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // a fixed serial number keeps the files the same build after build

    std::vector<std::uint8_t> out;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    constexpr std::size_t Chunk = 4096;
    std::size_t written = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t count = std::min(Chunk, samples.size() - written);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(written), count, buffer[0]);
            written += count;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 marks the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0)
                appendPage(out, page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<SynthesisedSound> synthesiseSoundEffects() {
    struct Recipe {
        const char* fileName;
        std::vector<float> (*make)();
    };
    static constexpr Recipe Recipes[] = {
        {"sfx/weapon_shot.ogg", &weaponShot},
        {"sfx/hit.ogg", &hit},
        {"sfx/explosion.ogg", &explosion},
        {"sfx/engine_loop.ogg", &engineLoop},
        {"sfx/interface_click.ogg", &interfaceClick},
        {"sfx/plasma_fire.ogg", &plasmaFire},
        {"sfx/beam_fire.ogg", &beamFire},
        {"sfx/missile_launch.ogg", &missileLaunch},
        {"sfx/flak_fire.ogg", &flakFire},
        {"sfx/mine_drop.ogg", &mineDrop},
        {"sfx/stun_fire.ogg", &stunFire},
        {"sfx/shield_hit.ogg", &shieldHit},
        {"sfx/explosion_small.ogg", &explosionSmall},
        {"sfx/explosion_capital.ogg", &explosionCapital},
        {"sfx/engine_capital.ogg", &engineCapital},
        {"sfx/dock.ogg", &dock},
        {"sfx/launch.ogg", &launch},
        {"sfx/harvest.ogg", &harvest},
        {"sfx/hyperspace_in.ogg", &hyperspaceIn},
        {"sfx/hyperspace_out.ogg", &hyperspaceOut},
        {"sfx/interface_alert.ogg", &interfaceAlert},
        {"sfx/ui/click_soft.ogg", &clickSoft},
        {"sfx/ui/hover_tick.ogg", &hoverTick},
        {"sfx/ui/press_down.ogg", &pressDown},
        {"sfx/ui/press_up.ogg", &pressUp},
        {"sfx/ui/toggle_latch.ogg", &toggleLatch},
        {"sfx/ui/panel_slide_in.ogg", &panelSlideIn},
        {"sfx/ui/panel_slide_out.ogg", &panelSlideOut},
        {"sfx/ui/list_unfold.ogg", &listUnfold},
        {"sfx/ui/list_fold.ogg", &listFold},
        {"sfx/ui/scroll_page.ogg", &scrollPage},
        {"sfx/ui/confirm_chime.ogg", &confirmChime},
        {"sfx/ui/cancel_buzz.ogg", &cancelBuzz},
        {"sfx/ui/key_tap.ogg", &keyTap},
        {"sfx/ui/error_low.ogg", &errorLow},
        {"sfx/ui/sensors_ambience.ogg", &sensorsAmbience},
        {"sfx/ui/pointer_ping.ogg", &pointerPing},
        {"sfx/ui/ping_battle.ogg", &pingBattle},
        {"sfx/ui/ping_battle_good.ogg", &pingBattleGood},
        {"sfx/ui/ping_battle_bad.ogg", &pingBattleBad},
        {"sfx/ui/ping_hyperspace.ogg", &pingHyperspace},
        {"sfx/ui/ping_new_ship.ogg", &pingNewShip},
        {"music/frontend.ogg", &menuMusic},
        {"music/calm.ogg", &calmMusic},
        {"music/battle.ogg", &battleMusic},
    };
    std::vector<SynthesisedSound> sounds;
    for (const Recipe& recipe : Recipes)
        sounds.push_back({recipe.fileName, encodeVorbis(recipe.make(), kRate)});
    return sounds;
}

}  // namespace Assets
