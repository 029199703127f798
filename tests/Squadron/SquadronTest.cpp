#include "Squadron/Squadron.h"

#include "Command/CommandSummary.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/IdleCommand.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/SquadronList.h"
#include "Support/Game/FlightTest.h"

#include <functional>
#include <memory>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Squadrons = FlightTest;

std::vector<std::size_t> formationSizes(const Squadron& squadron) {
    std::vector<std::size_t> sizes;
    for (const auto& formation : squadron.getFormations()) {
        sizes.push_back(formation->getShips().size());
        for (const Sob* ship : formation->getShips())
            EXPECT_EQ(ship->asShip()->getFormation(), formation.get());
    }
    return sizes;
}

std::vector<Sob*> retaliationTargets(const Squadron& squadron, TacticsType tactics) {
    Selection targets;
    squadron.getRetaliationTargets(targets, tactics);
    return targets.snapshot();
}

/// A passive squadron of fighters at the origin that defends a row of friends 600 m out, each faced by a passive enemy
/// of `enemyPlayer` 900 m further, 300 m apart along the row. `spawnFriend(i, place)` makes the i-th friend.
struct DefendedRow {
    Squadron& fighters;
    std::vector<Ship*> friends;
    std::vector<Ship*> enemies;
};

template <class SpawnFriend>
DefendedRow spawnDefendedRow(TestGame& game, int count, int enemyPlayer, SpawnFriend&& spawnFriend) {
    DefendedRow row{game.spawn("Kor_Fighter", 0), {}, {}};
    row.fighters.setTactics(TacticsType::Passive);
    for (int i = 0; i < count; ++i) {
        const float along = 300.0f * static_cast<float>(i - count / 2);
        row.friends.push_back(spawnFriend(i, vector3{along, 0, 600}));
        Squadron& enemy = game.spawn("Drk_Collector", enemyPlayer, {along, 0, 1500});
        enemy.setTactics(TacticsType::Passive);
        row.enemies.push_back(enemy.getFirstShip());
    }
    return row;
}

/// What a defending squadron's search must find, asked the plain way: its own ships' attackers, then those of the
/// friends near, each a valid target of its command.
std::vector<Sob*> plainDefensiveTargets(const Squadron& squadron) {
    Selection out(Selection::Untracked);
    for (const Sob* ship : squadron.getShips())
        out.addSelection(ship->asShip()->getAttackers());
    Selection nearby(Selection::Untracked);
    squadron.collectNearby(nearby, Relation::Friendly);
    for (const Sob* sob : nearby)
        if (const Ship* ship = sob->asShip())
            out.addSelection(ship->getAttackers());
    out.keepIf([&](const Sob* sob) { return squadron.getActiveCommand()->isValidTarget(*sob); });
    return out.snapshot();
}

TEST_F(Squadrons, SplitPeelOffAndRegroup) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 5);
    ASSERT_EQ(fighters.getShipCount(), 5u);
    const Formation* whole = fighters.getFirstFormation();
    fighters.setNumFormations(1);
    EXPECT_EQ(fighters.getFirstFormation(), whole);

    fighters.setNumFormations(2);
    EXPECT_THAT(formationSizes(fighters), ElementsAre(2, 2, 1));
    fighters.setNumFormations(9);
    EXPECT_THAT(formationSizes(fighters), ElementsAre(1, 1, 1, 1, 1));
    fighters.setNumFormations(1);  // back together, in the squadron's order
    EXPECT_THAT(formationSizes(fighters), ElementsAre(5));
    EXPECT_EQ(fighters.getFirstFormation()->getShips().snapshot(), fighters.getShips().snapshot());
    game.step();

    fighters.regroupAt(*fighters.getFirstFormation());
    Formation& formation = *fighters.getFirstFormation();
    Ship* last = formation.getSlotShip(4);
    EXPECT_EQ(fighters.peelOff(formation, 5, PeelOffType::FromBack), nullptr);
    const Formation* peeled = fighters.peelOff(formation, 2, PeelOffType::FromBack);
    EXPECT_THAT(formationSizes(fighters), ElementsAre(3, 2));
    EXPECT_EQ(last->getFormation(), peeled);
    expectSameAfterLoading(60);
}

// A new formation takes its ships all at once. Each must still leave it as it dies: from a short formation, from one
// long enough to be searched through an index, and after halves long enough to let go of their ships at once.
TEST_F(Squadrons, TheShipsOfANewFormationLeaveItAsTheyDie) {
    game.writeData("ship/kor_swarm/kor_swarm.ship", R"(
        dofilepath("data:scripts/shipbasics.lua")
        local ship = StartShipConfig()
        setModel(ship, 22, "Kor_Fighter")
        strikeCraftClass(ship, 40)
        setFlight(ship, 330, 120, 2))");
    game.start();
    std::vector<Squadron*> squadrons;
    for (const int count : {4, 20, 40}) {
        squadrons.push_back(&game.spawn("Kor_Swarm", 0, {3000.0f * static_cast<float>(squadrons.size()), 0, 0}, count));
        ASSERT_EQ(squadrons.back()->getShipCount(), static_cast<std::size_t>(count));
    }
    for (Squadron* squadron : squadrons) {
        SCOPED_TRACE(squadron->getShipCount());
        squadron->setNumFormations(2);
        squadron->setNumFormations(1);
        const Formation& whole = *squadron->getFirstFormation();
        EXPECT_EQ(whole.getShips().snapshot(), squadron->getShips().snapshot());
        delete whole.getShips()[1];
        EXPECT_EQ(whole.getShips().snapshot(), squadron->getShips().snapshot());
        EXPECT_THAT(formationSizes(*squadron), ElementsAre(squadron->getShipCount()));

        const Formation* peeled = squadron->peelOff(*squadron->getFirstFormation(), 2, PeelOffType::FromFront);
        ASSERT_NE(peeled, nullptr);
        const Sob* stays = peeled->getShips()[1];
        delete peeled->getShips()[0];
        EXPECT_THAT(peeled->getShips().snapshot(), ElementsAre(stays));
    }
    EXPECT_TRUE(game.step());
    expectSameAfterLoading(30);
}

TEST_F(Squadrons, OnlyTheFirstOfItsOwnShipsIsItsFirstShip) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 3);
    const Ship& scout = *game.spawn("Kor_Scout", 0, {1000, 0, 0}).getFirstShip();
    for (const Sob* ship : fighters.getShips())
        EXPECT_EQ(fighters.isFirstShip(*ship->asShip()), ship == fighters.getFirstShip());
    EXPECT_FALSE(fighters.isFirstShip(scout));
}

TEST_F(Squadrons, OneThatLosesItsLastShipLeavesEveryListAndIsForgotten) {
    game.start();
    const int id = game.spawn("Kor_Fighter", 0, {}, 2).getID();
    game.spawn("Kor_Scout", 0, {1000, 0, 0}).setSquadronNotToAvoid(game.universe().findSquadronByID(id));
    game.saveAndLoad();
    Squadron& fighters = *game.universe().findSquadronByID(id);
    SquadronList list;
    list.pushBack(&fighters);
    list.pushBack(&fighters);
    {
        EventLog combat(&GameEvent_Combat::combatKind);
        fighters.setHealth(0);
        ASSERT_TRUE(game.runUntil([&] { return !game.universe().findSquadronByID(id); }, 30s));
        EXPECT_THAT(combat.values, testing::Contains(GameEvent_Combat::LastShipLeft));
    }
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(game.player(0).getOwnedSquadrons().size(), 1u);
    EXPECT_EQ(game.squadron("Kor_Scout").getSquadronNotToAvoid(), nullptr);
    game.saveAndLoad();
}

// Only the squadron last named is spared, and only its destruction clears the name: that of one named before, or of a
// squadron that named it, leaves the name alone, before a save and after it.
TEST_F(Squadrons, TheSquadronNotToAvoidIsClearedOnlyWhenTheOneLastNamedIsDestroyed) {
    game.start();
    Universe& universe = game.universe();
    const int first = game.spawn("Kor_Fighter", 0, {}, 2).getID();
    const int second = game.spawn("Kor_Fighter", 0, {0, 0, 2000}).getID();
    const int namer = game.spawn("Kor_Scout", 0, {1000, 0, 0}).getID();
    const int goneNamer = game.spawn("Kor_Scout", 0, {-1000, 0, 0}).getID();
    universe.findSquadronByID(goneNamer)->setSquadronNotToAvoid(universe.findSquadronByID(second));
    universe.findSquadronByID(namer)->setSquadronNotToAvoid(universe.findSquadronByID(first));
    universe.findSquadronByID(namer)->setSquadronNotToAvoid(universe.findSquadronByID(second));
    const auto destroy = [&](int id) {
        game.universe().findSquadronByID(id)->setHealth(0);
        ASSERT_TRUE(game.runUntil([&] { return !game.universe().findSquadronByID(id); }, 30s));
    };
    const auto namedBy = [&](int id) { return game.universe().findSquadronByID(id)->getSquadronNotToAvoid(); };

    destroy(first);
    EXPECT_EQ(namedBy(namer), universe.findSquadronByID(second));
    destroy(goneNamer);
    game.saveAndLoad();
    EXPECT_EQ(namedBy(namer), game.universe().findSquadronByID(second));
    destroy(second);
    EXPECT_EQ(namedBy(namer), nullptr);
    game.universe().findSquadronByID(namer)->setSquadronNotToAvoid(nullptr);
    EXPECT_EQ(namedBy(namer), nullptr);
}

TEST_F(Squadrons, OnlyAPlayersCommandsAreAnnounced) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    EventLog given(&GameEvent_CommandGiven::commandType);
    EventLog cancelled(&GameEvent_CommandCancelled::commandType);
    EventLog completed(&GameEvent_CommandCompelete::commandType);

    fighters.move({0, 0, 1000}, false, kByScript);
    EXPECT_THAT(given.values, IsEmpty());
    fighters.move({0, 0, 1000}, false, kByPlayer);
    fighters.idle(kByPlayer);
    fighters.idle(kByPlayer);
    EXPECT_THAT(given.values, ElementsAre(CommandType::Move));
    EXPECT_THAT(cancelled.values, ElementsAre(CommandType::Move, CommandType::Idle));

    fighters.move({0, 0, 1000}, false, kByScript);
    EXPECT_EQ(fighters.getLastCommandSummary().target.getPosition(), vector3(0, 0, 1000));
    ASSERT_TRUE(runUntilIdle(fighters));
    EXPECT_THAT(completed.values, ElementsAre(CommandType::Move));
}

TEST_F(Squadrons, ASuspendedCommandSurvivesOnlyTheGamesOwnInterruptions) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    const auto patrolAndBreakOff = [&](CommandOrigin origin) {
        fighters.waypointMove({.path = {{0, 0, 9000}}}, {}, kByScript);
        fighters.swapActiveAndInactiveCommands();
        fighters.move({0, 0, 300}, false, origin);
    };
    patrolAndBreakOff(kByPlayer);
    EXPECT_EQ(fighters.getInactiveCommand(), nullptr);
    patrolAndBreakOff(CommandOrigin::Game);
    EXPECT_TRUE(game.runUntil([&] { return fighters.isDoing(CommandType::WaypointMove); }, 60s));
}

// A squadron's commands steer their own squadron: one that steers another would go on steering it after its death.
TEST_F(Squadrons, ASaveInWhichACommandSteersAnotherSquadronIsRefused) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    Squadron& others = game.spawn("Kor_Fighter", 0, {1000, 0, 0});
    ASSERT_TRUE(fighters.giveCommand(std::make_unique<IdleCommand>(others, CommandOrigin::Game)));
    game.save();
    game.expectReport("the commands of a squadron");
    EXPECT_THROW(game.load(), Match::Error);
    EXPECT_FALSE(Universe::exists());
}

TEST_F(Squadrons, ARefusedCommandIsOfferedAgainUntilItIsTaken) {
    game.start();
    const Ship& carrier = *game.spawn("Kor_Carrier", 0).getFirstShip();
    Squadron& fighters = *carrier.getShipHold()->createDockedSquadron("Kor_Fighter", 0);
    ASSERT_TRUE(game.runUntil(
        [&] { return fighters.isDoing(CommandType::Launch) && !fighters.getLeadShip()->isSleeping(); }, 60s));

    EXPECT_FALSE(fighters.move({0, 3000, 0}, false, kByScript));
    EXPECT_FALSE(fighters.move({0, -3000, 0}, false, kByScript));
    ASSERT_NE(fighters.getFrustratedCommand(), nullptr);
    ASSERT_TRUE(game.runUntil([&] { return fighters.isDoing(CommandType::Move); }, 60s));
    EXPECT_EQ(fighters.getCommandDestination(), vector3(0, -3000, 0));
    EXPECT_EQ(fighters.getFrustratedCommand(), nullptr);
}

// An order that waits for a docked squadron to come out is its owner's: handed to a player who is no ally of the
// carrier's, the squadron comes out without it.
TEST_F(Squadrons, AnOrderWaitingInTheHangarIsNotPassedOnWithTheSquadron) {
    game.start();
    Squadron& carrier = game.spawn("Kor_Carrier", 0);
    carrier.setAutoLaunch(AutoLaunchMode::StayDockedAlways);
    Squadron& fighters = *carrier.getFirstShip()->getShipHold()->createDockedSquadron("Kor_Fighter", 0);
    game.step(2);
    ASSERT_TRUE(fighters.isSleeping());
    const vector3 destination(0, 6000, 0);
    EXPECT_FALSE(fighters.move(destination, false, kByPlayer));
    ASSERT_NE(fighters.getFrustratedCommand(), nullptr);
    game.step(2);
    ASSERT_NE(fighters.getFrustratedCommand(), nullptr) << "it waits while the squadron is inside";

    game.player(0).transferSquadron(fighters, game.player(1));
    game.run(40s);
    EXPECT_FALSE(fighters.isSleeping());
    EXPECT_EQ(fighters.getFrustratedCommand(), nullptr);
    EXPECT_GT(distance(fighters.getPosition(), destination), 3000);
}

TEST_F(Squadrons, TacticsChooseThePatternAndWhomToFight) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    Squadron& friends = game.spawn("Kor_Collector", 0, {500, 0, 0});
    Squadron& enemy = game.spawn("Drk_Collector", 1, {0, 0, 900});
    game.spawn("Drk_Collector", 1, {0, 0, 50000});
    fighters.setTactics(TacticsType::Passive);
    EXPECT_EQ(fighters.getFirstFormation()->getPatternName(), fighters.getShipStatic()->passiveFormation);
    game.run(2s);

    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Aggressive), ElementsAre(enemy.getFirstShip()));
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Defensive), IsEmpty());
    friends.getFirstShip()->onAttackedBy(*enemy.getFirstShip());
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Defensive), ElementsAre(enemy.getFirstShip()));
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Passive), IsEmpty());
}

// A long list is built aside and stored at once; it must come out as adding the finds one by one and then dropping
// what may not be attacked would leave it, whatever the list held before and however it removes members.
TEST_F(Squadrons, RetaliationTargetsJoinAListAsAddingThemOneByOneWould) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.setTactics(TacticsType::Passive);
    Squadron& own = game.spawn("Kor_Collector", 0, {0, 0, -800});
    std::vector<Ship*> enemies;
    for (int i = 0; i < 48; ++i) {
        Squadron& enemy = game.spawn("Drk_Collector", 1,
                                     {400.0f * static_cast<float>(i % 8 - 4), 300, 400.0f * static_cast<float>(i / 8)});
        enemy.setTactics(TacticsType::Passive);
        enemies.push_back(enemy.getFirstShip());
    }
    Sob* far = game.spawn("Drk_Collector", 1, {0, 0, 50000}).getFirstShip();
    game.run(2s);
    ASSERT_TRUE(fighters.getActiveCommand());
    enemies[3]->onAttackedBy(*fighters.getFirstShip());
    fighters.getFirstShip()->onAttackedBy(*enemies[5]);
    for (const std::size_t dead : {0u, 17u, 47u})  // found but not to be attacked: their places are filled
        enemies[dead]->setHealthSilently(0.0f);

    const auto plainly = [&](Selection& out) {
        Selection nearby(Selection::Untracked);
        fighters.collectNearby(nearby, Relation::Enemy);
        out.addSelection(nearby);
        for (const Sob* ship : fighters.getShips())
            out.addSelection(ship->asShip()->getAttackers());
        out.keepIf([&](const Sob* sob) { return fighters.getActiveCommand()->isValidTarget(*sob); });
    };
    Sob* ownShip = own.getFirstShip();
    std::vector<Sob*> allFound{ownShip};  // nothing is new, and the last fills the first place
    allFound.insert(allFound.end(), enemies.begin(), enemies.end());
    const std::vector<std::vector<Sob*>> starts = {
        {},
        {enemies[10], ownShip, enemies[2]},
        {ownShip, far, enemies[40], enemies[7]},
        {enemies[1], enemies[2], ownShip},
        {ownShip},
        allFound,
    };
    for (const std::uint32_t flags : {0u, std::uint32_t{Selection::Ordered}, std::uint32_t{Selection::Untracked},
                                      std::uint32_t{Selection::Ordered | Selection::Untracked}}) {
        for (const std::vector<Sob*>& start : starts) {
            Selection expected(flags);
            Selection targets(flags);
            for (Sob* sob : start) {
                expected.add(sob);
                targets.add(sob);
            }
            plainly(expected);
            fighters.getRetaliationTargets(targets, TacticsType::Aggressive);
            EXPECT_EQ(targets.snapshot(), expected.snapshot())
                << "flags " << flags << ", starting with " << start.size();
            EXPECT_GT(targets.size(), 32u);
            EXPECT_EQ(targets.hasFlag(Selection::Ordered), (flags & Selection::Ordered) != 0);
            if ((flags & Selection::Untracked) == 0)
                for (Sob* sob : targets)
                    EXPECT_EQ(sob->getTrackingSelections().count(&targets), 1u);
            for (Sob* sob : start)
                if (!targets.contains(sob))
                    EXPECT_EQ(sob->getTrackingSelections().count(&targets), 0u);
        }
    }
}

// The finds are worked out in room that each thread keeps from call to call. A list that is heard as it fills may have
// a listener that asks for another squadron's targets meanwhile: both must come out as if each had been asked alone.
TEST_F(Squadrons, RetaliationTargetsAskedWhileAnotherListFillsComeOutAsAskedAlone) {
    game.start();
    Squadron& near = game.spawn("Kor_Fighter", 0);
    Squadron& far = game.spawn("Kor_Fighter", 0, {6000, 0, 0});
    for (Squadron* fighters : {&near, &far})
        fighters->setTactics(TacticsType::Passive);
    for (int i = 0; i < 40; ++i) {
        const float along = 250.0f * static_cast<float>(i);
        game.spawn("Drk_Collector", 1, {along, 300, 600}).setTactics(TacticsType::Passive);
    }
    game.run(2s);
    ASSERT_TRUE(near.getActiveCommand());
    ASSERT_TRUE(far.getActiveCommand());
    const std::vector<Sob*> nearAlone = retaliationTargets(near, TacticsType::Aggressive);
    const std::vector<Sob*> farAlone = retaliationTargets(far, TacticsType::Aggressive);
    ASSERT_GT(nearAlone.size(), 16u);
    ASSERT_FALSE(farAlone.empty());
    ASSERT_NE(nearAlone, farAlone);

    struct AsksMeanwhile final : Selection::Observer {
        const Squadron& other;
        std::vector<std::vector<Sob*>> heard;
        explicit AsksMeanwhile(const Squadron& asked) : other(asked) {}
        void sobAdded(Sob*) override { heard.push_back(retaliationTargets(other, TacticsType::Aggressive)); }
        void sobRemoved(Sob*) override {}
    } listener(far);
    for (const bool startFull : {false, true}) {
        Selection alone;
        Selection heardFilling;
        if (startFull)  // the finds then join members that were there, the long way
            for (Sob* sob : farAlone) {
                alone.add(sob);
                heardFilling.add(sob);
            }
        near.getRetaliationTargets(alone, TacticsType::Aggressive);
        listener.heard.clear();
        heardFilling.addObserver(&listener);
        near.getRetaliationTargets(heardFilling, TacticsType::Aggressive);
        heardFilling.removeObserver(&listener);
        EXPECT_EQ(heardFilling.snapshot(), alone.snapshot()) << startFull;
        if (!startFull)
            EXPECT_EQ(heardFilling.snapshot(), nearAlone);
        EXPECT_FALSE(listener.heard.empty()) << startFull;
        for (const std::vector<Sob*>& heard : listener.heard)
            EXPECT_EQ(heard, farAlone) << startFull;
    }
}

// Defending, a squadron skips asking what allies want of the friends near while none of them is under attack; once
// any is, wherever it lies among them, the finds must be what the plain search gives, a friend that allies want left
// out.
TEST_F(Squadrons, DefendersFindTheAttackersOfEveryFriendNearAsThePlainSearchDoes) {
    game.start();
    auto [fighters, friends, enemies] = spawnDefendedRow(
        game, 12, 1, [&](int, const vector3& place) { return game.spawn("Kor_Collector", 0, place).getFirstShip(); });
    game.run(2s);
    ASSERT_TRUE(fighters.getActiveCommand());

    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Defensive), IsEmpty());
    for (const std::size_t i : {11u, 0u, 5u}) {  // one at a time, at either end and between
        friends[i]->onAttackedBy(*enemies[i]);
        EXPECT_THAT(retaliationTargets(fighters, TacticsType::Defensive), Contains(enemies[i])) << i;
        EXPECT_EQ(retaliationTargets(fighters, TacticsType::Defensive), plainDefensiveTargets(fighters)) << i;
    }

    for (Ship* ship : friends)
        ship->forgetAttackers();
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Defensive), IsEmpty());
    fighters.getFirstShip()->onAttackedBy(*enemies[7]);  // its own attackers, with no friend attacked
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Defensive), ElementsAre(enemies[7]));
}

// While no ship anywhere is being boarded, nothing found can be wanted by allies, and the searches leave out what they
// would only have asked that of: the targets must be those found once any ship is boarded, however far away.
TEST_F(Squadrons, RetaliationTargetsAreTheSameWhetherOrNotAnyShipIsBoarded) {
    game.start();
    auto [fighters, friends, enemies] = spawnDefendedRow(
        game, 10, 1, [&](int, const vector3& place) { return game.spawn("Kor_Collector", 0, place).getFirstShip(); });
    Squadron& prize = game.spawn("Drk_Refinery", 1, {30000, 0, 0});
    prize.setTactics(TacticsType::Passive);
    Ship& boarder = *game.spawn("Kor_Collector", 0, {30000, 400, 0}).getFirstShip();
    game.run(2s);
    ASSERT_TRUE(fighters.getActiveCommand());
    CaptureManager& capture = *prize.getFirstShip()->getCaptureManager();
    // Friends attacked by several enemies, enemies attacking several friends, in no order of the row.
    for (std::size_t i = 0; i < friends.size(); i += 2) {
        friends[i]->onAttackedBy(*enemies[(3 * i + 1) % enemies.size()]);
        friends[i]->onAttackedBy(*enemies[(i + 4) % enemies.size()]);
    }
    friends[7]->onAttackedBy(*enemies[1]);

    const auto compare = [&](const char* stage) {
        for (const TacticsType tactics : {TacticsType::Defensive, TacticsType::Aggressive, TacticsType::Passive}) {
            ASSERT_FALSE(CaptureManager::anyBoarding());
            const std::vector<Sob*> unboarded = retaliationTargets(fighters, tactics);
            ASSERT_TRUE(capture.registerShip(boarder));
            const std::vector<Sob*> boarded = retaliationTargets(fighters, tactics);
            capture.unregisterShip(boarder);
            EXPECT_EQ(unboarded, boarded) << stage << ", tactics " << static_cast<int>(tactics);
            if (tactics == TacticsType::Defensive)
                EXPECT_EQ(unboarded, plainDefensiveTargets(fighters)) << stage;
        }
    };
    compare("friends attacked");
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Defensive), Contains(enemies[1]));
    fighters.getFirstShip()->onAttackedBy(*enemies[9]);
    compare("own ship attacked too");
    for (const std::size_t dead : {1u, 4u})  // still listed as attackers, but no longer targets
        enemies[dead]->setHealthSilently(0.0f);
    compare("attackers dying");
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Defensive), Not(Contains(enemies[1])));
}

// Before the squadrons' updates, the ship index's part of the searches that are due may be found for them on the worker
// pool. A search that takes it must find what the plain search finds, whatever changed in between: a ship that moved
// into or out of reach, a target that died, a found ship that allies want, a ship that left the list or changed sides,
// a friend attacked for the first time.
TEST_F(Squadrons, RetaliationTargetsFoundAheadAreThoseOfThePlainSearch) {
    game.start();
    auto [fighters, friends, enemies] = spawnDefendedRow(
        game, 8, 1, [&](int, const vector3& place) { return game.spawn("Kor_Collector", 0, place).getFirstShip(); });
    Ship& stranger = *game.spawn("Kor_Collector", 0, {0, 0, 40000}).getFirstShip();
    Squadron& prize = game.spawn("Drk_Refinery", 1, {900, 0, 900});
    Ship& boarder = *game.spawn("Kor_Collector", 0, {-40000, 0, 0}).getFirstShip();
    for (Squadron* passive : {stranger.getSquadron(), &prize, boarder.getSquadron()})
        passive->setTactics(TacticsType::Passive);
    game.run(2s);
    ASSERT_TRUE(fighters.getActiveCommand());
    for (std::size_t i = 0; i < friends.size(); i += 2)
        friends[i]->onAttackedBy(*enemies[i]);
    fighters.getFirstShip()->onAttackedBy(*enemies[1]);
    stranger.onAttackedBy(*enemies[3]);

    struct Case {
        const char* change;
        std::function<void()> make;
        std::function<void()> before = [] {};  // for a change that each search is to see made
    };
    const vector3 farAway{0, 0, 40000};
    const Case cases[] = {
        {"nothing", [] {}},
        {"an attacked friend comes near",
         [&] {
             stranger.setPosition({0, 0, 700});
         },
         [&] { stranger.setPosition(farAway); }},
        {"an attacked friend goes away", [&] { friends[2]->setPosition(-farAway); }},
        {"a target dies", [&] { enemies[4]->setHealthSilently(0.0f); }},
        // The list shrinks, its last ship taking the place of the one that leaves, and grows again.
        {"an attacked friend leaves the awake ships", [&] { friends[6]->getSquadron()->putToSleep(); },
         [&] {
             if (Squadron& sleeper = *friends[6]->getSquadron(); sleeper.isSleeping())
                 sleeper.wakeUp();
         }},
        {"an attacked friend changes sides", [&] { friends[4]->setOwner(&game.player(1)); },
         [&] { friends[4]->setOwner(&game.player(0)); }},
        // The index has read the friend as not under attack, and is not changed by the attack.
        {"a friend near is first attacked", [&] { friends[5]->onAttackedBy(*enemies[5]); },
         [&] { friends[5]->forgetAttackers(); }},
        {"allies board a ship found",
         [&] { ASSERT_TRUE(prize.getFirstShip()->getCaptureManager()->registerShip(boarder)); }},
    };
    for (const Case& each : cases) {
        for (const TacticsType tactics : {TacticsType::Aggressive, TacticsType::Defensive}) {
            const bool forEnemies = tactics == TacticsType::Aggressive;
            each.before();
            // Searched in each of the last two steps, so due in this one.
            retaliationTargets(fighters, tactics);
            game.step();
            retaliationTargets(fighters, tactics);
            game.step();
            game.universe().prepareNearShipsAhead();
            fighters.findRetaliationShipsAhead();
            ASSERT_NE(fighters.retaliationShipsAhead(forEnemies).indexState, 0u) << each.change;

            each.make();
            const std::vector<Sob*> ahead = retaliationTargets(fighters, tactics);
            fighters.retaliationShipsAhead(forEnemies).indexState = 0;
            EXPECT_EQ(ahead, retaliationTargets(fighters, tactics))
                << each.change << ", tactics " << static_cast<int>(tactics);
            if (each.change == cases[0].change && forEnemies)
                EXPECT_THAT(ahead, Contains(prize.getFirstShip()));
            if (each.change == cases[1].change && !forEnemies)
                EXPECT_THAT(ahead, Contains(enemies[3]));
            if (each.change == cases[6].change && !forEnemies)
                EXPECT_THAT(ahead, Contains(enemies[5]));
        }
    }
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Aggressive), Not(Contains(prize.getFirstShip())));
}

// A friend that allies are capturing leaves the friends found, and the last of them takes its place, before their
// attackers are added: these come in the order the friends are left in, as if they were added after the dropping.
TEST_F(Squadrons, DefendersAddTheAttackersOfFriendsInTheOrderLeftByDroppingWhatAlliesWant) {
    game.setup.players = 3;
    game.start();
    auto [fighters, friends, enemies] = spawnDefendedRow(game, 9, 2, [&](int i, const vector3& place) {
        if (i != 2)
            return game.spawn("Kor_Collector", 0, place).getFirstShip();
        // the ally's, and so a friend, once the alliance is made
        Squadron& prey = game.spawn("Drk_Refinery", 1, place);
        prey.setTactics(TacticsType::Passive);
        return prey.getFirstShip();
    });
    Ship& prey = *friends[2];
    Squadron& boarder = game.spawn("Kor_BoardingFrigate", 0, {-600, 0, 900});  // found last, it fills the prey's place
    Squadron& boardersEnemy = game.spawn("Drk_Collector", 2, {-600, 0, 1800});
    boardersEnemy.setTactics(TacticsType::Passive);
    game.run(2s);
    SquadronList boarders;
    boarders.add(&boarder);
    sendCaptureOrder(boarders, prey.getSobID(), 0, true);
    ASSERT_TRUE(game.runUntil([&] { return boarder.getFirstShip()->isLatched(); }, 90s));
    AllianceManager::instance().formAlliance(0, 1);
    AllianceManager::instance().formAlliance(1, 0);
    ASSERT_TRUE(fighters.getActiveCommand());
    for (std::size_t i = 0; i < friends.size(); ++i)
        friends[i]->onAttackedBy(*enemies[i]);
    boarder.getFirstShip()->onAttackedBy(*boardersEnemy.getFirstShip());

    Selection nearby(Selection::Untracked);
    fighters.collectNearby(nearby, Relation::Friendly);
    ASSERT_FALSE(nearby.contains(&prey));
    for (Ship* ship : friends)
        if (ship != &prey)
            ASSERT_TRUE(nearby.contains(ship));
    const std::vector<Sob*> found = retaliationTargets(fighters, TacticsType::Defensive);
    EXPECT_EQ(found, plainDefensiveTargets(fighters));
    EXPECT_EQ(found.size(), friends.size());  // the prey's attacker is not, the boarder's is
    EXPECT_THAT(found, Not(Contains(enemies[2])));
    EXPECT_THAT(found, Contains(boardersEnemy.getFirstShip()));
}

// A minelayer also clears mines: it searches for them first and then for everything, so the second search meets the
// mines again, and each find must still be listed once, as adding them one by one would.
TEST_F(Squadrons, AMinelayerListsTheMinesItFindsOnce) {
    game.start();
    Squadron& layer = game.spawn("Kor_Minelayer", 0);
    layer.setTactics(TacticsType::Passive);
    Ship& enemyLayer = *game.spawn("Drk_Minelayer", 1, {0, 0, 1500}).getFirstShip();
    enemyLayer.getSquadron()->setTactics(TacticsType::Passive);
    std::vector<Sob*> mines;
    for (int i = 0; i < 6; ++i)
        enemyLayer.dropMines({300.0f * static_cast<float>(i - 3), 0, 900}, mines);
    ASSERT_FALSE(mines.empty());
    for (std::size_t i = 0; i < mines.size(); ++i)
        mines[i]->setPosition({150.0f * static_cast<float>(i) - 600.0f, 200, 900});
    Squadron& enemy = game.spawn("Drk_Collector", 1, {0, 0, 2500});
    enemy.setTactics(TacticsType::Passive);
    game.run(2s);
    ASSERT_TRUE(layer.getActiveCommand());
    ASSERT_TRUE(layer.getFirstShip()->canDoAbility(AB_Mine));

    const auto plainly = [&] {
        Selection found(Selection::Untracked);
        layer.collectNearby(found, Relation::Enemy);
        Selection out(Selection::Untracked);
        out.addSelection(found);
        out.removeIf([](const Sob* sob) { return sob->getSobType() != SobType::Missile; });
        out.addSelection(found);
        for (const Sob* ship : layer.getShips())
            out.addSelection(ship->asShip()->getAttackers());
        out.keepIf([&](const Sob* sob) { return layer.getActiveCommand()->isValidTarget(*sob); });
        return out.snapshot();
    };
    for (const bool attacked : {false, true}) {
        if (attacked)
            layer.getFirstShip()->onAttackedBy(*enemy.getFirstShip());
        const std::vector<Sob*> targets = retaliationTargets(layer, TacticsType::Aggressive);
        EXPECT_EQ(targets, plainly()) << attacked;
        EXPECT_THAT(targets, Contains(mines.front())) << attacked;
        EXPECT_EQ(std::ranges::count(targets, enemy.getFirstShip()), 1) << attacked;
    }
}

// The searches ask whether allies want a find once for every find, and the sifted and the plain searches agree.
TEST_F(Squadrons, RetaliationPassesOverWhatAlliesAreCapturing) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.setTactics(TacticsType::Passive);
    Squadron& prey = game.spawn("Drk_Refinery", 1, {0, 0, 2000});
    prey.setTactics(TacticsType::Passive);
    Squadron& boarder = game.spawn("Kor_BoardingFrigate", 0, {0, 0, 1000});
    game.run(2s);
    Sob* target = prey.getFirstShip();
    const auto nearby = [&] {
        Selection found(Selection::Untracked);
        fighters.collectNearby(found, Relation::Enemy);
        return found.snapshot();
    };
    ASSERT_THAT(retaliationTargets(fighters, TacticsType::Aggressive), Contains(target));
    ASSERT_THAT(nearby(), Contains(target));

    SquadronList boarders;
    boarders.add(&boarder);
    sendCaptureOrder(boarders, target->getSobID(), 0, true);
    ASSERT_TRUE(game.runUntil([&] { return boarder.getFirstShip()->isLatched(); }, 90s));
    EXPECT_THAT(retaliationTargets(fighters, TacticsType::Aggressive), Not(Contains(target)));
    EXPECT_THAT(nearby(), Not(Contains(target)));
}

// Searches skip asking each find for its gate while no squadron anywhere forms one, so the count must hold.
TEST_F(Squadrons, GateCommandsAreCountedWhileTheyExist) {
    game.start();
    EXPECT_FALSE(FormHyperspaceGateCommand::anyExist());
    Squadron& near = game.spawn("Kor_GateShip", 0);
    Squadron& far = game.spawn("Kor_GateShip", 0, {0, 0, 20000});
    near.formHyperspaceGate(far, kByPlayer);
    game.step();
    ASSERT_TRUE(near.isDoing(CommandType::FormHyperspaceGate));
    EXPECT_TRUE(FormHyperspaceGateCommand::anyExist());
    game.saveAndLoad();
    EXPECT_TRUE(FormHyperspaceGateCommand::anyExist());
    for (const Sob* ship : game.player(0).getOwnedShips().snapshot())
        ship->asShip()->getSquadron()->setHealth(0);
    ASSERT_TRUE(game.runUntil([&] { return !FormHyperspaceGateCommand::anyExist(); }, 30s));
}

TEST_F(Squadrons, EachPlayerSpotsASquadronOnce) {
    game.start();
    game.spawn("Kor_Collector", 0);
    Squadron& enemy = game.spawn("Drk_Collector", 1, {0, 0, 60000});
    game.run(2s);
    EXPECT_FALSE(enemy.hasBeenSpottedBy(0));

    EventLog spotted(&GameEvent_SquadronSpotted::squadron);
    enemy.getFirstFormation()->setPosition({0, 0, 500});
    enemy.getFirstFormation()->placeShipsInSlots();
    game.run(5s);
    EXPECT_EQ(std::ranges::count(spotted.values, &enemy), 1);
    EXPECT_TRUE(enemy.hasBeenSpottedBy(0));
}

TEST_F(Squadrons, TurnBackAtTheEdgeOfTheWorld) {
    game.start("setWorldBoundsInner({0, 0, 0}, {2000, 2000, 2000}) setWorldBoundsOuter({0, 0, 0}, {3000, 3000, 3000})");
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.move({0, 0, 100000}, false, kByScript);
    ASSERT_TRUE(runUntilIdle(fighters));
    EXPECT_TRUE(fighters.isInsideOuterWorldBounds());
    EXPECT_GT(fighters.getPosition().z, 900);
}

TEST_F(Squadrons, SleepingShipsLeaveTheWorldAndComeBack) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.move({0, 0, 3000}, false, kByScript);
    game.step(2);
    fighters.putToSleep();
    game.run(5s);
    EXPECT_TRUE(game.universe().getAwakeTypeList(SobType::Ship).empty());
    EXPECT_EQ(game.player(0).getSleepingShips().size(), fighters.getShipCount());
    EXPECT_LT(fighters.getPosition().z, 200);

    fighters.wakeUp();
    EXPECT_EQ(game.player(0).getOwnedShips().size(), fighters.getShipCount());
    ASSERT_TRUE(runUntilIdle(fighters));
    EXPECT_GT(fighters.getPosition().z, 2700);
}

TEST_F(Squadrons, TheRefundGoesByTheShipsThatAreLeft) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 2);
    const ShipStatic& type = *fighters.getShipStatic();
    const int before = game.player(0).getResourceUnits();
    fighters.refundAndRemoveShips();
    game.step(2);
    EXPECT_NEAR(game.player(0).getResourceUnits() - before,
                ITweak::i()->buildData.retireRefundRatio * type.buildCost * 2 / type.SquadronSize, 2);
    EXPECT_TRUE(game.universe().getSquadrons().empty());
}

}  // namespace
