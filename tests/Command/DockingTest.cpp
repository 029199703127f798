/*
 * Sends squadrons through a carrier's hold in a running game and checks where they end up: docked,
 * launched, queued, refunded, or lost with the carrier. The fixture starts a game with a
 * Kor_Carrier for player 0; a test then gives orders and steps the game until a condition holds or
 * a time limit passes. Progress is read from the squadron's active command, which changes as the
 * game runs, so conditions fetch it again at each poll. Tests that load a save look their
 * squadrons up again afterwards by name or ID.
 */
#include "Command/Dock/DockCommand.h"
#include "Command/Dock/DockPath.h"
#include "Rules/Players/Player.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Support/Game/FlightTest.h"

namespace {

// The cast gives null for a squadron with no active command as well as for one doing something
// else, so both count as not docked.
bool isDocked(const Squadron& squadron) {
    const auto* dock = dynamic_cast<const DockCommand*>(squadron.getActiveCommand());
    return dock && dock->isDocked();
}

// Having no Dock or Launch command is not enough: one ship still asleep or latched to a hull keeps
// the whole squadron from counting as outside.
bool isOutside(const Squadron& squadron) {
    return !squadron.isSleeping() && !squadron.isDoing(CommandType::Dock) && !squadron.isDoing(CommandType::Launch) &&
           squadron.getShips().none([](const Sob* ship) { return ship->isSleeping() || ship->asShip()->isLatched(); });
}

class Docking : public FlightTest {
protected:
    void SetUp() override {
        game.start();
        game.spawn("Kor_Carrier", 0);
    }

    // Looked up again on each call, so this and hold() still work after a test has loaded a save.
    // Neither can be used once the carrier is gone.
    Ship& carrier() { return *game.squadron("Kor_Carrier").getFirstShip(); }
    ShipHold& hold() { return *carrier().getShipHold(); }

    // States are compared by their order, so a squadron that has already gone past the wanted
    // state also counts, and a short state missed between two polls does no harm. Once the dock
    // command is no longer the active one, the condition cannot hold and the wait runs to its
    // limit.
    [[nodiscard]] bool runUntilState(const Squadron& squadron, DockState state) {
        return game.runUntil(
            [&] {
                const auto* dock = dynamic_cast<const DockCommand*>(squadron.getActiveCommand());
                return dock && dock->getState() >= state;
            },
            200s);
    }
};

/// Through the hangar mouth, through the door, and onto a pad.
class DockingByType : public Docking, public testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(, DockingByType,
                         testing::Values("Kor_Fighter", "Kor_Corvette", "Kor_AssaultFrigate", "Kor_Collector"));

TEST_P(DockingByType, DocksAndLaunchesUnharmedWhereverTheGameIsSaved) {
    game.spawn(GetParam(), 0, {2500, 300, -1000}).dock({}, kByPlayer);
    // A function instead of a stored reference, because the loop below loads the game and the
    // squadron must be found anew after that.
    const auto squadron = [&]() -> Squadron& { return game.squadron(GetParam()); };
    bool wasDocked = false;
    // Each round makes one save check and then runs for at most 4 seconds, which spreads the
    // checks over the whole trip. Being outside ends the loop only after the squadron has been
    // seen docked.
    for (int round = 0; !(wasDocked && isOutside(squadron())); ++round) {
        ASSERT_LT(round, 60) << "was docked: " << wasDocked;
        expectSameAfterLoading(3);
        // The assignment inside the condition records the first sight of the docked state and ends
        // that run early. From then on the condition stays false, so later rounds run their full 4
        // seconds.
        std::ignore = game.runUntil([&] { return !wasDocked && (wasDocked = isDocked(squadron())); }, 4s);
    }
    EXPECT_TRUE(squadron().isDoing(CommandType::Parade));
    EXPECT_EQ(squadron().getTotalHealth(), squadron().getFullHealth());
    EXPECT_TRUE(game.runUntil([&] { return hold().isIdle(); }, 20s));
    EXPECT_TRUE(hold().getSquadronsInHold().empty());
}

TEST_P(DockingByType, DocksAndLaunchesWhileTheCarrierFlies) {
    // The goal is far off so that the carrier is still under way when its speed is checked after
    // the launch.
    game.squadron("Kor_Carrier").move({60000, 0, 60000}, false, kByPlayer);
    Squadron& squadron = game.spawn(GetParam(), 0, {2500, 0, 0});
    squadron.dock({}, kByPlayer);
    ASSERT_TRUE(runUntilState(squadron, DockState::Docked));
    ASSERT_TRUE(game.runUntil([&] { return isOutside(squadron); }, 90s));
    EXPECT_GT(carrier().getVelocity().length(), 50);
    EXPECT_EQ(squadron.getTotalHealth(), squadron.getFullHealth());
}

TEST_P(DockingByType, ANewSquadronLaunchesFromInside) {
    Squadron& squadron = *hold().createDockedSquadron(GetParam(), 0);
    // No step has been run yet: the hold hands out the squadron with a docked command already
    // active.
    EXPECT_TRUE(isDocked(squadron));
    ASSERT_TRUE(game.runUntil([&] { return isOutside(squadron); }, 90s));
    // This is the distance from the world's origin, not from the carrier.
    EXPECT_GT(squadron.getPosition().length(), 100);
    EXPECT_EQ(squadron.getTotalHealth(), squadron.getFullHealth());
}

TEST_F(Docking, SquadronsQueueApartAndAllBoardAMovingCarrier) {
    game.squadron("Kor_Carrier").move({0, 0, 40000}, false, kByPlayer);
    std::vector<Squadron*> squadrons;
    // Fighters at even places and corvettes at odd ones, so squadrons of different kinds share the
    // line.
    for (int index = 0; index < 5; ++index) {
        squadrons.push_back(&game.spawn(index % 2 ? "Kor_Corvette" : "Kor_Fighter", 0, {2500, 0, 400.0f * index}));
        squadrons.back()->dock(carrier().getSobID(), kByPlayer, true);
    }
    // A dock command may have no path yet, and the path is dereferenced next, so the first
    // squadron is brought as far as the queue beforehand.
    ASSERT_TRUE(runUntilState(*squadrons.front(), DockState::EnterQueue));
    const DockQueue& queue =
        dynamic_cast<DockCommand&>(*squadrons.front()->getActiveCommand()).getDockPath()->getQueue();
    ASSERT_TRUE(game.runUntil([&] { return queue.size() >= 3; }, 60s));
    // A place in line is asked for only when the queue holds both squadrons. Three in line give
    // three pairs, each measured in both directions.
    for (const Squadron* a : squadrons)
        for (const Squadron* b : squadrons)
            if (a != b && queue.contains(*a) && queue.contains(*b))
                EXPECT_GT(distance(queue.getPosition(*a), queue.getPosition(*b)), 100);
    // All five must be docked at the same moment, so the first to board has to be still there when
    // the last arrives.
    EXPECT_TRUE(game.runUntil(
        [&] { return std::ranges::all_of(squadrons, [](auto* each) { return isDocked(*each); }); }, 150s));
}

// A squadron stands in a path's queue only while a command of its own waits there for its turn. One that a crafted save
// left there for no such command would never leave, and would hold up every squadron behind it; one whose command waits
// in a queue that does not hold it would wait for good. Either file is refused.
TEST_F(Docking, ASaveThatQueuesASquadronWithNoTurnToWaitForIsRefused) {
    const char* const names[] = {"a", "b", "c"};
    for (int index = 0; const char* name : names) {
        game.spawn("Kor_Fighter", 0, {2500, 0, 400.0f * index++}).setName(name);
        game.squadron(name).dock(carrier().getSobID(), kByPlayer);
    }
    game.spawn("Kor_Scout", 0, {-2000, 0, 0}).setName("idle");
    const auto dockOf = [&](const char* name) {
        return dynamic_cast<const DockCommand*>(game.squadron(name).getActiveCommand());
    };
    // Gives the path only if its queue really holds the squadron, since a command can have a path
    // without a place in line. The pointer also serves as the yes or no for the search below.
    const auto queuedIn = [&](const char* name) -> DockPath* {
        const DockCommand* dock = dockOf(name);
        DockPath* path = dock ? dock->getDockPath() : nullptr;
        return path && path->getQueue().contains(game.squadron(name)) ? path : nullptr;
    };
    const auto someQueued = [&] { return std::ranges::find_if(names, queuedIn); };
    ASSERT_TRUE(game.runUntil([&] { return someQueued() != std::end(names); }, 60s));
    // The second fault needs a path other than the one waited on; with a single path its search
    // would end without spoiling anything.
    ASSERT_GT(hold().getDockPathCount(), 1u);
    game.save("queued");
    game.load("queued");
    ASSERT_NE(someQueued(), std::end(names)) << "a squadron that waits its turn is loaded in its place";

    // In turn: an idle squadron in line, a waiting one in another path's line as well, one put
    // back after its turn, one in line twice, and one waiting in no line.
    const std::function<void(DockPath & path, Squadron & waiting)> faults[] = {
        [&](DockPath& path, Squadron&) { path.getQueue().push(game.squadron("idle")); },
        [&](DockPath& path, Squadron& waiting) {
            for (int index = 0; DockPath* other = hold().getDockPath(index); ++index)
                if (other != &path)
                    return other->getQueue().push(waiting);
        },
        [&](DockPath& path, Squadron&) {
            for (const char* name : names)
                if (dockOf(name) && dockOf(name)->getState() > DockState::WaitInQueue)
                    return path.getQueue().push(game.squadron(name));
            // This leaves only the function, not the test: the loop below still goes on, but the
            // test counts as failed.
            FAIL() << "none has had its turn";
        },
        // No push puts a squadron in line twice, but a file can: the second place would outlast its turn.
        [&](DockPath& path, Squadron& waiting) {
            const_cast<SquadronList&>(path.getQueue().getSquadrons()).pushBack(&waiting);
        },
        [&](DockPath& path, Squadron& waiting) { path.getQueue().remove(waiting); },
    };
    for (int fault = 0; const auto& spoil : faults) {
        SCOPED_TRACE(fault++);
        // Each fault starts from the same good save, so none builds on the one before. That save
        // was seen above to hold a queued squadron, which is why the search result can be
        // dereferenced.
        game.load("queued");
        const char* waiting = *someQueued();
        spoil(*queuedIn(waiting), game.squadron(waiting));
        game.save("crafted");
        game.expectReport("dock queue");
        EXPECT_THROW(game.load("crafted"), Match::Error);
        // A refused load leaves no universe behind, neither the crafted one nor the one that was
        // running.
        EXPECT_FALSE(Universe::exists());
    }
}

// A squadron whose last ship is lost leaves every list, its queue too, and is taken away at its next update; the game
// may be saved between the two, with the command still waiting, and that file loads.
TEST_F(Docking, ASaveTakenAsAWaitingSquadronLosesItsLastShipLoads) {
    for (int index = 0; index < 3; ++index)
        game.spawn("Kor_Fighter", 0, {2500, 0, 400.0f * index}).dock(carrier().getSobID(), kByPlayer);
    // The range takes in squadrons still flying to the queue as well as those standing in it.
    const auto waiting = [&]() -> Squadron* {
        for (const auto& [id, squadron] : game.universe().getSquadrons())
            if (const auto* dock = dynamic_cast<const DockCommand*>(squadron->getActiveCommand());
                dock && dock->getState() >= DockState::FlyToQueue && dock->getState() <= DockState::WaitInQueue)
                return squadron.get();
        return nullptr;
    };
    ASSERT_TRUE(game.runUntil([&] { return waiting() != nullptr; }, 60s));
    // The universe owns the squadron and will remove it, so the ID is kept and the pointer is not.
    const std::int32_t id = waiting()->getID();
    // Loops over a copy of the list, because ships that die leave the list itself.
    for (Sob* ship : waiting()->getShips().snapshot())
        ship->applyDamage(Sob::kInstantKillDamage);
    // True only between the loss of the last ship and the removal: the squadron can still be found
    // but has no ships.
    const auto emptied = [&] {
        const Squadron* squadron = game.universe().findSquadronByID(id);
        return squadron && !squadron->hasShips();
    };
    ASSERT_TRUE(game.runUntil(emptied, 10s));
    game.saveAndLoad();
    // The load must bring the empty squadron back instead of dropping it; the single step after it
    // then takes it away.
    EXPECT_TRUE(emptied());
    game.step();
    EXPECT_EQ(game.universe().findSquadronByID(id), nullptr);
}

// The game's own saves hold squadrons that wait to launch, and squadrons called in to dock from a task that they go
// back to afterwards, as harvesters are: those load, each in its place in line, and the lines still move on.
TEST_F(Docking, ASaveTakenWhileSquadronsWaitToLaunchOrToDockMidTaskLoadsWithEveryTurnKept) {
    const std::vector<std::string> called = {"c0", "c1", "c2"};
    const std::vector<std::string> leaving = {"l0", "l1", "l2"};
    for (int index = 0; const std::string& name : called) {
        Squadron& squadron = game.spawn("Kor_Collector", 0, {2500, 0, 500.0f * index++});
        squadron.setName(name);
        // The move is the task that docking interrupts. It must still be there as the inactive
        // command after the load.
        squadron.move({-3000, 0, 0}, false, kByPlayer);
        ASSERT_TRUE(DockCommand::interruptToDock(squadron, carrier(), DockPreference::AsTheHoldSays));
    }
    for (const std::string& name : leaving) {
        Squadron& squadron = game.spawn("Kor_Fighter", 0);
        squadron.setName(name);
        hold().instantDock(squadron, true);
    }
    // Asks for a HoldCommand, not a DockCommand, because squadrons waiting to launch are tested
    // here too.
    const auto queued = [&](const std::string& name) {
        const Squadron& squadron = game.squadron(name);
        const auto* command = dynamic_cast<const HoldCommand*>(squadron.getActiveCommand());
        const DockPath* path = command ? command->getDockPath() : nullptr;
        return path && path->getQueue().contains(squadron);
    };
    ASSERT_TRUE(game.runUntil([&] { return std::ranges::any_of(called, queued); }, 90s));
    // The launch orders wait until a called squadron is in line, so that both kinds can be queued
    // at once when the game is saved.
    for (const std::string& name : leaving)
        game.squadron(name).launch(carrier().getSobID(), kByPlayer);
    ASSERT_TRUE(game.runUntil([&] { return std::ranges::any_of(leaving, queued); }, 10s));
    // Checked again, as the called squadron may have had its turn while the launching ones were
    // joining the line.
    ASSERT_TRUE(std::ranges::any_of(called, queued));

    // Records who was in line before the save, by name, so the same squadrons can be checked in
    // the loaded game.
    std::vector<std::string> waiting;
    for (const std::vector<std::string>* names : {&called, &leaving})
        std::ranges::copy_if(*names, std::back_inserter(waiting), queued);
    game.save("waiting");
    ASSERT_NO_THROW(game.load("waiting"));
    for (const std::string& name : waiting) {
        EXPECT_TRUE(queued(name)) << name;
        if (name.starts_with('c'))
            EXPECT_TRUE(game.squadron(name).getInactiveCommand() &&
                        game.squadron(name).getInactiveCommand()->getType() == CommandType::Move)
                << name;
    }
    EXPECT_TRUE(game.runUntil(
        [&] { return std::ranges::none_of(called, queued) && std::ranges::none_of(leaving, queued); }, 120s));
}

TEST_F(Docking, TheHoldMendsAndRefillsASquadronBeforeItLeaves) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {1500, 0, 0}, 2);
    fighters.getFirstShip()->setHealth(1);
    hold().instantDock(fighters, false);
    // Health is read as soon as the launch begins, which shows that the repair was finished inside
    // the hold.
    ASSERT_TRUE(game.runUntil([&] { return fighters.isDoing(CommandType::Launch); }, 60s));
    EXPECT_EQ(fighters.getTotalHealth(), fighters.getFullHealth());
    ASSERT_TRUE(game.runUntil([&] { return isOutside(fighters); }, 60s));
    // The one added is the carrier, so any ship beyond the squadron's own would show up in the
    // count.
    EXPECT_EQ(game.player(0).getOwnedShips().size(), fighters.getShipCount() + 1);
}

TEST_F(Docking, TheLaunchModeDecidesHowManyStay) {
    const auto limit = static_cast<std::size_t>(hold().getShipHoldStatic().stayDockedLimit);
    hold().setAutoLaunch(AutoLaunchMode::StayDockedAlways);
    // Two more than the limit, so that staying always and staying up to the limit give different
    // counts. With a limit of 4, six scouts are made and the rounds expect 6, 4 and 0.
    for (std::size_t count = 0; count < limit + 2; ++count)
        hold().createDockedSquadron("Kor_Scout", 0);
    // The modes run from the most staying to the fewest, since a squadron that has left is not
    // called back for a later round.
    for (const auto& [mode, staying] : {std::pair{AutoLaunchMode::StayDockedAlways, limit + 2},
                                        {AutoLaunchMode::StayDockedUpToLimit, limit},
                                        {AutoLaunchMode::Launch, 0}}) {
        hold().setAutoLaunch(mode);
        game.run(90s);
        EXPECT_EQ(hold().getSquadronsInHold().size(), staying);
        EXPECT_EQ(hold().getRoster().size(), staying);
    }
}

TEST_F(Docking, LaunchedSquadronsGoToTheRallyPoint) {
    const auto launch = [&] {
        Squadron* squadron = hold().createDockedSquadron("Kor_Scout", 0);
        game.run(50s);
        return squadron;
    };
    hold().setRallyPoint({500, 0, 0});
    // The step is needed before the check: a rally point this close to the carrier becomes a rally
    // to the carrier itself.
    game.step();
    EXPECT_EQ(hold().getRallyObject(), carrier().getSobID());

    hold().setRallyPoint({5000, 0, 0});
    EXPECT_LT(distance(launch()->getPosition(), {5000, 0, 0}), 1200);

    hold().setRallyObject(game.spawn("Kor_AssaultFrigate", 0, {-4000, 0, 0}).getFirstShip()->getSobID());
    EXPECT_LT(distance(launch()->getPosition(), {-4000, 0, 0}), 600);
}

TEST_F(Docking, ATargetThatCannotTakeTheSquadronIsSwappedForOneThatCan) {
    const SobID frigate = game.spawn("Kor_AssaultFrigate", 0, {3000, 0, 0}).getFirstShip()->getSobID();
    game.spawn("Kor_Carrier", 0, {-20000, 0, 0}).setName("far");
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {2500, 0, 0});
    fighters.dock(frigate, kByPlayer, true);
    ASSERT_TRUE(runUntilState(fighters, DockState::Docked));
    // Of the two carriers, the near one must be chosen: it is some 2,500 units from the fighters,
    // the other 22,500.
    EXPECT_TRUE(hold().getSquadronsInHold().contains(&fighters));

    // Player 1 has no carrier of its own here, so there is nothing to swap to and the order is
    // dropped within a second.
    Squadron& strangers = game.spawn("Kor_Collector", 1, {40000, 0, 0});
    strangers.dock(carrier().getSobID(), kByPlayer);
    EXPECT_TRUE(runUntilIdle(strangers, 1s));
}

TEST_F(Docking, ASquadronThatIsShotOrCalledAwayFreesThePath) {
    for (bool shot : {true, false}) {
        Squadron& fighters = game.spawn("Kor_Fighter", 0, {1500, 0, 0});
        fighters.dock({}, kByPlayer);
        ASSERT_TRUE(runUntilState(fighters, DockState::FlyToPathStart));
        // Shows that the path was taken, without which the idle check at the end would prove
        // nothing.
        EXPECT_FALSE(hold().isIdle());
        if (shot)
            fighters.setHealth(0);
        else
            fighters.move({5000, 0, 0}, false, kByPlayer);
        game.run(3s);
        EXPECT_TRUE(hold().isIdle());
    }
}

TEST_F(Docking, ACarrierTakesThoseInsideWithItButNotThoseOnItsHullOrHalfwayIn) {
    // Only the ID is kept, because this squadron is meant to vanish with the carrier.
    const std::int32_t inside = hold().createDockedSquadron("Kor_Scout", 0)->getID();
    hold().setAutoLaunch(AutoLaunchMode::StayDockedAlways);
    Squadron& onHull = game.spawn("Kor_Collector", 0, {1000, 0, 0});
    onHull.dock({}, kByPlayer);
    ASSERT_TRUE(runUntilState(onHull, DockState::Docked));
    // Collectors dock by latching on and stay outside the hull, which is why this one should
    // outlive the carrier.
    ASSERT_TRUE(onHull.getFirstShip()->isLatched());
    Squadron& halfway = game.spawn("Kor_Fighter", 0, {1500, 0, 0});
    halfway.dock({}, kByPlayer);
    // Stops at the first ship that is asleep, while the squadron is still on its way in.
    ASSERT_TRUE(game.runUntil([&] { return halfway.getShips().any(std::mem_fn(&Sob::isSleeping)); }, 100s));

    carrier().kill(KillReason::Retired);
    game.run(5s);
    EXPECT_FALSE(game.universe().findSquadronByID(inside));
    EXPECT_TRUE(isOutside(onHull));
    EXPECT_TRUE(isOutside(halfway));
}

TEST_F(Docking, ARetiredSquadronIsRefundedOnceItIsInside) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {2000, 0, 0});
    const std::int32_t id = fighters.getID();
    // Read while the squadron exists. Whole-number division drops a half, so a cost of 525 gives
    // 262, and the check below allows a difference of 1.
    const int refund = fighters.getShipStatic()->buildCost / 2;
    const int funds = game.player(0).getResourceUnits();
    fighters.retire(kByPlayer);
    game.run(5s);
    // Saved with the retire order under way, so the order and its refund must survive loading. The
    // squadron is looked up by ID from here on.
    expectSameAfterLoading(10);
    ASSERT_TRUE(game.runUntil([&] { return !game.universe().findSquadronByID(id); }, 120s));
    EXPECT_NEAR(game.player(0).getResourceUnits() - funds, refund, 1);
    EXPECT_TRUE(game.runUntil([&] { return hold().isIdle(); }, 1s));

    // The log must exist before the order is given in order to catch the refusal. Player 1 has no
    // hold to retire into.
    EventLog refused(&GameEvent_CommandCouldNotBeIssued::commandType);
    game.spawn("Kor_Collector", 1, {40000, 0, 0}).retire(kByPlayer);
    game.step();
    EXPECT_EQ(refused.values, std::vector{CommandType::Retire});
}

}  // namespace
