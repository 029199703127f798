#include "BattleScar/BattleScarManager.h"
#include "BattleScar/Decal/DecalObj.h"
#include "BattleScar/ScarObject.h"
#include "BattleScar/ScarStats.h"
#include "BattleScar/Trail/BattleScarTrail.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Universe.h"
#include "SimVis/RenderModelScars.h"
#include "SimVis/RenderModelVis.h"
#include "Sob/SobWithMesh.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

namespace {

/// A scarred destroyer, and the scar types of the starter game.
class ScarredShip : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        ship = game.spawn("Kor_Destroyer", 0, {0, 0, 0}).getFirstShip();
        game.step(2);
        ASSERT_NE(manager(), nullptr);
    }

    static BattleScarManager* manager() { return BattleScarManager::instance(); }
    RenderModelScars& scars() { return ship->getRenderModelVis()->getScars(); }
    std::size_t scarsOnShip() {
        std::size_t count = 0;
        for (const ScarHandleList& list : scars().getJointLists())
            count += list.size();
        return count;
    }
    /// A hit straight down on the hull's top, at `along` on its length.
    ScarResult hitFromAbove(std::string_view type, float along, float time, float damage = 0.0f,
                            const WeaponFireStatic* source = nullptr) {
        const vector3 top = ship->getPosition() + vector3(0, 200, along);
        return scars().addScar(type, {top, {0, -1, 0}, {0, 1, 0}, damage}, time, source);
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
    EXPECT_LE(scars().getStats().getTriangleCount(), scars().getTriangleBudget() + 25);
    for (const ScarHandle& handle : manager()->getHandles()) {
        const BattleScarManager::Object& object = *manager()->resolveHandle(handle);
        ASSERT_FALSE(object.getMeshes().empty());
        EXPECT_GT(object.getTriangleCount(), 0);
    }
}
