/*
 * Checks the lists that the rules read from Lua scripts, the lookup of abilities by name, and the
 * factors that modifiers and upgrades put on a ship's stats. A test that needs its own script
 * writes it before start(), or before the list is next asked for, because that is when it is read.
 * The multiplier tests rely on resetAll(), which ends a step for the living containers together,
 * while upgrades outlast it.
 */
#include "Debug/Debug.h"
#include "Rules/Modifiers/MultiplierContainer.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Race.h"
#include "Ship/AbilityType.h"
#include "Support/Game/TestApp.h"

#include <gtest/gtest.h>

TEST(Races, AreKnownByPlaceNameAndTag) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    const Race* race = Race::get(Race::findIndex("Drakth"));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->displayName, u"Drakth");
    EXPECT_TRUE(race->selectable);
    EXPECT_EQ(race->tag, Race::makeTag("DRK_Scout"));
    // A tag can be taken from the front of a longer name, but three letters are too few and give
    // 0.
    EXPECT_EQ(Race::makeTag("Drk"), 0u);
    EXPECT_EQ(Race::findIndex("drakth"), 0);
    EXPECT_EQ(Race::get(-1), nullptr);
    // The count is one past the last index, so both ends of the range are tested.
    EXPECT_EQ(Race::get(Race::count()), nullptr);
}

TEST(Races, AFaultyEntryIsNamedByItsPlaceAmongTheTables) {
    TestApp game;
    // The 5 is no table and is not counted, so the short entry for B, third in the script, is
    // reported as the second.
    game.writeData("scripts/race.lua", R"(races = {5, {"A", "A", "", "", 1, 1, "AAA_"}, {"B", "B"}})");
    EXPECT_FALSE(game.start());
    EXPECT_TRUE(game.reports.contains("entry(2)"));
}

TEST(Families, AreFoundInAnyCaseAndEndAtTheFirstEntryThatIsNoTable) {
    TestApp game;
    game.writeData("keeper.txt", "");
    ASSERT_TRUE(game.start()) << game.error();
    const std::uint32_t firstLoad = FamilyList::instance().loadNumber();
    // Drops the loaded lists, so that the next call of instance() reads the script written below.
    FamilyList::shutdown();
    // The number 3 ends the list, so "Late" is not reached. Of the four tables before it, three
    // become entries.
    game.writeData("scripts/familylist.lua", R"(dockFamily = {
        {name = "Small"}, {numParam = 1}, {name = "Large", numParam = 7, stringParam = "Big"}, {name = "small"},
        3, {name = "Late"}})");
    const FamilyList::FamilyKind& dock = FamilyList::instance().dock;
    EXPECT_EQ(dock.size(), 3);
    // Two names in the script differ only in case, and the first of them is the one found.
    EXPECT_EQ(dock.getIndex("SMALL"), 0);
    EXPECT_EQ(dock.find("large").numParam, 7);
    EXPECT_EQ(dock.find("large").stringParam, u"Big");
    EXPECT_EQ(dock.get(3), nullptr);
    EXPECT_THROW(dock.getIndex("Late"), FatalError);
    EXPECT_NE(FamilyList::instance().loadNumber(), firstLoad);  // what was worked out from the first is asked again
}

TEST(Abilities, AreNamedInAnyCase) {
    EXPECT_EQ(abilityFromName("mOVE"), AB_Move);
    EXPECT_EQ(abilityFromName("Scuttle"), AB_Scuttle);
    EXPECT_EQ(abilityFromName("Lights"), AB_Lights);
    // The whole name has to match; a known name with a letter added is unknown.
    EXPECT_EQ(abilityFromName("Moves"), AB_None);
}

TEST(Multipliers, ModifiersAreCappedAndLastOneStepWhileUpgradesStay) {
    TestApp game;
    // The script's keys are matched in any case, so SPEED caps Speed at 1.5 and the rest fall
    // under the default of 2.
    game.writeData("scripts/tuning.lua", "MultiplierCap = {default = 2, SPEED = 1.5}");
    ASSERT_TRUE(game.start()) << game.error();
    auto earlier = std::make_unique<MultiplierContainer>();
    MultiplierContainer stats;
    // One container goes away before the other is used, and resetAll() must still reach the one
    // that is left.
    earlier.reset();

    stats.setUpgradeFactor(MultiplierType::Speed, 4);
    stats.applyModifier(MultiplierType::Speed, 2);
    stats.applyModifier(MultiplierType::Speed, 0.5f);
    stats.applyModifier(MultiplierType::MaxHealth, 3);
    // The cap holds after each modifier and not for the upgrade: 2 is cut to 1.5, times 0.5 is
    // 0.75, times the upgrade's 4 is 3. Capping only the final product of 1 would have given 4.
    EXPECT_EQ(stats.get(MultiplierType::Speed), 3);
    EXPECT_EQ(stats.get(MultiplierType::MaxHealth), 2);

    MultiplierContainer::resetAll();
    EXPECT_EQ(stats.get(MultiplierType::Speed), 4);
    EXPECT_EQ(stats.get(MultiplierType::MaxHealth), 1);
}

TEST(Multipliers, AModifierAfterStepsWithoutAnyLastsOneStepToo) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    MultiplierContainer stats;
    MultiplierContainer untouched;
    // Two steps pass without a modifier. A container that was idle for them must still be reset
    // after its next one.
    MultiplierContainer::resetAll();
    MultiplierContainer::resetAll();

    stats.applyModifier(MultiplierType::Speed, 0.5f);
    EXPECT_EQ(stats.get(MultiplierType::Speed), 0.5f);
    MultiplierContainer::resetAll();
    EXPECT_EQ(stats.get(MultiplierType::Speed), 1);
    MultiplierContainer::resetAll();
    stats.applyModifier(MultiplierType::MaxHealth, 0.25f);
    // This container has had no modifier through four resets, and its first must end with the step
    // as well.
    untouched.applyModifier(MultiplierType::Speed, 0.5f);
    MultiplierContainer::resetAll();
    EXPECT_EQ(stats.get(MultiplierType::MaxHealth), 1);
    EXPECT_EQ(untouched.get(MultiplierType::Speed), 1);
}

// What is worked out from the factors is worked out again only after a change, so no way of writing one may go unseen,
// and each reader's mark is its own.
TEST(Multipliers, EveryWriteOfAFactorIsSeenByEveryReader) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    using Reader = MultiplierContainer::Reader;
    static constexpr Reader kReaders[] = {Reader::ControllerLimits, Reader::Shields, Reader::FormationLimits};
    MultiplierContainer stats;
    // To a reader that has not looked yet, a new container counts as changed.
    for (Reader reader : kReaders)
        EXPECT_TRUE(stats.changedSinceSeen(reader));
    const struct {
        const char* write;
        void (*apply)(MultiplierContainer&);
    } writes[] = {
        {"upgrade", [](MultiplierContainer& m) { m.setUpgradeFactor(MultiplierType::MaxSpeed, 2); }},
        {"modifier", [](MultiplierContainer& m) { m.applyModifier(MultiplierType::MaxShield, 0.5f); }},
        {"reset of a modifier seen before",
         [](MultiplierContainer& m) {
             // Marks the modifier as seen before the reset, so that the reset is the only change
             // left to notice.
             m.applyModifier(MultiplierType::MaxSpeed, 0.5f);
             for (Reader reader : kReaders)
                 m.markSeen(reader);
             MultiplierContainer::resetAll();
         }},
    };
    for (const auto& write : writes) {
        for (Reader reader : kReaders) {
            SCOPED_TRACE(testing::Message() << write.write << ", reader " << static_cast<int>(reader));
            // Clears what the round before left behind, ahead of the mark. The second reset then
            // finds nothing to undo and must not count as a change.
            MultiplierContainer::resetAll();
            stats.markSeen(reader);
            MultiplierContainer::resetAll();
            EXPECT_FALSE(stats.changedSinceSeen(reader));
            // The upgrade is set to 2 again for the second and third reader, so writing an equal
            // value has to count too.
            write.apply(stats);
            EXPECT_TRUE(stats.changedSinceSeen(reader));
        }
    }

    for (Reader reader : kReaders)
        stats.markSeen(reader);
    stats.setUpgradeFactor(MultiplierType::MaxShield, 2);
    // One reader catches up, and the others must still see the change.
    stats.markSeen(Reader::ControllerLimits);
    EXPECT_FALSE(stats.changedSinceSeen(Reader::ControllerLimits));
    EXPECT_TRUE(stats.changedSinceSeen(Reader::Shields));
}
