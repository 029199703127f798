/*
 * Checks what the interface keeps about the player's choices: the selected, inspected, mouse-over
 * and band-box sets, the control groups, and the marks these leave on the objects. The tests
 * change a set through UISelection and compare its members, its counts by category and the flags
 * on the ships, which must still agree after deaths, changes of owner and loads. Picking takes
 * steps in a fixed order: project the shapes, set the distance to the camera, collect the
 * candidates under a point, then choose by score. A band box does the last two in one call.
 */
#include "Lumenor/rndTable.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/SelTarg.h"
#include "MainUI/SelectionPriorities.h"
#include "MainUI/UISelection.h"
#include "Ship/Ship.h"
#include "Sim/GameEventSys.h"
#include "Sim/GameEvents.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using Slot = UISelection::Slot;

Sob* shipOf(Squadron& squadron) {
    return squadron.getShips().front();
}

Selection both(Sob* a, Sob* b) {
    Selection selection;
    selection.add(a);
    selection.add(b);
    return selection;
}

class InterfaceSelection : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        ASSERT_TRUE(MainUI::exists());
        selection = UISelection::instance();
    }

    TestGame game;
    UISelection* selection = nullptr;
};

}  // namespace

TEST_F(InterfaceSelection, MarksFollowTheSelectionsAndTheInspectedSetSharesTheSelectedMark) {
    Sob* own = shipOf(game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0}));
    Sob* enemy = shipOf(game.spawn("Kor_AssaultFrigate", 1, {0, 0, 3000}));

    selection->select(own);
    selection->addInspected(enemy);
    EXPECT_TRUE(own->isSelected());
    EXPECT_TRUE(enemy->isSelected());
    EXPECT_TRUE(selection->hasOnlyCategory(Slot::Selected, SelectionCategory::OwnShip));
    EXPECT_TRUE(selection->hasOnlyCategory(Slot::Inspected, SelectionCategory::Enemy));

    selection->clearSelected();
    EXPECT_FALSE(own->isSelected());
    EXPECT_TRUE(enemy->isSelected()) << "still inspected";
    EXPECT_FALSE(selection->hasOnlyCategory(Slot::Selected, SelectionCategory::OwnShip)) << "an empty set has no kind";

    // The enemy stands first in the set passed, so own can only come to the front by being named
    // as the primary object. The call also empties the inspected set.
    selection->setSelection(both(enemy, own), own);
    EXPECT_EQ(selection->getSelected().front(), own) << "the primary object comes first";
    EXPECT_TRUE(selection->getInspected().empty());
    EXPECT_FALSE(selection->hasOnlyCategory(Slot::Selected, SelectionCategory::OwnShip));
    EXPECT_TRUE(selection->hasOnlyCategories(Slot::Selected, SelectionCategory::OwnShip, SelectionCategory::Enemy));
}

TEST_F(InterfaceSelection, ScriptsHearOfWhatThePlayerSelectedButNeverOfNothing) {
    // Stays registered for as long as it lives. The event system is given its address, so it must
    // not be copied or moved, and as a local of the test it is gone before the fixture takes the
    // game down.
    struct Heard final : GameEventSys::Listener {
        Heard() { GameEventSys::instance()->addListener(this); }
        ~Heard() { GameEventSys::instance()->removeListener(this); }
        void onEvent(const GameEventSys::Event& event) override {
            if (event.kind == NDGameEvent_ShipsSelected::kKind)
                ships.push_back(static_cast<const NDGameEvent_ShipsSelected&>(event).selection.size());
            if (event.kind == NDGameEvent_SubSystemSelected::kKind)
                subsystems.push_back(static_cast<const NDGameEvent_SubSystemSelected&>(event).selection.size());
        }
        std::vector<std::size_t> ships, subsystems;
    } heard;
    MainUIImpl& ui = MainUI::instance()->impl();
    ui.raiseShipsSelected();
    ui.raiseSubSystemSelected();
    EXPECT_TRUE(heard.ships.empty() && heard.subsystems.empty()) << "nothing is selected";

    selection->setSelection(both(shipOf(game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0})),
                                 shipOf(game.spawn("Kor_AssaultFrigate", 0, {600, 0, 0}))),
                            nullptr);
    ui.raiseShipsSelected();
    // A single entry of 2: selecting and raising together tell the scripts once, with both ships
    // in one event.
    EXPECT_EQ(heard.ships, std::vector<std::size_t>{2});
}

TEST_F(InterfaceSelection, TheCountsFollowTheMembersThroughADeath) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    Sob* enemy = shipOf(game.spawn("Kor_AssaultFrigate", 1, {0, 0, 3000}));
    selection->select(shipOf(frigates));
    selection->select(enemy);
    EXPECT_EQ(selection->count(Slot::Selected, SelectionCategory::Enemy), 1);

    // Nobody deselects the dead enemy by hand. The game runs on until the object is gone, and by
    // then the set must have dropped from 2 members to 1 and the count of enemies from 1 to 0.
    enemy->dieNow();
    game.run(5s);
    EXPECT_EQ(selection->getSelected().size(), 1u);
    EXPECT_EQ(selection->count(Slot::Selected, SelectionCategory::Enemy), 0);
    EXPECT_TRUE(selection->hasOnlyCategory(Slot::Selected, SelectionCategory::OwnShip))
        << "the own-ships test sees the membership as it is";
}

TEST_F(InterfaceSelection, WhatTheSelectionCanDoIsAlwaysWhatAFullCountOfItsShipsGives) {
    // Families that differ in what they can do: attack and guard, harvest, capture, dock, form gates.
    std::vector<Squadron*> fleet;
    // Seven types with three squadrons each give 21 entries, in order of type. The x place comes
    // from the number spawned so far, 0, 900, 1800 and so on, so no two squadrons start on one
    // spot.
    for (const char* type : {"Kor_AssaultFrigate", "Kor_Collector", "Kor_BoardingFrigate", "Kor_Fighter",
                             "Kor_GateShip", "Kor_Scout", "Kor_Carrier"})
        for (int i = 0; i < 3; ++i)
            fleet.push_back(&game.spawn(type, 0, {float(fleet.size()) * 900.0f, 0, 0}));
    Sob* enemy = shipOf(game.spawn("Kor_AssaultFrigate", 1, {0, 0, 3000}));
    game.run(1s);
    MainUIImpl& impl = MainUI::instance()->impl();
    Selection all;
    for (Squadron* squadron : fleet)
        all.addSelection(squadron->getShips());
    Selection boarders;  // the third family
    for (int i = 6; i < 9; ++i)
        boarders.addSelection(fleet[std::size_t(i)]->getShips());
    Selection everyOther;
    for (std::size_t i = 0; i < all.size(); i += 2)
        everyOther.add(all[i]);

    std::set<std::uint32_t> seen;
    // The capabilities are kept up to date with each change, and a full count must give the same
    // bits. As the full count overwrites them, the next step starts from counted bits even if this
    // one failed.
    const auto check = [&](const char* step) {
        const std::uint32_t kept = impl.capabilities;
        impl.recomputeCapabilities();
        EXPECT_EQ(kept, impl.capabilities) << step;
        seen.insert(kept);
    };
    selection->selectList(all);
    check("the whole fleet at once");
    selection->deselectShips(everyOther);
    check("every other ship let go at once");
    selection->setSelection(boarders, nullptr);
    check("only the boarding frigates, which all capture");
    selection->select(enemy);
    check("an enemy added");
    // Adds to the selection rather than replacing it: the boarders and the enemy stay in, which
    // the deaths below rely on.
    selection->selectList(everyOther);
    check("a fleet added to a selection");
    selection->deselectShip(boarders.front());
    check("one ship let go");
    // Both victims are still selected here: boarders[1], since only the first boarder was let go,
    // and the enemy. So the set must shrink by exactly 2.
    const std::size_t before = selection->getSelected().size();
    boarders[1]->dieNow();
    enemy->dieNow();
    game.run(5s);
    ASSERT_EQ(selection->getSelected().size(), before - 2);
    check("two members dead");
    selection->setMouseOver(all, nullptr);
    selection->selectMouseOver();
    check("the mouse-over selected");
    selection->clearAll();
    check("nothing");
    EXPECT_GE(seen.size(), 4u) << "the steps change what the selection can do";
}

TEST_F(InterfaceSelection, LettingManyShipsGoAtOnceKeepsTheOthersInOrderWithTheirMarks) {
    std::vector<Sob*> ships;
    for (int i = 0; i < 40; ++i)
        ships.push_back(shipOf(game.spawn("Kor_Fighter", 0, {float(i) * 300.0f, 0, 0}, 1)));
    Selection all;
    for (Sob* ship : ships)
        all.add(ship);
    Selection leaving;
    std::vector<Sob*> staying;
    // Every third ship stays, those at 0, 3, 6 up to 39, which makes 14 staying and 26 leaving,
    // spread through the whole list.
    for (std::size_t i = 0; i < ships.size(); ++i)
        (i % 3 == 0 ? staying.push_back(ships[i]) : leaving.add(ships[i]));
    selection->selectList(all);
    // Ships 1 and 2 both leave below; only ship 1 has a second reason to keep the mark.
    selection->addInspected(ships[1]);
    selection->deselectShips(leaving);
    EXPECT_EQ(selection->getSelected().snapshot(), staying);
    EXPECT_FALSE(ships[2]->isSelected());
    EXPECT_TRUE(ships[1]->isSelected()) << "an inspected ship keeps the mark it shares";
    EXPECT_TRUE(std::ranges::all_of(staying, [](const Sob* sob) { return sob->isSelected(); }));

    // Those that stay are still tracked: a death takes them out.
    staying[4]->dieNow();
    game.run(5s);
    // The expected list loses the same entry, ships[12], so the comparison also shows that the
    // others have not changed places.
    staying.erase(staying.begin() + 4);
    EXPECT_EQ(selection->getSelected().snapshot(), staying);
}

TEST_F(InterfaceSelection, AShipInTwoGroupsShowsTheOtherWhenItLeavesOne) {
    Sob* sob = shipOf(game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0}));
    const Ship* ship = sob->asShip();
    selection->addToControlGroup(2, sob);
    selection->addToControlGroup(5, sob);
    // Group 5 was joined last and is the one displayed, yet the ship is in group 2 as well:
    // display and membership are kept apart.
    EXPECT_EQ(ship->getDisplayedHotkeyGroup(), 5);
    EXPECT_TRUE(sob->isInHotkeyGroup(2));
    EXPECT_TRUE(selection->isControlGroupChanged(2));

    selection->removeFromControlGroup(2, sob);
    EXPECT_EQ(ship->getDisplayedHotkeyGroup(), 5);
    EXPECT_FALSE(sob->isInHotkeyGroup(2));
    EXPECT_TRUE(selection->getControlGroup(2).empty());

    selection->selectControlGroup(5);
    EXPECT_TRUE(sob->isSelected());

    // Numbers that name no group change nothing.
    for (const int group : {0, -1, 21, 1000}) {
        selection->addToControlGroup(group, sob);
        selection->removeFromControlGroup(group, sob);
        selection->selectControlGroup(group);
        EXPECT_FALSE(selection->isControlGroupChanged(group));
    }
    // Asking for a number that names no group yields an empty set, and the ship still shows 5
    // after all the calls above.
    EXPECT_TRUE(selection->getControlGroup(21).empty());
    EXPECT_EQ(ship->getDisplayedHotkeyGroup(), 5);

    selection->removeFromAllControlGroups(selection->getControlGroup(5));
    EXPECT_EQ(ship->getDisplayedHotkeyGroup(), 0);
    EXPECT_FALSE(sob->isInHotkeyGroup(5));
}

TEST_F(InterfaceSelection, ADeadShipLeavesItsGroupsAndTheGroupsComeBackWithASavedGame) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    Squadron& other = game.spawn("Kor_AssaultFrigate", 0, {1000, 0, 0});
    selection->assignControlGroup(3, frigates.getShips());
    selection->assignControlGroup(7, other.getShips());
    selection->select(shipOf(other));

    game.saveAndLoad();
    // The pointers from before the load are not used again: the selection is fetched anew and the
    // ship is looked up through its group.
    selection = UISelection::instance();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->getSelected().empty()) << "a loaded game starts with nothing selected";
    ASSERT_EQ(selection->getControlGroup(3).size(), 1u);
    ASSERT_EQ(selection->getControlGroup(7).size(), 1u);
    Sob* reloaded = selection->getControlGroup(3).front();

    reloaded->dieNow();
    game.run(5s);
    EXPECT_TRUE(selection->getControlGroup(3).empty());
    EXPECT_EQ(selection->getControlGroup(7).size(), 1u);
}

TEST_F(InterfaceSelection, PruningDropsWhatThePlayerCannotSeeAndItsMark) {
    Sob* own = shipOf(game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0}));
    // Far beyond any sensor of player 0.
    Sob* unseen = shipOf(game.spawn("Kor_AssaultFrigate", 1, {0, 0, 60000}));
    game.run(2s);
    selection->select(own);
    selection->select(unseen);
    selection->pruneInvisible(Slot::Selected);
    EXPECT_THAT(selection->getSelected().snapshot(), testing::ElementsAre(own));
    EXPECT_FALSE(unseen->isSelected());
    EXPECT_EQ(selection->count(Slot::Selected, SelectionCategory::Enemy), 0);
}

namespace {

/// Projects the objects' picking shapes with a camera at the origin that looks along -Z.
void project(const Selection& sobs) {
    Camera camera;
    camera.update();
    // The objects passed in must have a mesh, since the result of asSobWithMesh is followed
    // directly. Picking goes by where the shapes lie on the screen, so a set is projected before
    // it is boxed or pointed at.
    for (Sob* sob : sobs)
        Viewer::instance()
            ->makeSelectionTarget(*sob->asSobWithMesh())
            .project(sob->getPosition(), sob->getBoundingRadius(), matrix3(), 0.0f, camera);
}

}  // namespace

TEST_F(InterfaceSelection, ABandBoxKeepsWhatScoresNearTheBestAndTheMilitaryShipsWhenThePlayerAsksForThem) {
    Squadron& left = game.spawn("Kor_AssaultFrigate", 0, {-400, 0, -6000});
    Squadron& right = game.spawn("Kor_AssaultFrigate", 0, {400, 0, -6000});
    Squadron& collector = game.spawn("Kor_Collector", 0, {0, 300, -6000});
    Squadron& enemy = game.spawn("Kor_AssaultFrigate", 1, {0, -300, -6000});
    Selection all = both(shipOf(left), shipOf(right));
    all.add(shipOf(collector));
    all.add(shipOf(enemy));
    project(all);
    // The distance is set by hand. Its logarithm, ln 6000 = 8.7, lies below the limit of 13 used
    // first and above the 6 used last, where nothing is picked.
    for (Sob* sob : all)
        viewOf(*sob).distanceToCamera = 6000.0f;
    const SelectionPriorities priorities;
    const ScreenRect everything{0.0f, 0.0f, 1.0f, 1.0f};

    // A collector's priority is well below a frigate's: at 90 % of the best it stays out.
    selection->bandBoxSelect(all, everything, BandBoxFilter::Controllable, priorities, {.depthLogMax = 13.0f});
    EXPECT_EQ(selection->getBandBox().size(), 2u);
    EXPECT_FALSE(selection->getBandBox().contains(shipOf(collector)));

    // With the bar at half of the best the collector gets in, which makes three own ships; the
    // enemy still fails the Controllable filter.
    const SelectionMix generous{.depthLogMax = 13.0f, .priorityMin = 0.5f};
    selection->bandBoxSelect(all, everything, BandBoxFilter::Controllable, priorities, generous);
    EXPECT_EQ(selection->getBandBox().size(), 3u) << "the own ships, not the enemy";
    EXPECT_TRUE(shipOf(collector)->testLocalFlags(SobLocalFlag::SelectionPreview));

    // The box and the mix are the same as before, so the collector can only drop out because of
    // this switch. Its preview mark goes with it.
    selection->setMilitarySelection(true);
    selection->bandBoxSelect(all, everything, BandBoxFilter::Controllable, priorities, generous);
    EXPECT_EQ(selection->getBandBox().size(), 2u);
    EXPECT_FALSE(shipOf(collector)->testLocalFlags(SobLocalFlag::SelectionPreview));
    selection->setMilitarySelection(false);

    selection->bandBoxSelect(all, {0.9f, 0.9f, 0.05f, 0.05f}, BandBoxFilter::Controllable, priorities, generous);
    EXPECT_TRUE(selection->getBandBox().empty());

    // Beyond e^depthLogMax nothing is picked: 6 reaches 403 units.
    selection->bandBoxSelect(all, everything, BandBoxFilter::Controllable, priorities, {.depthLogMax = 6.0f});
    EXPECT_TRUE(selection->getBandBox().empty());
}

TEST_F(InterfaceSelection, TheMouseOverIsTheBestScoreUnderThePointerAndNeverWhatTheModeRulesOut) {
    Squadron& first = game.spawn("Kor_AssaultFrigate", 0, {0, 0, -6000});
    Squadron& second = game.spawn("Kor_AssaultFrigate", 0, {0, 0, -6000});
    Squadron& aside = game.spawn("Kor_Collector", 0, {2000, 0, -6000});
    Selection all = both(shipOf(first), shipOf(second));
    all.add(shipOf(aside));
    project(all);
    for (Sob* sob : all)
        viewOf(*sob).distanceToCamera = 6000.0f;
    const SelectionMix mix{.depthLogMax = 13.0f};

    // Only the frigates lie under the middle of the screen; the collector, 2000 to the side, is
    // not a candidate. The pick below is handed no objects and works on what was collected here.
    EXPECT_EQ(selection->collectMouseOverCandidates(all, 0.5f, 0.5f).size(), 2u);
    selection->pickMouseOver(SelectionPriorities(), mix);
    EXPECT_EQ(selection->getMouseOver().snapshot(), std::vector{shipOf(first)}) << "of equal scores, the earlier";
    EXPECT_TRUE(shipOf(first)->testLocalFlags(SobLocalFlag::SelectionHighlight));

    SelectionPriorities noShips;
    noShips.values[0] = 0.0f;  // by type: ships
    // A priority of 0 rules a type out altogether. The candidates are the same as before, so the
    // change in priority alone empties the mouse-over and takes the highlight off.
    selection->pickMouseOver(noShips, mix);
    EXPECT_TRUE(selection->getMouseOver().empty());
    EXPECT_FALSE(shipOf(first)->testLocalFlags(SobLocalFlag::SelectionHighlight));

    EXPECT_TRUE(selection->collectMouseOverCandidates(all, 0.1f, 0.9f).empty());
}

TEST(InterfaceGroupTargets, AFarSquadronIsPickedWholeThroughItsGroupTarget) {
    TestGame game;
    game.setup.renderDevice = kNullDeviceName;  // the view lists what it would draw
    game.start();
    UISelection* selection = UISelection::instance();
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {0, 0, -40000});
    CameraCommand::instance()->useCameraPoint({{0, 0, -40000}, {0, 0, 0}});
    game.run(1s);
    ASSERT_GE(fighters.getShips().size(), 2u);
    ASSERT_TRUE(isInRenderList(*shipOf(fighters)));
    project(fighters.getShips());
    Camera camera;
    camera.update();
    selection->rebuildGroupTargets(camera, nullptr, nullptr, false);
    ASSERT_EQ(selection->getGroupTargets().size(), 1u);
    // The list holds pointers to its targets, so this reference stays good when another target is
    // added further down.
    const MetaSelTarg& group = *selection->getGroupTargets().front();
    EXPECT_EQ(group.flags, MetaSelTarg::GroupFlags);
    EXPECT_EQ(group.priority, MetaSelTarg::kGroupPriority);
    EXPECT_EQ(getGroupTarget(*shipOf(fighters)), &group);

    // No single ships are offered, only the empty set, so whatever is picked at this point must
    // come through the group target.
    selection->collectMouseOverCandidates(Selection(), group.x, group.y);
    for (Sob* sob : fighters.getShips())
        viewOf(*sob).distanceToCamera = 40000.0f;
    selection->pickMouseOver(SelectionPriorities(), {.depthLogMax = 13.0f});
    EXPECT_EQ(selection->getMouseOver().size(), fighters.getShips().size());

    // A ping far off on the screen over the fighters and a collector takes the fighters' links, being the higher;
    // pointing at the squadron still picks the squadron.
    Squadron& collector = game.spawn("Kor_Collector", 0, {0, 0, -40000});
    Selection pinged(fighters.getShips());
    pinged.add(shipOf(collector));
    selection->addGroupTarget(pinged, 0.9f, 0.9f, 0.01f, group.depth, MetaSelTarg::Clickable, 100);
    // Links each pinged ship to the newest target, the ping, so the fighters' links no longer lead
    // to the group they are picked by.
    for (Sob* sob : pinged)
        setGroupTarget(*sob, selection->getGroupTargets().back().get());
    // The pointer is at the squadron's place, not at the ping's (0.9, 0.9). Going by the ships'
    // links would bring in the collector; going by the target under the pointer gives the fighters
    // alone.
    selection->collectMouseOverCandidates(Selection(), group.x, group.y);
    selection->pickMouseOver(SelectionPriorities(), {.depthLogMax = 13.0f});
    EXPECT_EQ(selection->getMouseOver().size(), fighters.getShips().size());
    EXPECT_FALSE(selection->getMouseOver().contains(shipOf(collector)));
}

TEST_F(InterfaceSelection, AShipThatChangesHandsLeavesTheSelectionAndItsGroupsAndAReplacementJoinsThem) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    Squadron& spare = game.spawn("Kor_AssaultFrigate", 0, {500, 0, 0});
    Ship* ship = shipOf(frigates)->asShip();
    Ship* replacement = shipOf(spare)->asShip();
    selection->assignControlGroup(4, frigates.getShips());
    selection->select(ship);

    // Called before the change of owner, while the ship is still in group 4: the replacement takes
    // over the groups it finds at that moment.
    replacement->joinHotkeyGroupsOf(*ship);
    EXPECT_TRUE(replacement->isInHotkeyGroup(4));
    EXPECT_EQ(selection->getControlGroup(4).size(), 2u);

    // Takes effect at once, without a game step: the mark, the selection and group 4 all lose the
    // ship, and only the replacement is left in the group.
    ship->setOwner(&game.player(1));
    EXPECT_FALSE(ship->isSelected());
    EXPECT_FALSE(ship->isInHotkeyGroup(4));
    EXPECT_EQ(selection->getControlGroup(4).size(), 1u);
    EXPECT_TRUE(selection->getSelected().empty());
}

// A type of the attack family that the family list marks as never a target is not offered to an attack, whoever owns
// it; its neighbour of a targetable family is.
TEST(InterfaceTargets, AShipOfAFamilyThatIsNeverATargetIsNotAttackable) {
    TestGame game;
    game.writeCollectorLike("kor_beacon", R"(
        ship.AttackFamily = "Scenery"
    )");
    game.start();
    Sob* beacon = shipOf(game.spawn("Kor_Beacon", 1, {2000, 0, 0}));
    Sob* frigate = shipOf(game.spawn("Kor_AssaultFrigate", 1, {-2000, 0, 0}));
    // Player 1 owns both ships, so the owner cannot account for the difference below. The beacon
    // is an enemy and still no target, while the frigate passes both attack tests.
    EXPECT_TRUE(SelectionTest::isEnemy(beacon));
    EXPECT_FALSE(SelectionTest::isAttackableEnemy(beacon));
    EXPECT_FALSE(SelectionTest::isAttackable(beacon));
    EXPECT_TRUE(SelectionTest::isAttackableEnemy(frigate));
    EXPECT_TRUE(SelectionTest::isAttackable(frigate));
}
