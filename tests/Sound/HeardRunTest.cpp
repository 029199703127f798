// The real program played from its menus and heard through the sound library's file output, as a player hears it.
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

/// What a run wrote to its wave file, mixed down to one channel.
struct Heard {
    int rate = 0;
    std::vector<float> samples;  // -1 to 1

    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }

    /// The level of one tone, in dB, over a stretch of seconds.
    float toneLevel(double hertz, double from, double to) const {
        const auto first = static_cast<std::size_t>(std::max(from, 0.0) * rate);
        const auto last = std::min(samples.size(), static_cast<std::size_t>(to * rate));
        if (last <= first)
            return -200.0f;
        const double turn = 2.0 * std::cos(2.0 * std::numbers::pi * hertz / rate);
        double now = 0.0, before = 0.0;
        for (std::size_t at = first; at < last; ++at)
            before = std::exchange(now, samples[at] + turn * now - before);
        const double power = now * now + before * before - turn * now * before;
        const double count = static_cast<double>(last - first);
        return static_cast<float>(10.0 * std::log10(power / (count * count) + 1e-20));
    }

    /// The level of what lies high above the music, where a voice's consonants and upper harmonics are, in dB: the
    /// second difference of the samples weighs each octave 12 dB above the one below it.
    float brightLevel(double from, double to) const {
        const auto first = static_cast<std::size_t>(std::max(from, 0.0) * rate) + 2;
        const auto last = std::min(samples.size(), static_cast<std::size_t>(to * rate));
        if (last <= first)
            return -200.0f;
        double energy = 0.0;
        for (std::size_t at = first; at < last; ++at) {
            const double bend = samples[at] - 2.0 * samples[at - 1] + samples[at - 2];
            energy += bend * bend;
        }
        return static_cast<float>(10.0 * std::log10(energy / static_cast<double>(last - first) + 1e-20));
    }
};

/// The highest of a level over the stretch of seconds, measured over windows of the length given, half a second
/// apart, and the start of the window that has it; and how far the level moves over the stretch.
struct Span {
    float highest = -200.0f;
    float lowest = 200.0f;
    double loudestAt = 0.0;
    float spread() const { return highest - lowest; }
};

template <typename Level>
Span span(Level level, double from, double to, double window) {
    Span found;
    for (double start = from; start + window <= to; start += 0.5) {
        const float at = level(start, start + window);
        if (at > found.highest)
            found = {at, found.lowest, start};
        found.lowest = std::min(found.lowest, at);
    }
    return found;
}

/// Reads a wave file of 16-bit samples as the sound library's file output writes it.
Heard readWave(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto word = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int index = size - 1; index >= 0; --index)
            value = value << 8 | static_cast<std::uint8_t>(bytes[at + index]);
        return value;
    };
    Heard heard;
    int channels = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const std::size_t size = word(at + 4, 4);
        if (id == "fmt " && at + 16 <= bytes.size()) {
            channels = static_cast<int>(word(at + 10, 2));
            heard.rate = static_cast<int>(word(at + 12, 4));
        } else if (id == "data" && channels > 0) {
            // The library leaves the sizes open until it closes the file; what follows is the data.
            const std::size_t end = std::min(bytes.size(), size == 0 ? bytes.size() : at + 8 + size);
            for (std::size_t frame = at + 8; frame + 2 * channels <= end; frame += 2 * channels) {
                float sum = 0.0f;
                for (int channel = 0; channel < channels; ++channel)
                    sum += static_cast<float>(static_cast<std::int16_t>(word(frame + 2 * channel, 2))) / 32768.0f;
                heard.samples.push_back(sum / static_cast<float>(channels));
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return heard;
}

/// The device configuration that writes what the game plays to the file.
std::string waveConfiguration(const std::string& wave) {
    return "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n[wave]\nfile = " + wave + "\n";
}

}  // namespace

// Speech turned down to nothing in the options, by its slider or by the switch of the spoken reports, leaves the
// lines unheard, and the calm music keeps its level under them: it dips only under a line that is heard. A line is
// spoken from the console a little after a skirmish starts; the calm music holds a tone on 110 Hz, whose level over
// four seconds (the length of its phrase) is even while nothing is said.
TEST(HeardRun, TheMusicDipsOnlyUnderSpeechThatIsHeard) {
    const std::string start = "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 click btnOptions\n";
    std::string slider;
    for (int tenth = 15; tenth < 25; ++tenth)  // from 1.5 s, a click a tenth of a second
        slider += std::to_string(tenth / 10) + "." + std::to_string(tenth % 10) + " click btnSpeechLess\n";
    const std::string rest = "2.6 click btnApply\n2.9 click btnBack\n3.2 click btnSkirmish\n3.6 click level_duel\n"
                             "4 click btnStart\n14 key TILDEKEY\n26 quit\n";
    const struct {
        const char* name;
        std::string turnedDown;
        bool heard;
    } cases[] = {
        {"speech as it comes", "", true},
        {"its slider at nothing", slider, false},
        {"the spoken reports switched off", "1.5 click btnSpeech\n", false},
    };
    std::vector<TempFolder> folders(std::size(cases));
    std::vector<RunningProgram> runs;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const TempFolder& files = folders[index];
        files.write("run/play.txt", start + cases[index].turnedDown + rest);
        files.write("run/console.txt", "Sound_SpeechPlay(\"speech/campaign/m01_intro\")\n");
        files.write("heard.conf", waveConfiguration(files / "heard.wav"));
        runs.push_back(ProgramRun::game(files / "run")
                           .arguments("-windowed -w 320 -h 240 -noWarnings -paceFrames")
                           .environment("ALSOFT_DRIVERS", "wave")
                           .environment("ALSOFT_CONF", files / "heard.conf")
                           .played("play.txt")
                           .input("console.txt")
                           .start());
    }
    // The line speaks for about seven seconds from the console's opening, at 14 s, between calm stretches: where it is
    // loudest in the first run, the others are heard too. The music is read from four seconds before that to eight
    // after, so that a run whose level loaded late, on a busy machine, is read from where its line would be and not
    // while the music still rises from the menus.
    double lineAt = 0.0;
    float lineLevel = 0.0f;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].name);
        const ProgramResult result = runs[index].wait();
        ASSERT_TRUE(result.succeeded()) << result;
        const Heard heard = readWave(folders[index] / "heard.wav");
        ASSERT_GT(heard.samples.size(), static_cast<std::size_t>(heard.rate) * 24);
        const auto bright = [&](double from, double to) { return heard.brightLevel(from, to); };
        if (cases[index].heard) {
            const Span voice = span(bright, 8.0, 22.0, 2.0);
            ASSERT_GT(voice.spread(), 20.0f) << "the line is heard";
            lineAt = voice.loudestAt;
            lineLevel = voice.highest;
        } else {
            EXPECT_LT(bright(lineAt, lineAt + 2.0), lineLevel - 20.0f) << "a line turned down to nothing is heard";
        }
        const Span music = span([&](double from, double to) { return heard.toneLevel(110.0, from, to); }, lineAt - 4.0,
                                std::min(lineAt + 8.0, heard.seconds()), 4.0);
        EXPECT_GT(music.lowest, -60.0f) << "the calm music plays throughout";
        // Heard, it dips about 9 dB on a quiet machine, and was seen to dip only 3 dB on a busy one.
        if (cases[index].heard)
            EXPECT_GT(music.spread(), 2.0f) << "the music keeps its level under a line that is heard: from "
                                            << music.highest << " to " << music.lowest << " dB";
        else
            EXPECT_LT(music.spread(), 1.5f) << "the music dips under a line that nobody hears: from " << music.highest
                                            << " to " << music.lowest << " dB";
    }
}
