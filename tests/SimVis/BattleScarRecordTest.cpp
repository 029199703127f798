/*
 * These tests pin down the record of battle scars that a render model keeps: one list per mesh
 * joint, the health last seen and the health that each triangle stands for. A fixture starts a
 * small game with one asteroid and one carrier, and the tests reach the record through the
 * object's render model. Some send it through a whole save and load, others feed it hand-built
 * bytes whose list count differs from the joints or is plainly wrong. The last ones cover objects
 * that must stay unscarred.
 */
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Universe.h"
#include "SimVis/RenderModelScars.h"
#include "SimVis/RenderModelVis.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/SobWithMesh.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

/// The scar record of a carrier and of a rock, as the game keeps them.
class ScarRecord : public testing::Test {
protected:
    void SetUp() override {
        game.start(R"(addAsteroid("Asteroid_2", {900, 0, 3000}, 100, 0, 0, 0, 0))");
        game.spawn("Kor_Carrier", 0, {0, 0, 0});
        game.step(2);
    }

    // Looks the ship up again on every call, so tests can go on using it after saveAndLoad()
    // without holding a reference from before the load.
    Ship& carrier() { return *game.squadron("Kor_Carrier").getFirstShip(); }
    RenderModelScars& scarsOf(Sob& sob) { return sob.getRenderModelVis()->getScars(); }
    std::size_t jointsOf(Sob& sob) { return sob.asSobWithMesh()->getMeshAnimation().getJointStates().size(); }

    /// A record as a saved game holds it: so many lists, empty or each naming one scar, under a count that may lie.
    static std::vector<std::uint8_t> savedRecord(std::uint32_t lists, float lastHealth, std::uint32_t scarIndex = 0,
                                                 std::optional<std::uint32_t> claimedLists = std::nullopt) {
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        data.beginSave(SaveMode::Full);
        SaveStream& stream = data.stream();
        // The claimed count replaces only this number; the loop below still writes the real number
        // of lists, so a claim of 1,000,000 over one list makes the data run short.
        stream.writeU32(claimedLists.value_or(lists));
        for (std::uint32_t i = 0; i < lists; ++i) {
            stream.writeTag("hList");
            // Index 0 stands for an empty list here: it writes a length of 0 and no index, while 5
            // writes a length of 1 and then 5.
            stream.writeU32(scarIndex == 0 ? 0 : 1);
            if (scarIndex != 0)
                stream.writeU32(scarIndex);
        }
        stream.writeFloat(lastHealth);
        ScarStats{}.save(data);
        data.finishSave();
        // Copies the bytes out, because the stream belongs to the local data and ends with it.
        return {stream.bytes().begin(), stream.bytes().end()};
    }

    TestGame game;
};

TEST_F(ScarRecord, KeepsOneListPerJointAndTheLastHealthThroughASave) {
    ASSERT_GT(jointsOf(carrier()), 1u);
    EXPECT_EQ(scarsOf(carrier()).getJointLists().size(), jointsOf(carrier()));
    const int budget = scarsOf(carrier()).getTriangleBudget();
    ASSERT_GT(budget, 0);
    // The budget is the divisor, hence the assertion above it: 1000 health over 500 triangles
    // would give 2 per triangle.
    EXPECT_FLOAT_EQ(scarsOf(carrier()).getStats().getHealthPerTriangle(), carrier().getMaxHealth() / budget);

    carrier().applyDamage(carrier().getMaxHealth() / 4);
    EXPECT_EQ(scarsOf(carrier()).getLastHealth(), carrier().getHealth());
    const float health = carrier().getHealth();
    game.saveAndLoad();

    EXPECT_EQ(carrier().getHealth(), health);
    EXPECT_EQ(scarsOf(carrier()).getLastHealth(), health);
    EXPECT_EQ(scarsOf(carrier()).getJointLists().size(), jointsOf(carrier()));
    EXPECT_FLOAT_EQ(scarsOf(carrier()).getStats().getHealthPerTriangle(), carrier().getMaxHealth() / budget);
}

TEST_F(ScarRecord, FitsTheListsOfASavedGameToTheModelWhateverTheirCount) {
    const std::size_t joints = jointsOf(carrier());
    // No lists, too few and too many: with 3 joints this tries 0, 1 and 10.
    for (const std::uint32_t saved : {0u, 1u, static_cast<std::uint32_t>(joints + 7)}) {
        SCOPED_TRACE(saved);
        SaveGameData bound(savedRecord(saved, 123.0f), SaveEncoding::Binary);
        scarsOf(carrier()).load(bound);
        EXPECT_EQ(scarsOf(carrier()).getJointLists().size(), joints) << "the joints are known";
        EXPECT_EQ(scarsOf(carrier()).getLastHealth(), 123.0f);

        // This record gets its joints only after the load, so the fitting has to happen in
        // setJoints() instead of load().
        RenderModelScars loading(carrier(), false);
        SaveGameData unbound(savedRecord(saved, 45.0f), SaveEncoding::Binary);
        loading.load(unbound);
        loading.setJoints(&carrier().getMeshAnimation());
        EXPECT_EQ(loading.getJointLists().size(), joints) << "the joints come after the load";
        // Rebuilding replaces the loaded 45 with the carrier's present health.
        loading.rebuild();
        EXPECT_EQ(loading.getLastHealth(), carrier().getHealth()) << "taken up again from the object";
        EXPECT_EQ(loading.getJointLists().size(), joints);
    }
}

TEST_F(ScarRecord, RefusesCountsBeyondTheFileAndScarsThatDoNotExist) {
    const std::vector<std::uint8_t> cases[] = {savedRecord(1, 1.0f, 0, 1'000'000), savedRecord(2, 1.0f, 5)};
    for (const auto& bytes : cases) {
        const std::size_t listsBefore = scarsOf(carrier()).getJointLists().size();
        // The load goes into a temporary record, so the carrier's own lists must keep their count
        // when it throws.
        EXPECT_THROW(
            {
                SaveGameData data(bytes, SaveEncoding::Binary);
                RenderModelScars(carrier(), false).load(data);
            },
            SaveError);
        EXPECT_EQ(scarsOf(carrier()).getJointLists().size(), listsBefore);
    }
}

TEST_F(ScarRecord, AModelWithoutATriangleBudgetNeverGetsScars) {
    Sob& rock = *game.universe().getAwakeTypeList(SobType::Asteroid).front();
    RenderModelScars& scars = scarsOf(rock);
    EXPECT_EQ(scars.getTriangleBudget(), 0);
    EXPECT_EQ(scars.getStats().getHealthPerTriangle(), 0.0f);
    EXPECT_EQ(scars.addScar("hit", {rock.getPosition(), {0, -1, 0}, {0, 1, 0}, 0.0f}, 1.0f, nullptr),
              ScarResult::NotAdded);
}

}  // namespace

namespace {

TEST_F(ScarRecord, AShipWithoutAHullIsLeftUnscarredWithAWarning) {
    // Announced before the spawn, so that the warning is expected whichever later step raises it.
    game.expectReport("Unable to generate battle scars for (Kor_Scout) as there is no collision mesh!");
    Ship& scout = *game.spawn("Kor_Scout", 1, {0, 0, 900}).getFirstShip();
    EXPECT_EQ(scarsOf(scout).addRandomScars("hit", 10), 0);
    EXPECT_TRUE(game.step());
}

}  // namespace
