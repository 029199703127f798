// Effects that the game starts at a point in space: whether they are worth starting, and the counts of that.
#include "FX/FXFile.h"
#include "FX/FXManager.h"
#include "FX/FXType.h"
#include "Lumenor/rndTable.h"
#include "Sim/GameEvents.h"
#include "Sim/ViewEvents.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/FxLodManager.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A flash far from the camera is not started, while a long fire is started anywhere. The effects' information screen
// shows the counts of each second.
TEST(EffectCulling, ShortEffectsFarAwayAreRefusedAndTheCountsStartAgainEverySecond) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    for (const char* name : {"flash", "fire"})
        game.writeData(strFormat("art/fx/%s.lua", name),
                       strFormat("fx = {style = '%s', properties = {}}", FXFile::styleName(FXStyle::Ring).data()));
    game.start();
    FXManager& fx = *FXManager::instance();
    ASSERT_TRUE(fx.findType("flash")->setProperty("Duration", 1.0f));
    ASSERT_TRUE(fx.findType("fire")->setProperty("Duration", 10.0f));
    CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {0, 0, 300}});
    game.step(3);

    const std::size_t liveBefore = fx.getStats().live.current;
    const auto startAt = [](std::string_view effect, float z) {
        raiseGameEvent(GameEvent_EffectAt{nullptr, effect, {0, 0, z}, {0, 0, 1}});
    };
    startAt("flash", 0.0f);
    startAt("flash", 8000.0f);
    startAt("fire", 8000.0f);
    fx.update(0.01f);
    const EffectCullCounts& counts = getEffectCullCounts();
    EXPECT_EQ(counts.passed, 2u);
    EXPECT_EQ(counts.refused, 1u);
    EXPECT_EQ(fx.getStats().live.current, liveBefore + 2);

    game.run(2s);
    EXPECT_EQ(counts.passed + counts.refused, 0u);
}

}  // namespace
