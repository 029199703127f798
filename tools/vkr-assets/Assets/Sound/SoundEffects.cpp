#include "Assets/Sound/SoundEffects.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Assets {
namespace {

constexpr int kRate = 44100;
constexpr float kPeak = 0.79f;    // about -2 dB, room for what the lossy coding adds to the peaks
constexpr float kQuality = 0.5f;  // Vorbis quality, -0.1 to 1
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// The same noise on every build.
class Noise {
public:
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state = 0x9E3779B9u;
};

std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

float timeOf(std::size_t sample) {
    return static_cast<float>(sample) / kRate;
}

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

// A bolt: a bright tone that falls fast in pitch, with a little hiss at its start.
std::vector<float> weaponShot() {
    std::vector<float> out = silence(0.32f);
    Noise noise;
    float phase = 0.0f;
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        const float frequency = 260.0f + 1700.0f * std::exp(-t * 18.0f);
        phase += kTwoPi * frequency / kRate;
        const float tone = std::sin(phase) + 0.35f * std::sin(2.0f * phase);
        out[index] = (tone * std::exp(-t * 11.0f) + 0.4f * noise.next() * std::exp(-t * 60.0f));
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
        out[index] = knock(noise.next()) * 2.5f * std::exp(-t * 28.0f) + 0.25f * ring * std::exp(-t * 9.0f);
    }
    return finished(std::move(out));
}

// An explosion: a crack, then a roar that darkens as it dies away over a low rumble.
std::vector<float> explosion() {
    std::vector<float> out = silence(2.6f);
    Noise noise;
    LowPass roar(3000.0f);
    LowPass rumble(120.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = timeOf(index);
        roar.setCutoff(200.0f + 2800.0f * std::exp(-t * 2.2f));
        const float source = noise.next();
        const float crack = source * std::exp(-t * 40.0f);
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
    };
    std::vector<SynthesisedSound> sounds;
    for (const Recipe& recipe : Recipes)
        sounds.push_back({recipe.fileName, encodeVorbis(recipe.make(), kRate)});
    return sounds;
}

}  // namespace Assets
