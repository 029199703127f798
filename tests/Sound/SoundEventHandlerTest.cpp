/*
 * Checks spoken lines from two sides: a chatter table loaded into a local SoundEventHandler, and
 * speech patches played straight through the shared SoundManager. The fixture starts and shuts
 * down that manager around each of its tests. Chatter tests pass the time in as a number, so they
 * need no waiting, while the music duck tests sleep in real time and call update() to move the
 * level on. The last test needs neither fixture nor device.
 */
#include "Sound/SoundEventHandler.h"
#include "Debug/ReportCapture.h"
#include "Orvask/FilePath.h"
#include "Sound/Engine/SoundEngine.h"
#include "Sound/SoundManager.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The destructor body runs before members are destroyed, so the manager is shut down while
// m_files, and the data mounted through it, still exist.
class SoundEventHandlerTest : public testing::Test {
protected:
    SoundEventHandlerTest() {
        m_files.mount("data", builtDataFolder(), 100);
        // Has to come before startup opens the device. The final 0 keeps a value already set in
        // the environment, so "null" is only the default.
        setenv("ALSOFT_DRIVERS", "null", 0);
        SoundManager::startup(".");
    }
    ~SoundEventHandlerTest() override { SoundManager::shutdown(); }

private:
    TempFolder m_files;
};

}  // namespace

TEST_F(SoundEventHandlerTest, TheGamesChatterIsReadAndEveryLineHasItsSpeechAndSubtitle) {
    SoundEventHandler voices;
    const std::optional<std::string> text = FilePath::ReadTextFile("data:sound/speech/chatter.lua");
    ASSERT_TRUE(text);
    ASSERT_TRUE(voices.loadChatter("chatter.lua", *text));
    // The loop below would pass on an empty table, so a minimum size is asked for as well.
    EXPECT_GE(voices.chatter().size(), 15u);
    for (const auto& [kind, entry] : voices.chatter())
        for (const std::string& line : entry.lines) {
            // A line's name is a bare file stem: the speech and its subtitle differ only in
            // extension.
            const std::string stem = "data:sound/speech/allships/fleet/" + line;
            EXPECT_TRUE(FilePath::FileExists(stem + ".ogg")) << kind << ": " << line;
            EXPECT_TRUE(FilePath::FileExists(stem + ".txt")) << kind << ": " << line;
        }
}

TEST_F(SoundEventHandlerTest, ChatterKeepsItsIntervalsAndItsFrequency) {
    SoundManager& sound = *SoundManager::instance();
    ASSERT_TRUE(sound.hasDevice());
    SoundEventHandler voices;
    ASSERT_TRUE(voices.loadChatter("test", R"(chatter = {
        Hit = { chance = 1, interval = 10, lines = { "underattack_1" } },
        Ack = { chance = 1, interval = 0, lines = { "ack_1", "ack_2" } },
        Bad = { lines = { "../../secret" } },
    })"));
    EXPECT_FALSE(voices.chatter().contains("Bad"));  // no line left that stays in the folder
    EXPECT_EQ(voices.speak("Hit", 100.0), "underattack_1");
    EXPECT_EQ(sound.getSubtitle(), "We are under fire.");
    EXPECT_EQ(voices.speak("Ack", 101.0), "");  // too soon after the last line
    // Either of the two lines may be picked, so only an empty answer fails.
    EXPECT_NE(voices.speak("Ack", 103.0), "");
    // Three seconds after the last line, a gap that was enough for Ack at 103, so it is Hit's own
    // interval that refuses: 106 - 100 is less than 10.
    EXPECT_EQ(voices.speak("Hit", 106.0), "");  // within its own interval
    // 11 seconds after Hit last spoke at 100. The refused ask at 106 did not restart the interval,
    // or this one would be refused too.
    EXPECT_EQ(voices.speak("Hit", 111.0), "underattack_1");
    EXPECT_EQ(voices.speak("Nothing", 200.0), "");
    voices.setChatterFrequency(0);  // never
    EXPECT_EQ(voices.speak("Hit", 300.0), "");
    voices.setChatterFrequency(128);  // about half of the time
    int spoken = 0;
    // Asks come 3 seconds apart, so the gap between lines refuses none of them and only the
    // frequency thins them out.
    for (int round = 0; round < 200; ++round)
        spoken += !voices.speak("Ack", 400.0 + round * 3.0).empty();
    // Half of 200 is 100 with a standard deviation of about 7, so these bounds lie more than five
    // deviations away and chance alone hardly ever crosses them.
    EXPECT_GT(spoken, 60);
    EXPECT_LT(spoken, 140);
    sound.setMutedActor(SoundEventHandler::kFleetFolder);  // the player's own actor is not heard
    EXPECT_EQ(voices.speak("Hit", 2000.0), "");
}

TEST_F(SoundEventHandlerTest, ChatterThatIsNoTableIsRefusedWithATrace) {
    SoundEventHandler voices;
    ReportCapture reports;
    // Valid Lua whose chatter is a number; the next text does not even parse. Both must leave the
    // table empty.
    EXPECT_FALSE(voices.loadChatter("bad", "chatter = 3"));
    EXPECT_FALSE(voices.loadChatter("bad", "this is not lua"));
    EXPECT_TRUE(voices.chatter().empty());
    EXPECT_EQ(voices.speak("Hit", 0.0), "");
    // Holds when at least one trace or one warning came in; which of the two does not matter.
    EXPECT_FALSE(reports.traces.empty() && reports.warnings.empty());
}

TEST_F(SoundEventHandlerTest, SpeechShowsItsSubtitleWhileItPlaysAndTheMusicDucksUnderIt) {
    SoundManager& sound = *SoundManager::instance();
    const SoundChannel line = sound.playPatch(PatchHandle("speech/campaign/m01_intro"));
    ASSERT_NE(line, kNoSoundChannel);
    EXPECT_EQ(sound.getSubtitle(),
              "After eleven silent years, the outer buoys report engines. Drakth raiders have crossed the border.");
    // Longer than the 600 ms or so that settle() takes, so the line is still speaking when
    // stopSpeech() ends it.
    EXPECT_GT(sound.soundLength(line), 4.0f);
    // The music goes down and comes back over a moment, never in one step.
    const auto settle = [&] {
        // One duck level for each update, 1.0 being music at full level; the first and last
        // entries show whether the change was gradual.
        std::vector<float> ducks;
        for (int frame = 0; frame < 12; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sound.update();
            ducks.push_back(sound.engine()->getMusicDuck());
        }
        return ducks;
    };
    const std::vector<float> down = settle();
    EXPECT_GT(down.front(), down.back());
    EXPECT_LT(down.front(), 1.0f);
    EXPECT_LT(down.back(), 0.5f);
    sound.stopSpeech();
    EXPECT_EQ(sound.getSubtitle(), "");
    const std::vector<float> up = settle();
    EXPECT_LT(up.front(), 1.0f);
    EXPECT_EQ(up.back(), 1.0f);
}

// The options turn speech down to nothing, with its slider or its switch: the lines still run, for their subtitles,
// but nobody hears them, and the music does not dip under a silence. Turned up again, speech brings the dip back.
TEST_F(SoundEventHandlerTest, SpeechTurnedDownToNothingLeavesTheMusicUp) {
    SoundManager& sound = *SoundManager::instance();
    ASSERT_TRUE(sound.hasDevice());
    const auto lowestDuckUnderALine = [&] {
        const SoundChannel line = sound.playPatch(PatchHandle("speech/campaign/m01_intro"));
        // ASSERT_NE returns without a value, which a lambda that returns a float cannot do, hence
        // EXPECT_NE here.
        EXPECT_NE(line, kNoSoundChannel);
        float lowest = 1.0f;
        for (int frame = 0; frame < 10; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sound.update();
            lowest = std::min(lowest, sound.engine()->getMusicDuck());
        }
        EXPECT_FALSE(sound.getSubtitle().empty());
        sound.stopSpeech();
        // Gives the music time to come back up, so that the next call does not measure a dip left
        // over from this one.
        for (int frame = 0; frame < 10; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sound.update();
        }
        return lowest;
    };
    sound.setSpeechVolume(0.0f);
    // Exactly 1.0, the starting value of lowest: not one frame dipped.
    EXPECT_EQ(lowestDuckUnderALine(), 1.0f);
    sound.setSpeechVolume(0.9f);
    EXPECT_LT(lowestDuckUnderALine(), 0.5f);
}

// Speech turned up from nothing while a line speaks brings the dip in under the rest of the line, over a moment as
// always; turned down to nothing again, the music comes back up while the line goes on.
TEST_F(SoundEventHandlerTest, SpeechTurnedUpDuringALineBringsTheDipInGradually) {
    SoundManager& sound = *SoundManager::instance();
    ASSERT_TRUE(sound.hasDevice());
    sound.setSpeechVolume(0.0f);
    const SoundChannel line = sound.playPatch(PatchHandle("speech/campaign/m01_intro"));
    ASSERT_NE(line, kNoSoundChannel);
    const auto settle = [&] {
        std::vector<float> ducks;
        for (int frame = 0; frame < 10; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sound.update();
            ducks.push_back(sound.engine()->getMusicDuck());
        }
        return ducks;
    };
    EXPECT_EQ(settle().back(), 1.0f);
    sound.setSpeechVolume(0.9f);
    const std::vector<float> down = settle();
    EXPECT_GT(down.front(), down.back());
    EXPECT_LT(down.back(), 0.5f);
    sound.setSpeechVolume(0.0f);
    const std::vector<float> up = settle();
    EXPECT_LT(up.front(), 1.0f);
    EXPECT_EQ(up.back(), 1.0f);
    // The music came back because of the volume, not because the line had ended.
    EXPECT_TRUE(sound.isChannelPlaying(line));
}

TEST(SoundEngines, PitchRisesWithSpeedAndStaysInItsRange) {
    EXPECT_LT(SoundManager::enginePitch(0.0f), 1.0f);
    EXPECT_LT(SoundManager::enginePitch(100.0f), SoundManager::enginePitch(300.0f));
    // Equality, not nearness: speeds from 500 up to this one share one capped pitch, and below
    // zero the pitch is that of standing still.
    EXPECT_EQ(SoundManager::enginePitch(1e6f), SoundManager::enginePitch(500.0f));
    EXPECT_EQ(SoundManager::enginePitch(-5.0f), SoundManager::enginePitch(0.0f));
}
