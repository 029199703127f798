#include "Lumenor/rndTable.h"
#include "Objects/Texture/Image.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Engines/EngineTrailSystem.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/NavLightManager.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <numeric>

namespace {

class EngineEffects : public testing::Test {
protected:
    Ship& fly(const char* device, const char* type) {
        game.setup.renderDevice = device;
        game.writeData("leveldata/multiplayer/deathmatch/view.level",
                       TestGame::makeLevel("") + "\nfunction NonDetermChunk() loadBackground('duel') end");
        game.startLevel("view");
        Squadron& squadron = game.spawn(type, 0, {0, 0, 0});
        game.step(2);
        squadron.move({3000, 0, 20000}, false, CommandOrigin::Script);
        game.step(60);
        return *squadron.getLeadShip();
    }

    /// The sum of all colour values in the picture.
    long brightness(const std::string& file) {
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        const Image shot = imageReadTargaFile("screen:" + file).value();
        const auto& pixels = shot.levels.front().pixels;
        return std::accumulate(pixels.begin(), pixels.end(), 0L);
    }

    TestGame game;
};

TEST_F(EngineEffects, LitEnginesBrightenThePicture) {
    Ship& ship = fly(OpenGLDeviceName, "Kor_AssaultFrigate");
    CameraCommand::instance()->useCameraPoint({ship.getPosition(), ship.getPosition() + vector3(110, 60, -110)});
    game.step();
    const long lit = brightness("ss00000.tga");
    ship.showEngineTrails(false);
    EngineTrailSystem::instance()->updateOrphans(kFloatMax);
    EXPECT_GT(lit, brightness("ss00001.tga") + 20000);
}

TEST_F(EngineEffects, TrailsOutliveTheirEnginesAndComeBackWithThem) {
    Ship& ship = fly(NullDeviceName, "Kor_Scout");
    EXPECT_GT(ship.getEngineTrails()->getFrameCount(), 5u);

    ship.showEngineTrails(false);
    EXPECT_GT(EngineTrailSystem::instance()->getOrphanCount(), 0u);
    game.step(60);
    EXPECT_EQ(EngineTrailSystem::instance()->getOrphanCount(), 0u);
    EXPECT_EQ(ship.getEngineTrails()->getFrameCount(), 0u);

    ship.showEngineTrails(true);
    game.step(10);
    EXPECT_GT(ship.getEngineTrails()->getFrameCount(), 0u);

    ASSERT_FALSE(ship.getNavLights()->getData().lights.empty());
    EXPECT_TRUE(ship.getNavLights()->getData().lights.front().style);
    EXPECT_FALSE(NavLightManager::getStyle("missing"));
}

TEST(NavLightStyle, ClimbsHoldsDecaysAndRests) {
    const NavLightStyle style{0.1f, 0.2f, 0.4f};
    for (const auto& [cycles, value] : {std::pair{0.05f, 0.5f}, {1.15f, 1.0f}, {0.3f, 0.5f}, {0.7f, 0.0f}})
        EXPECT_NEAR(style.valueAt(cycles), value, 1e-4f) << cycles;
}

}  // namespace
