/*
 * Plays whole cinematics in a running test game and checks what they do to the simulation, to the
 * presentation and to saving. The fixture writes a cinematic with its event script, starts a game
 * that has the group "Escort", and loads the cinematic through the manager. A test then plays it
 * and advances the game by steps, since events, skipping and the end are worked out as game time
 * passes. Reports gathered by the game show which message a refusal or a bad event line gave.
 */
#include "CinematicFixture.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/NIS.h"
#include "NIS/NISManager.h"
#include "Rules/Campaign.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"
#include "SimVis/FogOfWarVis.h"
#include "SimVis/NavLightManager.h"
#include "Sob/Sob.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"

namespace {

// The tests lean on these times and names. Both setPlayer calls are out of range on purpose, and
// their reports are looked for. "Escort" is the group made in SetUp, where the frigate must be
// found at the end. The fighter's health event stands at 2 s, so a skip at 0.5 s still has it
// ahead.
constexpr const char* kScript = R"(at 0
wideScreenIn(1)
if io ~= nil or os ~= nil or loadlib ~= nil or loadstring ~= nil then error("an event line reaches the system") end
with Frigate {
    setPlayer(-1)
    setPlayer(6)
    invincible()
    remainAtEnd("Escort")
}
at 2
with Fighter {
    health(0.5)
}
at 3
wideScreenOut(0.5)
)";

class CinematicPlayback : public testing::Test {
protected:
    void SetUp() override {
        writeCinematic(game, "nis/flyby", flyBy(), kScript);
        game.start(R"(createSOBGroup("Escort"))");
        // The manager is fetched once the game has started; a test that starts another game must
        // fetch it and load the cinematic again.
        manager = NISManager::instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->load("nis/flyby"), nullptr);
    }

    // Both helpers dereference what they find without a check, so the cinematic must be loaded and
    // the follower must exist in it. Ask for an object after the play has begun, when the events
    // of time 0 have run.
    NIS& nis() { return *manager->find("nis/flyby"); }
    Sob* object(const char* follower) { return nis().findFollower(follower)->getSob(); }
    SOBGroup& escort() { return *game.universe().getSOBGroupManager().find("Escort"); }

    TestGame game;
    NISManager* manager = nullptr;
};

TEST_F(CinematicPlayback, PlaysOnGameTimeAndHandsTheRemainingShipToItsGroup) {
    const NISManager::Handle handle = manager->playByName("nis/flyby", {}, matrix3::identity());
    ASSERT_NE(handle, NISManager::kNoHandle);
    EXPECT_TRUE(manager->isPlaying(handle));
    EXPECT_FALSE(manager->isPlaying(NISManager::kNoHandle));
    EXPECT_TRUE(game.universe().isNISHold());

    // The events of time 0 ran during the play: the frigate is made and held by the cinematic.
    Sob* frigate = object("Frigate");
    ASSERT_NE(frigate, nullptr);
    ASSERT_NE(frigate->asShip(), nullptr) << frigate->getSobName();
    EXPECT_TRUE(frigate->isInvulnerable());
    EXPECT_TRUE(game.reports.contains("NISScript::setPlayer(-1) Player index is out of range.  Max is 1"));
    EXPECT_TRUE(game.reports.contains("NISScript::setPlayer(6) Player index is out of range.  Max is 1"));
    EXPECT_TRUE(frigate->hasQuietDeath());
    const Sob* fighter = object("Fighter");
    ASSERT_NE(fighter, nullptr);
    // The fighter does not stay after the end, so its ID is kept: getLiving() can be asked once
    // the object is gone, when a pointer could not be used.
    const SobID fighterID = fighter->getSobID();

    ASSERT_TRUE(game.run(1s));
    EXPECT_GT(frigate->getPosition().z, -3000.0f);
    EXPECT_FALSE(Campaign::instance()->SaveGame("during"));
    EXPECT_TRUE(game.reports.contains("Campaign::SaveGame: NIS is playing cannot save"));

    ASSERT_TRUE(game.runUntil([&] { return !manager->hasPlaying(); }, 10s));
    EXPECT_FALSE(manager->isPlaying(handle));
    EXPECT_FALSE(manager->isActive());
    EXPECT_FALSE(game.universe().isNISHold());
    const SobID frigateID = frigate->getSobID();
    ASSERT_NE(frigateID.getLiving(), nullptr);
    EXPECT_FALSE(frigate->hasQuietDeath());
    EXPECT_TRUE(escort().containsSquadron(frigate->asShip()->getSquadron()));
    // No remainAtEnd names the fighter, so it leaves with the cinematic; two steps are allowed for
    // its removal.
    game.step(2);
    EXPECT_EQ(fighterID.getLiving(), nullptr);
}

TEST_F(CinematicPlayback, SkippingRunsTheRemainingEventsThenPlaysTheOutro) {
    manager->playByName("nis/flyby", {}, matrix3::identity());
    Sob* fighter = object("Fighter");
    // Taken before the skip: half of this value afterwards shows that the event of 2 s ran, though
    // only about 0.5 s had been played.
    const float fullHealth = fighter->getHealth();
    ASSERT_TRUE(game.run(0.5s));
    ASSERT_TRUE(manager->skip());
    game.step();  // the skip travels as an order
    EXPECT_TRUE(nis().isEnding());
    EXPECT_FLOAT_EQ(fighter->getHealth(), fullHealth * 0.5f);
    EXPECT_FALSE(manager->skip());  // the outro cannot be skipped
    EXPECT_TRUE(game.runUntil([&] { return !manager->hasPlaying(); }, 2s));
}

TEST_F(CinematicPlayback, AGameThatEndsDuringOneGetsItsPresentationBack) {
    SoundManager& sound = *SoundManager::instance();
    // The volume is read before the play, so the last checks compare with what the game had and
    // not with what the cinematic set.
    const float music = sound.getMusicVolume();
    // Switched on explicitly, so that finding it off after the play is the cinematic's doing.
    FogOfWarVis::setEnabled(true);
    manager->playByName("nis/flyby", {}, matrix3::identity());
    EXPECT_FALSE(sound.isSpeechEnabled());
    EXPECT_FALSE(FogOfWarVis::isEnabled());
    sound.setMusicVolume(music / 2);      // as the event "musicVolume" would
    NavLightManager::setTimeScale(0.0f);  // and "navlightSpeed"
    // The module stops in the middle of the play. The checks below go through the sound manager,
    // the static settings and the universe, not through the fixture's manager pointer.
    ASSERT_TRUE(NISManager::stopModule());
    EXPECT_TRUE(sound.isSpeechEnabled());
    EXPECT_TRUE(FogOfWarVis::isEnabled());
    EXPECT_FLOAT_EQ(NavLightManager::getTimeScale(), 1.0f);
    EXPECT_EQ(sound.getMusicVolume(), music);
    EXPECT_FALSE(game.universe().isNISHold());
}

TEST_F(CinematicPlayback, OneAtATimeAndANewOneWaitsForTheFirst) {
    writeCinematic(game, "nis/second", flyBy(1.0f), "at 0.5\nnisOut(0)\n");
    manager->playByName("nis/flyby", {}, matrix3::identity());
    EXPECT_EQ(manager->playByName("nis/flyby", {}, matrix3::identity()), NISManager::kNoHandle);
    EXPECT_TRUE(game.reports.contains("there is an NIS currently playing"));
    EXPECT_EQ(manager->load("nis/flyby"), nullptr);
    EXPECT_TRUE(game.reports.contains("Cannot load NIS 'nis/flyby', it is currently playing."));

    // "nis/second" was written but not loaded by this test, so playNext has to see to that itself.
    // It waits: the first one is still playing right after the call.
    manager->playNext("nis/second");
    EXPECT_EQ(manager->playing(), &nis());
    ASSERT_TRUE(game.runUntil([&] { return manager->playing() != &nis(); }, 10s));
    EXPECT_EQ(manager->playing(), manager->find("nis/second"));
    EXPECT_TRUE(game.runUntil([&] { return !manager->hasPlaying(); }, 5s));
    EXPECT_TRUE(manager->find("nis/second")->getKeepCinematicAtEnd());
}

// A mod that ships a cinematic's description without building it, or without its events, hears what is missing.
TEST_F(CinematicPlayback, ACinematicThatCannotPlayIsToldWhy) {
    game.writeData("nis/described.cinematic", "timing{rate = 30, seconds = 2}");
    game.writeData("nis/described.script", "at 0\nnisOut(0)\n");
    const std::vector<std::uint8_t> built = Assets::writeCinematic(flyBy(1.0f));
    game.writeData("nis/silent.nis", std::string(built.begin(), built.end()));
    const struct {
        const char* name;
        const char* told;
    } cases[] = {
        {"nis/described", "Cinematic 'nis/described' cannot be played: there is no file data:nis/described.nis "
                          "(vkr-assets makes it from the .cinematic description)"},
        {"nis/silent", "Cinematic 'nis/silent' cannot be played: there is no file data:nis/silent.script"},
        {"nis/descrbed", "Cinematic 'nis/descrbed' cannot be played: there is no file data:nis/descrbed.nis"},
    };
    // The first name has a script and a description but no .nis, the second a .nis but no script,
    // the third is misspelt and has nothing. Loading and playing must both refuse, and the hint
    // about vkr-assets goes to the name whose description exists.
    for (const auto& c : cases) {
        EXPECT_EQ(manager->load(c.name), nullptr) << c.name;
        EXPECT_EQ(manager->playByName(c.name, {}, matrix3::identity()), NISManager::kNoHandle) << c.name;
        EXPECT_TRUE(game.reports.contains(c.told)) << c.name;
    }
    EXPECT_FALSE(game.reports.contains("descrbed.nis (vkr-assets")) << "a misspelt name has no description to build";
    EXPECT_FALSE(game.reports.contains("nis/flyby")) << "a whole cinematic loads without a word";

    // A mission that plays one before loading it hears how to mend that, and gets the handle of no cinematic.
    writeCinematic(game, "nis/unasked", flyBy(1.0f), "at 0.5\nnisOut(0)\n");
    Scriptory& mission = Vorn::i()->getState();
    // The calls run in the order written, so the first play comes before the load. The defaults
    // below are chosen to fail: a missing "early" would read -1 instead of 0, and a missing
    // "later" 0, which is not above 0.
    ASSERT_TRUE(
        mission.RunString("early = NISPlay('nis/unasked') NISLoad('nis/unasked') later = NISPlay('nis/unasked')"));
    EXPECT_EQ(mission.GetOr("early", -1), 0);
    EXPECT_TRUE(game.reports.contains(
        "NISPlay: the cinematic 'nis/unasked' is not loaded: NISLoad(\"nis/unasked\") loads it first"));
    EXPECT_GT(mission.GetOr("later", 0), 0);
}

TEST_F(CinematicPlayback, AFaultyEventLineIsToldWithItsCinematicAndItsTime) {
    game.expectReport("bad arguments to displayCard");
    writeCinematic(game, "nis/faulty", flyBy(1.0f), "at 0.5\ndisplayCard(\"A caption\", 3)\nat 0.9\nnisOut(0)\n");
    ASSERT_NE(manager->load("nis/faulty"), nullptr);
    manager->playByName("nis/faulty", {}, matrix3::identity());
    EXPECT_TRUE(game.runUntil([&] { return !manager->hasPlaying(); }, 5s)) << "the lines after it still run";
    // The time is what locates the fault: the ":1" counts within the event's own line, as
    // displayCard stands on the second line of the script file.
    EXPECT_TRUE(game.reports.contains("nis/faulty.script at 0.50 s:1: bad arguments to displayCard"));
}

TEST_F(CinematicPlayback, TheSameGameGivesTheSameStepsAndGoesOnAlikeAfterASave) {
    // Captures by reference, so the second call uses the manager fetched after the second start.
    // The limit of 200 steps keeps a cinematic that does not end from looping forever.
    const auto play = [&](std::vector<std::uint32_t>& checksums) {
        manager->playByName("nis/flyby", {}, matrix3::identity());
        while (manager->hasPlaying() && checksums.size() < 200) {
            game.step();
            checksums.push_back(TestGame::checksum());
        }
    };
    std::vector<std::uint32_t> first;
    play(first);
    // Saved after the play, since saving is refused while a cinematic runs. The 30 steps that
    // follow give the state which the loaded game must reach too.
    game.save("after");
    game.step(30);
    const std::string goneOn = TestGame::stateText();

    game.start(R"(createSOBGroup("Escort"))");
    manager = NISManager::instance();
    manager->load("nis/flyby");
    std::vector<std::uint32_t> second;
    play(second);
    // Comparing the whole lists also compares their lengths, so both plays must take the same
    // number of steps and agree after each one.
    EXPECT_EQ(first, second);

    game.load("after");
    game.step(30);
    EXPECT_TRUE(SameState(goneOn, TestGame::stateText()));
}

}  // namespace
