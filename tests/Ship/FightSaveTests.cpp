/*
 * Plays a fight in which the test itself fires the weapons, and checks that saving and loading
 * along the way changes nothing. deploy sets up both sides after the battlefield has started, and
 * fight then makes all ships shoot and drop mines before it steps the game. A first run records a
 * checksum after each step, and further runs on one and on three threads must give the same ones
 * while being loaded again and again. All runs have to make the same calls in the same order, or
 * their checksums could not agree.
 */
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kBattlefield = R"(
    addNebula("fog", "Nebula_1", {1500, 0, 0}, {1, 1, 1, 1}, 0, 900)
    addDustCloud("dust", "DustCloud_1", {0, 0, 600}, {1, 1, 1, 1}, 0, 700)
    addDustCloud("dust", "DustCloud_1", {600, 0, 600}, {1, 1, 1, 1}, 0, 700)
    addAsteroid("Asteroid_2", {-900, 0, 600}, 100, 0, 0, 0, 0))";

void deploy(TestGame& game) {
    float x = -1200;
    for (const char* type : {"Fighter", "Corvette", "BeamFrigate", "AssaultFrigate", "Destroyer"}) {
        game.spawn(std::string("Kor_") + type, 0, {x, 0, 0});
        Squadron& enemy = game.spawn(std::string("Drk_") + type, 1, {x, 0, 1200});
        // Weakening player 1 alone makes ships die during the fight, which the test later
        // requires.
        enemy.setHealth(enemy.getShipMaxHealth() / 10);
        x += 500;
    }
    game.spawn("Kor_Minelayer", 0, {x, 0, 0});
    game.spawn("Kor_FieldFrigate", 0, {-1200, 400, -400}).getFirstShip()->getDefenseFieldManager()->activate();
    // Passive tactics are set after all squadrons are there, so that the minelayer and the field
    // frigate get them too.
    for (const auto& [id, squadron] : game.universe().getSquadrons())
        squadron->setTactics(TacticsType::Passive);
}

/// Every ship shoots at the nearest enemy and drops its mines, whatever its squadron has in mind.
void fight(TestGame& game, int steps) {
    for (; steps > 0; --steps) {
        const Selection& ships = game.universe().getAwakeTypeList(SobType::Ship);
        for (Sob* ship : ships) {
            // Ships of the same owner rank last, at kFloatMax. Without this a ship would find
            // itself as the nearest, at distance 0. Squared distances give the same order as real
            // ones.
            const auto rank = [&](const Sob* other) {
                return other->getOwner() == ship->getOwner() ? kFloatMax
                                                             : distanceSq(other->getPosition(), ship->getPosition());
            };
            const Sob* nearest = ships.findBest([&](const Sob* a, const Sob* b) { return rank(a) < rank(b); });
            ship->asShip()->fireWeapons(WeaponTargetInfo(nearest), {});
            std::vector<Sob*> mines;
            ship->asShip()->dropMines(ship->getPosition() + vector3(0, 200, 0), mines);
        }
        game.step();
    }
}

}  // namespace

TEST(SavedFights, RunOnExactlyAsTheyWouldHaveFromAnyStep) {
    constexpr int Steps = 200;
    const EveryLoopShared likeALargeBattle;
    std::vector<std::uint32_t> unbroken;
    {
        TestGame game;
        game.start(kBattlefield);
        deploy(game);
        // Counted before the first shot: fewer ships at the end prove that the recorded run also
        // covers ships dying.
        const std::size_t ships = game.universe().getAwakeTypeList(SobType::Ship).size();
        for (int step = 0; step < Steps; ++step) {
            fight(game, 1);
            unbroken.push_back(game.checksum());
        }
        EXPECT_LT(game.universe().getAwakeTypeList(SobType::Ship).size(), ships);
    }

    // On several threads some of the weapons' work is done ahead of the step's serial loops, and must start afresh
    // from a loaded game.
    for (const unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        TestGame game;
        game.start(kBattlefield);
        deploy(game);
        const Threads pool(threads);
        for (int step = 0; step < Steps; ++step) {
            fight(game, 1);
            ASSERT_EQ(game.checksum(), unbroken[step]) << "step " << step;
            // Loads after steps 0, 7, 14 and so on up to 196, 29 times in a run. The check right
            // after a load compares the restored state itself; those of the following steps catch
            // what the checksum does not cover but the fight depends on.
            if (step % 7 == 0) {
                game.saveAndLoad();
                ASSERT_EQ(game.checksum(), unbroken[step]) << "loaded at step " << step;
            }
        }
    }
}
