/*
 * Flies squadrons through a running match to check how a strike group picks its leader, gives out
 * places, matches speed, splits, saves and dissolves. The fixture writes a three-place formation
 * script before a match starts, and the tests then spawn squadrons, form them into a group and
 * keep them in a shared list. Orders go to the squadrons one by one, while places are read back
 * from the group whenever they are needed, because they change with heading, leader and
 * membership. Many checks let game time pass first, since leadership, arrival and deletion take
 * effect as the match runs.
 */
#include "Squadron/StrikeGroup.h"

#include "Debug/Debug.h"
#include "Squadron/StrikeGroupFormationManager.h"
#include "Support/Game/FlightTest.h"

#include <functional>
#include <vector>

namespace {

// Starting the match is left to each test, so that a test can write further scripts first.
class StrikeGroups : public FlightTest {
protected:
    /// A leader with a place on either side.
    void SetUp() override {
        // The type list has stray spaces and an empty entry, which loading has to cope with. It
        // names no corvette, so a corvette fits none of the three places.
        game.writeData("scripts/strike groups/trio.lua", R"(
            local wing = function(x) return {OffsetFromParent = {x, 0, 0}, DesiredShipTypes = " Fighter,, Frigate"} end
            strikegroup = wing(0)
            strikegroup.Children = {wing(-0.02), wing(0.02)})");
    }

    // Fills the list in a fixed order that the tests rely on: index 0 at x = 600, index 1 in the
    // middle, index 2 at x = -600. It appends, so a test that forms a second group must clear the
    // list first.
    StrikeGroup& formThreeFrigates() {
        for (float x : {600.0f, 0.0f, -600.0f})
            members.push_back(&game.spawn("Kor_AssaultFrigate", 0, {x, 0, 0}));
        return *StrikeGroup::formStrikeGroup(members, "trio");
    }

    // Call this only for a squadron in a group that is holding formation; during the leader's
    // combat there is no offset to unwrap.
    static vector3 offsetOf(const Squadron& squadron) {
        return squadron.getStrikeGroup()->getSquadronFormationOffset(squadron).value().offset;
    }

    // Every member gets the same point. Their offsets alone keep them apart on arrival.
    void moveAll(const vector3& point) {
        for (Squadron* member : members)
            member->move(point, false, kByScript);
    }

    std::vector<Squadron*> members;
};

TEST_F(StrikeGroups, MembersKeepTheirSidesAndArriveOnStation) {
    game.start();
    const StrikeGroup& group = formThreeFrigates();
    ASSERT_EQ(group.getLeadSquadron(), members[1]);
    EXPECT_GT(offsetOf(*members[0]).x, 0);
    EXPECT_EQ(offsetOf(*members[2]), -offsetOf(*members[0]));
    EXPECT_EQ(group.getFormationRadius(), offsetOf(*members[0]).x);

    moveAll({0, 0, 6000});
    for (const Squadron* member : members)
        ASSERT_TRUE(runUntilIdle(*member, 300s));
    // Extra time to settle, as the next check measures distance from the station and not just
    // idleness.
    game.run(20s);
    for (const Squadron* member : members)
        EXPECT_LT(distance(member->getPosition(), vector3(0, 0, 6000) + offsetOf(*member)), 200);

    // The group now stands near z = 6000, so this order reverses its heading. Two steps are enough
    // for the offsets to flip, long before the ships have turned.
    moveAll({0, 0, -6000});
    game.step(2);
    EXPECT_LT(offsetOf(*members[0]).x, 0) << "an about-turn mirrors the group";
    expectSameAfterLoading(100);
}

TEST_F(StrikeGroups, TheLeaderSlowsForAStraggler) {
    game.start();
    const StrikeGroup& group = formThreeFrigates();
    const Formation& leader = *members[1]->getFirstFormation();
    const float topSpeed = members[1]->getFirstShip()->getScaledMaxSpeed();
    // Far enough away that the leader is still cruising at every speed check below.
    moveAll({0, 0, 60000});
    game.run(60s);
    const float together = leader.getVelocity().length();
    EXPECT_GT(together, 0.65f * topSpeed);
    EXPECT_LT(together, 0.91f * topSpeed);

    members[0]->setMaxSpeedMultiplier(0.1f);
    game.run(60s);
    // The leader's share of its speed stops at 0.4 although the straggler manages only 0.1. With a
    // top speed of 100, the next line accepts 38 to 42.
    EXPECT_FLOAT_EQ(group.getSquadronSpeed(*members[1]), 0.4f);
    EXPECT_NEAR(leader.getVelocity().length(), 0.4f * topSpeed, 0.02f * topSpeed);

    members[0]->setMaxSpeedMultiplier(1);
    game.run(100s);
    EXPECT_NEAR(leader.getVelocity().length(), together, 0.1f * topSpeed);
}

TEST_F(StrikeGroups, TheSlowestLeadsAndTheTreeGrowsOutwards) {
    game.start();
    for (float x : {0.0f, 500.0f, -500.0f})
        members.push_back(&game.spawn("Kor_Fighter", 0, {x, 0, 0}));
    StrikeGroup& group = *StrikeGroup::formStrikeGroup(members, "trio");
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 900});
    Squadron& misfit = game.spawn("Kor_Corvette", 0, {0, 0, -900});
    // The frigate is added twice, yet the count below must be 5: three fighters, one frigate, one
    // corvette. The script has three places, so two more have to be found.
    for (Squadron* squadron : {&frigate, &misfit, &frigate})
        group.addSquadron(*squadron);

    EXPECT_EQ(group.getLeadSquadron(), &frigate);
    EXPECT_EQ(group.getSquadrons().size(), 5u);
    for (const Squadron* a : group.getSquadrons())
        for (const Squadron* b : group.getSquadrons())
            EXPECT_TRUE(a == b || distance(offsetOf(*a), offsetOf(*b)) > 200);
}

TEST_F(StrikeGroups, ALostLeaderIsReplacedAndAnEmptyGroupDeleted) {
    game.start();
    const StrikeGroup& group = formThreeFrigates();
    // Kept by value, because the group is deleted later and may then only be looked up by number.
    const int id = group.getID();
    moveAll({0, 0, 4000});
    members[1]->setHealth(0);
    ASSERT_TRUE(game.runUntil([&] { return group.getLeadSquadron() == members[0]; }, 60s));
    game.run(60s);
    // The station is measured from where the new leader's ship is now, not from the ordered point.
    EXPECT_LT(distance(members[2]->getPosition(), members[0]->getFirstShip()->localToWorld(offsetOf(*members[2]))), 200)
        << "the idle follower takes its new place";

    // One member leaves and the other is destroyed, so both ways of emptying a group are covered.
    members[0]->leaveStrikeGroup();
    members[2]->setHealth(0);
    EXPECT_TRUE(game.runUntil([&] { return !game.universe().findStrikeGroupByID(id); }, 60s));
    game.saveAndLoad();
}

TEST_F(StrikeGroups, TheGroupFliesOnWhenItsLeaderDiesOnTheWay) {
    game.start();
    const StrikeGroup& group = formThreeFrigates();
    const vector3 destination{0, 0, 8000};
    moveAll(destination);
    game.run(10s);
    members[1]->setHealth(0);
    ASSERT_TRUE(game.runUntil([&] { return group.getLeadSquadron() == members[0]; }, 60s));
    for (const Squadron* member : {members[0], members[2]})
        ASSERT_TRUE(runUntilIdle(*member, 300s));
    game.run(20s);
    // The new leader must reach the ordered point itself, while the follower is measured with the
    // offset it has under that leader.
    EXPECT_LT(distance(members[0]->getPosition(), destination), 200) << "the new leader arrives";
    EXPECT_LT(distance(members[2]->getPosition(), destination + offsetOf(*members[2])), 200);
}

// A group deletes itself once the squadrons it lists are gone, so a squadron that names a group which does not list it
// would be left pointing at nothing.
TEST_F(StrikeGroups, ASaveWhoseSquadronsAndGroupsDisagreeIsRefused) {
    struct Fault {
        const char* report;
        std::function<void(StrikeGroup&, Squadron& outsider)> make;
    };
    // The first fault makes an outsider name a group that does not list it; the second makes a
    // listed member forget its group. The second reads the member list only when it runs, so it
    // acts on the current round's squadrons.
    const std::vector<Fault> faults{
        {"the strike group of a squadron",
         [](StrikeGroup& group, Squadron& outsider) { outsider.setStrikeGroup(&group); }},
        {"the members of a strike group", [&](StrikeGroup& group, Squadron&) { members[0]->forgetStrikeGroup(group); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.report);
        // Drops the pointers from the previous round's match, so that index 0 is a squadron of the
        // new one.
        members.clear();
        game.start();
        StrikeGroup& group = formThreeFrigates();
        Squadron& outsider = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 2000});
        fault.make(group, outsider);
        game.save();
        // Announced after saving, so the report is expected from the load.
        game.expectReport(fault.report);
        EXPECT_THROW(game.load(), Match::Error);
        EXPECT_FALSE(Universe::exists());
    }
}

TEST_F(StrikeGroups, AnOrderToPartOfAGroupSplitsIt) {
    game.start();
    const StrikeGroup* group = &formThreeFrigates();
    SquadronList ordered;
    ordered.add(members[0]);
    Selection ships;
    ships.setFromSquadrons(ordered);
    EXPECT_FALSE(StrikeGroup::areStrikeGroupsWhole(ships));

    // An order to the whole group leaves it intact. The order to one member below frees that
    // member and moves the other two into a new group.
    StrikeGroup::splitForOrder(group->getSquadrons());
    EXPECT_EQ(members[0]->getStrikeGroup(), group);
    StrikeGroup::splitForOrder(ordered);
    EXPECT_EQ(members[0]->getStrikeGroup(), nullptr);
    EXPECT_NE(members[1]->getStrikeGroup(), group);
    EXPECT_EQ(members[1]->getStrikeGroup()->getSquadrons().size(), 2u);
    // The old group is gone only after a step, which leaves one group in the count.
    game.step();
    EXPECT_EQ(game.universe().getStrikeGroups().size(), 1u);
}

TEST_F(StrikeGroups, MembersActAloneWhileTheLeaderFights) {
    game.start();
    const StrikeGroup& group = formThreeFrigates();
    Squadron& enemy = game.spawn("Drk_Refinery", 1, {0, 0, 1500});
    members[1]->attack(enemy.getShips(), kByScript);
    ASSERT_TRUE(game.runUntil([&] { return group.isInCombat(); }, 60s));
    EXPECT_FALSE(group.getSquadronFormationOffset(*members[0]));
    SquadronList ordered;
    ordered.add(members[0]);
    // The same partial order that splits a group in formation changes nothing while the leader
    // fights.
    StrikeGroup::splitForOrder(ordered);
    EXPECT_EQ(members[0]->getStrikeGroup(), &group);

    enemy.setHealth(0);
    EXPECT_TRUE(game.runUntil([&] { return group.keepsFormation(); }, 60s));
}

TEST_F(StrikeGroups, EveryListedFormationLoadsAndFaultyOnesAreReported) {
    game.writeData("scripts/strike groups/broken.lua", "strikegroup = {");
    // The table is its own child, so following the children without a check would never end.
    game.writeData("scripts/strike groups/endless.lua", "strikegroup = {} strikegroup.Children = {strikegroup}");
    game.start();
    StrikeGroupFormationManager& formations = StrikeGroupFormationManager::instance();
    ASSERT_FALSE(formations.getFormationNames().empty());
    for (const std::string& name : formations.getFormationNames()) {
        const StrikeGroupFormation* formation = formations.getFormation(name);
        EXPECT_TRUE(formation && formation->root) << name;
    }

    members.push_back(&game.spawn("Kor_Fighter", 0));
    game.expectReport("broken.lua");
    // A script that does not parse yields no group, whereas the endless and missing ones below
    // throw when fetched.
    EXPECT_EQ(StrikeGroup::formStrikeGroup(members, "broken"), nullptr);
    game.expectReport("among its own children");
    EXPECT_THROW(formations.getFormation("endless"), FatalError);
    game.expectReport("Cannot find strike group script missing.lua!");
    EXPECT_THROW(formations.getFormation("missing"), FatalError);
}

}  // namespace
