/*
 * Plays the player's mouse and keys against a running game: select ships, choose a command mode,
 * hand over the objects clicked, then read the command each squadron carries. UISelection holds
 * what is selected, inspected and under the mouse; MainUIImpl holds the mode and what the selected
 * ships can do. Modes and selections change at once, but an order shows in a squadron only after
 * the game has stepped, so the tests let time pass before they read a command.
 */
#include "Command/Command.h"
#include "Command/Latch/ResourceCommand.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/UISelection.h"
#include "Sim/CommandType.h"
#include "Sim/SobType.h"
#include "Sim/Universe.h"
#include "Sob/Resource/Resource.h"
#include "Squadron/Squadron.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

// A squadron without an active command counts as idle, so a refused order can be checked like any
// other result.
CommandType commandOf(const Squadron& squadron) {
    const Command* command = squadron.getActiveCommand();
    return command ? command->getType() : CommandType::Idle;
}

Selection shipsOf(std::initializer_list<Squadron*> squadrons) {
    Selection ships;
    for (Squadron* squadron : squadrons)
        ships.addSelection(squadron->getShips());
    return ships;
}

class InterfaceOrders : public testing::Test {
protected:
    void SetUp() override {
        game.start(R"(addAsteroid("Asteroid_3", {2500, 0, 0}, 100, 0, 0, 0, 0))");
        impl = &MainUI::instance()->impl();
        selection = UISelection::instance();
        frigate = &game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
        collector = &game.spawn("Kor_Collector", 0, {600, 0, 0});
        enemy = &game.spawn("Kor_AssaultFrigate", 1, {0, 0, 2500});
        game.run(2s);  // long enough to be seen
    }

    /// The orders given now take effect with the next steps.
    void settle() { game.run(1s); }

    TestGame game;
    MainUIImpl* impl = nullptr;
    UISelection* selection = nullptr;
    Squadron* frigate = nullptr;
    Squadron* collector = nullptr;
    Squadron* enemy = nullptr;
};

}  // namespace

TEST_F(InterfaceOrders, ARightClickOnAnEnemyAttacksWithTheArmedShipsOnly) {
    selection->selectList(shipsOf({frigate, collector}));
    impl->recomputeCapabilities();
    ASSERT_TRUE(impl->setCommandMode(CommandMode::Attack, false, false));
    // One order goes to the whole selection; the collector, which cannot attack, is left out and
    // stays idle without holding up the frigate.
    impl->orderOnTargets(enemy->getShips(), false);
    EXPECT_EQ(impl->commandMode, CommandMode::Normal);
    settle();
    EXPECT_EQ(commandOf(*frigate), CommandType::Attack);
    EXPECT_EQ(commandOf(*collector), CommandType::Idle);
}

TEST_F(InterfaceOrders, AttackingWhatIsNotAnEnemyTakesTheForceAttackAndNeverTheShipsOwnSquadron) {
    selection->selectList(frigate->getShips());
    impl->setCommandMode(CommandMode::Attack, true, false);
    impl->orderOnTargets(collector->getShips(), false);
    impl->setCommandMode(CommandMode::ForceAttack, true, false);
    impl->orderOnTargets(frigate->getShips(), false);
    // One settle serves both orders above, the plain attack on an own collector and the forced one
    // on the frigate's own squadron, so Idle means that neither got through.
    settle();
    EXPECT_EQ(commandOf(*frigate), CommandType::Idle);

    // The same target as in the first try and the same mode as in the second: only together do
    // they give an attack.
    impl->setCommandMode(CommandMode::ForceAttack, true, false);
    impl->orderOnTargets(collector->getShips(), false);
    settle();
    EXPECT_EQ(commandOf(*frigate), CommandType::Attack);
}

TEST_F(InterfaceOrders, AMoveGoesToTheMoversAndAShipRelativeMoveNextToTheTarget) {
    selection->selectList(shipsOf({frigate, collector}));
    impl->orderMove(selection->getSelected(), {0, 0, -3000}, {300, 0, 0});
    settle();
    EXPECT_EQ(commandOf(*frigate), CommandType::Move);
    EXPECT_EQ(commandOf(*collector), CommandType::Move);

    selection->selectOnly(frigate->getShips().front());
    impl->setCommandMode(CommandMode::ShipRelativeMove, false, false);
    impl->orderOnTargets(collector->getShips(), false);
    settle();
    EXPECT_EQ(commandOf(*frigate), CommandType::MoveToSob);
}

TEST_F(InterfaceOrders, HarvestingOrdersTheCollectorsAndSendsTheOthersAlongside) {
    Selection rocks;
    for (Sob* sob : game.universe().getAwakeTypeList(SobType::Asteroid))
        rocks.add(sob);
    ASSERT_FALSE(rocks.empty());
    selection->selectList(shipsOf({frigate, collector}));
    impl->setCommandMode(CommandMode::Harvest, false, false);
    impl->orderOnTargets(rocks, false);
    settle();
    EXPECT_EQ(commandOf(*collector), CommandType::Resource);
    EXPECT_EQ(commandOf(*frigate), CommandType::MoveToSob);
}

// The first rock, out west, is as good as the one beside the clicked rock and older, so a collector that looked round
// for itself would take it.
TEST(InterfaceHarvest, ACollectorThatEmptiesTheClickedRockGoesOnToTheRocksBesideItNotFurtherAfield) {
    TestGame game;
    game.start(R"(
        addAsteroid("Asteroid_3", {-400, 0, 1500}, 100, 0, 0, 0, 0)
        addAsteroid("Asteroid_3", {600, 0, 1500}, 100, 0, 0, 0, 0)
        addAsteroid("Asteroid_3", {1200, 0, 1500}, 100, 0, 0, 0, 0)
    )");
    const auto& rocks = game.universe().getAwakeTypeList(SobType::Asteroid);
    ASSERT_EQ(rocks.size(), 3u);
    // The rocks are picked by index, so the test relies on the list keeping the order of the
    // level: index 1 is the rock at x = 600, index 2 the one at x = 1200.
    Sob* const clicked = rocks[1];
    Sob* const beside = rocks[2];
    Resource::from(clicked)->setResourceValue(1);  // one touch empties it
    Squadron& collector = game.spawn("Kor_Collector", 0, {600, 0, 0});
    game.run(2s);

    MainUIImpl& impl = MainUI::instance()->impl();
    UISelection::instance()->selectList(collector.getShips());
    impl.recomputeCapabilities();
    ASSERT_TRUE(impl.setCommandMode(CommandMode::Harvest, false, false));
    Selection click;
    click.add(clicked);
    impl.orderOnTargets(click, false);
    // Looks the command up afresh on each call, since the collector's commands can change while
    // the game runs; null means that it is not harvesting at the moment.
    const auto target = [&]() -> Sob* {
        const auto* command = dynamic_cast<const ResourceCommand*>(collector.getCommandOfType(CommandType::Resource));
        return command ? command->getTarget() : nullptr;
    };
    ASSERT_TRUE(game.runUntil([&] { return target() == clicked; }, 5s));
    // The null test keeps a pause between two commands from passing as a new target. The emptied
    // rock may be gone by now, so clicked is only compared, never followed.
    ASSERT_TRUE(game.runUntil([&] { return target() && target() != clicked; }, 120s));
    EXPECT_EQ(target(), beside);
}

TEST_F(InterfaceOrders, ALeftClickSelectsTheOwnShipsOfAMixedSetAndAnEnemyAloneIsOnlyInspected) {
    // The enemy is put in first, so the own ship is not chosen merely for its place in the set.
    Selection mixed = shipsOf({enemy, frigate});
    selection->setMouseOver(mixed, nullptr);
    impl->clickOnMouseOver();
    EXPECT_TRUE(selection->getSelected().contains(frigate->getShips().front()));
    EXPECT_FALSE(selection->getSelected().contains(enemy->getShips().front()));

    selection->setMouseOver(enemy->getShips(), nullptr);
    impl->clickOnMouseOver();
    // The frigate selected by the first click is let go, and the enemy goes to the inspected set
    // instead of the selection.
    EXPECT_TRUE(selection->getSelected().empty());
    EXPECT_TRUE(selection->getInspected().contains(enemy->getShips().front()));

    // Empty space: the selection is cleared in a contextual mode, only the mode in an explicit one.
    selection->selectOnly(frigate->getShips().front());
    impl->setCommandMode(CommandMode::Guard, true, false);
    selection->clearMouseOver();
    impl->clickOnMouseOver();
    EXPECT_EQ(impl->commandMode, CommandMode::Normal);
    EXPECT_FALSE(selection->getSelected().empty());
    impl->clickOnMouseOver();
    EXPECT_TRUE(selection->getSelected().empty());
}

TEST_F(InterfaceOrders, TheSelectionsAbilitiesFollowItsMembers) {
    selection->selectList(collector->getShips());
    // No recomputeCapabilities is needed here: changing the selection brings the bits up to date,
    // down to 0 for an empty one.
    EXPECT_TRUE(impl->capabilities & SelectionCapability::Harvest);
    EXPECT_FALSE(impl->capabilities & SelectionCapability::Attack);
    selection->selectList(frigate->getShips());
    EXPECT_TRUE(impl->capabilities & SelectionCapability::Attack);
    selection->clearSelected();
    EXPECT_EQ(impl->capabilities, 0u);
}

TEST_F(InterfaceOrders, WhatLiesUnderTheMouseChoosesTheModeOfTheNextRightClick) {
    selection->selectList(frigate->getShips());
    // The rows run one after the other on the same interface, so each must replace what the row
    // before left. With nothing under the mouse the relation is Enemy, although the collector's
    // row has just set Own.
    const struct {
        Squadron* under;
        CommandMode mode;
        CursorRelation relation;
    } cases[] = {
        {enemy, CommandMode::Attack, CursorRelation::Enemy},
        // An own ship is no target of the plain attack: the frigate moves next to it.
        {collector, CommandMode::ShipRelativeMove, CursorRelation::Own},
        {nullptr, CommandMode::Move, CursorRelation::Enemy},
    };
    for (const auto& c : cases) {
        selection->setMouseOver(c.under ? c.under->getShips() : Selection(), nullptr);
        impl->contextualMode();
        EXPECT_EQ(impl->commandMode, c.mode) << int(c.mode);
        EXPECT_EQ(impl->cursorRelation, c.relation) << int(c.mode);
        EXPECT_FALSE(impl->explicitMode);
    }

    // A mode chosen by a key holds until it is used.
    impl->setCommandMode(CommandMode::Guard, true, false);
    selection->setMouseOver(enemy->getShips(), nullptr);
    impl->contextualMode();
    EXPECT_EQ(impl->commandMode, CommandMode::Guard);
}

TEST_F(InterfaceOrders, WhileAnEnemyIsInspectedTheMouseOverOwnShipsDoesNotGrowToTheirGroup) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {-1500, 0, 0});
    game.run(1s);
    // With a single ship, the grown and the ungrown mouse-over would have the same size.
    ASSERT_GT(fighters.getShipCount(), 1);
    Selection one;
    one.add(fighters.getShips().front());

    // Nothing selected or inspected: the pointer over one fighter highlights its whole group.
    selection->setMouseOver(one, nullptr);
    impl->contextualMode();
    EXPECT_EQ(selection->getMouseOver().size(), fighters.getShips().size());

    selection->setInspected(enemy->getShips());
    // The mouse-over has to be set to the one fighter again, because the call above widened it to
    // the whole group.
    selection->setMouseOver(one, nullptr);
    impl->contextualMode();
    EXPECT_EQ(selection->getMouseOver().size(), 1u) << "no highlight while inspecting";
    EXPECT_EQ(impl->commandMode, CommandMode::Normal);
}

TEST_F(InterfaceOrders, AShiftBandBoxAddsOwnShipsAndOverEnemiesAloneChangesNothingAndTellsNothing) {
    selection->selectList(frigate->getShips());
    // Opened after the first selection, so that only the events of the two boxes below are logged.
    EventLog<NDGameEvent_ShipsSelected, Player*> selected(&NDGameEvent_ShipsSelected::player);
    ASSERT_TRUE(impl->setCommandMode(CommandMode::Add, true, false));
    impl->orderOnTargets(enemy->getShips(), true);
    EXPECT_EQ(selection->getSelected().snapshot(), frigate->getShips().snapshot());
    EXPECT_TRUE(selected.values.empty());

    // The Add mode is not chosen again: it still holds after the box that changed nothing. All the
    // collector's ships come in with a single event.
    impl->orderOnTargets(collector->getShips(), true);
    EXPECT_EQ(selection->getSelected().size(), frigate->getShips().size() + collector->getShips().size());
    EXPECT_EQ(selected.values.size(), 1u);
}
