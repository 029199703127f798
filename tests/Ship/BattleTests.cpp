// Whole fights between ships of the game's own fleet, fought by their commands.
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace {

/// Player 0 stands at z = 0 and player 1 at `gap`, facing each other.
Squadron& deploy(TestGame& game, const std::string& type, int player, float x, float gap) {
    Squadron& squadron = game.spawn(type, player, {x, 0, player == 0 ? 0 : gap});
    Formation& formation = *squadron.getFirstFormation();
    // The formation is turned before its ships are placed, because the slots follow from where it
    // stands and faces. In the other order the ships would keep the places they were spawned in.
    formation.setPositionAndOrientation(formation.getPosition(),
                                        orientationFromHeading({0, 0, player == 0 ? 1.0f : -1.0f}));
    formation.placeShipsInSlots();
    squadron.stopFormations();
    return squadron;
}

// Orders all squadrons of each player to attack all ships of the other, with 1 - player turning 0
// into 1 and 1 into 0. Deploy both sides first: what is spawned afterwards is neither ordered to
// attack nor named as a target.
void engage(TestGame& game) {
    game.run(2s);  // until both sides have seen each other
    for (const int player : {0, 1})
        sendAttackOrder(game.player(player).getOwnedSquadrons(), game.player(1 - player).getOwnedShips(), false, player,
                        true);
}

// Adds up absolute health, not fractions, so large ships weigh more. Ships that are lost and no
// longer owned add nothing.
float totalHealth(const Player& player) {
    float health = 0;
    for (const Sob* ship : player.getOwnedShips())
        health += ship->getHealth();
    return health;
}

/// Every kind of warship on either side, close together and nearly dead, among clouds and a rock.
void startMelee(TestGame& game) {
    game.start(R"(
        addNebula("fog", "Nebula_1", {1500, 0, 0}, {1, 1, 1, 1}, 0, 700)
        addDustCloud("dust", "DustCloud_1", {0, 0, 900}, {1, 1, 1, 1}, 0, 500)
        addDustCloud("dust", "DustCloud_1", {600, 0, 900}, {1, 1, 1, 1}, 0, 500)
        addAsteroid("Asteroid_2", {-900, 0, 900}, 100, 0, 0, 0, 0))");
    constexpr float Gap = 1800;
    float x = -1800;
    for (const char* type : {"Scout", "Fighter", "Bomber", "Corvette", "BeamFrigate", "AssaultFrigate", "Destroyer"}) {
        deploy(game, std::string("Kor_") + type, 0, x, Gap);
        Squadron& enemy = deploy(game, std::string("Drk_") + type, 1, x, Gap);
        // Player 1's ships in this row start with a tenth of their health while player 0's stay
        // whole, so losses come within the few steps that the tests play.
        enemy.setHealth(enemy.getShipMaxHealth() / 10);
        x += 500;
    }
    // These two stand outside the row, which begins at -1800, and keep their full health. Field
    // and cloak are switched on before the two seconds in engage, so both are already running when
    // the attack begins.
    deploy(game, "Kor_FieldFrigate", 0, -2400, Gap).getFirstShip()->getDefenseFieldManager()->activate();
    deploy(game, "Drk_Infiltrator", 1, -2400, Gap).getFirstShip()->getCloakManager()->activate();
    engage(game);
    game.step();
    const vector3 posts[] = {{2000, 0, 700}, {2200, 0, 700}};
    // The minelayer arrives after the attack orders have gone out, so that its order to lay mines
    // is not in conflict with one to attack.
    deploy(game, "Kor_Minelayer", 0, 2000, Gap).layMines(posts, CommandOrigin::Script);
}

/// The turns of turrets that the game tells the view while it lives, in order, with the carrier and weapon told of.
class TurretTurnLog final : private GameEventSys::Listener {
public:
    // The event system is given the address of this object, so it must be taken off again before
    // the object ends. A copy would never have been added, yet its destructor would try to remove
    // it, which is why copying is ruled out.
    TurretTurnLog() { GameEventSys::instance()->addListener(this); }
    TurretTurnLog(const TurretTurnLog&) = delete;
    ~TurretTurnLog() { GameEventSys::instance()->removeListener(this); }

    // Tuples compare by value, so the logs of two whole fights can be checked with a single ==,
    // order included.
    std::vector<std::tuple<GameEventKind, std::uint32_t, std::int32_t>> told;

private:
    // Events of other kinds give null for both casts and are passed over.
    void onEvent(const GameEventSys::Event& event) override {
        if (const auto* turning = event.as<GameEvent_TurretTurning>())
            told.emplace_back(event.kind, turning->carrier, turning->weaponIndex);
        else if (const auto* still = event.as<GameEvent_TurretStill>())
            told.emplace_back(event.kind, still->carrier, still->weaponIndex);
    }
};

}  // namespace

TEST(Battles, EachClassBeatsItsPreyAtEqualCost) {
    constexpr int Budget = 2200;
    const std::pair<const char*, const char*> matches[] = {{"Fighter", "Bomber"},
                                                           {"Bomber", "AssaultFrigate"},
                                                           {"Bomber", "BeamFrigate"},
                                                           {"Corvette", "Fighter"},
                                                           {"AssaultFrigate", "Corvette"}};
    for (const auto& [hunter, prey] : matches)
        for (const bool swapped : {false, true}) {
            // The hunter is player 0 in both passes and only the sides' ships change: first Kor
            // hunts Drk, then Drk hunts Kor. The checks below can therefore always expect player 0
            // to win.
            const std::string types[] = {std::string(swapped ? "Drk_" : "Kor_") + hunter,
                                         std::string(swapped ? "Kor_" : "Drk_") + prey};
            SCOPED_TRACE(types[0] + " against " + types[1]);
            TestGame game;
            game.start();
            for (const int player : {0, 1}) {
                // Both sides spend about the same, rounded to whole squadrons: a type that costs
                // 600 gives 2200 / 600 = 3.67, so four are deployed.
                const int squadrons = roundToInt(static_cast<float>(Budget) /
                                                 static_cast<float>(ShipStatic::find(types[player])->buildCost));
                for (int i = 0; i < squadrons; ++i)
                    deploy(game, types[player], player, 500.0f * static_cast<float>(i), 4500);
            }
            // Taken before the first shot, as the measure for the end. Wiping out the prey in time
            // is not enough: the hunters must also keep more than a quarter of this health.
            const float health = totalHealth(game.player(0));
            engage(game);
            EXPECT_TRUE(game.runUntil([&] { return game.player(1).getOwnedShips().empty(); }, 300s));
            EXPECT_GT(totalHealth(game.player(0)), 0.25f * health);
        }
}

TEST(Battles, AMeleeThatIsLoadedAtEveryStepRunsOnAsItWouldHave) {
    constexpr int Steps = 100;
    // Holds the checksum after each step of a run without loading. That run has its own block, so
    // its game is gone before the second one is built.
    std::vector<std::uint32_t> unbroken;
    {
        TestGame game;
        startMelee(game);
        // Shows that the melee had shots, missiles and salvage in it at some step. Without them
        // the comparison below could pass and say nothing about how they are saved.
        std::set<SobType> seen;
        for (int step = 0; step < Steps; ++step) {
            game.step();
            unbroken.push_back(game.checksum());
            for (const SobType type : {SobType::WeaponFire, SobType::Missile, SobType::Salvage})
                if (!game.universe().getAwakeTypeList(type).empty())
                    seen.insert(type);
        }
        EXPECT_EQ(seen.size(), 3u);
    }

    TestGame game;
    startMelee(game);
    for (int step = 0; step < Steps; ++step) {
        // Loading comes before the step, so each step starts from restored state, and its result
        // is compared with the entry made at the same point of the unbroken run. The first
        // difference ends the test, as later steps would merely inherit it.
        game.saveAndLoad();
        game.step();
        ASSERT_EQ(game.checksum(), unbroken[step]) << "step " << step;
    }
}

TEST(Battles, AMeleePlaysTheSameOnAnyNumberOfThreads) {
    constexpr int Steps = 100;
    // Lives through all the runs, so the one on a single thread is played under the same setting
    // as those it is compared with.
    const EveryLoopShared likeALargeBattle;
    const auto play = [](unsigned threads) {
        TestGame game;
        startMelee(game);
        // Declared after the game, so the pool is destroyed first, while the game still exists.
        // The melee is set up before there is a pool.
        const Threads pool(threads);
        std::vector<std::uint32_t> checksums;
        for (int step = 0; step < Steps; ++step) {
            game.step();
            checksums.push_back(game.checksum());
        }
        return checksums;
    };
    const std::vector<std::uint32_t> alone = play(1);
    for (const unsigned threads : {2u, 5u}) {
        const std::vector<std::uint32_t> shared = play(threads);
        for (int step = 0; step < Steps; ++step)
            ASSERT_EQ(shared[step], alone[step]) << threads << " threads, step " << step;
    }
}

// On several threads the weapons' aim is worked out on the pool, but what they draw and what their turrets tell stays
// in the ships' order: the weapons' stream must be drawn from, and the view told, as on one thread, step by step, while
// weapons lock on, fire, lose their targets and turn home on every kind of ship.
TEST(Battles, AMeleeDrawsForItsWeaponsAndTellsOfItsTurretsAsOnOneThread) {
    constexpr int Steps = 160;
    const EveryLoopShared likeALargeBattle;
    const auto play = [](unsigned threads) {
        TestGame game;
        startMelee(game);
        const Threads pool(threads);
        // The log begins after the melee is set up and so holds just the turns told during the
        // counted steps.
        TurretTurnLog log;
        std::vector<RandomStream::State> draws;
        for (int step = 0; step < Steps; ++step) {
            game.step();
            // The generator's state is kept after each step, so an extra, missing or reordered
            // draw shows up at the step where the sequence first departs.
            draws.push_back(gameRandom().m_randyWeapon.getState());
        }
        return std::pair(draws, log.told);
    };
    const auto alone = play(1);
    // Makes sure that turrets did come to rest in the fight, since two empty logs would also be
    // equal.
    ASSERT_GT(std::ranges::count(alone.second, GameEventKind::TurretStill,
                                 [](const auto& entry) { return std::get<0>(entry); }),
              0);
    for (const unsigned threads : {2u, 5u}) {
        SCOPED_TRACE(threads);
        const auto shared = play(threads);
        for (int step = 0; step < Steps; ++step)
            ASSERT_EQ(shared.first[step], alone.first[step]) << "step " << step;
        EXPECT_EQ(shared.second, alone.second);
    }
}
