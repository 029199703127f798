#include "MainUI/MainUI.h"
#include "MainUI/UISelection.h"
#include "Ship/Ship.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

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

    selection->setSelection(both(enemy, own), own);
    EXPECT_EQ(selection->getSelected().front(), own) << "the primary object comes first";
    EXPECT_TRUE(selection->getInspected().empty());
    EXPECT_FALSE(selection->hasOnlyCategory(Slot::Selected, SelectionCategory::OwnShip));
    EXPECT_TRUE(selection->hasOnlyCategories(Slot::Selected, SelectionCategory::OwnShip, SelectionCategory::Enemy));
}

TEST_F(InterfaceSelection, TheCountsFollowTheMembersThroughADeath) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    Sob* enemy = shipOf(game.spawn("Kor_AssaultFrigate", 1, {0, 0, 3000}));
    selection->select(shipOf(frigates));
    selection->select(enemy);
    EXPECT_EQ(selection->count(Slot::Selected, SelectionCategory::Enemy), 1);

    enemy->dieNow();
    game.run(5s);
    EXPECT_EQ(selection->getSelected().size(), 1u);
    EXPECT_EQ(selection->count(Slot::Selected, SelectionCategory::Enemy), 0);
    EXPECT_TRUE(selection->hasOnlyCategory(Slot::Selected, SelectionCategory::OwnShip))
        << "the own-ships test sees the membership as it is";
}

TEST_F(InterfaceSelection, AShipInTwoGroupsShowsTheOtherWhenItLeavesOne) {
    Sob* sob = shipOf(game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0}));
    const Ship* ship = sob->asShip();
    selection->addToControlGroup(2, sob);
    selection->addToControlGroup(5, sob);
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
