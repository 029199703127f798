/*
 * Takes battle scars through saving and loading, both as part of a whole game and as the manager's
 * section alone. Whole-game tests use saveAndLoad and then look the ship up again; section tests
 * take the bytes from section(), alter them and feed them to loadSection. Because a ship's list
 * refers to scars by their place in the saved section, listNaming writes such a list by hand to
 * see which places survived. The manager is a singleton that loading replaces, so handles and
 * names needed for comparison are gathered beforehand.
 */
#include "BattleScar/BattleScarManager.h"
#include "BattleScar/Decal/DecalObj.h"
#include "BattleScar/ScarObject.h"
#include "BattleScar/ScarStats.h"
#include "BattleScar/ScarType.h"
#include "Debug/ReportCapture.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameData.h"
#include "SimVis/RenderModelScars.h"
#include "SimVis/RenderModelVis.h"
#include "Squadron/Squadron.h"
#include "Support/Game/ResealedSave.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

namespace {

/// A carrier scarred by two types, one of which a mod brings.
class SavedScars : public testing::Test {
protected:
    void SetUp() override {
        game.writeData("art/battlescar/modscar.lua", R"(type = "POINT"
radius = 5
minScarDist = 4
textures = {"scorch1.tga"})");
        game.start();
        ship = game.spawn("Kor_Carrier", 0, {0, 0, 0}).getFirstShip();
        game.step(2);
        // The damage comes first because a hull's lost health limits the scars it may carry; at
        // five percent health there is room for both types.
        ship->applyDamage(ship->getMaxHealth() * 0.95f);
        ASSERT_GT(scars().addRandomScars("default", 40), 0);
        ASSERT_GT(scars().addRandomScars("modscar", 40), 0);
    }

    static BattleScarManager& manager() { return *BattleScarManager::instance(); }
    RenderModelScars& scars() { return ship->getRenderModelVis()->getScars(); }

    /// The manager's section, as a saved game holds it.
    static std::vector<std::uint8_t> section() {
        // Only the manager's own module is written between beginSave and finishSave. The bytes are
        // copied out, since the stream ends with this function.
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        data.beginSave(SaveMode::Full);
        EXPECT_TRUE(BattleScarManager::saveModule(data, SaveMode::Full));
        data.finishSave();
        return {data.stream().bytes().begin(), data.stream().bytes().end()};
    }
    /// Loads a section into a new manager, after the ship has given its scars back to the old one.
    void loadSection(const std::vector<std::uint8_t>& bytes) {
        scars().releaseAll();
        SaveGameData data(resealed(bytes, SaveEncoding::Binary), SaveEncoding::Binary);
        BattleScarManager::loadModule(data);
    }
    /// What a ship's list naming every saved scar gives after the load.
    static ScarHandleList listNaming(std::uint32_t count) {
        // The tag, the count and the indices must follow the order in which restoreHandleList
        // reads them. Index i means the scar saved in place i, and the list that comes back may be
        // shorter than count, because places whose scar was dropped are left out.
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        data.beginSave(SaveMode::Full);
        data.stream().writeTag("hList");
        data.stream().writeCount(count);
        for (std::uint32_t i = 0; i < count; ++i)
            data.stream().writeU32(i);
        data.finishSave();
        SaveGameData reading({data.stream().bytes().begin(), data.stream().bytes().end()}, SaveEncoding::Binary);
        ScarHandleList list;
        BattleScarManager::restoreHandleList(reading, list);
        return list;
    }
    // Names come in the order of the manager's handles, one for each object, so duplicates are
    // kept and can be counted.
    std::vector<std::string> typesOfObjects() const {
        std::vector<std::string> names;
        for (const ScarHandle& handle : manager().getHandles())
            names.push_back(manager().resolveHandle(handle)->getType().getName());
        return names;
    }

    TestGame game;
    Ship* ship = nullptr;
};

}  // namespace

TEST_F(SavedScars, SurviveASaveAndALoadWithTheirPiecesRebuilt) {
    // A copy, not a reference, since it must outlast the ship it came from.
    const ScarStats before = scars().getStats();
    const std::size_t objects = manager().getObjectCount();
    game.saveAndLoad();

    // The fixture's ship pointer dates from before the load, so the ship is looked up anew.
    const Ship& loaded = *game.squadron("Kor_Carrier").getFirstShip();
    const RenderModelScars& after = loaded.getRenderModelVis()->getScars();
    EXPECT_EQ(manager().getObjectCount(), objects);
    EXPECT_EQ(after.getStats().getScarCount(), before.getScarCount());
    EXPECT_EQ(after.getStats().getTriangleCount(), before.getTriangleCount());
    std::size_t listed = 0;
    for (const ScarHandleList& list : after.getJointLists()) {
        for (const ScarHandle& handle : list) {
            const BattleScarManager::Object* object = manager().resolveHandle(handle);
            ASSERT_NE(object, nullptr);
            for (const auto& entry : object->getMeshes()) {
                EXPECT_NE(entry->piece->getRefMesh(), nullptr) << "found its mesh again";
                // Three corners for each triangle: a piece of 12 triangles must have 36 indices.
                EXPECT_EQ(entry->piece->getVertexIndices().size(), 3u * entry->piece->getTriangleCount());
            }
            ++listed;
        }
    }
    // The ship's lists and the manager must agree after the load: a scar that no list names would
    // make the left side smaller.
    EXPECT_EQ(listed, objects);
}

TEST_F(SavedScars, AListThatStillNamesAScarAlreadyGoneIsSavedWithoutIt) {
    const std::size_t objects = manager().getObjectCount();
    const ScarHandleList* listed = nullptr;
    // There is no break, so the last list with a scar in it is taken; which one does not matter.
    for (const ScarHandleList& list : scars().getJointLists())
        if (!list.empty())
            listed = &list;
    ASSERT_NE(listed, nullptr);
    manager().destroyObject(listed->front());  // the ship's list is not told
    const ReportCapture reports;
    game.saveAndLoad();

    EXPECT_TRUE(reports.contains("Invalid battle scar handle found during saving"));
    const RenderModelScars& after = game.squadron("Kor_Carrier").getFirstShip()->getRenderModelVis()->getScars();
    std::size_t kept = 0;
    for (const ScarHandleList& list : after.getJointLists()) {
        for (const ScarHandle& handle : list) {
            EXPECT_NE(manager().resolveHandle(handle), nullptr);
            ++kept;
        }
    }
    // With 10 scars before, both the manager and the ship's lists must come back with 9.
    EXPECT_EQ(manager().getObjectCount(), objects - 1);
    EXPECT_EQ(kept, objects - 1);
}

TEST_F(SavedScars, AScarOfATypeThatIsGoneIsDroppedAndTheOthersKeepTheirPlaces) {
    std::vector<std::uint8_t> bytes = section();
    // Taken before loadSection, which puts another manager in place of the one these names come
    // from.
    const std::vector<std::string> savedTypes = typesOfObjects();
    // The mod is gone: its type is now a name that no file has.
    const std::string from = "modscar", to = "lostone";
    for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
         at = std::search(at, bytes.end(), from.begin(), from.end()))
        at = std::copy(to.begin(), to.end(), at);
    loadSection(bytes);

    const ScarHandleList list = listNaming(static_cast<std::uint32_t>(savedTypes.size()));
    // If the saved types were default, modscar, default, the list asks for places 0, 1 and 2 and
    // must get back two scars, both default. Had the later scars moved up into the gap, the sizes
    // or types would not match.
    ASSERT_EQ(list.size(), static_cast<std::size_t>(std::ranges::count(savedTypes, "default")));
    for (const ScarHandle& handle : list)
        EXPECT_EQ(manager().resolveHandle(handle)->getType().getName(), "default");
    // However many scars had the lost type, its absence is traced once.
    EXPECT_EQ(std::ranges::count_if(game.reports.traces,
                                    [](const std::string& trace) {
                                        return trace.find("Missing battle scar type (lostone)") != std::string::npos;
                                    }),
              1);
}

TEST_F(SavedScars, ASectionCutOrGarbledAnywhereIsRefusedOrLoadsWhatIsSound) {
    const std::vector<std::uint8_t> bytes = section();
    // Damage starts behind the header, so it is the section's own reader that is tested.
    const std::size_t body = sealedHeaderSize(SaveEncoding::Binary);
    // Tries about 600 places: a body of 6000 bytes is probed at every tenth. The minimum of 1
    // keeps the loop moving when the body is shorter than 600 bytes.
    const std::size_t stride = std::max<std::size_t>(1, (bytes.size() - body) / 600);
    int refused = 0;
    for (std::size_t at = body; at < bytes.size(); at += stride) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        std::vector<std::uint8_t> garbled = bytes;
        // The mask is not zero, so the byte is sure to change.
        garbled[at] ^= 0xA5;
        for (const auto* bad : {&cut, &garbled}) {
            // Only SaveError counts as a refusal; any other exception leaves the loop and fails
            // the test.
            try {
                loadSection(*bad);
                // Whatever loaded can be listed, rebuilt on the model and drawn.
                ScarHandleList list = listNaming(static_cast<std::uint32_t>(manager().getObjectCount()));
                manager().refreshList(list);
                for (const ScarHandle& handle : list)
                    EXPECT_LT(manager().resolveHandle(handle)->getMeshes().size(), 1000u);
            } catch (const SaveError&) {
                ++refused;
            }
        }
    }
    // Shows that the damage was noticed at least once; otherwise a loader that accepted everything
    // could pass.
    EXPECT_GT(refused, 0);
}
