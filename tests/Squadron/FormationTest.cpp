#include "Squadron/Formation.h"

#include "Debug/Debug.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/PathFinding/AvoidanceBoxes.h"
#include "Sob/PathFinding/PathFinderObstacle.h"
#include "Sob/Physics/RigidBody.h"
#include "Squadron/FormationController.h"
#include "Squadron/FormationGoalQueue.h"
#include "Squadron/FormationPath.h"
#include "Squadron/FormationPatternManager.h"
#include "Support/Game/FlightTest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Formations = FlightTest;

/// What a full save writes of one object.
template <class Saved>
std::vector<std::uint8_t> savedBytes(const Saved& object) {
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    data.beginSave(SaveMode::Full);
    EXPECT_TRUE(object.save(data, SaveMode::Full));
    data.finishSave();
    return {data.stream().bytes().begin(), data.stream().bytes().end()};
}

float worstSlotError(const Formation& formation) {
    float worst = 0.0f;
    for (std::size_t slot = 0; slot < formation.getSlotCount(); ++slot)
        worst = std::max(
            worst, distance(formation.getSlotShip(slot)->getPosition(), formation.getSlotTransform(slot).position));
    return worst;
}

/// A wall of asteroids across the Z axis.
constexpr std::string_view kAsteroidField = R"(
    for x = -1, 1 do
        for y = -1, 1 do
            addAsteroid("Asteroid_4", {x * 700, y * 700, 5000}, 100, 0, 0, 0, 0)
        end
    end)";

TEST_F(Formations, ShipsFlyInTheirSlotsAndStopAtTheGoal) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    const float spacing = fighters.getShipStatic()->formationSpacing;
    for (const vector3& goal : {vector3(3000, 500, 4000), vector3(3000, 2500, 4000), vector3(3000, 2500, 0)}) {
        fighters.move(goal, false, kByScript);
        ASSERT_TRUE(runUntilIdle(fighters));
        game.run(10s);
        const Formation& formation = *fighters.getFirstFormation();
        EXPECT_LT(distance(formation.getPosition(), goal), 100);
        EXPECT_LT(formation.getVelocity().length(), 1);
        EXPECT_GT(formation.getUp().y, 0.95f);
        EXPECT_LT(worstSlotError(formation), 0.5f * spacing);
    }
}

TEST_F(Formations, AShipThatIsDeletedInItsFormationLeavesItAndItsSquadron) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 3);
    const Formation& formation = *fighters.getFirstFormation();
    delete formation.getSlotShip(1);  // as a refused load tears down what it made
    EXPECT_EQ(formation.getSlotShip(1), nullptr);
    EXPECT_EQ(fighters.getShipCount(), 2u);
    EXPECT_TRUE(game.step());
}

// A formation or a squadron lets go only of the ships that it lists, so a ship that names another would point at
// nothing after it.
TEST_F(Formations, ASaveInWhichAShipNamesAFormationOrSquadronThatDoesNotListItIsRefused) {
    struct Fault {
        const char* report;
        std::function<void(Ship&, Squadron& others)> make;
    };
    const std::vector<Fault> faults{
        {"the formation of a ship",
         [](Ship& ship, Squadron& others) { ship.setFormation(others.getFirstFormation()); }},
        {"the squadron of a ship", [](Ship& ship, Squadron& others) { ship.setSquadron(&others); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.report);
        game.start();
        Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 2);
        Squadron& others = game.spawn("Kor_Fighter", 0, {1000, 0, 0}, 2);
        fault.make(*fighters.getFirstShip(), others);
        game.save();
        game.expectReport(fault.report);
        EXPECT_THROW(game.load(), Match::Error);
        EXPECT_FALSE(Universe::exists());
    }
}

// The formation keeps its limits while its first ship and that ship's factors stay, so they must follow a factor
// written at the next step, a new first ship as the old one leaves, and a load.
TEST_F(Formations, TheTopSpeedFollowsTheFirstShipAndItsFactors) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 3);
    const Formation* formation = fighters.getFirstFormation();
    const auto expected = [&] {
        return formation->getFirstShip()->getMaxSpeed() * ITweak::i()->formation.velocityMultiplier;
    };
    game.step();
    const float plain = formation->getController()->getMainEngineMaxSpeed();
    ASSERT_GT(plain, 0);
    EXPECT_EQ(plain, expected());

    formation->getFirstShip()->getMultipliers().setUpgradeFactor(MultiplierType::MaxSpeed, 2.0f);
    Ship* second =
        formation->getSlotShip(1) != formation->getFirstShip() ? formation->getSlotShip(1) : formation->getSlotShip(2);
    second->getMultipliers().setUpgradeFactor(MultiplierType::Speed, 0.5f);
    game.step();
    EXPECT_EQ(formation->getController()->getMainEngineMaxSpeed(), expected());
    EXPECT_FLOAT_EQ(formation->getController()->getMainEngineMaxSpeed(), 2 * plain);
    game.step();
    EXPECT_FLOAT_EQ(formation->getController()->getMainEngineMaxSpeed(), 2 * plain);

    delete formation->getFirstShip();
    second->getMultipliers().setUpgradeFactor(MultiplierType::MaxSpeed, 3.0f);
    while (formation->getFirstShip() != second)
        delete formation->getFirstShip();
    game.step();
    EXPECT_EQ(formation->getController()->getMainEngineMaxSpeed(), expected());
    EXPECT_FLOAT_EQ(formation->getController()->getMainEngineMaxSpeed(), 1.5f * plain);

    game.saveAndLoad();
    formation = game.squadron("Kor_Fighter").getFirstFormation();
    formation->getFirstShip()->getMultipliers().setUpgradeFactor(MultiplierType::MaxSpeed, 1.0f);
    game.step();
    EXPECT_FLOAT_EQ(formation->getController()->getMainEngineMaxSpeed(), 0.5f * plain);
}

TEST_F(Formations, ADeadShipsSlotClosesAfterFiveSeconds) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 3);
    const Formation& formation = *fighters.getFirstFormation();
    Ship* survivor = formation.getSlotShip(2);
    formation.getSlotShip(1)->dieNow();
    ASSERT_TRUE(game.runUntil([&] { return fighters.getShipCount() == 2; }, 30s));

    game.run(4.5s);
    EXPECT_EQ(formation.getSlotShip(1), nullptr);
    game.run(1s);
    EXPECT_EQ(formation.getSlotCount(), 2u);
    EXPECT_EQ(formation.getSlotShip(1), survivor);
    game.run(15s);
    EXPECT_LT(worstSlotError(formation), 0.5f * fighters.getShipStatic()->formationSpacing);
}

TEST_F(Formations, AGoalBehindStartsAManeuverAndIsStillReached) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    ASSERT_NE(fighters.getShipStatic()->mirrorAngle, 1.0f);
    fighters.move({0, 0, -5000}, false, kByScript);
    game.step(3);
    EXPECT_TRUE(fighters.getLeadShip()->isFlyingManeuver());
    ASSERT_TRUE(runUntilIdle(fighters));
    EXPECT_LT(distance(fighters.getPosition(), {0, 0, -5000}), 300);
}

TEST_F(Formations, ALoneShipThatIsThrownOffTakesTheFormationAlongAndCarriesOn) {
    game.start();
    Squadron& fighter = game.spawn("Kor_Fighter", 0, {}, 1);
    fighter.move({0, 0, 5000}, false, kByScript);
    game.run(2s);
    fighter.getFirstShip()->teleport({3000, 0, 0}, {});
    game.step();
    EXPECT_GT(fighter.getFirstFormation()->getPosition().x, 2900);
    ASSERT_TRUE(runUntilIdle(fighter));
    EXPECT_LT(distance(fighter.getPosition(), {0, 0, 5000}), 300);
}

TEST_F(Formations, OneThatIsMovedStaysThere) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    game.step();
    fighters.getFirstFormation()->setPosition({2000, 0, 0});
    game.run(30s);
    EXPECT_LT(distance(fighters.getPosition(), {2000, 0, 0}), 100);
}

TEST_F(Formations, CircleStrafingGoesRoundAtTheGivenRadiusAndHeight) {
    game.start();
    Squadron& corvettes = game.spawn("Kor_Corvette", 0, {0, 200, 1000});
    game.step();
    Formation& formation = *corvettes.getFirstFormation();
    formation.startCircleStrafe(DynamicPoint(), 1000, 200, vector3::unitY(), false, 0);
    ASSERT_TRUE(game.runUntil([&] { return formation.getPosition().x > 900; }, 60s));
    ASSERT_TRUE(game.runUntil([&] { return formation.getPosition().x < -900; }, 120s));
    const vector3 position = formation.getPosition();
    EXPECT_NEAR(position.y, 200, 60);
    EXPECT_NEAR(vector3(position.x, 0, position.z).length(), 1000, 100);
    expectSameAfterLoading(50);
}

// Each step gives every ship its slot as a fixed goal, and, while the formation points its ships, the point to face:
// what the ships' steering reads tells which it was given.
TEST_F(Formations, ShipsAreGivenThePointToFaceOnlyWhileTheFormationPointsThem) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {0, 200, 1000}, 3);
    Ship& target = *game.spawn("Kor_Fighter", 0, {0, 200, -1000}, 1).getFirstShip();  // a friend, not to be attacked
    game.run(1s);  // until the squadrons have settled, which drops their formations' commands
    Formation& formation = *fighters.getFirstFormation();
    const auto expectReads = [&](const std::vector<const PhysicsObject*>& expected, const char* what) {
        ASSERT_EQ(formation.getSlotCount(), 3u);
        for (std::size_t slot = 0; slot < formation.getSlotCount(); ++slot) {
            const ShipController& steering = *formation.getSlotShip(slot)->getController();
            EXPECT_EQ(steering.getGoal().getType(), DynamicPoint::Type::Point) << what << slot;
            std::vector<const PhysicsObject*> reads;
            EXPECT_TRUE(steering.listReads(reads)) << what << slot;
            EXPECT_EQ(reads, expected) << what << slot;
        }
    };
    DynamicPoint onTarget;
    onTarget.setSob(&target);
    formation.startCircleStrafe(onTarget, 1000, 200, vector3::unitY(), false, 0);
    // A ship in a manoeuvre reads nothing of its goals until it ends.
    const auto noManeuvers = [&] {
        for (std::size_t slot = 0; slot < formation.getSlotCount(); ++slot)
            if (formation.getSlotShip(slot)->getController()->isFlyingManeuver())
                return false;
        return true;
    };
    game.run(3s);
    ASSERT_TRUE(game.runUntil(noManeuvers, 30s));
    expectReads({target.getRigidBody()}, "circling, slot ");
    formation.stopAtCurrentPosition();
    game.step();
    ASSERT_TRUE(noManeuvers());
    expectReads({}, "holding, slot ");
}

TEST_F(Formations, ALargeShipGoesRoundAnAsteroidField) {
    game.start(kAsteroidField);
    ASSERT_EQ(AvoidanceBoxes::instance().size(), 1u);
    const AABB field = AABB::fromOBB(AvoidanceBoxes::instance().front());
    EXPECT_TRUE(field.contains({1000, -1000, 5300}));

    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
    frigate.move({0, 0, 10000}, false, kByScript);
    for (const vector3& position : trackUntilIdle(frigate, 400s))
        ASSERT_FALSE(field.contains(position)) << testing::PrintToString(position);
    EXPECT_LT(distance(frigate.getPosition(), {0, 0, 10000}), 200);
}

TEST_F(Formations, APlanGoesRoundOtherShipsButNotItsOwnOrThoseInHyperspace) {
    // The carrier's own hull holds the start of its plans: were it an obstacle, every plan would begin by leaving it.
    game.start();
    Ship& carrier = *game.spawn("Kor_Carrier", 0, {0, 0, 0}).getFirstShip();
    Ship& other = *game.spawn("Kor_Carrier", 1, {0, 0, 3000}).getFirstShip();
    game.step();
    const Formation& formation = *carrier.getFormation();
    const auto plan = [&](const vector3& end) {
        std::vector<vector3> path;
        planFormationPath(formation, 100, 100, carrier.getShipStatic().MinimalFamilyToFindPathAround,
                          formation.getPosition(), end, path);
        return path;
    };
    EXPECT_EQ(plan({3000, 0, 0}).size(), 2u);
    EXPECT_GT(plan({0, 0, 6000}).size(), 2u);
    other.setInHyperspace(true);
    EXPECT_EQ(plan({0, 0, 6000}).size(), 2u);
}

TEST_F(Formations, APlanGoesRoundEveryShipOfARowFromOneToMany) {
    // The plan reads the ships in its reach some at a time ahead of where it takes them: from a row of one, shorter
    // than it reads ahead, to one more than twice as long, no leg enters a ship of the row.
    game.start();
    Ship& carrier = *game.spawn("Kor_Carrier", 0, {0, 0, 0}).getFirstShip();
    constexpr float kSpacing = 2500.0f;
    constexpr float kHalfSize = 100.0f;
    std::vector<const Ship*> row;
    for (int count = 1; count <= 10; ++count) {
        row.push_back(game.spawn("Kor_Carrier", 1, {0, 0, kSpacing * static_cast<float>(count)}).getFirstShip());
        game.step();
        const Formation& formation = *carrier.getFormation();
        std::vector<vector3> path;
        planFormationPath(formation, kHalfSize, kHalfSize, carrier.getShipStatic().MinimalFamilyToFindPathAround,
                          formation.getPosition(), {0, 0, kSpacing * static_cast<float>(count + 1)}, path);
        ASSERT_GE(path.size(), 2u);
        for (const Ship* ship : row) {
            const PathFinderObstacleOBB body(ship->getWorldOBB(), vector3::all(kHalfSize), ship->getVelocity(), 0.0f);
            for (std::size_t leg = 1; leg < path.size(); ++leg)
                EXPECT_FALSE(body.blocks(path[leg - 1], path[leg])) << count << " ships, leg " << leg;
        }
    }
}

TEST_F(Formations, PlansLeftToABatchGiveTheGoalsOfPlansMadeAtOnce) {
    // With several threads the plans of a batch are searched on the pool as it closes. Each formation then holds the
    // goals, its original goal among them, that planning at once gives it: round a row of carriers, one of which moves
    // between two plans, into a carrier it follows, which moves before the batch closes, planned twice, asked about its
    // goals before the batch closes, or left as its squadron regroups.
    game.start();
    const Threads pool(3);
    std::vector<Ship*> row;
    for (int i = 0; i < 4; ++i)
        row.push_back(
            game.spawn("Kor_Carrier", 1, {-3000.0f + 2000.0f * static_cast<float>(i), 0, 4000}).getFirstShip());
    std::vector<Formation*> movers;
    for (int i = 0; i < 4; ++i)
        movers.push_back(game.spawn("Kor_AssaultFrigate", 0, {-3000.0f + 2000.0f * static_cast<float>(i), 0, 0})
                             .getFirstFormation());
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {0, 0, -2000});
    game.step();
    const std::vector<FormationTargetInfo> goals{FlyToPoint({-3000, 0, 9000}), FlyToPoint({-1000, 100, 9000}),
                                                 FlyToSpaceObject(row[2]), FlyToPoint({3000, -100, 9000})};
    // A carrier of the row stands aside, or back where it stood, to the bit.
    std::vector<vector3> home;
    for (const Ship* carrier : row)
        home.push_back(carrier->getPosition());
    const auto standAside = [&](std::size_t carrier, bool aside) {
        const vector3 place = aside ? home[carrier] + vector3(600, 0, 0) : home[carrier];
        row[carrier]->teleport(place, row[carrier]->getOrientation());
    };
    // The original goal and the queue, as saved.
    const auto goalsOf = [](const Formation& formation) {
        std::vector<std::uint8_t> bytes = savedBytes(formation.getOriginalGoal());
        for (const FormationTargetInfo& goal : formation.getGoals())
            std::ranges::copy(savedBytes(goal), std::back_inserter(bytes));
        return bytes;
    };
    std::vector<std::vector<std::uint8_t>> atOnce;
    for (std::size_t i = 0; i < movers.size(); ++i) {
        movers[i]->setGoal(goals[i]);
        atOnce.push_back(goalsOf(*movers[i]));
        if (i == 0)
            standAside(1, true);
    }
    standAside(1, false);
    {
        const PathPlanBatch batch;
        ASSERT_EQ(PathPlanBatch::open(), &batch);
        for (std::size_t i = 0; i < movers.size(); ++i) {
            movers[i]->setGoal(goals[i]);
            if (i == 0)
                standAside(1, true);
        }
        movers[1]->setGoal(goals[1]);
        EXPECT_FALSE(movers[3]->isAtFinalGoal());
        EXPECT_EQ(goalsOf(*movers[3]), atOnce[3]);
        fighters.getFirstFormation()->setGoal(FlyToPoint({0, 0, 9000}));
        fighters.setNumFormations(2);
        standAside(1, false);
        standAside(2, true);
    }
    EXPECT_EQ(PathPlanBatch::open(), nullptr);
    for (std::size_t i = 0; i < movers.size(); ++i)
        EXPECT_EQ(goalsOf(*movers[i]), atOnce[i]) << i;
    standAside(2, false);
    game.step();
    WorkerPool::setThreads(1);
    const PathPlanBatch alone;
    EXPECT_EQ(PathPlanBatch::open(), nullptr);
}

TEST_F(Formations, EachGameGoesRoundFieldsByItsOwnTuning) {
    // A frigate below the tuned level threads between the rocks, one at or above it keeps out of the whole field.
    struct Case {
        const char* priority;
        bool keepsOut;
    };
    for (const Case& c : {Case{"SmallRock", true}, Case{"Capital", false}, Case{"SmallRock", true}}) {
        game.writeData("scripts/tuning.lua",
                       std::string("Avoidance = {familyAvoidanceBoxPriority = \"") + c.priority + "\"}");
        game.start(kAsteroidField);
        const AABB field = AABB::fromOBB(AvoidanceBoxes::instance().front());
        Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
        frigate.move({0, 0, 10000}, false, kByScript);
        bool entered = false;
        const bool idle = game.runUntil(
            [&] {
                entered = entered || field.contains(frigate.getPosition());
                return entered || frigate.isDoing(CommandType::Idle);
            },
            400s);
        EXPECT_EQ(entered, !c.keepsOut) << c.priority;
        if (c.keepsOut)
            EXPECT_TRUE(idle && distance(frigate.getPosition(), {0, 0, 10000}) < 200) << c.priority;
    }
}

TEST_F(Formations, SmallShipsGoRoundSingleAsteroids) {
    game.start(R"(addAsteroid("Asteroid_4", {0, 0, 3000}, 100, 0, 0, 0, 0))");
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.move({0, 0, 6000}, false, kByScript);
    EXPECT_GT(closestApproach(trackUntilIdle(fighters), {0, 0, 3000}), 320);
}

TEST_F(Formations, AMoveIntoAnObstacleEndsBesideIt) {
    game.start(R"(addAsteroid("Asteroid_4", {0, 0, 3000}, 100, 0, 0, 0, 0))");
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
    frigate.move({0, 0, 2900}, false, kByScript);
    game.run(120s);
    EXPECT_THAT(distance(frigate.getPosition(), {0, 0, 3000}), testing::AllOf(testing::Gt(400), testing::Lt(1500)));
}

TEST_F(Formations, ALoadedGameKeepsTheFieldsOfItsStart) {
    game.start(kAsteroidField);
    game.spawn("Kor_AssaultFrigate", 0).move({0, 0, 10000}, false, kByScript);
    game.universe().getAwakeTypeList(SobType::Asteroid).front()->setPosition({-3000, 0, 5000});
    game.run(5s);
    expectSameAfterLoading(100);
}

TEST_F(Formations, EachShipTurnsTheWayItsSlotFaces) {
    game.writeData("scripts/formations/pair.lua", "formationSlot({0, 0, 0}, {1, 0, 0}, {0, 1, 0})"
                                                  "formationSlot({1, 0, 0}, {0, 0, 1}, {0, 1, 0})"
                                                  "formationSlot({2, 0, 0}, {0, 0, 1}, {0, 1, 0})"
                                                  "formationSlot({3, 0, 0}, {-1, 0, 0}, {0, 1, 0})");
    game.start();
    Formation& formation = *game.spawn("Kor_Fighter", 0, {}, 4).getFirstFormation();
    formation.setPattern("pair", true);
    game.run(10s);
    for (std::size_t slot = 0; slot < formation.getSlotCount(); ++slot) {
        const vector3 heading = formation.getSlotShip(slot)->getOrientation().forward();
        EXPECT_GT(dot(heading, formation.getSlotTransform(slot).forward), 0.95f) << slot;
    }
    EXPECT_LT(dot(formation.getSlotTransform(0).forward, formation.getSlotTransform(1).forward), 0.1f);
    EXPECT_LT(dot(formation.getSlotTransform(2).forward, formation.getSlotTransform(3).forward), 0.1f);
}

TEST_F(Formations, ShipsAreGivenTheirSlotsAsTheyNowAreWhateverChangedSinceTheLastStep) {
    // Setting the goals works out one frame for all slots and keeps the heading of slots that face alike: the goals
    // must be the slots as getSlotTransform() places each one alone. Both read the lean into the turn kept from the
    // last step, which EachSlotLeansIntoTheTurnAsItFacesTheGoal checks.
    game.writeData("scripts/formations/pair.lua", "formationSlot({0, 0, 0}, {0, 0, 1}, {0, 1, 0})"
                                                  "formationSlot({1, 0, 0}, {0, 0, 1}, {0, 1, 0})"
                                                  "formationSlot({2, 0, 0}, {1, 0, 0}, {0, 1, 0})"
                                                  "formationSlot({3, 0, 0}, {0, 0, 1}, {0, 1, 0})");
    struct Case {
        const char* name;
        vector3 goal;
        std::function<void(Formation&)> change;  // after a step, before the goals are set again
    };
    const vector3 aside{3000, 500, 1000};
    const vector3 behind{0, 0, -5000};  // the lead turns round in a manoeuvre, which the formation follows
    const Case cases[] = {
        {"unchanged", aside, [](Formation&) {}},
        {"spinning", aside,
         [](Formation& formation) {
             formation.setAngularVelocity({0.1f, 0.4f, 0.0f});
         }},
        {"turned", aside,
         [](Formation& formation) { formation.setOrientation(orientationFromHeading(vector3(1, 0, 1).normalized())); }},
        {"lead turned", aside,
         [](Formation& formation) {
             Ship& lead = *formation.getLeadShip();
             lead.teleport(lead.getPosition(), orientationFromHeading(vector3(-1, 0, 0)));
             formation.snapToLeadShip(true);
         }},
        {"pattern changed", aside, [](Formation& formation) { formation.setPattern("pair", true); }},
        {"stopped", aside, [](Formation& formation) { formation.stopAtCurrentPosition(); }},
        {"lead in a manoeuvre", behind, [](Formation& formation) { formation.snapToLeadShip(false); }},
    };
    for (const Case& c : cases) {
        game.start();
        Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 4);
        fighters.move(c.goal, false, kByScript);
        game.step(3);  // leaning into the turn, or with the lead in its manoeuvre
        Formation& formation = *fighters.getFirstFormation();
        c.change(formation);
        formation.placeShipsInSlots();
        for (std::size_t slot = 0; slot < formation.getSlotCount(); ++slot) {
            const Formation::SlotTransform place = formation.getSlotTransform(slot);
            const DynamicPoint& goal = formation.getSlotShip(slot)->getController()->getGoal();
            EXPECT_EQ(goal.getPosition(), place.position) << c.name << ", slot " << slot;
            EXPECT_EQ(goal.getOrientation(),
                      matrix3::fromColumns(cross(place.up, place.forward), place.up, place.forward))
                << c.name << ", slot " << slot;
        }
    }
}

TEST_F(Formations, OneThatLeansIntoItsTurnsFliesOnAfterALoadAsItWould) {
    // What the last lean into the turn is kept for is not saved: a loaded formation must lean just as well.
    for (const vector3& goal : {vector3(3000, 500, 1000), vector3(0, 0, -5000)}) {
        game.start();
        Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 4);
        fighters.move(goal, false, kByScript);
        game.step(5);
        expectSameAfterLoading(30);
    }
}

// Each slot leans about its own heading into the turn towards the formation's goal: by as much as the goal lies to its
// side, and by the full lean when the goal lies behind it. Slots that face apart lean apart in one step, and the lean
// follows the turn from step to step.
TEST_F(Formations, EachSlotLeansIntoTheTurnAsItFacesTheGoal) {
    game.writeData("scripts/formations/pair.lua", "formationSlot({0, 0, 0}, {0, 0, 1}, {0, 1, 0})"
                                                  "formationSlot({1, 0, 0}, {1, 0, 0}, {0, 1, 0})"
                                                  "formationSlot({2, 0, 0}, {0, 0, 1}, {0, 1, 0})"
                                                  "formationSlot({3, 0, 0}, {0, 0, -1}, {0, 1, 0})");
    game.writeData("ship/kor_steady/kor_steady.ship", R"(
        dofilepath("data:scripts/shipbasics.lua")
        local ship = StartShipConfig()
        setModel(ship, 22, "Kor_Fighter")
        strikeCraftClass(ship, 5)
        setFlight(ship, 330, 120, 2)
        ship.swayRotateFactor = 0)");  // its slots sway, but do not tilt
    for (const vector3& goal : {vector3(3000, 500, 1000), vector3(-3000, 0, 200), vector3(0, 0, -5000)}) {
        game.start();
        Squadron& fighters = game.spawn("Kor_Steady", 0, {}, 4);
        fighters.move(goal, false, kByScript);
        Formation& formation = *fighters.getFirstFormation();
        formation.setPattern("pair", true);
        const std::span<const FormationPattern::Slot> slots =
            FormationPatternManager::instance().find("pair")->getSlots();
        int leaning = 0;
        for (int step = 0; step < 30; ++step) {
            game.step(1);
            ASSERT_EQ(formation.getPatternName(), "pair");
            ASSERT_EQ(formation.getSlotCount(), slots.size());
            const FormationController& controller = *formation.getController();
            const vector3 toGoal = controller.getGoal().getPosition() - formation.getPosition();
            const bool banks = controller.hasNewGoal() && controller.m_enforceMaximumAngles && toGoal.length() > 1.0f;
            const float most = controller.getMaxBankingAmount() * controller.getApproachShare(toGoal.length());
            for (std::size_t slot = 0; slot < slots.size(); ++slot) {
                const vector3 forward = formation.getOrientation() * slots[slot].forward;
                const vector3 level = formation.getOrientation() * slots[slot].up;
                float lean = 0.0f;
                if (banks) {
                    lean = dot(cross(forward, level), toGoal.normalized());
                    if (dot(forward, toGoal) < 0.0f)
                        lean = lean < 0.0f ? -1.0f : 1.0f;
                }
                const vector3 up = formation.getSlotTransform(slot).up;
                const float angle = std::atan2(dot(cross(level, up), forward), dot(level, up));
                EXPECT_NEAR(angle, lean * most, 1e-4f) << "step " << step << ", slot " << slot;
                leaning += std::abs(angle) > 0.1f;
            }
        }
        EXPECT_GT(leaning, 30);
    }
}

// A formation's size is read from its outer slots' places, sway and lean into the turn included, as the ships fly.
TEST_F(Formations, TheExtentSpansTheOuterSlotsAsTheyAreNowPlaced) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {}, 5);
    fighters.move({4000, 800, -3000}, false, kByScript);
    const Formation& formation = *fighters.getFirstFormation();
    const std::size_t last = formation.getSlotCount() - 1;
    for (int step = 0; step < 200; ++step) {
        ASSERT_TRUE(game.step());
        const float span = distance(formation.getSlotTransform(0).position, formation.getSlotTransform(last).position);
        ASSERT_EQ(formation.getExtent(), 2.0f * (span + formation.getSlotShip(last)->getBoundingRadius())) << step;
    }
}

TEST_F(Formations, PatternsComeFromScripts) {
    game.writeData("scripts/formations/pair.lua", "formationSlot({0, 0, 0}, {0, 2, 0}, {0, 0, -1})"
                                                  "formationSlot({1, 0, 0}, {0, 0, 1}, {0, 1, 0})");
    game.writeData("scripts/formations/empty.lua", "");
    game.start();
    FormationPatternManager& patterns = FormationPatternManager::instance();
    EXPECT_EQ(patterns.find("pair"), patterns.find("pair"));
    EXPECT_EQ(patterns.find("pair")->getSlots()[0].forward, vector3::unitY());
    EXPECT_EQ(patterns.find("missing"), nullptr);

    Formation& formation = *game.spawn("Kor_Fighter", 0, {}, 3).getFirstFormation();
    formation.setPattern("pair", false);
    EXPECT_EQ(formation.getSlotCount(), 2u);  // the third ship has none
    game.step(5);

    game.expectReport("No formations in script file empty.lua!");
    EXPECT_THROW(patterns.find("empty"), FatalError);
    game.expectReport("Cannot find formation script missing.lua in ship Kor_Fighter!");
    EXPECT_THROW(formation.setPattern("missing", true), FatalError);
}

namespace {

/// A squadron of fighters in a started game, after its first step: what the goals of these tests follow.
Squadron& fightersAfterAStep(TestGame& game) {
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {100, 200, 300});
    game.step();
    return fighters;
}

/// A fixed goal's place, facing and velocity.
struct FixedPose {
    vector3 position{-40, 50, 60};
    matrix3 orientation = orientationFromHeading(vector3(1, 0, 0));
    vector3 velocity{0, 0, 7};

    /// Expects the goal to save and answer as a new point set to this pose does.
    void expectHeldBy(DynamicPoint& goal) const {
        DynamicPoint fresh(position);
        fresh.setOrientation(orientation);
        fresh.setVelocity(velocity);
        EXPECT_EQ(savedBytes(goal), savedBytes(fresh));
        EXPECT_EQ(goal.getPosition(), position);
        EXPECT_EQ(goal.getVelocity(), velocity);
        EXPECT_EQ(goal.getOrientation(), orientation);
    }
};

}  // namespace

TEST_F(Formations, AGoalMadeAFixedPointKeepsNothingOfWhatItFollowed) {
    // A slot's goal is set in place each step; what a save holds of it must be what a new point would hold.
    Squadron& fighters = fightersAfterAStep(game);
    const FixedPose pose;

    DynamicPoint followed;
    followed.setSquadron(fighters);
    followed.setSobPair(fighters.getFirstShip(), fighters.getFirstShip());
    followed.setOffset({5, 6, 7});
    followed.setOffsetInBodySpace(false);
    followed.setForceZeroVelocity(true);
    followed.getPosition();  // leaves last answers behind
    followed.getVelocity();
    followed.setFixed(pose.position, pose.orientation, pose.velocity);
    pose.expectHeldBy(followed);
}

TEST_F(Formations, AGoalSetFixedStepAfterStepKeepsNothingOfWhatItFollowedBetween) {
    // A goal set fixed again clears what it follows only if something may have set that since; every way of setting
    // it, a copy and a load included, must count.
    Squadron& fighters = fightersAfterAStep(game);
    Ship& ship = *fighters.getFirstShip();
    const FixedPose pose;
    const auto following = [&] {
        DynamicPoint point;
        point.setSob(&ship);
        point.setOffset({5, 6, 7});
        point.setOffsetInBodySpace(false);
        return point;
    };

    const std::vector<std::pair<std::string_view, std::function<void(DynamicPoint&)>>> ways{
        {"squadron", [&](DynamicPoint& goal) { goal.setSquadron(fighters); }},
        {"object", [&](DynamicPoint& goal) { goal.setSob(&ship); }},
        {"intercept", [&](DynamicPoint& goal) { goal.setSobPair(&ship, &ship); }},
        {"point",
         [&](DynamicPoint& goal) {
             goal.setPoint({1, 2, 3});
         }},
        {"offset",
         [&](DynamicPoint& goal) {
             goal.setOffset({-0.0f, 0, 0});
         }},
        {"offset in world space", [&](DynamicPoint& goal) { goal.setOffsetInBodySpace(false); }},
        {"copy", [&](DynamicPoint& goal) { goal = following(); }},
        {"load",
         [&](DynamicPoint& goal) {
             SaveGameData data(savedBytes(following()), SaveEncoding::Binary);
             data.restoreObject(goal);
         }},
    };
    for (const auto& [way, follow] : ways) {
        SCOPED_TRACE(way);
        DynamicPoint goal;
        goal.setFixed(-pose.position, pose.orientation, -pose.velocity);
        follow(goal);
        for (int time = 0; time < 2; ++time) {
            goal.setFixed(pose.position, pose.orientation, pose.velocity);
            pose.expectHeldBy(goal);
        }
    }
}

TEST_F(Formations, AGoalTellsWhichBodiesItsAnswersRead) {
    // The physics steps a body beside others only when what steers it reads no other body, or says which.
    game.start();
    Ship& hunter = *game.spawn("Kor_Fighter", 0, {100, 200, 300}).getFirstShip();
    Squadron& prey = game.spawn("Kor_Fighter", 1, {-100, 200, 300});
    Ship& target = *prey.getFirstShip();
    const PhysicsObject* hunterBody = hunter.getRigidBody();
    const PhysicsObject* targetBody = target.getRigidBody();
    struct Case {
        const char* what;
        DynamicPoint point;
        bool tells;
        std::vector<const PhysicsObject*> reads;
    };
    std::vector<Case> cases;
    cases.push_back({"a fixed point", DynamicPoint(vector3(1, 2, 3)), true, {}});
    cases.push_back({"a point on a ship", {}, true, {targetBody}});
    cases.back().point.setSob(&target);
    cases.push_back({"an interception", {}, true, {hunterBody, targetBody}});
    cases.back().point.setSobPair(&hunter, &target);
    cases.push_back({"a squadron's point", {}, false, {}});
    cases.back().point.setSquadron(prey);
    for (const Case& each : cases) {
        std::vector<const PhysicsObject*> reads;
        EXPECT_EQ(each.point.listReads(reads), each.tells) << each.what;
        if (each.tells)
            EXPECT_EQ(reads, each.reads) << each.what;
    }
}

TEST_F(Formations, AGoalQueuedInTheRoomOfAnotherIsWhatAFreshCopyWouldBe) {
    // Goals that follow objects leave handles and last answers in the room that the next goals take.
    Squadron& fighters = fightersAfterAStep(game);
    Sob& ship = *fighters.getFirstShip();
    const auto goalAt = [&](int i) -> FormationTargetInfo {
        FormationTargetInfo goal = i % 2 ? FormationTargetInfo(FlyToSpaceObject(&ship, vector3(0, 0, float(i))))
                                         : FormationTargetInfo(FlyToPoint(vector3(float(i), 0, 0)));
        goal.m_pointToTarget.setSquadron(fighters);
        goal.m_maxVelocity = float(i);
        goal.m_position.getPosition();  // leaves last answers behind
        return goal;
    };

    FormationGoalQueue queue;
    std::list<FormationTargetInfo> plain;
    const auto expectSame = [&](std::string_view when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(queue.size(), plain.size());
        EXPECT_EQ(queue.empty(), plain.empty());
        auto expected = plain.begin();
        for (const FormationTargetInfo& goal : queue)
            EXPECT_EQ(savedBytes(goal), savedBytes(*expected++));
        if (!plain.empty())
            EXPECT_EQ(savedBytes(queue.front()), savedBytes(plain.front()));
    };
    const auto push = [&](int first, int count) {
        for (int i = first; i < first + count; ++i) {
            const FormationTargetInfo goal = goalAt(i);
            EXPECT_EQ(savedBytes(queue.push_back(goal)), savedBytes(goal));
            plain.push_back(goal);
        }
    };
    const auto pop = [&](int count) {
        for (int i = 0; i < count; ++i) {
            queue.pop_front();
            plain.pop_front();
        }
    };

    push(1, 3);
    expectSame("queued");
    pop(1);
    push(4, 2);  // past the end of the room
    expectSame("popped and queued beyond the room");
    queue.clear();
    plain.clear();
    push(6, 2);  // in the room of the first
    expectSame("in the room of goals dropped");
    pop(2);
    expectSame("all popped");
    push(8, 5);
    expectSame("in the room again and beyond it");
}

// A step of orders drops hundreds of formations and makes as many: each new queue starts empty in the room that a
// queue gone has left, whatever that one held, and queues what a fresh copy would.
TEST_F(Formations, AQueueMadeAfterOthersHaveGoneStartsEmptyAndHoldsFreshCopies) {
    Squadron& fighters = fightersAfterAStep(game);
    Sob& ship = *fighters.getFirstShip();
    const auto goalAt = [&](int i) -> FormationTargetInfo {
        FormationTargetInfo goal = i % 3 ? FormationTargetInfo(FlyToSpaceObject(&ship, vector3(0, float(i), 0)))
                                         : FormationTargetInfo(FlyToPoint(vector3(0, 0, float(i))));
        goal.m_pointToTarget.setSob(&ship);
        goal.m_minVelocity = float(i);
        goal.m_position.getPosition();  // leaves last answers behind
        return goal;
    };
    struct Case {
        const char* what;
        int queues;  // dropped together, more than are kept at the end
        int goals;   // queued in each of them
        int popped;
    };
    const Case cases[] = {
        {"queues that never held a goal", 3, 0, 0},
        {"one goal each, still queued", 5, 1, 0},
        {"several goals, some flown", 40, 6, 4},
        {"more queues than are kept", 400, 3, 1},
    };
    int next = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        {
            std::vector<FormationGoalQueue> gone(each.queues);
            for (FormationGoalQueue& queue : gone) {
                for (int goal = 0; goal < each.goals; ++goal)
                    queue.push_back(goalAt(next++));
                for (int pop = 0; pop < each.popped; ++pop)
                    queue.pop_front();
            }
        }
        std::vector<FormationGoalQueue> made(each.queues);
        for (std::size_t queue = 0; queue < made.size(); ++queue) {
            ASSERT_TRUE(made[queue].empty()) << "queue " << queue;
            ASSERT_EQ(made[queue].begin(), made[queue].end()) << "queue " << queue;
            std::vector<FormationTargetInfo> plain;
            for (int goal = 0; goal < 1 + static_cast<int>(queue % 5); ++goal) {
                plain.push_back(goalAt(next++));
                made[queue].push_back(plain.back());
            }
            made[queue].pop_front();
            plain.erase(plain.begin());
            ASSERT_EQ(made[queue].size(), plain.size()) << "queue " << queue;
            auto expected = plain.begin();
            for (const FormationTargetInfo& goal : made[queue])
                EXPECT_EQ(savedBytes(goal), savedBytes(*expected++)) << "queue " << queue;
        }
    }
}

}  // namespace
