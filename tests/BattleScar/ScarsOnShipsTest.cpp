/*
 * Plays out how ships gain, extend and lose battle scars, and how those scars are drawn. Most
 * tests share one destroyer: they lower its health, since lost health and a triangle budget limit
 * its scars, and then add scars at random, by exact hits from hitTop, or by real gunfire. Results
 * are compared in three places that must agree: the ship's statistics, its lists for each joint,
 * and the manager's objects. The last test builds its own game with two ships and hooks the
 * renderer's table of functions to watch the scars' draw calls.
 */
#include "BattleScar/BattleScarManager.h"
#include "BattleScar/Decal/DecalObj.h"
#include "BattleScar/Decal/DecalRefMesh.h"
#include "BattleScar/Decal/VertexPool.h"
#include "BattleScar/ScarObject.h"
#include "BattleScar/ScarStats.h"
#include "BattleScar/Trail/BattleScarTrail.h"
#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Selection.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/RenderAnim/ModelDrawing.h"
#include "SimVis/RenderModelScars.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/ShipVis.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/SobWithMesh.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

namespace {

/// A scarred destroyer, and the scar types of the starter game.
class ScarredShip : public testing::Test {
protected:
    void SetUp() override {
        game.writeData("art/battlescar/sure.lua", R"(type = "POINT"
radius = 4
minScarDist = 5
textures = {"scorch1.tga"})");
        game.start();
        ship = game.spawn("Kor_Destroyer", 0, {0, 0, 0}).getFirstShip();
        game.step(2);
        ASSERT_NE(manager(), nullptr);
    }

    static BattleScarManager* manager() { return BattleScarManager::instance(); }
    RenderModelScars& scars() { return ship->getRenderModelVis()->getScars(); }
    // Counts handles in the ship's own lists, independently of its statistics, so that the two can
    // be held against each other.
    std::size_t scarsOnShip() {
        std::size_t count = 0;
        for (const ScarHandleList& list : scars().getJointLists())
            count += list.size();
        return count;
    }
    /// The point of the hull's scar surface straight above (x, z), in world space.
    vector3 topOfHull(float x, float z) {
        const auto& joints = ship->getMeshAnimation().getJointStates();
        // The search below runs in the space of the first joint's mesh, so x and z are meant
        // there; only the point found is carried through the joint and the ship into the world.
        const matrix4 world = getSobRenderTransform(*ship) * joints.front().world;
        const DecalRefMesh& mesh = *getDecalRefs(*joints.front().node).front();
        std::optional<vector3> highest;
        for (std::size_t t = 0; t < mesh.getNumTriangles(); ++t) {
            const triangle face = mesh.getTriangle(t);
            const vector3 a = face.corner, b = a + face.edge1, c = a + face.edge2;
            // Where (x, z) lies in the triangle's shadow on the ground, if it does.
            const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            // A triangle standing upright casts no shadow, and its zero area would be divided by
            // below.
            if (area == 0.0f)
                continue;
            // u and v say how far the point lies along the two edges from a. With a = (0, 0), b =
            // (4, 0), c = (0, 4) and the point (1, 2), area is 16, u is 4 / 16 = 0.25 and v is 8 /
            // 16 = 0.5; their sum of 0.75 puts it inside.
            const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / area;
            const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / area;
            // A negative share, or a sum above 1, lies outside the triangle. Points on an edge
            // count as inside, so no gap opens between neighbours.
            if (u < 0.0f || v < 0.0f || u + v > 1.0f)
                continue;
            const vector3 point = a + (b - a) * u + (c - a) * v;
            // Several layers of hull may lie over one another at (x, z); the topmost is kept.
            if (!highest || point.y > highest->y)
                highest = point;
        }
        // The expectation does not end the test, so a miss is reported with its coordinates and
        // the hull's own origin stands in for the point.
        EXPECT_TRUE(highest.has_value()) << x << ", " << z;
        return world * highest.value_or(vector3());
    }
    ScarResult hitTop(std::string_view type, float x, float z, float time, float damage = 0.0f) {
        // The hit comes straight down onto a surface that faces up. Damage of 0 marks a generated
        // scar, which the health cap treats more mildly than a real hit.
        return scars().addScar(type, {topOfHull(x, z), {0, -1, 0}, {0, 1, 0}, damage}, time, nullptr);
    }
    // Needs exactly one object in the manager, and that one a gouge, as the cast does not check
    // its type. It looks the object up at each call, so callers see the state after their latest
    // hit.
    const BattleScarTrail::Obj& onlyTrail() {
        EXPECT_EQ(manager()->getObjectCount(), 1u);
        return static_cast<const BattleScarTrail::Obj&>(*manager()->resolveHandle(manager()->getHandles().front()));
    }
    // Keeps the order of the pieces, which is what shows whether a gouge grew at its end or gained
    // a new stretch.
    std::vector<std::int32_t> kindsOf(const BattleScarManager::Object& object) {
        std::vector<std::int32_t> kinds;
        for (const auto& entry : object.getMeshes())
            kinds.push_back(entry->kind);
        return kinds;
    }

    TestGame game;
    Ship* ship = nullptr;
};

}  // namespace

TEST_F(ScarredShip, RandomHitsScarTheHullUpToItsBudget) {
    ship->applyDamage(ship->getMaxHealth() * 0.9f);
    const int made = scars().addRandomScars("default", 200);
    EXPECT_GT(made, 0);
    EXPECT_EQ(scarsOnShip(), static_cast<std::size_t>(scars().getStats().getScarCount()));
    EXPECT_GT(scars().getStats().getTriangleCount(), 0);
    // The total may pass the budget by up to 25 triangles: with a budget of 100, 125 is accepted
    // and 126 is not.
    EXPECT_LE(scars().getStats().getTriangleCount(), scars().getTriangleBudget() + 25);
    for (const ScarHandle& handle : manager()->getHandles()) {
        const BattleScarManager::Object& object = *manager()->resolveHandle(handle);
        ASSERT_FALSE(object.getMeshes().empty());
        EXPECT_GT(object.getTriangleCount(), 0);
    }
}

TEST_F(ScarredShip, ABeamSweepingOverTheHullCutsOneGrowingGouge) {
    using testing::ElementsAre;
    ship->applyDamage(ship->getMaxHealth() * 0.9f);
    // The times passed in matter as much as the places: hits 0.3 seconds apart continue one gouge.
    EXPECT_EQ(hitTop("gouge", 0, 0, 10.0f, 1.0f), ScarResult::Made);
    EXPECT_THAT(kindsOf(onlyTrail()), ElementsAre(ScarMeshEntry::StartDot));

    EXPECT_EQ(hitTop("gouge", 0, 12, 10.3f, 1.0f), ScarResult::Made);
    EXPECT_THAT(kindsOf(onlyTrail()), ElementsAre(ScarMeshEntry::StartDot, ScarMeshEntry::Dash, ScarMeshEntry::Dot));
    const int trianglesOfOneDash = onlyTrail().getTriangleCount();

    EXPECT_EQ(hitTop("gouge", 0, 24, 10.6f, 1.0f), ScarResult::Made);
    EXPECT_THAT(kindsOf(onlyTrail()), ElementsAre(ScarMeshEntry::StartDot, ScarMeshEntry::Dash, ScarMeshEntry::Dot))
        << "a hit in line lengthens the last dash";
    EXPECT_NEAR(onlyTrail().getEndPoint().z, 24.0f, 0.5f) << "its end moved on";
    // Not strictly greater, since a longer dash may still lie on the same triangles.
    EXPECT_GE(onlyTrail().getTriangleCount(), trianglesOfOneDash);
    EXPECT_EQ(scars().getStats().getScarCount(), 1);
    // The ship's total must follow a gouge that changes after it was first counted.
    EXPECT_EQ(scars().getStats().getTriangleCount(), onlyTrail().getTriangleCount());

    // Off to the side of the line from z = 0 to 24, so the last dash cannot simply stretch: the
    // three pieces become five.
    EXPECT_EQ(hitTop("gouge", 12, 30, 10.9f, 1.0f), ScarResult::Made);
    EXPECT_EQ(onlyTrail().getMeshes().size(), 5u) << "a hit beside the line turns the gouge";

    // 9.1 seconds after the last hit. From here on there are two objects, and onlyTrail no longer
    // applies.
    EXPECT_EQ(hitTop("gouge", 12, 40, 20.0f, 1.0f), ScarResult::Made);
    EXPECT_EQ(manager()->getObjectCount(), 2u) << "a hit long after starts a gouge of its own";
}

TEST_F(ScarredShip, AGougeThatRunsOutOfVerticesIsLeftAsItWas) {
    ship->applyDamage(ship->getMaxHealth() * 0.9f);
    ASSERT_EQ(hitTop("gouge", 0, 0, 10.0f, 1.0f), ScarResult::Made);
    const int triangles = onlyTrail().getTriangleCount();
    VertexPool& pool = manager()->getVertexPool();
    std::vector<std::int32_t> taken;
    // Free blocks alone are not enough to exhaust: the pool can also grow until it reaches its
    // capacity, so both sources must be used up.
    while (pool.getNumFreeBlocks() > 0 || pool.getNumBlocks() < pool.getCapacity())
        taken.push_back(pool.allocBlock());

    // The hit still reports Made, although the gouge gains no piece; the unchanged kinds and
    // totals below are what show that nothing was half added.
    EXPECT_EQ(hitTop("gouge", 0, 12, 10.3f, 1.0f), ScarResult::Made);
    EXPECT_THAT(kindsOf(onlyTrail()), testing::ElementsAre(ScarMeshEntry::StartDot));
    EXPECT_EQ(onlyTrail().getTriangleCount(), triangles);
    EXPECT_EQ(scars().getStats().getTriangleCount(), triangles);
    // These blocks belong to no scar, so nobody else would hand them back.
    for (const std::int32_t block : taken)
        pool.freeBlock(block);
}

TEST_F(ScarredShip, RepairsFadeOldScarsAwayButNotNewOnes) {
    ship->applyDamage(ship->getMaxHealth() * 0.9f);
    game.run(std::chrono::seconds(1));
    ASSERT_GT(scars().addRandomScars("default", 200), 2);
    const int before = scars().getStats().getScarCount();

    // Negative damage heals. The scars were made a moment ago, so this checks age alone: the hull
    // is full, yet they stay.
    ship->applyDamage(-ship->getMaxHealth() * 0.9f);  // a full repair, at once
    scars().updateDamage();
    EXPECT_EQ(scars().getStats().getScarCount(), before) << "scars under five seconds old stay";

    game.run(std::chrono::seconds(6));
    // The hull is already full, so a hundredth is taken and given back to make a new repair, now
    // that six seconds have put the scars past the limit of five.
    ship->applyDamage(ship->getMaxHealth() * 0.01f);
    ship->applyDamage(-ship->getMaxHealth() * 0.01f);
    scars().updateDamage();
    EXPECT_EQ(scars().getStats().getScarCount(), 0) << "a hull repaired in full loses every older scar";
    // The scars must leave the ship's lists and the manager too, not just the count.
    EXPECT_EQ(scarsOnShip(), 0u);
    EXPECT_EQ(manager()->getObjectCount(), 0u);
}

TEST_F(ScarredShip, TheCapsRefuseScarsThatTheHullHasNotEarned) {
    const ScarHit hit{topOfHull(0, 0), {0, -1, 0}, {0, 1, 0}, 10.0f};
    const float most = ship->getMaxHealth();
    // Statistics of the test's own, so that the requests below neither see nor change the ship's.
    ScarStats stats;
    stats.setHealthPerTriangle(most, 100);
    std::vector<ScarPart> parts;
    // Asks the manager directly, which lets budget and health be chosen freely instead of coming
    // from the ship.
    const auto request = [&](const ScarHit& asked, int budget, float health) {
        ScarResult result = ScarResult::NotAdded;
        manager()->addScar("sure", asked, 1.0f, nullptr, budget, most, health, stats, parts, result);
        return result;
    };
    // Half the health is gone, so only the budget of 0 can be the reason.
    EXPECT_EQ(request(hit, 0, most / 2), ScarResult::TriangleCap);
    EXPECT_EQ(request(hit, 100, most), ScarResult::HealthCap) << "an undamaged hull";
    ScarHit generated = hit;
    generated.damage = 0.0f;
    EXPECT_EQ(request(generated, 100, most), ScarResult::Made) << "a generated scar on an undamaged hull";
    // The same request that was just granted is now refused: on a full hull, a generated scar
    // passes only while the statistics are empty.
    stats.addObject(5.0f, 10);
    EXPECT_EQ(request(generated, 100, most), ScarResult::HealthCap) << "once it has scars";

    ship->applyDamage(most * 0.5f);
    // The scar made above went through the manager and not through the ship's RenderModelScars, so
    // this first hit finds nothing too close. The second lands on the same spot, at distance 0
    // where the type asks for 5.
    EXPECT_EQ(scars().addScar("sure", hit, 1.0f, nullptr), ScarResult::Made);
    EXPECT_EQ(scars().addScar("sure", hit, 1.0f, nullptr), ScarResult::NotAdded) << "too close to the last";
}

TEST_F(ScarredShip, ANameThatIsNoScarTypeIsLookedForOnceAndNeverLeavesTheScarFolder) {
    // A sound scar type, placed one folder above the scars, so that a name which reached it would
    // load and the test would fail.
    game.writeData("art/escape.lua", R"(type = "POINT" radius = 5 textures = {"battlescar/scorch1.tga"})");
    for (const std::string_view name : {"../escape", "..\\escape", "data:art/escape", "/escape", "nosuch"}) {
        SCOPED_TRACE(name);
        // Starts at a value that none of these calls should produce, so that any write to it
        // shows.
        ScarResult result = ScarResult::ByChance;
        EXPECT_FALSE(manager()->addScar(name, {}, 1.0f, nullptr, 100, 1, 0, const_cast<ScarStats&>(scars().getStats()),
                                        {}, result));
        EXPECT_EQ(result, ScarResult::ByChance) << "left as it was";
        EXPECT_EQ(manager()->findOrLoadType(name), nullptr);
    }
    const auto misses = [&] {
        return std::ranges::count_if(game.reports.traces, [](const std::string& trace) {
            return trace.find("Missing battle scar type (nosuch)") != std::string::npos;
        });
    };
    // The loop asked for this name twice, through addScar and through findOrLoadType, but only the
    // first looked for a file.
    EXPECT_EQ(misses(), 1);
    game.writeData("art/battlescar/nosuch.lua", R"(type = "POINT" radius = 5 textures = {"scorch1.tga"})");
    EXPECT_EQ(manager()->findOrLoadType("nosuch"), nullptr) << "remembered as missing";
    // Forgets the misses, so the file written above can now be found.
    manager()->flushMissingTypes();
    EXPECT_NE(manager()->findOrLoadType("NOSUCH"), nullptr);
    EXPECT_EQ(manager()->findOrLoadType("nosuch"), manager()->findType("NoSuch")) << "case does not matter";
}

TEST_F(ScarredShip, ShipsThatTakeFireShowScarsWhereTheyWereHit) {
    ship->applyDamage(ship->getMaxHealth() * 0.6f);
    Squadron& raiders = game.spawn("Drk_AssaultFrigate", 1, {0, 300, -900});
    Squadron& beams = game.spawn("Drk_BeamFrigate", 1, {0, -300, 900});
    Selection target;
    target.add(ship);
    raiders.attack(target, CommandOrigin::Script);
    beams.attack(target, CommandOrigin::Script);
    // Counts over all objects in the manager, whichever ship carries them; the last check of the
    // test is the one that ties scars to this ship.
    const auto scarsOfType = [&](std::string_view type) {
        return std::ranges::count_if(manager()->getHandles(), [&](const ScarHandle& handle) {
            return manager()->resolveHandle(handle)->getType().getName() == type;
        });
    };
    // Waits for a state instead of a fixed time, as the moment of a hit depends on the course of
    // the fight.
    ASSERT_TRUE(game.runUntil([&] { return scarsOfType("default") >= 4; }, std::chrono::seconds(60)));
    ASSERT_TRUE(game.runUntil([&] { return scarsOfType("gouge") >= 1; }, std::chrono::seconds(60))) << "the beam's";
    EXPECT_GT(scarsOnShip(), 0u);
}

namespace {

/// Counts the indexed draws of the scars' pass for jumping ships while it lives; they are still drawn.
class WindowScarDraws {
public:
    // The exchange installs note and keeps the old function in one step. The table holds a plain
    // function pointer, which carries no object along, so the counters and the next function have
    // to be static.
    WindowScarDraws() : m_saved(std::exchange(Core::getTable()->drawIndexed, &note)) {
        s_next = m_saved;
        s_clipped = s_unclipped = 0;
    }
    // A copy would put the old function back when it died, while the first object was still
    // counting.
    WindowScarDraws(const WindowScarDraws&) = delete;
    ~WindowScarDraws() { Core::getTable()->drawIndexed = m_saved; }
    /// Under the window's plane, as they must be; and not.
    int clipped() const { return s_clipped; }
    int unclipped() const { return s_unclipped; }

private:
    static void note(PrimitiveType kind, int count, const void* indices) {
        // Draws made while the manager's flag is off are ignored. The flag tells which pass is
        // running, the render state whether the plane is really set, and the two are compared
        // here.
        if (BattleScarManager::instance()->isClipPlaneOn())
            ++(Core::getTable()->getState(RenderState::ClipPlane0) ? s_clipped : s_unclipped);
        s_next(kind, count, indices);
    }

    decltype(rndTable::drawIndexed) m_saved;
    static inline decltype(rndTable::drawIndexed) s_next = nullptr;
    static inline int s_clipped = 0;
    static inline int s_unclipped = 0;
};

}  // namespace

// A ship that jumps is cut off by the plane of its window; its scars are drawn in a pass of their own under that plane.
TEST(ScarsInHyperspace, AJumpingShipsScarsAreDrawnUnderItsWindowsPlane) {
    TestGame game;
    game.setup.renderDevice = kNullDeviceName;
    game.start();
    Ship& jumping = *game.spawn("Kor_Destroyer", 0, {0, 0, 0}).getFirstShip();
    Ship& staying = *game.spawn("Kor_Destroyer", 0, {0, 0, 600}).getFirstShip();
    game.step(2);
    for (Ship* ship : {&jumping, &staying}) {
        ship->applyDamage(ship->getMaxHealth() * 0.9f);
        ASSERT_GT(ship->getRenderModelVis()->getScars().addRandomScars("default", 30), 0);
    }
    // The point (0, 0, 300) lies midway between the ships, which stand at z = 0 and z = 600.
    CameraCommand::instance()->useCameraPoint({{0, 0, 300}, {500, 200, 300}});
    game.step();
    {
        // Kept in a block of its own, so that the table is restored before the second watcher is
        // made; the two would share their counters.
        const WindowScarDraws draws;
        game.step();
        EXPECT_EQ(draws.clipped() + draws.unclipped(), 0) << "no ship jumps";
    }

    auto& visual = static_cast<ShipVis&>(*jumping.getRenderModelVis());
    // Only one of the two scarred ships gets a window. The other's scars, drawn while the flag is
    // off, do not enter the counts.
    ASSERT_TRUE(visual.startHyperspaceEffect(matrix4::fromTranslation({0, 0, 40}), 1.0f, 1.0f, 1.0f, "", ""));
    ASSERT_TRUE(visual.getHyperspaceWindow());
    const WindowScarDraws draws;
    game.step();
    // Guards the next check, which would also hold if the pass drew nothing.
    EXPECT_GT(draws.clipped(), 0);
    EXPECT_EQ(draws.unclipped(), 0);
    // A plane left on would go on cutting whatever is drawn next.
    EXPECT_FALSE(BattleScarManager::instance()->isClipPlaneOn());
    EXPECT_FALSE(Core::getTable()->getState(RenderState::ClipPlane0)) << "the plane is off again after the pass";
}
