/*
 * Turns a fixed table of lines into encoded speech and matching subtitle files, all held in
 * memory. Each line goes through one chain: espeak-ng runs as a child process and writes a wave to
 * a pipe, the wave is decoded to float samples, doubled in rate where that reaches the common rate
 * exactly, levelled, padded with silence and encoded. The stages share no state and signal failure
 * by an empty vector, which passes down the chain to speakLines(). One failed line discards the
 * whole set, so a caller gets either all the speech or none.
 */
#include "Assets/Sound/Speech.h"

#include "Assets/Sound/Synth.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

namespace Assets {
namespace {

struct Line {
    const char* fileName;  // under the sound folder, without extension
    const char* voice;     // the synthesiser's voice
    const char* text;
};

// The fleet speaks with one voice, the campaign's narrator with another. The texts are the subtitles as they stand.
constexpr const char* kFleet = "en-gb+m3";
constexpr const char* kNarrator = "en-gb+f2";

// One row yields two outputs, the ".ogg" and the ".txt", so an edited text changes the voice and
// its subtitle together. File names must be unique, since nothing here merges or rejects
// duplicates.
constexpr Line Lines[] = {
    {"speech/allships/fleet/underattack_1", kFleet, "We are under fire."},
    {"speech/allships/fleet/underattack_2", kFleet, "Taking hits, returning fire."},
    {"speech/allships/fleet/underattack_3", kFleet, "Contact! They are shooting at us."},
    {"speech/allships/fleet/flanked_1", kFleet, "They are on our flank."},
    {"speech/allships/fleet/damaged_1", kFleet, "Hull damage reported."},
    {"speech/allships/fleet/damaged_2", kFleet, "We are hurt, but holding."},
    {"speech/allships/fleet/critical_1", kFleet, "Hull critical! We cannot take much more."},
    {"speech/allships/fleet/targetsdestroyed_1", kFleet, "Target destroyed."},
    {"speech/allships/fleet/targetsdestroyed_2", kFleet, "Area clear. No more targets."},
    {"speech/allships/fleet/minehit_1", kFleet, "Mine! We struck a mine."},
    {"speech/allships/fleet/lastship_1", kFleet, "We are the last ship of the wing."},
    {"speech/allships/fleet/ack_1", kFleet, "Acknowledged."},
    {"speech/allships/fleet/ack_2", kFleet, "On our way."},
    {"speech/allships/fleet/ack_3", kFleet, "Understood."},
    {"speech/allships/fleet/docked_1", kFleet, "Docking complete."},
    {"speech/allships/fleet/launched_1", kFleet, "Launching."},
    {"speech/allships/fleet/depleted_1", kFleet, "This field is spent."},
    {"speech/allships/fleet/hyperspace_in_1", kFleet, "Jumping to hyperspace."},
    {"speech/allships/fleet/hyperspace_out_1", kFleet, "Out of hyperspace. Systems nominal."},
    {"speech/allships/fleet/inhibited_1", kFleet, "Hyperspace inhibited. We cannot jump."},
    {"speech/allships/fleet/built_1", kFleet, "Construction complete."},
    {"speech/allships/fleet/built_2", kFleet, "New ship ready."},
    {"speech/allships/fleet/research_1", kFleet, "Research complete."},
    {"speech/allships/fleet/shiplost_1", kFleet, "We have lost a ship."},
    {"speech/allships/fleet/shiplost_2", kFleet, "Ship destroyed. Crew lost."},
    {"speech/allships/fleet/captured_1", kFleet, "The enemy ship is ours."},
    {"speech/allships/fleet/missiles_1", kFleet, "Missiles incoming!"},
    // The end of a skirmish, for every player who has no line of his own.
    {"speech/allships/special/victory", kNarrator, "The enemy is broken. The victory is ours."},
    {"speech/allships/special/defeat", kNarrator, "Our last ships are gone. We are defeated."},
    {"speech/campaign/m01_intro", kNarrator,
     "After eleven silent years, the outer buoys report engines. Drakth raiders have crossed the border."},
    {"speech/campaign/m01_spotters", kNarrator, "The spotters are down. Their wrecks will tell us more."},
    {"speech/campaign/m01_won", kNarrator, "The raiders are broken, and the flagship holds."},
    {"speech/campaign/m01_lost", kNarrator, "The flagship is lost. The border is open."},
    {"speech/campaign/m02_intro", kNarrator,
     "Fighters do not cross the border alone. Something carried them. Follow the raiders back to their carrier."},
    {"speech/campaign/m02_won", kNarrator, "The carrier burns. The Long Watch goes on."},
    {"speech/campaign/m02_lost", kNarrator, "We are beaten. The watch has failed."},
    // The cinematics' lines, named by the numbers of their subtitles.
    {"speech/nis/m01/4201", kNarrator,
     "Reserve wing, this is the flagship. Take station on our flank and keep your guns cold until the raiders show."},
    {"speech/nis/m01/4202", kFleet, "Flagship, reserve wing in position. Frigate Hollen stands with you."},
    {"speech/nis/m02/4211", kNarrator, "Strike wing away. Their carrier cannot hide in that field for long."},
    {"speech/nis/m02/4212", kFleet, "Bombers armed. Lead us in."},
};

constexpr float kEdgeSilence = 0.08f;  // seconds before and after each line

// Unsigned little-endian number of at most 4 bytes, built from the highest byte down: the bytes 22
// 56 (hex) give 0x56, then 0x5622, which is 22050. It checks no bounds, so callers must know that
// the bytes are there.
std::uint32_t readLittle(const std::uint8_t* bytes, int size) {
    std::uint32_t value = 0;
    for (int index = size - 1; index >= 0; --index)
        value = (value << 8) | bytes[index];
    return value;
}

/// The synthesiser's wave output as floats, and its rate; empty when the output is no 16-bit mono wave.
std::vector<float> decodeWave(const std::vector<std::uint8_t>& wave, int& rate) {
    // 44 bytes are the smallest usual header: 12 for RIFF and WAVE, 24 for the format chunk, 8 for
    // the head of the data chunk.
    if (wave.size() < 44 || std::memcmp(wave.data(), "RIFF", 4) != 0 || std::memcmp(wave.data() + 8, "WAVE", 4) != 0)
        return {};
    // Chunks begin after the 12-byte RIFF head. Each has a 4-byte name and a 4-byte size before
    // its contents.
    std::size_t at = 12;
    int channels = 0, bits = 0;
    while (at + 8 <= wave.size()) {
        const std::uint32_t size = readLittle(wave.data() + at + 4, 4);
        // Offsets count from the chunk's name: channels at 10, rate at 12, bits per sample at 22.
        // The last field ends at 24, hence the bound.
        if (std::memcmp(wave.data() + at, "fmt ", 4) == 0 && at + 24 <= wave.size()) {
            channels = static_cast<int>(readLittle(wave.data() + at + 10, 2));
            rate = static_cast<int>(readLittle(wave.data() + at + 12, 4));
            bits = static_cast<int>(readLittle(wave.data() + at + 22, 2));
        } else if (std::memcmp(wave.data() + at, "data", 4) == 0) {
            // The format chunk has to come before the data; otherwise channels is still 0 and the
            // wave is refused.
            if (channels != 1 || bits != 16 || rate <= 0)
                return {};
            // Written to a pipe, the sizes in the header cannot be known: the data runs to the end.
            std::vector<float> samples;
            // An odd byte at the end is dropped. The cast to int16_t restores the sign: 0x8000
            // becomes -32768 and so -1.0.
            for (std::size_t index = at + 8; index + 1 < wave.size(); index += 2)
                samples.push_back(static_cast<float>(static_cast<std::int16_t>(readLittle(wave.data() + index, 2))) /
                                  32768.0f);
            return samples;
        }
        // The data chunk has returned before this test, so only the sizes of other chunks must be
        // plausible. Without it a size of 0xFFFFFFFF would wrap the 32-bit sum below.
        if (size > wave.size())
            return {};
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

/// Twice the rate, by a windowed sinc between every two samples: the mixer would otherwise raise the synthesiser's
/// rate itself, with a shorter filter that leaves a mirror image of the voice above the original rate's upper limit.
std::vector<float> doubleRate(const std::vector<float>& samples) {
    constexpr int Taps = 24;  // on each side
    std::array<float, Taps> weights{};
    float total = 0.0f;
    for (int tap = 0; tap < Taps; ++tap) {
        // Distance from the midpoint to the neighbours on either side: 0.5, 1.5 and so on to 23.5.
        // It is never 0, so the sinc below needs no special case.
        const float x = static_cast<float>(tap) + 0.5f;
        const float window = 0.42f + 0.5f * std::cos(Synth::kTwoPi * x / (2.0f * Taps + 1.0f)) +
                             0.08f * std::cos(2.0f * Synth::kTwoPi * x / (2.0f * Taps + 1.0f));
        weights[static_cast<std::size_t>(tap)] =
            window * std::sin(std::numbers::pi_v<float> * x) / (std::numbers::pi_v<float> * x);
        // Counted twice, as each weight serves one sample on the left and one on the right.
        total += 2.0f * weights[static_cast<std::size_t>(tap)];
    }
    // Reads silence beyond both ends. The index is signed because it goes negative near the start:
    // sample 0 with tap 23 asks for -23.
    const auto at = [&](std::ptrdiff_t index) {
        return index >= 0 && index < std::ssize(samples) ? samples[static_cast<std::size_t>(index)] : 0.0f;
    };
    std::vector<float> out;
    out.reserve(samples.size() * 2);
    for (std::ptrdiff_t index = 0; index < std::ssize(samples); ++index) {
        out.push_back(samples[static_cast<std::size_t>(index)]);
        float between = 0.0f;
        for (int tap = 0; tap < Taps; ++tap)
            between += weights[static_cast<std::size_t>(tap)] * (at(index - tap) + at(index + 1 + tap));
        // Dividing by the sum of the weights keeps the level: a constant input gives the same
        // constant in between.
        out.push_back(between / total);
    }
    return out;
}

// Returns the whole wave, or nothing if the command cannot start or fails. A new text must also be
// free of dollar signs, backquotes and backslashes, which the shell interprets even inside double
// quotes.
std::vector<std::uint8_t> runSynthesiser(const Line& line) {
    // The texts and voices are ours and hold no quote: they reach the shell as they stand.
    const std::string command =
        std::string("espeak-ng -s 155 -p 40 -v ") + line.voice + " --stdout \"" + line.text + "\" 2>/dev/null";
    std::vector<std::uint8_t> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::uint8_t buffer[65536];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        out.insert(out.end(), buffer, buffer + count);
    // The exit status is known only once the pipe is closed. Output that came before a failure is
    // dropped, so a truncated line is not taken for a whole one.
    if (pclose(pipe) != 0)
        out.clear();
    return out;
}

}  // namespace

std::vector<SynthesisedSound> speakLines() {
    std::vector<SynthesisedSound> sounds;
    for (const Line& line : Lines) {
        int rate = 0;
        std::vector<float> samples = decodeWave(runSynthesiser(line), rate);
        if (samples.empty()) {
            std::fprintf(stderr, "vkr-assets: espeak-ng gave no speech for %s: the game will be without speech\n",
                         line.fileName);
            return {};
        }
        // Holds for 22050, which becomes 44100. Speech at another rate is left as it is and
        // encoded at its own.
        if (rate * 2 == Synth::kRate) {
            samples = doubleRate(samples);
            rate = Synth::kRate;
        }
        // Done after the doubling, since interpolated samples can rise above their neighbours and
        // would shift the peak.
        Synth::normalise(samples, 0.7f);
        // Uses the rate as it stands after the doubling: at 44100 the silence is about 3528
        // samples on each side.
        std::vector<float> padded(static_cast<std::size_t>(kEdgeSilence * rate), 0.0f);
        padded.insert(padded.end(), samples.begin(), samples.end());
        padded.resize(padded.size() + static_cast<std::size_t>(kEdgeSilence * rate), 0.0f);
        sounds.push_back({std::string(line.fileName) + ".ogg", encodeVorbis(padded, rate)});
        const std::string text = std::string(line.text) + "\n";
        sounds.push_back({std::string(line.fileName) + ".txt", std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    return sounds;
}

}  // namespace Assets
