// Whole scenes with their sound. Run with ALSOFT_DRIVERS=wave and a device configuration that names a file, the
// scene of a fight is written out to be listened to.
#include "App/AppObj.h"
#include "App/Session/GameObj.h"
#include "App/Subtitle/SubtitleManager.h"
#include "Lumenor/rndTable.h"
#include "Menus/YesNoDialog.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Hold/AutoLaunchMode.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/MissileStatic.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/SobType.h"
#include "Sim/SoundPatchID.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/ShipVis.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "Sob/Sob.h"
#include "Sound/Engine/SoundEngine.h"
#include "Sound/SoundEventHandler.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"
#include "Support/BuildPaths.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/TestApp.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

TEST(BattleSound, ASkirmishRunsWithTheSoundEngineAndWithoutAComplaint) {
    TestApp game;
    ASSERT_TRUE(game.start({"-load", "duel", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
    ASSERT_TRUE(SoundManager::instance());
    // The fleet speaks of what happens in the game: here, of the player's orders, once the starting fleet is out of
    // the mothership. Each order is answered only by chance, and the fleet draws its numbers from the clock: the whole
    // fleet is ordered again, once the gap between two lines has passed, while nothing was said, a few times at most.
    bool chattered = false;
    int rounds = 0;  // of orders to the whole fleet
    std::chrono::steady_clock::time_point lastRound;
    const auto orderTheFleet = [&] {
        for (const auto& [id, squadron] : Universe::instance().getSquadrons())
            if (squadron->getPlayer() == Universe::instance().getLocalPlayer() && squadron->hasShips())
                squadron->move(squadron->getFirstShip()->getPosition() + vector3{0.0f, 0.0f, 1000.0f}, false,
                               CommandOrigin::Player);
        ++rounds;
        lastRound = std::chrono::steady_clock::now();
    };
    constexpr int kMostRounds = 4;
    const auto gapPassed = [&] {
        return std::chrono::steady_clock::now() - lastRound >
               std::chrono::duration<float>(SoundEventHandler::kChatterGap + 0.1f);
    };
    for (int frame = 0; frame < 6000 && (frame < 300 || Universe::instance().getFrameCount() < 130 ||
                                         (!chattered && (rounds < kMostRounds || !gapPassed())));
         ++frame) {
        ASSERT_TRUE(game.runFrames(1));
        chattered = chattered || !SoundManager::instance()->getSubtitle().empty();
        if (chattered || Universe::instance().getFrameCount() < 120 || rounds == kMostRounds ||
            (rounds > 0 && !gapPassed()))
            continue;
        orderTheFleet();
    }
    EXPECT_GT(rounds, 0);
    EXPECT_TRUE(chattered) << "after " << rounds << " rounds of orders";
    EXPECT_EQ(game.app().getMode(), AppObj::Mode::Game);
    EXPECT_THAT(game.reports.warnings, testing::IsEmpty());

    // The fleet's voice listens to the game's events: the local player's capture is announced, once the last line
    // has had its gap.
    SoundEventHandler* voices = SoundEventHandler::instance();
    ASSERT_TRUE(voices);
    ASSERT_TRUE(GameEventSys::instance()->hasListener(voices));
    voices->setChatterFrequency(100 * SoundEventHandler::kNormalChatterFrequency);  // always
    std::this_thread::sleep_for(std::chrono::duration<float>(SoundEventHandler::kChatterGap + 0.1f));
    raiseGameEvent(GameEvent_ShipCaptured{Universe::instance().getLocalPlayer(), nullptr, nullptr});
    EXPECT_EQ(SoundManager::instance()->getSubtitle(), "The enemy ship is ours.");
    // What the fleet says is written where the subtitles of speech are, for as long as it speaks.
    const Subtitle_Region& speech = SubtitleManager::i()->getRegion(static_cast<int>(SubtitleManager::Region::Speech));
    EXPECT_EQ(speech.text, u"The enemy ship is ours.");
    ASSERT_EQ(speech.lines.size(), 1u);
    EXPECT_GT(speech.lines[0].duration, 1.0f);
}

// A skirmish starts with the fleet docked in its mothership, which lets it out a few seconds in: nothing that the
// player ordered, and the fleet says nothing of it, however often it chatters. A command is answered when the player
// gives it, not when the game or a script gives the same.
TEST(BattleSound, TheFleetSpeaksOfThePlayersOrdersAndNotOfTheStartingFleetsLaunch) {
    TestApp game;
    ASSERT_TRUE(game.start({"-load", "duel", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
    std::set<std::string> heard;
    const auto listen = [&] {
        if (const std::string line = SoundManager::instance()->getSubtitle(); !line.empty())
            heard.insert(line);
    };
    for (int frame = 0; frame < 100 && game.app().getMode() != AppObj::Mode::Game; ++frame) {
        ASSERT_TRUE(game.runFrames(1));
        listen();
    }
    ASSERT_EQ(game.app().getMode(), AppObj::Mode::Game);
    SoundEventHandler* voices = SoundEventHandler::instance();
    ASSERT_TRUE(voices);
    voices->setChatterFrequency(100 * SoundEventHandler::kNormalChatterFrequency);  // always
    const EventLog launches(&GameEvent_ShipLaunched::ship);
    for (int frame = 0; frame < 3000 && Universe::instance().getFrameCount() < 150; ++frame) {
        ASSERT_TRUE(game.runFrames(1));
        listen();
    }
    const Player* local = Universe::instance().getLocalPlayer();
    std::vector<Squadron*> launched;  // in the order they came out
    for (const SobID& ship : launches.values)
        if (Ship* out = ship.getShip(); out && out->getSquadron() && out->getSquadron()->getPlayer() == local &&
                                        std::ranges::find(launched, out->getSquadron()) == launched.end())
            launched.push_back(out->getSquadron());
    EXPECT_GE(launched.size(), 3u) << "the carrier, collectors, fighters and scout come out of the mothership";
    EXPECT_THAT(heard, testing::IsEmpty());

    Squadron* squadron = launched.empty() ? nullptr : launched.front();
    ASSERT_TRUE(squadron);
    const vector3 away = squadron->getFirstShip()->getPosition() + vector3{0.0f, 0.0f, 2000.0f};
    for (const CommandOrigin origin : {CommandOrigin::Game, CommandOrigin::Script}) {
        ASSERT_TRUE(squadron->move(away, false, origin));
        EXPECT_EQ(SoundManager::instance()->getSubtitle(), "") << static_cast<int>(origin);
    }
    ASSERT_TRUE(squadron->move(away, false, CommandOrigin::Player));
    EXPECT_THAT(SoundManager::instance()->getSubtitle(), testing::AnyOf("Acknowledged.", "On our way.", "Understood."));
}

namespace {

using LaunchedShips = EventLog<GameEvent_ShipLaunched, decltype(GameEvent_ShipLaunched::ship)>;
using LaunchingCarriers = EventLog<GameEvent_ShipLaunched, decltype(GameEvent_ShipLaunched::carrier)>;
using DockedShips = EventLog<GameEvent_ShipDocked, decltype(GameEvent_ShipDocked::ship)>;

/// The ships that came out of a hold, the carriers they came out of, and the ships that went in, while it lives.
struct FleetMoves {
    LaunchedShips launches{&GameEvent_ShipLaunched::ship};
    LaunchingCarriers carriers{&GameEvent_ShipLaunched::carrier};
    DockedShips docked{&GameEvent_ShipDocked::ship};
};

/// A skirmish level whose homes lie close to the middle, where the game begins to listen.
constexpr const char* kCloseQuarters = R"(dofilepath("data:scripts/levelbasics.lua")
levelDesc = "Close Quarters"
maxPlayers = 2
player = makePlayers(maxPlayers, 3000)
function DetermChunk()
    setWorldBoundsInner({0, 0, 0}, {25000, 15000, 25000})
    addHomes(maxPlayers, 3000)
end
function NonDetermChunk()
    loadBackground("duel")
end
)";

/// The squadron of the smallest of the local player's ships that came out, and the mothership it came out of; no
/// squadron where none of them came out.
std::pair<Squadron*, SobID> smallestShipOut(const FleetMoves& moves) {
    const Player* local = Universe::instance().getLocalPlayer();
    Squadron* home = nullptr;
    SobID mothership;
    for (std::size_t index = 0; index < moves.launches.values.size(); ++index)
        if (Ship* out = moves.launches.values[index].getShip();
            out && out->getSquadron() && out->getSquadron()->getPlayer() == local &&
            (!home || out->getBoundingRadius() < home->getFirstShip()->getBoundingRadius())) {
            home = out->getSquadron();
            mothership = moves.carriers.values[index];
        }
    return {home, mothership};
}

/// Runs the program until its level is played.
void enterTheGame(TestApp& game) {
    for (int frame = 0; frame < 100 && game.app().getMode() != AppObj::Mode::Game; ++frame)
        ASSERT_TRUE(game.runFrames(1));
    ASSERT_EQ(game.app().getMode(), AppObj::Mode::Game);
}

/// Plays to step 150, when the starting fleet is out of the mothership, and looks at each frame as it goes.
void letTheFleetOut(TestApp& game, const std::function<void()>& eachFrame = {}) {
    for (int frame = 0; frame < 3000 && Universe::instance().getFrameCount() < 150; ++frame) {
        ASSERT_TRUE(game.runFrames(1));
        if (eachFrame)
            eachFrame();
    }
}

/// Waits out the gap that the fleet leaves between two lines, in real time.
void waitTheChatterGap() {
    std::this_thread::sleep_for(std::chrono::duration<float>(SoundEventHandler::kChatterGap + 0.1f));
}

/// The fleet's moves from the entry into the game on, and the smallest of the player's ships that came out, with the
/// mothership it came out of.
struct SpeakingFleetOut {
    std::optional<FleetMoves> moves;  // made once the game is entered
    Squadron* home = nullptr;
    SobID mothership;
};

/// Starts the duel at 320 by 240 with a sound device, where the fleet answers every order, and plays it until the
/// starting fleet is out.
void letTheSpeakingFleetOut(TestApp& game, SpeakingFleetOut& out) {
    ASSERT_TRUE(game.start({"-load", "duel", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
    ASSERT_NO_FATAL_FAILURE(enterTheGame(game));
    SoundEventHandler::instance()->setChatterFrequency(100 * SoundEventHandler::kNormalChatterFrequency);  // always
    out.moves.emplace();
    ASSERT_NO_FATAL_FAILURE(letTheFleetOut(game));
    std::tie(out.home, out.mothership) = smallestShipOut(*out.moves);
    ASSERT_TRUE(out.home && out.mothership.get());
}

}  // namespace

// What the player orders is answered: a ship sent home says so once it is in, and says so again as the player lets it
// out of the mothership, as from the launch window. The lines of a dock or a launch that the game makes by itself are
// not spoken, but these are the player's own.
TEST(BattleSound, TheFleetSpeaksOfADockAndALaunchThatThePlayerOrdered) {
    TestApp game;
    SpeakingFleetOut fleet;
    ASSERT_NO_FATAL_FAILURE(letTheSpeakingFleetOut(game, fleet));
    const LaunchedShips& launches = fleet.moves->launches;
    const DockedShips& docked = fleet.moves->docked;
    Squadron* home = fleet.home;
    const SobID mothership = fleet.mothership;

    std::set<std::string> heard;
    const auto runUntil = [&](const auto& done) {
        for (int frame = 0; frame < 6000 && !done(); ++frame) {
            ASSERT_TRUE(game.runFrames(1));
            if (const std::string line = SoundManager::instance()->getSubtitle(); !line.empty())
                heard.insert(line);
        }
    };
    // The fleet answers each order at once and leaves a gap between two lines: the ship comes in, and later out, after
    // it.
    ASSERT_TRUE(home->dock(mothership, CommandOrigin::Player));
    waitTheChatterGap();
    const std::size_t inBefore = docked.values.size();
    runUntil([&] { return docked.values.size() > inBefore; });
    ASSERT_GT(docked.values.size(), inBefore) << "the ship came home";
    EXPECT_TRUE(heard.contains("Docking complete.")) << testing::PrintToString(heard);

    const std::size_t outBefore = launches.values.size();
    home->launch(mothership, CommandOrigin::Player);
    waitTheChatterGap();
    runUntil([&] { return launches.values.size() > outBefore; });
    ASSERT_GT(launches.values.size(), outBefore) << "the ship went out again";
    EXPECT_TRUE(heard.contains("Launching.")) << testing::PrintToString(heard);
}

// A launch from the launch window is answered "Launching." as the player gives it, in place of an acknowledgement that
// would take the gap between two lines while the ship comes out, so that its own line went unsaid.
TEST(BattleSound, ALaunchFromTheLaunchWindowIsAnsweredWithLaunching) {
    TestApp game;
    SpeakingFleetOut fleet;
    ASSERT_NO_FATAL_FAILURE(letTheSpeakingFleetOut(game, fleet));
    const LaunchedShips& launches = fleet.moves->launches;
    const DockedShips& docked = fleet.moves->docked;
    Squadron* home = fleet.home;
    const SobID mothership = fleet.mothership;
    // The player keeps what comes home inside until it is launched, as the launch window's mode does.
    mothership.getShip()->getShipHold()->setAutoLaunch(AutoLaunchMode::StayDockedAlways);
    ASSERT_TRUE(home->dock(mothership, CommandOrigin::Player));
    const std::size_t inBefore = docked.values.size();
    for (int frame = 0; frame < 6000 && docked.values.size() == inBefore; ++frame)
        ASSERT_TRUE(game.runFrames(1));
    ASSERT_GT(docked.values.size(), inBefore) << "the ship came home";
    for (int frame = 0; frame < 6000 && !SoundManager::instance()->getSubtitle().empty(); ++frame)
        ASSERT_TRUE(game.runFrames(1));
    waitTheChatterGap();
    ASSERT_EQ(SoundManager::instance()->getSubtitle(), "") << "the fleet is quiet";

    std::vector<std::string> heard;  // each line once, in the order spoken
    SquadronList chosen;
    chosen.add(home);
    sendLaunchOrder(chosen, mothership, Universe::instance().getLocalPlayer()->getIndex(), false, false);
    const std::size_t outBefore = launches.values.size();
    for (int frame = 0; frame < 6000 && launches.values.size() == outBefore; ++frame) {
        ASSERT_TRUE(game.runFrames(1));
        if (const std::string line = SoundManager::instance()->getSubtitle();
            !line.empty() && std::ranges::find(heard, line) == heard.end())
            heard.push_back(line);
    }
    ASSERT_GT(launches.values.size(), outBefore) << "the ship went out again";
    EXPECT_THAT(heard, testing::ElementsAre("Launching.")) << "the first ship came out " << launches.values.size();
}

namespace {

// Starts the level whose homes lie close to the middle, where the game begins to listen, with a sound device.
void startCloseQuarters(TestApp& game) {
    game.writeData("leveldata/multiplayer/deathmatch/closequarters.level", kCloseQuarters);
    ASSERT_TRUE(game.start({"-load", "closequarters", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
    ASSERT_TRUE(SoundManager::instance() && SoundManager::instance()->hasDevice());
}

// How many docks the game plays at this moment.
std::ptrdiff_t docksHeard() {
    const SoundEngine& engine = *SoundManager::instance()->engine();
    return std::ranges::count_if(engine.channelsOf(SoundKind::Effect), [&](SoundChannel channel) {
        return engine.sampleOf(channel) == "data:sound/sfx/dock.ogg";
    });
}

}  // namespace

// A mission's script that takes a squadron into a hold at once, in the middle of a game, is not heard: the ships
// vanish from where they were, and none flies in. The player watches the mothership, where a ship flying home is heard.
TEST(BattleSound, AShipThatAScriptDocksAtOnceIsNotHeard) {
    TestApp game;
    ASSERT_NO_FATAL_FAILURE(startCloseQuarters(game));
    ASSERT_NO_FATAL_FAILURE(enterTheGame(game));
    const FleetMoves moves;
    const DockedShips& docked = moves.docked;
    ASSERT_NO_FATAL_FAILURE(letTheFleetOut(game));
    const auto [home, mothership] = smallestShipOut(moves);
    ASSERT_TRUE(home && mothership.get() && Vorn::i());
    SOBGroupManager& groups = Universe::instance().getSOBGroupManager();
    groups.findOrCreate("wing")->addSquadron(home);
    groups.findOrCreate("mothership")->addSquadron(mothership.getShip()->getSquadron());
    const auto watch = [&] {
        CameraCommand::instance()->focusOnPoint(mothership.get()->getPosition());
        CameraCommand::instance()->getCurrentCamera().distance = 3000.0f;
        return game.runFrames(1);
    };
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(watch());
    const std::size_t before = docked.values.size();
    ASSERT_TRUE(Vorn::i()->getState().RunString("SobGroup_DockSobGroupInstant('wing', 'mothership')"));
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(watch());
        EXPECT_EQ(docksHeard(), 0) << frame;
    }
    EXPECT_GT(docked.values.size(), before) << "the script docked it";
}

// A skirmish starts with the fleet docked in its mothership before anything is shown: no ship flew in, and no dock is
// heard, though each of them docked. A ship that the player sends home is heard docking, at the mothership. The level's
// homes lie close to the middle, where the game begins to listen.
TEST(BattleSound, TheStartingFleetDocksUnheardAndAShipSentHomeIsHeard) {
    TestApp game;
    ASSERT_NO_FATAL_FAILURE(startCloseQuarters(game));
    ASSERT_NO_FATAL_FAILURE(enterTheGame(game));
    EXPECT_EQ(docksHeard(), 0) << "as the game began";
    const FleetMoves moves;
    const DockedShips& docked = moves.docked;
    ASSERT_NO_FATAL_FAILURE(
        letTheFleetOut(game, [&] { EXPECT_EQ(docksHeard(), 0) << Universe::instance().getFrameCount(); }));
    EXPECT_GE(moves.launches.values.size(), 5u) << "the starting fleet was docked in the mothership";

    const auto [home, mothership] = smallestShipOut(moves);
    ASSERT_TRUE(home && mothership.get());
    ASSERT_TRUE(home->dock(mothership, CommandOrigin::Player));
    const std::size_t before = docked.values.size();
    bool heard = false;
    for (int frame = 0; frame < 6000 && docked.values.size() == before; ++frame) {
        CameraCommand::instance()->focusOnPoint(mothership.get()->getPosition());  // the player watches it come home
        CameraCommand::instance()->getCurrentCamera().distance = 3000.0f;
        ASSERT_TRUE(game.runFrames(1));
        heard = heard || docksHeard() > 0;
    }
    ASSERT_GT(docked.values.size(), before) << "the ship came home";
    EXPECT_TRUE(heard || docksHeard() > 0);
}

namespace {

/// As binding does for a model whose joints outnumber what a byte holds.
void holdJointsAside(ShipVis& visual) {
    ShipVis::EngineSounds& engine = visual.getEngineSounds();
    for (std::size_t slot = 0; slot < ShipVis::EngineSounds::kSlotCount; ++slot) {
        if (engine.joints[slot] >= 0)
            visual.getWideEngineJoints()[slot] = std::exchange(engine.joints[slot], ShipVis::EngineSounds::kJointAside);
    }
}

}  // namespace

// A ship's running engines are heard from its first nozzle, wherever the ship flies, as it is drawn; also where the
// nozzle's index does not fit the byte that binds it (every other ship here), and is held aside.
TEST(BattleSound, EngineSoundsGoWithTheirShips) {
    TestApp game;
    ASSERT_TRUE(game.start({"-load", "duel", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
    const SoundManager& sound = *SoundManager::instance();
    int followed = 0;
    float farthest = 0.0f;  // that a ship flew while its sound was followed
    std::map<const Ship*, vector3> firstHeard;
    for (int frame = 0; frame < 400; ++frame) {
        ASSERT_TRUE(game.runFrames(1));
        if (game.app().getMode() != AppObj::Mode::Game)
            continue;
        for (Sob* sob : Universe::instance().getAwakeTypeList(SobType::Ship)) {
            const Ship& ship = static_cast<const Ship&>(*sob);
            auto* visual = static_cast<ShipVis*>(ship.getSobVis());
            if (visual && ship.getSobID().getSerial() % 2 == 1)
                holdJointsAside(*visual);
            const SoundEntityHandle engine = visual ? visual->getEngineSounds().playing[0] : SoundEntityHandle{};
            const std::optional<vector3> heard = sound.getWorldSoundPosition(engine);
            if (!heard)
                continue;
            const JointNode* nozzle = ship.findJoint("EngineNozzle1");
            ASSERT_TRUE(nozzle);
            const vector3 drawn = getJointPosition(ship, nozzle, JointSpace::World).value();
            // The sound was placed within the step; the picture may have moved on by a step since.
            EXPECT_LT((*heard - drawn).length(), ship.getVelocity().length() * 0.25f + 1.0f) << frame;
            ++followed;
            const vector3 first = firstHeard.emplace(&ship, *heard).first->second;
            farthest = std::max(farthest, (*heard - first).length());
        }
    }
    EXPECT_GT(followed, 100);
    EXPECT_GT(farthest, 100.0f);
}

// The first shots and explosions of a battle play from memory: their samples were decoded as the level loaded.
TEST(BattleSound, ALevelsEffectsAreDecodedBeforeItsFirstStep) {
    TestApp game;
    ASSERT_TRUE(game.start({"-load", "duel", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
    for (int frame = 0; frame < 10 && game.app().getMode() != AppObj::Mode::Game; ++frame)
        ASSERT_TRUE(game.runFrames(1));
    ASSERT_EQ(game.app().getMode(), AppObj::Mode::Game);
    ASSERT_EQ(Universe::instance().getFrameCount(), 0);
    const SoundEngine* engine = SoundManager::instance()->engine();
    ASSERT_TRUE(engine);
    const auto held = [&](const PatchHandle& patch) {
        return patch && std::ranges::all_of(patch.get()->samples,
                                            [&](const std::string& sample) { return engine->holdsSample(sample); });
    };
    EXPECT_TRUE(held(PatchHandle("sfx/explosion_small")));
    EXPECT_TRUE(held(PatchHandle("sfx/explosion_capital")));
    // The patches that the level's own ships name: the program's list of names also keeps those of earlier levels.
    std::set<SoundPatchID> ids;
    const auto addPatches = [&](const SobStatic& type) {
        for (const auto& [slot, engineSound] : type.shipPatchList)
            ids.insert(engineSound.patch);
    };
    for (Sob* sob : Universe::instance().getAwakeTypeList(SobType::Ship)) {
        const ShipStatic& type = static_cast<Ship*>(sob)->getShipStatic();
        addPatches(type);
        for (const auto& slot : type.weaponSlots->slots) {
            ids.insert(slot->weapon->turretSound);
            if (const WeaponFireStatic* shot = slot->weapon->findWeaponFire())
                for (const WeaponFireEffect& effect : shot->effects)
                    ids.insert(effect.sound);
            if (const MissileStatic* missile = slot->weapon->firesMissiles() ? slot->weapon->findMissile() : nullptr)
                addPatches(*missile);
        }
    }
    int named = 0;
    for (const SoundPatchID id : ids) {
        const PatchHandle& patch = soundPatch(id);
        if (!patch || patch.get()->kind != SoundKind::Effect)
            continue;
        ++named;
        EXPECT_TRUE(held(patch)) << patch.get()->name;
    }
    EXPECT_GT(named, 0);  // the ships' guns and engines
}

// The player's own name has no line of its own, so the common line of the end of a game is spoken, with its subtitle.
TEST(BattleSound, TheEndOfASkirmishIsAnnounced) {
    for (const bool won : {true, false}) {
        TestApp game;
        ASSERT_TRUE(game.start({"-load", "duel", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
        ASSERT_TRUE(game.runFrames(5));
        SoundManager& sound = *SoundManager::instance();
        SoundEventHandler::instance()->setChatterFrequency(0);  // the fleet keeps quiet
        sound.stopSpeech();
        if (!won)
            Universe::instance().getLocalPlayer()->killPlayer();
        GameObj::i()->declareGameOver();
        std::string said;
        for (int frame = 0; frame < 20 && said.empty() && GameObj::exists(); ++frame) {
            ASSERT_TRUE(game.runFrames(1));
            // A lost fleet is first asked whether to watch on; the player leaves, and the result is spoken.
            if (UI::YesNoDialog* question = UI::YesNoDialog::instance(); question && question->isShown())
                question->cancel();
            said = sound.getSubtitle();
        }
        const char* line =
            won ? "The enemy is broken. The victory is ours." : "Our last ships are gone. We are defeated.";
        EXPECT_EQ(said, line) << (won ? "won" : "lost");
        const Subtitle_Region& speech =
            SubtitleManager::i()->getRegion(static_cast<int>(SubtitleManager::Region::Speech));
        EXPECT_EQ(speech.text, std::u16string(line, line + std::strlen(line)));
    }
}

// A level whose carriers hold ships as it begins docks them all in its first step, and a fleet that launches, docks
// and jumps is heard doing so: none of that is a battle, and the calm music plays on. A few volleys near the camera
// are one.
TEST(BattleSound, ShipsDockingLaunchingAndJumpingBringNoBattleMusicButShotsDo) {
    TestApp game;
    ASSERT_TRUE(game.start({"-load", "outpost", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
    SoundManager& sound = *SoundManager::instance();
    ASSERT_TRUE(sound.hasDevice());
    ASSERT_TRUE(game.runFrames(30));
    EXPECT_FALSE(sound.isBattleMusic()) << "the hangars filled as the level began";

    Player* local = Universe::instance().getLocalPlayer();
    Ship* carrier = nullptr;
    Ship* small = nullptr;
    for (Sob* sob : Universe::instance().getAwakeTypeList(SobType::Ship)) {
        Ship* ship = static_cast<Ship*>(sob);
        if (ship->getOwner() != local)
            continue;
        if (!carrier || ship->getBoundingRadius() > carrier->getBoundingRadius())
            carrier = ship;
        if (!small || ship->getBoundingRadius() < small->getBoundingRadius())
            small = ship;
    }
    ASSERT_TRUE(carrier && small && carrier != small);
    for (int round = 0; round < 12; ++round) {
        raiseGameEvent(GameEvent_ShipLaunched{local, small->getSobID(), carrier->getSobID()});
        raiseGameEvent(GameEvent_ShipDocked{local, small->getSobID(), carrier->getSobID()});
        raiseGameEvent(GameEvent_HyperspaceStatus{local, GameEvent_HyperspaceStatus::Entering, small->getSquadron()});
        raiseGameEvent(GameEvent_HyperspaceStatus{local, GameEvent_HyperspaceStatus::Arrived, small->getSquadron()});
        ASSERT_TRUE(game.runFrames(1));
    }
    EXPECT_FALSE(sound.isBattleMusic()) << "launches, docks and jumps";

    const PatchHandle shot("data:sound/sfx/etg/gun_fire");
    for (int round = 0; round < 12; ++round)
        sound.play3D(shot, carrier->getPosition());
    ASSERT_TRUE(game.runFrames(2));
    EXPECT_TRUE(sound.isBattleMusic());
}

// Four seconds in real time: an engine passes from the listener's right to the left, guns fire on both sides and hit, a
// ship explodes ahead, and the interface clicks.
TEST(BattleSound, AFightIsHeardWhereItHappens) {
    TempFolder files;
    files.mount("data", builtDataFolder(), 100);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ASSERT_TRUE(SoundManager::startup("."));
    SoundManager& sound = *SoundManager::instance();
    ASSERT_TRUE(sound.hasDevice());
    sound.setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const PatchHandle shot("data:sound/sfx/etg/gun_fire"), hit("data:sound/sfx/etg/gun_hit");
    const PatchHandle explosion("sfx/explosion"), click("sfx/interface_click");
    const SoundEntityHandle engine = sound.addWorldSound(PatchHandle("sfx/engine_loop"), {-1500, 0, 600});
    ASSERT_TRUE(engine);
    constexpr int Frames = 240;  // at 60 a second
    int heardShots = 0;
    for (int frame = 0; frame < Frames; ++frame) {
        const float along = static_cast<float>(frame) / Frames;
        sound.setWorldSoundPosition(engine, {-1500.0f + 3000.0f * along, 0, 600});
        if (frame % 9 == 0)
            heardShots += sound.play3D(shot, {frame % 18 == 0 ? -900.0f : 900.0f, 0, 1200}) != kNoSoundChannel;
        if (frame % 23 == 11)
            sound.play3D(hit, {600, 0, 1500});
        if (frame == 150)
            sound.play3D(explosion, {0, 0, 2000});
        if (frame == 30 || frame == 200)
            sound.play2D(click);
        sound.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_EQ(heardShots, (Frames + 8) / 9);
    EXPECT_TRUE(sound.isWorldSoundValid(engine));
    SoundManager::shutdown();
}

// A minute of a skirmish at the pace of a real game, to be listened to: run with ALSOFT_DRIVERS=wave and a device
// configuration (ALSOFT_CONF) whose [wave] section names the file to write, and VKR_SOUND_RECORDING set to the level.
// The camera watches the middle of the ships from a few kilometres, as a player follows the fight.
TEST(BattleSound, AMinuteOfASkirmishIsHeardAsItIsFought) {
    if (!std::getenv("VKR_SOUND_RECORDING"))
        GTEST_SKIP() << "records only when asked to";
    TestApp game;
    ASSERT_TRUE(game.start({"-load", std::getenv("VKR_SOUND_RECORDING"), "-w", "320", "-h", "240"}, kOpenGLDeviceName))
        << game.error();
    ASSERT_TRUE(SoundManager::instance()->hasDevice());
    constexpr float WatchingDistance = 4000.0f;
    const auto watchTheFight = [] {
        if (!Universe::exists() || !CameraCommand::instance())
            return;
        vector3 sum;
        float count = 0.0f;
        for (Sob* ship : Universe::instance().getAwakeTypeList(SobType::Ship)) {
            sum = sum + ship->getPosition();
            count += 1.0f;
        }
        if (count > 0.0f) {
            CameraCommand::instance()->focusOnPoint(sum * (1.0f / count));
            CameraCommand::instance()->getCurrentCamera().distance = WatchingDistance;
        }
    };
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (frame % 60 == 0)
            watchTheFight();
        ASSERT_TRUE(game.runFrames(1));
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667) * (frame + 1));
    }
    EXPECT_EQ(game.app().getMode(), AppObj::Mode::Game);
}
