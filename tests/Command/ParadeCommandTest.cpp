/*
 * Puts squadrons into the places that a Lua script sets out round a mothership, and checks which
 * place they get, how long they keep it and what ends the order. The fixture writes the script,
 * starts the game and spawns the mothership. The tests then give parade orders and compare the
 * first formation's position with a point worked out from the script. The mothership pointer is
 * shared by the tests and has to be fetched again after a load.
 */
#include "Command/ParadeCommand.h"

#include "Ship/Hold/ShipHold.h"
#include "Squadron/ParadeManager.h"
#include "Support/Game/FlightTest.h"

namespace {

class Parades : public FlightTest {
protected:
    void SetUp() override {
        // Fighters stack along {0, 0, -5} with a spacing of 500. The tests expect steps of 500, so
        // only the direction of that vector counts, not its length. The scout, bomber and corvette
        // share the "Misc" slot, whose spacing of 0 still gives them steps of 1000.
        game.writeData("scripts/formations/mothership_parade.lua", R"(
            paradeSlot("kor_fighter", {2000, 0, 0}, {0, 0, 1}, {0, 0, -5}, 500)
            paradeSlot("Misc", {-2000, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0))");
        game.start();
        mothership = game.spawn("Kor_Mothership", 0).getFirstShip();
    }

    // Appear mode puts the squadron in its place within the call, so the position can be checked
    // without stepping the game.
    Squadron& appear(std::string_view type) {
        Squadron& squadron = game.spawn(type, 0, {0, 5000, 0});
        squadron.parade(mothership->getSobID(), kByScript, ParadeMode::Appear);
        return squadron;
    }

    static auto IsAt(const vector3& position, float tolerance = 1) {
        return testing::ResultOf([](const Squadron& s) { return s.getFirstFormation()->getPosition(); },
                                 IsNear(position, tolerance));
    }

    Ship* mothership = nullptr;
};

TEST_F(Parades, PlacesAreHandedOutLowestFirst) {
    EXPECT_THAT(appear("Kor_Fighter"), IsAt({2000, 0, 0}));
    Squadron& second = appear("Kor_Fighter");
    EXPECT_THAT(appear("Kor_Fighter"), IsAt({2000, 0, -1000}));
    // Idling gives up the second place, at z -500. The next fighters fill that gap instead of
    // going on to -1500.
    second.idle(kByScript);
    EXPECT_THAT(appear("Kor_Fighter"), IsAt({2000, 0, -500}));
    EXPECT_THAT(appear("Kor_Scout"), IsAt({-2000, 0, 0}));
    EXPECT_THAT(appear("Kor_Bomber"), IsAt({-2000, 1000, 0}));

    game.saveAndLoad();
    mothership = game.squadron("Kor_Mothership").getFirstShip();
    // The three fighter places are still taken after the load, so this squadron gets the fourth: 3
    // * -500 = -1500.
    EXPECT_THAT(appear("Kor_Fighter"), IsAt({2000, 0, -1500}));
    EXPECT_THAT(appear("Kor_Corvette"), IsAt({-2000, 2000, 0}));
}

TEST_F(Parades, ASquadronFindsTheNearestParadeAndKeepsItsPlaceUnderWay) {
    game.spawn("Kor_Carrier", 0, {20000, 0, 0});
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {4000, 0, 3000});
    EXPECT_TRUE(fighters.parade({}, kByPlayer));
    // The refusal also proves which ship the empty ID led to: the mothership, 5000 away, and not
    // the carrier at over 16000.
    EXPECT_FALSE(fighters.parade(mothership->getSobID(), kByPlayer)) << "it is doing just that";
    mothership->getSquadron()->move({0, 0, 20000}, false, kByScript);
    game.run(80s);
    EXPECT_GT(mothership->getPosition().z, 1000);
    // The place moves with the ship, so the expected point is worked out from where the mothership
    // is now. The tolerance is wide because both are under way.
    EXPECT_THAT(fighters, IsAt(mothership->localToWorld({2000, 0, 0}), 200));
    expectSameAfterLoading(30);

    game.squadron("Kor_Mothership").setHealth(0);
    game.step(2);
    EXPECT_TRUE(game.squadron("Kor_Fighter").isDoing(CommandType::Idle));
}

// Another side's parades are passed over, however near, and so is the squadron's own ship.
TEST_F(Parades, TheNearestParadeIsOneOfTheSquadronsOwnSide) {
    game.spawn("Kor_Carrier", 1, {4500, 0, 3000});
    Squadron& carrier = game.spawn("Kor_Carrier", 0, {-20000, 0, 0});
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {4000, 0, 3000});
    EXPECT_TRUE(fighters.parade({}, kByPlayer));
    EXPECT_FALSE(fighters.parade(mothership->getSobID(), kByPlayer)) << "it is doing just that";
    // The carrier is nearer to itself than to any other ship, yet it has to choose the mothership.
    EXPECT_TRUE(carrier.parade({}, kByPlayer));
    EXPECT_FALSE(carrier.parade(mothership->getSobID(), kByPlayer)) << "not round itself";
}

TEST_F(Parades, ArrivingByHyperspaceBarsPassiveActionsUntilItIsOver) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {0, 9000, 0});
    fighters.parade(mothership->getSobID(), kByScript, ParadeMode::Hyperspace);
    EXPECT_THAT(fighters, IsAt({2000, 0, 0}, 500));
    EXPECT_FALSE(fighters.canDoPassiveActions());
    EXPECT_TRUE(game.runUntil([&] { return fighters.canDoPassiveActions(); }, 30s));
    EXPECT_TRUE(fighters.isDoing(CommandType::Parade));
}

TEST_F(Parades, TheRallyPointHasPlacesOfItsOwn) {
    appear("Kor_Fighter");
    mothership->getShipHold()->setRallyPoint({0, 0, 6000});
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {0, 0, 3000});
    fighters.rallyParade(mothership->getSobID(), CommandOrigin::Game);
    game.run(60s);
    // The first fighters hold the first place round the ship itself. Were the places shared, this
    // squadron would stand at z 5500, well outside the tolerance of 60.
    EXPECT_THAT(fighters, IsAt({2000, 0, 6000}, 60));
    expectSameAfterLoading(10);
}

TEST_F(Parades, ARallyParadeGivesWayToOneRoundTheSameShip) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {0, 0, 3000});
    fighters.rallyParade(mothership->getSobID(), CommandOrigin::Game);
    // The ship is the same, but a rally parade does not count as already doing it, so the order is
    // accepted.
    EXPECT_TRUE(fighters.parade(mothership->getSobID(), kByPlayer));
}

TEST_F(Parades, OneRoundAShipThatHasNoneEnds) {
    const SobID scout = game.spawn("Kor_Scout", 0, {0, 3000, 0}).getFirstShip()->getSobID();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {0, 0, 3000});
    for (const ParadeMode mode : {ParadeMode::Fly, ParadeMode::Appear}) {
        fighters.parade(scout, kByScript, mode);
        game.step();
        EXPECT_TRUE(fighters.isDoing(CommandType::Idle));
    }
}

}  // namespace
