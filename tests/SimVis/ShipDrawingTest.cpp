#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Objects/Texture/Image.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Graphics/ShipRender.h"
#include "SimVis/View/DrawnPose.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

/// The green of every pixel.
using Picture = std::vector<int>;

/// Pictures of a running game, so that materials go through the batcher and the shadow passes as they do for a player.
class ShipDrawing : public testing::Test {
protected:
    void start(bool fragmentPrograms) {
        game.setup.renderDevice = kOpenGLDeviceName;
        game.setup.commandLine = {"-fragment_program", fragmentPrograms ? "1" : "0", "-w", "800", "-h", "600"};
        game.writeData("leveldata/multiplayer/deathmatch/view.level",
                       TestGame::makeLevel(R"(addAsteroid("Asteroid_2", {-200, 200, 500}, 100, 0, 0, 0, 0)
                                              addSalvage("Salvage_Large", {300, -100, 0}, 100, 0, 0, 0, 0))") +
                           "\nfunction NonDetermChunk() loadBackground('duel') end");
        game.startLevel("view");
        game.spawn("Kor_Carrier", 0, {0, 0, -100});
        game.spawn("Drk_Destroyer", 0, {0, -100, 550});
        game.spawn("Kor_Fighter", 0, {450, 350, 100});
        CameraCommand::instance()->useCameraPoint({{0, 0, 150}, {750, 450, 100}});
        game.step(12);
    }

    Picture screenshot(unsigned shadows) {
        EXPECT_TRUE(gfxOptionsManager::i()->setNumShadows(shadows));
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        EXPECT_EQ(Core::getTable()->takeErrors(), "");
        const Image image = imageReadTargaFile(strFormat("screen:ss%05d.tga", m_shots++)).value();
        Picture picture;
        for (std::size_t green = 1; green < image.pixels().size(); green += 4)
            picture.push_back(image.pixels()[green]);
        return picture;
    }

    TestGame game;

private:
    int m_shots = 0;
};

/// How many pixels are clearly darker than in the reference, for each one that is brightly lit there.
double shareDarker(const Picture& picture, const Picture& reference) {
    constexpr int kBright = 110, kClearly = 40;
    double darker = 0;
    for (std::size_t i = 0; i < picture.size(); ++i)
        darker += picture[i] < reference.at(i) - kClearly;
    return darker / double(std::ranges::count_if(reference, [](int green) { return green > kBright; }));
}

TEST_F(ShipDrawing, HullsShadowThemselvesAndLookAlikeWithoutFragmentPrograms) {
    std::vector<Picture> unshadowed;
    for (const bool fragmentPrograms : {true, false}) {
        SCOPED_TRACE(fragmentPrograms ? "with fragment programs" : "with the plain scripts");
        start(fragmentPrograms);
        const Picture plain = unshadowed.emplace_back(screenshot(0));
        const Picture shadowed = screenshot(1);
        EXPECT_GT(shareDarker(shadowed, plain), 0.02);
        EXPECT_LT(shareDarker(shadowed, plain), 0.25);
        EXPECT_LT(shareDarker(plain, shadowed), 0.02);
    }
    EXPECT_LT(shareDarker(unshadowed[1], unshadowed[0]), 0.25) << "only the highlights are missing";
    EXPECT_LT(shareDarker(unshadowed[0], unshadowed[1]), 0.1);
}

}  // namespace

namespace {

bool isLaunching(const Squadron& squadron) {
    return squadron.isDoing(CommandType::Launch);
}

}  // namespace

TEST(DockPathDrawing, ALaunchingShipIsCutOffInsideItsCarrierAndOnlyThere) {
    TestGame game;
    game.start();
    Ship& carrier = *game.spawn("Kor_Carrier", 0).getFirstShip();
    Squadron& fighters = *carrier.getShipHold()->createDockedSquadron("Kor_Fighter", 1);
    Ship& fighter = *fighters.getFirstShip();
    EXPECT_FALSE(ShipRender::getDockClipPlane(fighter)) << "docked, it is not drawn";

    bool wasCut = false, wasBehind = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
            const std::optional<vector4> plane = ShipRender::getDockClipPlane(fighter);
            if (plane) {
                EXPECT_TRUE(isLaunching(fighters));
                EXPECT_NEAR(plane->xyz().length(), 1.0f, 1e-4f);
                wasCut = true;
                wasBehind |= dot(plane->xyz(), getInterpolatedPosition(fighter)) + plane->w < 0.0f;
            }
            return !isLaunching(fighters) && !fighter.isSleeping();
        },
        90s));
    EXPECT_TRUE(wasCut);
    EXPECT_TRUE(wasBehind) << "it starts on the hidden side";
    EXPECT_FALSE(ShipRender::getDockClipPlane(fighter));
    EXPECT_FALSE(ShipRender::getDockClipPlane(carrier));
}
