// Saved games whose checksum is right and whose content is not: the load fails somewhere in the middle.

#include "App/Session/GameObj.h"
#include "Debug/Debug.h"
#include "MainUI/PingManager.h"
#include "ScriptAPI/Vorn.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Universe.h"
#include "Sound/Engine/SoundEngine.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"
#include "Support/Game/ResealedSave.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The shortest cut and the first altered byte both lie at this offset, so nothing before it is
// ever altered. It has to stay at 5 or more: the cuts below widen by margin / 5, which is zero for
// anything smaller, and their loop would never end.
constexpr std::size_t kPastHeader = 40;

// Plays a small level for four seconds and returns its full save as bytes. The game is left
// running and is not stepped after the save, so a state text taken right after the call describes
// the saved moment.
Bytes saveGameUnderWay(TestGame& game) {
    game.start(R"(
        addAsteroid("Asteroid_2", {900, 0, 3000}, 100, 0, 0, 0, 0)
        addNebula("mist", "Nebula_1", {0, 0, 9000}, {1, 1, 1, 1}, 0, 800)
        addSphere("Home", {0, 0, 0}, 500)
        addSquadron("carrier", "Kor_Carrier", {-1500, 0, 0}, 0, {0, 0, 0}, 0, 0)
        addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 2, 0)
        addSquadron("raider", "Drk_Corvette", {0, 0, 1500}, 1, {0, 180, 0}, 1, 0)
        createSOBGroup("Fleet")
        addToSOBGroup("wing", "Fleet"))");
    game.squadron("wing").move({500, 200, 3000}, false, CommandOrigin::Script);
    game.run(4s);
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::Full);
    return {data.stream().bytes().begin(), data.stream().bytes().end()};
}

// Tells a load that succeeds (true) from one refused with Match::Error (false). The bytes are
// resealed on each call, so a caller can cut or alter them freely.
bool loads(TestGame& game, const Bytes& bytes) {
    try {
        game.match().load(game.files.write("crafted.sav", resealed(bytes, SaveEncoding::Binary)));
        return true;
    } catch (const FatalError&) {
        // A fatal error does not count as a refusal: it goes on to the test and fails it. Handlers
        // are tried in order, so this one stands first.
        throw;
    } catch (const Match::Error&) {
        return false;
    }
}

bool isAnythingLeft() {
    return GameObj::exists() || Universe::exists() || Vorn::i() || PingManager::instance() || !saveObjectList.empty();
}

}  // namespace

TEST(DamagedSave, WhereverItEndsNothingIsLeftAndTheNextLoadWorks) {
    TestGame game;
    game.expectReport("crafted.sav");
    const Bytes whole = saveGameUnderWay(game);
    const std::string state = game.stateText();

    // The short sections are at both ends, so the cuts are closest there.
    for (std::size_t margin = kPastHeader; margin < whole.size() / 2; margin += margin / 5) {
        // Margins run 40, 48, 57, 68 and so on. Each is used twice: in a save of 10000 bytes the
        // first pair keeps 40 and then 9960 bytes.
        for (const std::size_t length : {margin, whole.size() - margin}) {
            ASSERT_FALSE(loads(game, Bytes(whole.begin(), whole.begin() + length))) << length;
            ASSERT_FALSE(isAnythingLeft()) << length;
        }
    }
    // The same TestGame has been through all the refusals by now, so this also shows that none of
    // them spoils a later good load.
    ASSERT_TRUE(loads(game, whole));
    EXPECT_TRUE(SameState(state, game.stateText()));
}

TEST(DamagedSave, AlteredItLoadsOrIsRefusedAndNeverCrashes) {
    constexpr std::size_t kTries = 100;
    TestGame game;
    game.expectReport("");
    const Bytes whole = saveGameUnderWay(game);
    // The step is rounded down, so there may be a try more than kTries: 25050 bytes give steps of
    // 250 and 101 offsets, from 40 to 25040. A save shorter than kTries bytes would make the step
    // zero.
    for (std::size_t at = kPastHeader; at < whole.size(); at += whole.size() / kTries) {
        // A fresh copy for each try keeps the damage to a single flipped bit.
        Bytes altered = whole;
        altered[at] ^= 0x04;
        // Either outcome is accepted. A game that does load is stepped, so that the altered state
        // is also played, and then ended, since the check below expects nothing left in both
        // cases.
        if (loads(game, altered)) {
            game.step(2);
            game.match().end();
        }
        ASSERT_FALSE(isAnythingLeft()) << at;
    }
}

TEST(DamagedSave, OneThatNeedsWhatIsNoLongerInstalledIsRefused) {
    for (const char* file : {"testscript.lua", "ship/kor_fighter/kor_fighter.ship"}) {
        TestGame game;
        game.expectReport("");
        const Bytes whole = saveGameUnderWay(game);
        // The file is spoilt only once the save exists, and the game is launched again before the
        // load. Each file gets its own TestGame, so only one is broken at a time.
        game.writeData(file, "this is not Lua");
        game.launch();
        EXPECT_FALSE(loads(game, whole)) << file;
        EXPECT_FALSE(isAnythingLeft()) << file;
    }
}

namespace {

/// Where the section of that tag ends: the last tag of that name closes it.
std::size_t endOfSection(const Bytes& bytes, std::string_view tag) {
    const std::string text = std::string(tag) + ':';
    // With no match, find_end gives an empty range at the end, which is the case tested next.
    // Otherwise the offset returned lies past the colon: "Viewer:" last found at 500 gives 507, so
    // a cut there keeps the closing tag.
    const auto found = std::ranges::find_end(bytes, text).begin();
    if (found == bytes.end())
        throw std::logic_error("The save holds no section " + std::string(tag));
    return static_cast<std::size_t>(found - bytes.begin()) + text.size();
}

}  // namespace

// Nothing owns a sound that a level places, to remove it, and the speech that a script silences stays silent until
// something says otherwise: both end with their game. A load brings back the saved game's, and may still be refused
// after the universe and the level have been read.
TEST(DamagedSave, WhatAGameSetInTheSoundEndsWithItHoweverItEnds) {
    TestGame game;
    game.expectReport("crafted.sav");
    std::string level = TestGame::makeLevel(R"(addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 2, 0))");
    const std::string_view silent = "function NonDetermChunk() end";
    // The text must match what makeLevel() writes exactly: if it is not found, replace() throws
    // std::out_of_range.
    level.replace(level.find(silent), silent.size(),
                  R"(function NonDetermChunk() addAmbientSound("sfx/engine_loop", {0, 0, 0}) end)");
    game.writeData("leveldata/multiplayer/deathmatch/humming.level", level);
    game.writeScript(R"(function OnInit() Sound_EnableAllSpeech(0) Sound_SpeechSubtitlePath("speech:campaign") end)");
    game.startLevel("humming");
    SoundManager& sound = *SoundManager::instance();
    const std::size_t inGame = sound.countWorldSounds();
    // These checks give the later ones their meaning: without a sound placed and speech silenced
    // first, finding nothing left would prove nothing. The engine must exist because the lambda
    // below dereferences it.
    ASSERT_GT(inGame, 0u);
    ASSERT_NE(sound.engine(), nullptr);
    ASSERT_FALSE(sound.isSpeechEnabled());
    ASSERT_FALSE(sound.getSpeechSubtitlePath().empty());
    game.run(1s);
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::Full);
    const Bytes whole(data.stream().bytes().begin(), data.stream().bytes().end());

    const auto expectNothingLeft = [&](const char* ending) {
        EXPECT_EQ(sound.countWorldSounds(), 0u) << ending;
        EXPECT_TRUE(sound.isSpeechEnabled()) << ending;
        EXPECT_EQ(sound.getSpeechSubtitlePath(), "") << ending;
        // The menus have their music again: the game's fades, and nothing of the game stops the front end's.
        std::vector<std::string> music;
        // Channels that are already stopping are passed over, as the game's music may still be
        // fading out when this runs.
        for (SoundChannel channel : sound.engine()->channelsOf(SoundKind::Music))
            if (!sound.engine()->isStopping(channel))
                music.push_back(sound.engine()->sampleOf(channel));
        EXPECT_EQ(music, std::vector<std::string>{"data:sound/music/frontend.ogg"}) << ending;
    };
    game.match().end();
    expectNothingLeft("played");
    ASSERT_TRUE(loads(game, whole));
    EXPECT_EQ(sound.countWorldSounds(), inGame);
    EXPECT_FALSE(sound.isSpeechEnabled());
    game.match().end();
    expectNothingLeft("loaded");
    for (const char* refusedAfter : {"Universe", "Viewer", "Interpolator"}) {
        // The cut falls right after the section's closing tag, so that section is whole and the
        // load fails on what comes after it.
        ASSERT_FALSE(loads(game, Bytes(whole.begin(), whole.begin() + endOfSection(whole, refusedAfter))));
        expectNothingLeft(refusedAfter);
    }

    // The new script no longer silences speech, so silence found below could only come from an
    // earlier game. The level is the same, so a sound left over would push the count above inGame.
    game.writeScript("function OnInit() end");
    game.match().start("humming");
    EXPECT_EQ(sound.countWorldSounds(), inGame) << "the next game has only its own";
    EXPECT_TRUE(sound.isSpeechEnabled());
}
