#include "Sound/SoundManager.h"
#include "Debug/ReportCapture.h"
#include "Sim/RandomStream.h"
#include "Sim/SoundPatchID.h"
#include "Sound/Engine/OggDecoder.h"
#include "Sound/Engine/SoundEngine.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

/// The sound manager over the built data, on the device drivers named: "null" mixes and discards, an unknown name
/// opens no device at all.
class SoundManagerOn {
public:
    explicit SoundManagerOn(const char* drivers) {
        m_files.mount("data", builtDataFolder(), 100);
        if (const char* before = std::getenv("ALSOFT_DRIVERS"))
            m_driversBefore = before;
        setenv("ALSOFT_DRIVERS", drivers, 1);  // the first device of the process decides
        EXPECT_TRUE(SoundManager::startup("."));
    }
    ~SoundManagerOn() {
        SoundManager::shutdown();
        // The programs that later tests start take the drivers that the test program was given.
        if (m_driversBefore)
            setenv("ALSOFT_DRIVERS", m_driversBefore->c_str(), 1);
        else
            unsetenv("ALSOFT_DRIVERS");
    }
    SoundManager& operator*() const { return *SoundManager::instance(); }
    SoundManager* operator->() const { return SoundManager::instance(); }

private:
    TempFolder m_files;
    std::optional<std::string> m_driversBefore;
};

/// The level of the one positioned effect playing, once the sound manager has run long enough for it to fade in; -1
/// if none plays.
float positionedLevelAfterFadeIn(SoundManager& sound) {
    for (int frame = 0; frame < 20; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sound.update();
    }
    const SoundEngine& engine = *sound.engine();
    float level = -1.0f;
    for (SoundChannel channel : engine.channelsOf(SoundKind::Effect))
        if (engine.isPositioned(channel))
            level = engine.gain(channel);
    return level;
}

}  // namespace

// The device library picks its drivers once a process, so the run without one is a process of its own.
TEST(SoundManager, WithoutADeviceEverythingIsAcceptedAndNothingPlays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SoundManagerOn sound("no-such-driver");
            const PatchHandle shot("sfx/weapon_shot");
            bool silent = !sound->hasDevice() && shot;  // patches load all the same: the game sees no difference
            silent = silent && sound->play3D(shot, {0, 0, 0}) == kNoSoundChannel;
            silent = silent && !sound->addWorldSound(shot, {});
            sound->playDefaultMusic();
            sound->update();
            silent = silent && sound->playSpeech("nothing") == kNoSoundChannel;
            std::exit(silent ? 0 : 1);
        },
        testing::ExitedWithCode(0), "runs silent");
}

TEST(SoundManager, PlaysEffectsAndEndsThemAndIgnoresStaleChannels) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const SoundChannel click = sound->play2D(PatchHandle("sfx/interface_click"));
    ASSERT_NE(click, kNoSoundChannel);
    EXPECT_TRUE(sound->isChannelPlaying(click));
    EXPECT_NEAR(sound->soundLength(click), 0.06f, 0.001f);
    sound->stopChannel(click, 0.0f);
    EXPECT_FALSE(sound->isChannelPlaying(click));
    sound->stopChannel(click, 0.0f);                                                          // stale: nothing happens
    EXPECT_EQ(sound->play3D(PatchHandle("sfx/weapon_shot"), {1e6f, 0, 0}), kNoSoundChannel);  // out of hearing
    EXPECT_EQ(sound->play2D(PatchHandle("sfx/no_such_patch")), kNoSoundChannel);
}

TEST(SoundManager, OfTwoHundredPositionedSoundsTheNearestAreHeard) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const PatchHandle explosion("sfx/explosion");
    std::vector<std::pair<float, SoundChannel>> played;
    for (int index = 0; index < 200; ++index) {
        const float distance = 1000.0f + static_cast<float>((index * 37) % 200) * 100.0f;
        played.emplace_back(distance, sound->play3D(explosion, {distance, 0, 0}));
    }
    std::sort(played.begin(), played.end());
    const int limit = explosion.get()->maxVoices;
    for (int rank = 0; rank < 200; ++rank)
        EXPECT_EQ(sound->isChannelPlaying(played[rank].second), rank < limit) << played[rank].first;
}

TEST(SoundManager, WorldSoundsLoopAndFollowTheirOwner) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    const SoundEntityHandle engine = sound->addWorldSound(PatchHandle("sfx/engine_loop"), {100, 0, 0});
    ASSERT_TRUE(engine);
    sound->setWorldSoundPosition(engine, {200, 0, 0});
    sound->update();
    EXPECT_TRUE(sound->isWorldSoundValid(engine));
    sound->removeWorldSound(engine);
    EXPECT_FALSE(sound->isWorldSoundValid(engine));
}

// Sounds come and go in any order, as ships are built and die: each handle finds its own sound until it is removed,
// and none after, however many went before it.
TEST(SoundManager, EachWorldSoundIsFoundByItsHandleUntilItIsRemoved) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    const PatchHandle hum("sfx/engine_loop");
    std::vector<std::pair<SoundEntityHandle, float>> kept, removed;  // with where each was placed
    const auto add = [&](int count) {
        for (int index = 0; index < count; ++index) {
            const float x = static_cast<float>(kept.size() + removed.size()) * 10.0f;
            kept.emplace_back(sound->addWorldSound(hum, {x, 0, 1e6f}), x);
            ASSERT_TRUE(kept.back().first);
        }
    };
    const auto check = [&](const char* when) {
        for (const auto& [handle, x] : kept) {
            EXPECT_TRUE(sound->isWorldSoundValid(handle)) << when;
            EXPECT_EQ(sound->getWorldSoundPosition(handle), vector3(x, 0, 1e6f)) << when;
        }
        for (const auto& [handle, x] : removed) {
            EXPECT_FALSE(sound->isWorldSoundValid(handle)) << when;
            sound->setWorldSoundMotion(handle, {}, {}, {});  // ignored
        }
    };
    add(40);
    for (const std::size_t step : {3u, 2u, 1u}) {  // a few from everywhere, then every other, then all but two
        for (std::size_t index = kept.size() - 1; index > 1; index -= std::min(step, index - 1)) {
            sound->removeWorldSound(kept[index].first);
            removed.push_back(kept[index]);
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(index));
            check("as they go");
        }
        add(12);
        check("after new ones");
    }
    sound->removeWorldSound(removed.front().first);  // twice: nothing happens
    check("at the end");
}

// The engine tells a sound out of hearing before it is asked for: exactly those that an empty set of voices refuses,
// at the edge of hearing and at no volume too, and never music, which has voices of its own.
TEST(SoundManager, ASoundIsOutOfHearingWhereverAFreeVoiceRefusesIt) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    SoundEngine& engine = *sound->engine();
    const vector3 eye{100, -50, 20};
    engine.setListener(eye, {0, 1, 0}, {0, 0, 1});
    const auto variant = [](const char* name, auto change) {
        auto patch = std::make_shared<SoundPatch>(*PatchHandle(name).get());
        change(*patch);
        return PatchHandle(std::move(patch));
    };
    const PatchHandle patches[] = {
        PatchHandle("sfx/engine_loop"),
        PatchHandle("sfx/explosion"),
        variant("sfx/explosion", [](SoundPatch& patch) { patch.volume = 0.0f; }),
        variant("sfx/explosion", [](SoundPatch& patch) { patch.priority = 0; }),
        variant("sfx/explosion", [](SoundPatch& patch) { patch.volume = std::nanf(""); }),
        variant("music/calm", [](SoundPatch& patch) { patch.maxDistance = 1.0f; }),
    };
    for (const PatchHandle& patch : patches) {
        ASSERT_TRUE(patch);
        const SoundPatch& data = *patch.get();
        const float edge = data.maxDistance;
        for (const float distance : {0.0f, data.minDistance, 0.5f * edge, std::nextafter(edge, 0.0f), edge,
                                     std::nextafter(edge, 2.0f * edge), 1e9f}) {
            const vector3 place = eye + vector3(0.6f, 0.0f, -0.8f) * distance;
            const bool out = engine.isOutOfHearing(data, place);
            const SoundChannel played = engine.play({.patch = &patch, .positioned = true, .position = place});
            EXPECT_EQ(out, played == kNoSoundChannel) << data.name << " at " << distance;
            engine.stopAll();
        }
    }
}

// A world sound refused a voice draws its sample and pitch as it asks, heard or not, so that what plays after it
// plays the same whether the refused sound was far away or out of hearing.
TEST(SoundManager, AWorldSoundDrawsItsVariationAtEveryAskSoWhatPlaysAfterItIsTheSame) {
    const struct {
        const char* where;
        vector3 place;
        int asks;  // for a voice, the first as it is added
    } cases[] = {
        {"heard", {0, 0, 500}, 1},
        {"at the edge of hearing", {0, 0, 5000}, 4},
        {"far out of hearing", {0, 0, 1e7f}, 4},
    };
    for (const auto& c : cases) {
        SoundManagerOn sound("null");
        ASSERT_TRUE(sound->hasDevice());
        sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
        const PatchHandle hum("sfx/engine_loop");
        const PatchHandle blast("sfx/explosion");
        ASSERT_TRUE(hum && blast);
        ASSERT_EQ(hum.get()->maxDistance, 5000.0f);
        ASSERT_TRUE(sound->addWorldSound(hum, c.place));
        for (int frame = 0; frame < 3; ++frame)
            sound->update();
        const SoundChannel after = sound->play3D(blast, {1000, 0, 0});
        ASSERT_NE(after, kNoSoundChannel) << c.where;

        RandomStream expected;
        for (int ask = 0; ask < c.asks; ++ask)
            expected.getFloat(-hum.get()->pitchVariation, hum.get()->pitchVariation);
        const float pitch = 1.0f + expected.getFloat(-blast.get()->pitchVariation, blast.get()->pitchVariation);
        EXPECT_EQ(sound->engine()->pitch(after), pitch) << c.where;
    }
}

// Sounds that follow ships are moved mostly in the order of the list, but any order moves each its own sound: after
// its neighbour, out of turn, twice running, beside the gap of one removed, and across the sweeps of the gaps. A
// removed sound stays removed, even where the next in turn was expected.
TEST(SoundManager, EachWorldSoundIsMovedByItsHandleInWhateverOrderTheyAreMoved) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    const PatchHandle hum("sfx/engine_loop");
    std::vector<SoundEntityHandle> kept, removed;
    std::vector<vector3> placed;  // where each kept one was last moved to
    for (int index = 0; index < 24; ++index) {
        kept.push_back(sound->addWorldSound(hum, {0, 0, 1e6f}));
        placed.emplace_back(0, 0, 1e6f);
    }
    int moves = 0;
    const auto move = [&](std::size_t index) {
        placed[index] = {static_cast<float>(++moves), 0, 1e6f};
        sound->setWorldSoundMotion(kept[index], placed[index], {}, {});
    };
    const auto check = [&](const char* when) {
        for (std::size_t index = 0; index < kept.size(); ++index)
            EXPECT_EQ(sound->getWorldSoundPosition(kept[index]), placed[index]) << when << ", sound " << index;
        for (const SoundEntityHandle handle : removed)
            EXPECT_FALSE(sound->isWorldSoundValid(handle)) << when;
    };
    const auto remove = [&](std::size_t index) {
        sound->removeWorldSound(kept[index]);
        removed.push_back(kept[index]);
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(index));
        placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(index));
    };
    const auto inOrder = [&] {
        for (std::size_t index = 0; index < kept.size(); ++index)
            move(index);
    };

    inOrder();
    check("in order");
    for (std::size_t index = kept.size(); index-- > 0;)
        move(index);
    check("backwards");
    for (const std::size_t index : {3u, 3u, 4u, 0u, 23u, 22u, 5u})
        move(index);
    check("out of turn and twice running");

    // The one after the last moved is removed, and asked for next.
    move(6);
    const SoundEntityHandle gone = kept[7];
    remove(7);
    sound->setWorldSoundMotion(gone, {-1, 0, 0}, {}, {});
    EXPECT_FALSE(sound->getWorldSoundPosition(gone)) << "a removed sound is not moved";
    move(7);
    check("beside a gap");

    // Removing every other one sweeps the gaps out: the places of the sounds change under the next in turn.
    for (std::size_t index = 0; index < kept.size(); ++index) {
        move(index);
        remove(index);
    }
    inOrder();
    check("across the sweeps");

    // Kept up round after round in one order that is not the list's, as ships are: each sound's follower in the last
    // round is tried first. Followers that are removed, added or swept to other places meanwhile are found all the
    // same.
    for (int index = 0; index < 20; ++index) {
        kept.push_back(sound->addWorldSound(hum, {0, 0, 1e6f}));
        placed.emplace_back(0, 0, 1e6f);
    }
    const auto shuffled = [&] {
        for (std::size_t step = 0; step < kept.size(); ++step)
            move(step * 7 % kept.size());
    };
    ASSERT_NE(kept.size() % 7, 0u);
    shuffled();
    shuffled();
    check("in a learnt order");
    remove(kept.size() / 2);
    shuffled();
    check("with a follower removed");
    kept.push_back(sound->addWorldSound(hum, {0, 0, 1e6f}));
    placed.emplace_back(0, 0, 1e6f);
    shuffled();
    check("with a follower added");
    while (kept.size() > 8)
        remove(kept.size() % 3);
    shuffled();
    shuffled();
    check("after the sweeps moved the learnt followers");
}

// A sound that follows a ship is told where it is, how it moves and which way it faces in one call. It sounds as one
// told the same in three calls, both at once and when it comes back into hearing on a new voice from what it was
// last told.
TEST(SoundManager, AWorldSoundMovedInOneCallSoundsAsOneMovedInThree) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const auto level = [&] { return positionedLevelAfterFadeIn(*sound); };
    // The level as moved, and again once its voice was taken and given back.
    const auto levelsMoved = [&](bool inOneCall, const vector3& heading) {
        const SoundEntityHandle hum = sound->addWorldSound(PatchHandle("sfx/engine_loop"), {0, 0, 3000});
        const vector3 place{400, 0, 900}, velocity{0, 0, 120};
        if (inOneCall) {
            sound->setWorldSoundMotion(hum, place, velocity, heading);
        } else {
            sound->setWorldSoundPosition(hum, place);
            sound->setWorldSoundVelocity(hum, velocity);
            sound->setWorldSoundHeading(hum, heading);
        }
        const float moved = level();
        sound->setOtherSoundsEnabled(false);
        level();
        sound->setOtherSoundsEnabled(true);
        const std::pair levels{moved, level()};
        sound->removeWorldSound(hum);
        level();
        return levels;
    };
    const auto inThree = levelsMoved(false, {0, 0, -5});  // facing the ear: the softest of its cone
    ASSERT_GT(inThree.first, 0.0f);
    EXPECT_FLOAT_EQ(inThree.second, inThree.first);
    EXPECT_LT(inThree.first, levelsMoved(false, {0, 0, 5}).first);
    const auto inOne = levelsMoved(true, {0, 0, -5});
    EXPECT_FLOAT_EQ(inOne.first, inThree.first);
    EXPECT_FLOAT_EQ(inOne.second, inThree.second);
    sound->setWorldSoundMotion({}, {}, {}, {});  // a stale handle is ignored
}

// A sound that follows a ship is told its speed every step, mostly while it has no voice. When it comes into hearing
// on a new voice, for the first time or after losing one, it plays at the pitch of the speed it was last given, or as
// recorded if it was never given one; with its voice, a new speed is heard at once.
TEST(SoundManager, AWorldSoundComingIntoHearingPlaysAtThePitchOfItsLastSpeed) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    const SoundEngine& engine = *sound->engine();
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const vector3 away{0, 0, 1e6f}, near{0, 0, 500}, ahead{0, 0, 1};
    const auto voices = [&] {
        std::vector<SoundChannel> positioned;
        for (SoundChannel channel : engine.channelsOf(SoundKind::Effect))
            if (engine.isPositioned(channel))
                positioned.push_back(channel);
        return positioned;
    };
    const struct {
        const char* moved;
        std::function<void(SoundEntityHandle)> move;
        float pitch;
    } cases[] = {
        {"never", [](SoundEntityHandle) {}, 1.0f},
        {"in one call",
         [&](SoundEntityHandle hum) {
             sound->setWorldSoundMotion(hum, away, {0, 0, 250}, ahead);
         },
         SoundManager::enginePitch(250.0f)},
        {"by its velocity",
         [&](SoundEntityHandle hum) {
             sound->setWorldSoundVelocity(hum, {0, 250, 0});
         },
         SoundManager::enginePitch(250.0f)},
        {"after losing its voice",
         [&](SoundEntityHandle hum) {
             sound->setWorldSoundMotion(hum, near, {0, 0, 100}, ahead);
             sound->update();
             sound->stopAllSounds();
             sound->setWorldSoundMotion(hum, away, {0, 0, 250}, ahead);
         },
         SoundManager::enginePitch(250.0f)},
    };
    for (const auto& c : cases) {
        const SoundEntityHandle hum = sound->addWorldSound(PatchHandle("sfx/engine_loop"), away);
        c.move(hum);
        sound->update();
        EXPECT_TRUE(voices().empty()) << c.moved << ": out of hearing";
        sound->setWorldSoundPosition(hum, near);
        sound->update();
        ASSERT_EQ(voices().size(), 1u) << c.moved;
        EXPECT_EQ(engine.pitch(voices().front()), c.pitch) << c.moved;
        sound->setWorldSoundMotion(hum, near, {}, ahead);
        EXPECT_EQ(engine.pitch(voices().front()), SoundManager::enginePitch(0.0f)) << c.moved;
        sound->removeWorldSound(hum);
        sound->stopAllSounds();
    }
}

// An engine is loudest from behind, where its exhaust points, softer from the side and softest from ahead; a patch
// without cones sounds the same whichever way it faces.
TEST(SoundManager, AWorldSoundFacesTheWayItsHeadingPoints) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const auto levelFacing = [&](const char* patch, const vector3& heading) {
        const SoundEntityHandle hum = sound->addWorldSound(PatchHandle(patch), {0, 0, 300});
        sound->setWorldSoundHeading(hum, heading);
        const float level = positionedLevelAfterFadeIn(*sound);
        sound->removeWorldSound(hum);
        sound->update();
        return level;
    };
    const float behind = levelFacing("sfx/engine_loop", {0, 0, 5});  // flying away: the exhaust faces the ear
    ASSERT_GT(behind, 0.0f);
    EXPECT_NEAR(levelFacing("sfx/engine_loop", {0, 0, -5}) / behind, 0.6f, 0.01f);
    EXPECT_NEAR(levelFacing("sfx/engine_loop", {5, 0, 0}) / behind, 1.0f - 0.4f * 60.0f / 180.0f, 0.01f);
    EXPECT_FLOAT_EQ(levelFacing("sfx/engine_loop", {0, 0, 0}), behind);  // facing nowhere

    const float away = levelFacing("sfx/weapon_shot", {0, 0, 5});
    ASSERT_GT(away, 0.0f);
    EXPECT_FLOAT_EQ(levelFacing("sfx/weapon_shot", {0, 0, -5}), away);
}

// The game's pause fades every sound out and holds it where it was; going on fades it back in from there.
TEST(SoundManager, APauseFadesOutHoldsAndFadesBackIn) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    const SoundChannel music = sound->play2D(PatchHandle("music/calm"));
    ASSERT_NE(music, kNoSoundChannel);
    const auto runFor = [&](int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sound->update();
        }
    };
    runFor(200);
    const float before = sound->getChannelTime(music);
    sound->pause(true, 0.3f);
    runFor(100);
    EXPECT_GT(sound->getChannelTime(music), before);  // still fading out
    runFor(400);
    const float held = sound->getChannelTime(music);
    runFor(300);
    EXPECT_EQ(sound->getChannelTime(music), held);
    EXPECT_TRUE(sound->isChannelPlaying(music));
    sound->pause(false, 0.3f);
    runFor(300);
    EXPECT_GT(sound->getChannelTime(music), held);
}

// The switches of music, speech and the other sounds while a movie plays hold for what is already playing too.
TEST(SoundManager, SwitchesOfMusicSpeechAndOtherSoundsHoldForWhatPlays) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    SoundEngine& engine = *sound->engine();
    const PatchHandle calm("music/calm"), shot("sfx/etg/gun_fire"), click("sfx/interface_click");

    sound->setMusicEnabled(false);
    EXPECT_EQ(sound->play2D(calm), kNoSoundChannel);
    sound->playStinger(calm);
    EXPECT_TRUE(engine.channelsOf(SoundKind::Music).empty());
    sound->setMusicEnabled(true);
    EXPECT_NE(sound->play2D(calm), kNoSoundChannel);

    const SoundChannel line = sound->playPatch(PatchHandle("speech/campaign/m01_intro"));
    ASSERT_NE(line, kNoSoundChannel);
    sound->setSpeechEnabled(false);
    EXPECT_TRUE(engine.isStopping(line));
    EXPECT_EQ(sound->playPatch(PatchHandle("speech/campaign/m01_won")), kNoSoundChannel);
    sound->setSpeechEnabled(true);
    {
        ReportCapture reports;
        EXPECT_EQ(sound->playSpeech(""), kNoSoundChannel);  // no file, no trace
        EXPECT_TRUE(reports.traces.empty());
    }

    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const SoundChannel battle = sound->play3D(shot, {0, 0, 500});
    const SoundChannel button = sound->play2D(click);
    const SoundEntityHandle engineHum = sound->addWorldSound(PatchHandle("sfx/engine_loop"), {0, 0, 300});
    ASSERT_NE(battle, kNoSoundChannel);
    sound->setOtherSoundsEnabled(false);  // a movie begins
    EXPECT_TRUE(engine.isStopping(battle));
    EXPECT_FALSE(engine.isStopping(button));
    EXPECT_EQ(sound->play3D(shot, {0, 0, 500}), kNoSoundChannel);
    for (int frame = 0; frame < 20; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sound->update();
    }
    EXPECT_FALSE(sound->isChannelPlaying(battle));
    EXPECT_TRUE(sound->isWorldSoundValid(engineHum));
    const auto positioned = [&] {
        int count = 0;
        for (SoundChannel channel : engine.channelsOf(SoundKind::Effect))
            count += engine.isPositioned(channel);
        return count;
    };
    EXPECT_EQ(positioned(), 0);
    const SoundEntityHandle arrival = sound->addWorldSound(PatchHandle("sfx/engine_loop"), {0, 0, 400});
    EXPECT_TRUE(sound->isWorldSoundValid(arrival));
    EXPECT_EQ(positioned(), 0);          // a ship that comes in under the movie is not heard yet
    sound->setOtherSoundsEnabled(true);  // it ends: the engines hum again
    sound->update();
    EXPECT_EQ(positioned(), 2);
}

// A line let speak past the switch is heard to its end, or through its fade when it is stopped; once it is over the
// switch is off in full, so that a sound of the speech kind played in the world, which the switch does not refuse, is
// silent as before the line.
TEST(SoundManager, ALineLetSpeakPastTheSwitchLeavesItFullyOffOnceItEnds) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    SoundEngine& engine = *sound->engine();
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    sound->setSpeechSubtitlePath("speech/allships/fleet");
    const PatchHandle spoken("speech/campaign/m01_won");
    const auto heardInTheWorld = [&] {
        const SoundChannel voice = sound->play3D(spoken, {0, 0, 300});
        EXPECT_NE(voice, kNoSoundChannel);
        sound->update();
        const float gain = engine.gain(voice);
        sound->stopChannel(voice, 0.0f);
        return gain > 0.0f;
    };
    ASSERT_TRUE(heardInTheWorld());
    sound->setSpeechEnabled(false);
    EXPECT_FALSE(heardInTheWorld()) << "switched off, speech is silent";

    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped as it speaks" : "spoken to its end");
        sound->setSpeechEnabled(true);
        const SoundChannel line = sound->playSpeech("launched_1");  // the shortest line, a little over a second
        ASSERT_NE(line, kNoSoundChannel);
        sound->setSpeechOffAfterLine();
        if (stopped) {
            sound->stopSpeech();
            sound->setSpeechOffAfterLine();  // as the end of a cinematic gives back a switch that was off
        }
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sound->isChannelPlaying(line) && std::chrono::steady_clock::now() < giveUp) {
            EXPECT_EQ(engine.isStopping(line), stopped);
            EXPECT_GT(engine.gain(line), 0.0f) << "the line is cut short";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sound->update();
        }
        ASSERT_FALSE(sound->isChannelPlaying(line));
        EXPECT_EQ(sound->playSpeech("launched_1"), kNoSoundChannel);
        EXPECT_FALSE(heardInTheWorld()) << "the speech stays up after the line";
    }
    sound->setSpeechEnabled(true);
    EXPECT_TRUE(heardInTheWorld());
}

// Under a movie the music fades away without stopping and comes back after it, while the movie's own track, music
// though it be, keeps its level and outlasts a change of music.
TEST(SoundManager, MusicFadesAwayUnderAMovieAndComesBackButTheMoviesTrackPlaysOn) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    SoundEngine& engine = *sound->engine();
    const auto runFor = [&](int milliseconds) {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sound->update();
        }
    };
    const SoundChannel music = sound->play2D(PatchHandle("music/calm"));
    ASSERT_NE(music, kNoSoundChannel);
    runFor(100);
    const float level = engine.gain(music);
    ASSERT_GT(level, 0.1f);

    const SoundChannel track = sound->play2D(PatchHandle("music/battle"));  // the movie element starts its track first
    ASSERT_NE(track, kNoSoundChannel);
    runFor(100);
    const float trackLevel = engine.gain(track);
    sound->setOtherSoundsEnabled(false, track);
    runFor(400);
    EXPECT_GT(engine.gain(music), 0.0f);  // fading, not cut
    EXPECT_LT(engine.gain(music), level);
    runFor(900);
    EXPECT_EQ(engine.gain(music), 0.0f);
    EXPECT_TRUE(sound->isChannelPlaying(music));
    EXPECT_FLOAT_EQ(engine.gain(track), trackLevel);
    sound->stopMusic(0.1f);  // a script changes the music meanwhile: the movie's track is not the music it stops
    runFor(200);
    EXPECT_TRUE(sound->isChannelPlaying(track));
    EXPECT_FALSE(sound->isChannelPlaying(music));

    const SoundChannel again = sound->play2D(PatchHandle("music/calm"));
    EXPECT_EQ(again, kNoSoundChannel);   // nothing new starts under a movie
    sound->setOtherSoundsEnabled(true);  // it ends
    const SoundChannel after = sound->play2D(PatchHandle("music/calm"));
    ASSERT_NE(after, kNoSoundChannel);
    runFor(1200);
    EXPECT_NEAR(engine.gain(after), level, 0.01f);
}

// A patch that is missing, and one whose sample is missing, are told once each however often they are asked for,
// and everything else plays on.
TEST(SoundManager, AMissingPatchOrSampleIsToldOnceAndTheRestPlaysOn) {
    TempFolder mod;
    mod.mount("data", mod.path(), 200);
    mod.write("sound/sfx/lost_sample.patch", R"(patch = { kind = "effect", samples = { "sfx/never_made" } })");
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    ReportCapture reports;
    for (int time = 0; time < 3; ++time) {
        EXPECT_EQ(sound->play2D(PatchHandle("sfx/patch_nobody_made")), kNoSoundChannel);
        EXPECT_EQ(sound->play3D(PatchHandle("sfx/lost_sample"), {0, 0, 100}), kNoSoundChannel);
        sound->update();
    }
    const std::size_t told = reports.traces.size() + reports.warnings.size();
    EXPECT_EQ(told, 2u);
    EXPECT_TRUE(reports.contains("patch_nobody_made"));
    EXPECT_TRUE(reports.contains("never_made"));
    EXPECT_NE(sound->play2D(PatchHandle("sfx/interface_click")), kNoSoundChannel);
}

// As a level loads, the samples of the effect patches that it holds, or that its definitions name, are decoded, so
// that their first playing reads no file. A patch that loads later is decoded when it first plays, and a sample that
// is missing or damaged is refused once, whether at the load or at a playing.
TEST(SoundManager, ALevelsEffectsAreDecodedAsItLoadsAndTheRestWhenFirstPlayed) {
    TempFolder mod;
    mod.mount("data", mod.path(), 200);
    std::ifstream hit(builtDataFolder() / "sound/sfx/hit.ogg", std::ios::binary);
    const std::vector<std::uint8_t> hitBytes{std::istreambuf_iterator<char>(hit), {}};
    ASSERT_FALSE(hitBytes.empty());
    mod.write("sound/sfx/late_copy.ogg", hitBytes);
    mod.write("sound/sfx/named_copy.ogg", hitBytes);
    mod.write("sound/sfx/broken.ogg", "no sound at all");
    mod.write("sound/sfx/late_patch.patch", R"(patch = { kind = "effect", samples = { "sfx/late_copy" } })");
    mod.write("sound/sfx/level_lost.patch", R"(patch = { kind = "effect", samples = { "sfx/level_never_made" } })");
    mod.write("sound/sfx/level_broken.patch", R"(patch = { kind = "effect", samples = { "sfx/broken" } })");
    mod.write("sound/sfx/level_named.patch", R"(patch = { kind = "effect", samples = { "sfx/named_copy" } })");
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    SoundEngine& engine = *sound->engine();
    const std::string copy = "data:sound/sfx/late_copy.ogg";

    const PatchHandle shot("sfx/weapon_shot"), lost("sfx/level_lost"), broken("sfx/level_broken");
    const PatchHandle music("music/calm");
    ASSERT_TRUE(shot && lost && broken && music);
    const std::string& shotSample = shot.get()->samples.front();
    EXPECT_FALSE(engine.holdsSample(shotSample));
    ReportCapture reports;
    sound->loadLevelSamples();
    EXPECT_TRUE(engine.holdsSample(shotSample));
    EXPECT_FALSE(engine.holdsSample(music.get()->samples.front()));  // streamed as it plays
    EXPECT_FALSE(engine.holdsSample(copy));                          // no patch of the level names it

    const SoundChannel first = sound->play3D(shot, {0, 0, 100});
    ASSERT_NE(first, kNoSoundChannel);
    EXPECT_GT(sound->soundLength(first), 0.0f);
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(sound->play3D(lost, {0, 0, 100}), kNoSoundChannel);
        EXPECT_EQ(sound->play3D(broken, {0, 0, 100}), kNoSoundChannel);
    }
    EXPECT_EQ(reports.traces.size() + reports.warnings.size(), 2u);
    EXPECT_TRUE(reports.contains("level_never_made"));
    EXPECT_TRUE(reports.contains("broken.ogg"));

    // A patch that a script names after the load.
    const PatchHandle late("sfx/late_patch");
    ASSERT_TRUE(late);
    EXPECT_FALSE(engine.holdsSample(copy));
    const SoundChannel played = sound->play2D(late);
    ASSERT_NE(played, kNoSoundChannel);
    EXPECT_TRUE(engine.holdsSample(copy));
    EXPECT_GT(sound->soundLength(played), 0.0f);

    // A patch that only a definition names, not yet loaded, is loaded and decoded with the level.
    const std::string named = "data:sound/sfx/named_copy.ogg";
    sound->loadLevelSamples();
    EXPECT_FALSE(engine.holdsSample(named));
    soundPatchID("sfx/level_named");
    sound->loadLevelSamples();
    EXPECT_TRUE(engine.holdsSample(named));
}

// Reloading reads again what was refused: a patch that a modder has since put in place plays.
TEST(SoundManager, AReloadReadsAgainWhatWasRefused) {
    TempFolder mod;
    mod.mount("data", mod.path(), 200);
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    EXPECT_FALSE(PatchHandle("sfx/late_patch"));
    mod.write("sound/sfx/late_patch.patch", R"(patch = { kind = "effect", samples = { "sfx/hit" } })");
    EXPECT_FALSE(PatchHandle("sfx/late_patch"));  // refused names are not read again at every play
    sound->reload();
    EXPECT_NE(sound->play2D(PatchHandle("sfx/late_patch")), kNoSoundChannel);
}

TEST(SoundManager, TheGamesMusicFollowsTheFightingUnlessAScriptChoseIt) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    SoundEngine& engine = *sound->engine();
    sound->playDefaultMusic();
    sound->stopMusic(2.0f);  // the front end's music fades as the game starts
    sound->playLevelMusic();
    const auto playing = [&] {
        std::vector<std::string> files;
        for (SoundChannel channel : engine.channelsOf(SoundKind::Music))
            if (!engine.isStopping(channel))
                files.push_back(engine.sampleOf(channel));
        return files;
    };
    EXPECT_EQ(playing(), std::vector<std::string>{"data:sound/music/calm.ogg"});
    sound->reportNearestShip(40000.0f, true);  // too far off to matter
    EXPECT_FALSE(sound->isBattleMusic());
    sound->reportNearestShip(1500.0f, false);
    EXPECT_FALSE(sound->isBattleMusic());
    sound->setSensorsManagerMode(true);  // over the strategic map the music stays as it is
    sound->reportNearestShip(1500.0f, true);
    EXPECT_FALSE(sound->isBattleMusic());
    sound->setSensorsManagerMode(false);
    sound->reportNearestShip(1500.0f, true);
    EXPECT_TRUE(sound->isBattleMusic());
    // The battle music sets in at once, on the other stream, while the calm music fades out under it: no moment of
    // the change is without music.
    EXPECT_EQ(playing(), std::vector<std::string>{"data:sound/music/battle.ogg"});
    EXPECT_EQ(engine.channelsOf(SoundKind::Music).size(), 2u);
    for (int frame = 0; frame < 30; ++frame) {
        sound->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(playing(), std::vector<std::string>{"data:sound/music/battle.ogg"});
    }
    sound->playMusic(PatchHandle("music/frontend"), 0, 0.0f);
    sound->reportNearestShip(1500.0f, true);
    sound->playLevelMusic();                  // a stream is open: it goes on
    sound->reportNearestShip(1500.0f, true);  // a fight, after the level chose its music
    sound->playMusic(PatchHandle("music/frontend"), 0, 0.0f);
    sound->reportNearestShip(1500.0f, false);
    sound->update();
    EXPECT_EQ(playing(), std::vector<std::string>{"data:sound/music/frontend.ogg"});  // the script's choice stands
}

TEST(SoundManager, ABattleHeardNearTheCameraBringsTheBattleMusicWhicheverShipIsNearest) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    sound->playLevelMusic();
    const PatchHandle shot("data:sound/sfx/etg/gun_fire");
    for (int index = 0; index < 4; ++index)
        sound->play3D(shot, {static_cast<float>(index) * 100.0f, 0, 500});
    sound->reportNearestShip(300.0f, false);
    EXPECT_FALSE(sound->isBattleMusic());  // a few shots are no battle
    for (int index = 0; index < 8; ++index)
        sound->play3D(shot, {static_cast<float>(index) * 100.0f, 0, 800});
    sound->reportNearestShip(300.0f, false);
    EXPECT_TRUE(sound->isBattleMusic());
}

// A game that ends in the thick of a fight, as a mission does when its last raider goes, leaves its shots behind: the
// next game, loaded at once, starts to its calm music.
TEST(SoundManager, TheNextGameStartsCalmAfterAGameThatEndedInAFight) {
    SoundManagerOn sound("null");
    ASSERT_TRUE(sound->hasDevice());
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    sound->playLevelMusic();
    const PatchHandle shot("data:sound/sfx/etg/gun_fire");
    for (int index = 0; index < 16; ++index)
        sound->play3D(shot, {static_cast<float>(index) * 100.0f, 0, 800});
    sound->reportNearestShip(300.0f, false);
    ASSERT_TRUE(sound->isBattleMusic());

    sound->stopGameSounds();
    ASSERT_TRUE(sound->prepareForGame());
    sound->playLevelMusic();
    sound->reportNearestShip(300.0f, false);  // the next game's ships, at rest
    EXPECT_FALSE(sound->isBattleMusic());
    const SoundEngine& engine = *sound->engine();
    std::vector<std::string> playing;
    for (SoundChannel channel : engine.channelsOf(SoundKind::Music))
        if (!engine.isStopping(channel))
            playing.push_back(engine.sampleOf(channel));
    EXPECT_EQ(playing, std::vector<std::string>{"data:sound/music/calm.ogg"});
}

namespace {

/// The left channel of a wave file that the device library wrote, as 32-bit floats.
std::vector<float> leftChannel(const std::string& bytes) {
    const std::size_t data = bytes.find("data");
    std::vector<float> left;
    for (std::size_t at = data + 8; data != std::string::npos && at + 8 <= bytes.size(); at += 8) {
        float value = 0.0f;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        left.push_back(value);
    }
    return left;
}

/// Plays in a process of its own, whose device writes what it hears to a file, and gives the left channel of what
/// it heard. `play` gives the process's exit code: 0 when all went as it should. The device library picks its driver
/// and its settings once a process, and the process of its own runs the test again from the start: it takes the
/// first run's folder from the environment.
std::vector<float> heardWhile(const std::function<int(SoundManager&)>& play) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder out;
    setenv("VKR_HEARD_FOLDER", out.path().c_str(), 0);
    const std::filesystem::path folder = std::getenv("VKR_HEARD_FOLDER");
    const std::string heard = (folder / "heard.wav").string();
    const std::string settings = (folder / "device.conf").string();
    std::ofstream(settings) << "[general]\nfrequency = 44100\nsample-type = float32\n[wave]\nfile = " << heard << "\n";
    EXPECT_EXIT(
        {
            setenv("ALSOFT_CONF", settings.c_str(), 1);
            SoundManagerOn sound("wave");
            std::exit(play(*sound));
        },
        testing::ExitedWithCode(0), "");
    unsetenv("VKR_HEARD_FOLDER");
    return leftChannel(out.read("heard.wav"));
}

}  // namespace

// A sound stopped at once, or ended by its fade, leaves at the level it had and would click; it fades away instead.
// The device writes what it hears to a file, which a process of its own must ask for.
TEST(SoundManager, ASoundCutShortFadesAwayRatherThanStoppingInOneSample) {
    const std::vector<float> left = heardWhile([](SoundManager& sound) {
        const PatchHandle engine("sfx/engine_loop");  // loud and looped: it sounds whenever it is cut
        const auto hold = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                sound.update();
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        };
        for (const float fade : {0.0f, 0.1f}) {
            const SoundChannel channel = sound.play2D(engine, 0.05f);
            hold(25);
            sound.stopChannel(channel, fade);
            if (sound.isChannelPlaying(channel) != (fade > 0.0f))
                return 2;  // the channel is free at once; only the sound fades
            hold(20);
        }
        return 0;
    });
    ASSERT_GT(left.size(), 44100u / 2);
    float loudest = 0.0f, largestStep = 0.0f;
    for (std::size_t index = 1; index < left.size(); ++index) {
        loudest = std::max(loudest, std::abs(left[index]));
        largestStep = std::max(largestStep, std::abs(left[index] - left[index - 1]));
    }
    EXPECT_GT(loudest, 0.05f);
    EXPECT_LT(largestStep, 0.1f * loudest);  // the hum's own steepest slope is under a twentieth of its peak
}

// Music is streamed, its next pieces decoded ahead while the frames go on: what the device hears, through many pieces
// and past each, is the track as its file decodes, sample for sample, at the level of the channel.
TEST(SoundManager, StreamedMusicIsHeardAsItsFileDecodes) {
    const std::vector<float> left = heardWhile([](SoundManager& sound) {
        if (sound.play2D(PatchHandle("music/calm")) == kNoSoundChannel)
            return 2;
        for (int frame = 0; frame < 150; ++frame) {
            sound.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return 0;
    });

    std::ifstream file(builtDataFolder() / "sound/music/calm.ogg", std::ios::binary);
    std::string error;
    const std::unique_ptr<OggDecoder> decoder =
        OggDecoder::open({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}, error);
    ASSERT_TRUE(decoder) << error;
    ASSERT_EQ(decoder->channels(), 1);
    const std::optional<std::vector<std::int16_t>> track = OggDecoder::decodeAll(*decoder);
    ASSERT_TRUE(track);

    const auto first = [](const auto& samples) {
        return static_cast<std::size_t>(std::ranges::find_if(samples, [](auto value) { return value != 0; }) -
                                        samples.begin());
    };
    // A frame that comes late on a loaded machine lets the queued pieces run out: the device is silent until the
    // next frame feeds it, and the track goes on from where it stopped. Each stretch heard between silences is
    // compared on its own, from where the stretch before it ended; the track is never silent this long.
    constexpr std::size_t kSilence = 64;
    struct Stretch {
        std::size_t begin, end;
    };
    std::vector<Stretch> stretches;
    for (std::size_t at = first(left); at < left.size();) {
        Stretch stretch{at, at};
        for (std::size_t zeros = 0; at < left.size() && zeros < kSilence; ++at) {
            zeros = left[at] != 0.0f ? 0 : zeros + 1;
            if (zeros == 0)
                stretch.end = at + 1;
        }
        stretches.push_back(stretch);
        while (at < left.size() && left[at] == 0.0f)
            ++at;
    }
    const std::size_t start = first(*track);
    const auto decoded = [&](std::size_t at) { return static_cast<double>((*track)[at]) / 32768.0; };
    // Past the device's first ramp of the level at each start, through a good many buffers of the stream.
    constexpr std::size_t kRamp = 2000, kTail = 100, kMatch = 4096, kSearch = 64;
    struct Compared {
        std::size_t heard, track, length;
    };
    std::vector<Compared> compared;
    std::size_t trackAt = start;
    for (const Stretch& stretch : stretches) {
        if (!compared.empty() || trackAt != start) {
            // Where the device took up the track again: the offset near the expected one that the heard shape
            // follows best.
            double best = -1.0;
            std::size_t bestAt = trackAt;
            for (std::size_t at = trackAt - std::min(trackAt, kSearch); at <= trackAt + kSearch; ++at) {
                double both = 0.0, alone = 0.0, heard = 0.0;
                for (std::size_t index = kRamp; index < kRamp + kMatch; ++index) {
                    if (stretch.begin + index >= stretch.end || at + index >= track->size())
                        break;
                    both += left[stretch.begin + index] * decoded(at + index);
                    alone += decoded(at + index) * decoded(at + index);
                    heard += left[stretch.begin + index] * left[stretch.begin + index];
                }
                const double match = alone > 0.0 && heard > 0.0 ? both / std::sqrt(alone * heard) : -1.0;
                if (match > best) {
                    best = match;
                    bestAt = at;
                }
            }
            trackAt = bestAt;
        }
        const std::size_t length =
            std::min(stretch.end - stretch.begin, track->size() - std::min(track->size(), trackAt));
        if (length > kRamp + kTail)
            compared.push_back({stretch.begin + kRamp, trackAt + kRamp, length - kRamp - kTail});
        trackAt += stretch.end - stretch.begin;
    }
    std::size_t heardInAll = 0;
    double both = 0.0, alone = 0.0, peak = 0.0;
    for (const Compared& part : compared) {
        heardInAll += part.length;
        for (std::size_t index = 0; index < part.length; ++index) {
            both += left[part.heard + index] * decoded(part.track + index);
            alone += decoded(part.track + index) * decoded(part.track + index);
            peak = std::max(peak, std::abs(decoded(part.track + index)));
        }
    }
    ASSERT_GT(heardInAll, 6 * 8192u) << "too little was heard";
    EXPECT_LE(stretches.size(), 4u) << "the stream ran dry again and again";
    const double level = both / alone;
    EXPECT_GT(level, 0.1);
    for (const Compared& part : compared)
        for (std::size_t index = 0; index < part.length; ++index)
            ASSERT_NEAR(left[part.heard + index], level * decoded(part.track + index), 1e-3 * peak)
                << "sample " << part.track + index - start << " of the track";
}

TEST(SoundManager, AVoiceTakenByALouderSoundFadesOnASpareSourceWhileOneIsFree) {
    SoundManagerOn sound("null");
    TempFolder patches;
    patches.mount("data", patches.path() / "data", 200);
    patches.write("data/sound/test/hum.patch", R"(patch = { kind = "effect", samples = { "sfx/engine_loop" },
        minDistance = 100, maxDistance = 10000, priority = 10, maxVoices = 32, loop = 1 })");
    patches.write("data/sound/test/blast.patch", R"(patch = { kind = "effect", samples = { "sfx/explosion" },
        minDistance = 100, maxDistance = 10000, priority = 90, maxVoices = 32 })");
    sound->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    SoundEngine& engine = *sound->engine();
    const PatchHandle hum("test/hum"), blast("test/blast");
    ASSERT_TRUE(hum && blast);
    std::vector<SoundChannel> far;
    for (std::size_t index = 0; index < SoundEngine::kEffectVoices; ++index)
        far.push_back(sound->play3D(hum, {0, 0, 3000.0f + static_cast<float>(index)}));
    ASSERT_EQ(std::ranges::count(far, kNoSoundChannel), 0);
    EXPECT_EQ(engine.cutVoicesSounding(), 0u);

    // Each near blast takes the farthest hum's voice; the hum goes on fading where it was.
    for (std::size_t cut = 1; cut <= SoundEngine::kCutVoices + 2; ++cut) {
        ASSERT_NE(sound->play3D(blast, {0, 0, 100}), kNoSoundChannel);
        EXPECT_EQ(engine.cutVoicesSounding(), std::min(cut, SoundEngine::kCutVoices)) << "past the spares: at once";
    }
    EXPECT_EQ(std::ranges::count_if(far, [&](SoundChannel channel) { return sound->isChannelPlaying(channel); }),
              static_cast<std::ptrdiff_t>(SoundEngine::kEffectVoices - SoundEngine::kCutVoices - 2));
    engine.update(SoundEngine::kCutFade / 2);
    EXPECT_EQ(engine.cutVoicesSounding(), SoundEngine::kCutVoices);
    // However slow the frames, a fade takes a few of them, and the silence one more before the sources are spare.
    int frames = 0;
    for (; frames < 10 && engine.cutVoicesSounding() > 0; ++frames)
        engine.update(1.0f);
    EXPECT_EQ(engine.cutVoicesSounding(), 0u);
    EXPECT_GE(frames, 3);
}
