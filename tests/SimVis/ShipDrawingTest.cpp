/*
 * Draws real frames with the OpenGL device and checks them in two ways: by comparing the green of
 * screenshots, and by reading the list of recorded render calls. The call tests look for short
 * runs of calls that mark a pass into a render target or the texture matrix of a surface that
 * reads from it, and turn their arguments into squares or cells. Matching what was written with
 * what was read, and comparing positions in the list, proves that a shared target is not
 * overwritten before it is used. One further test follows a launching ship and its clip plane
 * without looking at calls.
 */
#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Objects/Texture/Image.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/ResourceUnits.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Graphics/ShipRender.h"
#include "SimVis/HyperspaceWindow.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobViewState.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

/// The numbers between the brackets of a recorded call.
std::vector<float> argumentsOf(const std::string& call) {
    std::vector<float> numbers;
    // Without a bracket, find gives npos, and adding 1 wraps to 0, so the text is then read from
    // its start.
    const char* text = call.c_str() + call.find('(') + 1;
    for (;;) {
        text += std::strspn(text, ", {}");
        char* end = nullptr;
        const float number = std::strtof(text, &end);
        // strtof leaves end where it began if no number follows, as at the closing bracket.
        // "ortho(-2, 2)" gives -2 and 2, while a call written with "_" gives an empty list, so
        // callers must know the form of the call before they index the result.
        if (end == text)
            return numbers;
        numbers.push_back(number);
        text = end;
    }
}

/// The green of every pixel.
using Picture = std::vector<int>;

/// Pictures of a running game, so that materials go through the batcher and the shadow passes as they do for a player.
class ShipDrawing : public testing::Test {
protected:
    // Can be called more than once in a test: the command line is set anew each time, with the
    // extra options after the usual ones. The level file has to be written before startLevel loads
    // it by name.
    void start(bool fragmentPrograms, const std::vector<std::string>& options = {}) {
        game.setup.renderDevice = kOpenGLDeviceName;
        game.setup.commandLine = {"-fragment_program", fragmentPrograms ? "1" : "0", "-w", "800", "-h", "600"};
        game.setup.commandLine.insert(game.setup.commandLine.end(), options.begin(), options.end());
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

    // Takes a picture with the given number of shadows and, if a list is passed, records the
    // render calls made while the command runs. Recording ends before the picture is read, so the
    // list holds just that frame's calls and is no longer referred to afterwards.
    Picture screenshot(unsigned shadows, std::vector<std::string>* calls = nullptr) {
        EXPECT_TRUE(gfxOptionsManager::i()->setNumShadows(shadows));
        Core::getTable()->recordCalls(calls);
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        Core::getTable()->recordCalls(nullptr);
        EXPECT_EQ(Core::getTable()->takeErrors(), "");
        // The counter follows the numbers in the screenshots' file names and runs on across
        // restarts within one test, so a screenshot taken by other means in this fixture would put
        // it out of step.
        const Image image = imageReadTargaFile(strFormat("screen:ss%05d.tga", m_shots++)).value();
        Picture picture;
        // Pixels take four bytes with green as the second, hence the start at 1 and the step of 4.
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
    // With a reference of 120, a pixel of 79 counts as darker and one of 80 does not. Darker
    // pixels are counted over the whole picture but divided by the number of reference pixels
    // above 110, so the reference needs some of those.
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
        // The lower limit proves that shadows appear and the upper one that they do not swallow
        // the hulls. The comparison the other way round shows that turning shadows on hardly
        // brightens anything.
        EXPECT_GT(shareDarker(shadowed, plain), 0.02);
        EXPECT_LT(shareDarker(shadowed, plain), 0.25);
        EXPECT_LT(shareDarker(plain, shadowed), 0.02);
    }
    EXPECT_LT(shareDarker(unshadowed[1], unshadowed[0]), 0.25) << "only the highlights are missing";
    EXPECT_LT(shareDarker(unshadowed[0], unshadowed[1]), 0.1);
}

/// The square of the shadow target that one caster's depths went to, or that one hull read its shadow from, in
/// texture coordinates.
struct ShadowSquare {
    // The defaults describe the whole target, so a square made with just its call stands for a
    // caster that has the target to itself.
    float left = 0.0f;
    float bottom = 0.0f;
    float side = 1.0f;
    std::size_t call = 0;  ///< where in the frame
};

TEST_F(ShipDrawing, CastersOfEverySizeShareTheShadowTargetUnlessEachIsToHaveItWhole) {
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "with -noShadowBatch");
        start(true, shared ? std::vector<std::string>{} : std::vector<std::string>{"-noShadowBatch"});
        std::vector<std::string> calls;
        screenshot(1, &calls);
        const vector2 size = gfxOptionsManager::i()->getShadowTextureSize();

        std::vector<ShadowSquare> cast, read;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == "applyRenderTarget(_)") {
                // The search for a viewport ends where this target is unapplied; otherwise a pass
                // without one would pick up the viewport of a later pass.
                const auto end = std::find(calls.begin() + i, calls.end(), "unapplyRenderTarget(_)");
                const auto viewport = std::find_if(
                    calls.begin() + i, end, [](const std::string& call) { return call.starts_with("setViewport("); });
                if (viewport == end) {
                    cast.push_back({.call = i});
                } else {
                    const std::vector<float> rect = argumentsOf(*viewport);
                    EXPECT_NEAR(rect[2], rect[3], 1.0f) << "a square";
                    // Pixels become shares of the target: a viewport at 512, 0 with side 512 on a
                    // target of 1024 gives left 0.5, bottom 0 and side 0.5, which is directly
                    // comparable with the texture matrix read below.
                    cast.push_back({rect[0] / size.x, rect[1] / size.y, rect[2] / size.x, i});
                }
            }
            // A hull that reads the whole target has the half offset right after the matrix mode.
            // One that reads a square has two calls before it: the translation to the square's
            // corner, then the call whose first argument is the square's side.
            if (calls[i] == "setMatrixMode(258)" && i + 3 < calls.size()) {
                if (calls[i + 1] == "translate(0.5, 0.5, 0.5)") {
                    read.push_back({.call = i});
                } else if (calls[i + 3] == "translate(0.5, 0.5, 0.5)") {
                    const std::vector<float> offset = argumentsOf(calls[i + 1]);
                    read.push_back({offset[0], offset[1], argumentsOf(calls[i + 2])[0], i});
                }
            }
        }

        ASSERT_GE(cast.size(), 2u);
        // Casts and reads are paired by their order in the frame, so the equal count must hold
        // before the loop indexes both lists.
        ASSERT_EQ(read.size(), cast.size()) << "each hull reads the shadow that it cast";
        for (std::size_t i = 0; i < cast.size(); ++i) {
            EXPECT_NEAR(read[i].left, cast[i].left, 1e-3f) << i;
            EXPECT_NEAR(read[i].bottom, cast[i].bottom, 1e-3f) << i;
            EXPECT_NEAR(read[i].side, cast[i].side, 1e-3f) << i;
        }
        std::vector<std::size_t> sharing;
        for (std::size_t i = 0; i < cast.size(); ++i) {
            // The next cast may draw over a whole target, so its reader has to come first. Casters
            // with a side below 1 are gathered instead, because their reads may wait until all of
            // them are cast.
            if (cast[i].side < 1.0f)
                sharing.push_back(i);
            else if (i + 1 < cast.size())
                EXPECT_LT(read[i].call, cast[i + 1].call) << "a whole target is read before the next cast";
        }
        if (!shared) {
            EXPECT_EQ(sharing.size(), 0u);
            continue;
        }
        // The carrier fills much of the screen and takes the whole target; the rest are smaller.
        ASSERT_GE(sharing.size(), 3u);
        EXPECT_LT(cast[sharing.back()].side, cast[sharing.front()].side) << "the larger on screen, the larger";
        for (const std::size_t i : sharing) {
            // Comparing with the first read among the sharers is enough: if each cast comes before
            // that one, it comes before the later reads too.
            EXPECT_LT(cast[i].call, read[sharing.front()].call) << "one target holds them all";
            for (const std::size_t j : sharing) {
                // Two squares are apart if one begins at or beyond the other's right or top edge.
                // The tolerance lets neighbours touch: squares from 0 to 0.5 and from 0.5 to 1
                // pass, while a start at 0.4 would fail on that axis.
                const bool apart = j == i || cast[i].left >= cast[j].left + cast[j].side - 1e-3f ||
                                   cast[j].left >= cast[i].left + cast[i].side - 1e-3f ||
                                   cast[i].bottom >= cast[j].bottom + cast[j].side - 1e-3f ||
                                   cast[j].bottom >= cast[i].bottom + cast[i].side - 1e-3f;
                EXPECT_TRUE(apart) << "squares " << j << " and " << i << " overlap";
            }
        }
    }
}

}  // namespace

namespace {

bool isLaunching(const Squadron& squadron) {
    return squadron.isDoing(CommandType::Launch);
}

}  // namespace

/// The side of each square of the shadow target that a hull read its shadow from, in texture coordinates.
std::vector<float> shadowSquareSides(const std::vector<std::string>& calls) {
    // Looks for the same two forms of texture matrix as the test above, but keeps just the side,
    // in the order of the frame. A matrix mode followed by anything else is skipped.
    std::vector<float> sides;
    for (std::size_t i = 0; i + 3 < calls.size(); ++i) {
        if (calls[i] != "setMatrixMode(258)")
            continue;
        if (calls[i + 1] == "translate(0.5, 0.5, 0.5)")
            sides.push_back(1.0f);
        else if (calls[i + 3] == "translate(0.5, 0.5, 0.5)")
            sides.push_back(argumentsOf(calls[i + 2])[0]);
    }
    return sides;
}

// Each piece of a poster screenshot shows the ships larger than the window does, and their shadows must be as sharp
// there as they are in the window's own picture, not blurred by squares sized for the window.
TEST_F(ShipDrawing, APosterScreenshotGivesEachCasterASquareForTheSizeItShowsInIt) {
    start(true);
    std::vector<std::string> calls;
    screenshot(1, &calls);
    const std::vector<float> window = shadowSquareSides(calls);
    ASSERT_FALSE(window.empty());

    constexpr int kPoster = 2;
    calls.clear();
    game.match().app().getScriptory().RunString(strFormat("ssSetPosterRes(%d)", kPoster).c_str());
    screenshot(1, &calls);
    game.match().app().getScriptory().RunString("ssSetPosterRes(1)");
    const std::vector<float> poster = shadowSquareSides(calls);
    // Two pieces each way make four pictures, so three shadows in the window would have to become
    // twelve.
    ASSERT_EQ(poster.size(), kPoster * kPoster * window.size()) << "every piece is drawn with its shadows";
    const float smallest = std::ranges::min(window);
    // Doubling a side below 0.5 stays below 1, so the comparison that follows is not met merely by
    // the limit of a whole target.
    ASSERT_LT(smallest, 0.5f) << "some caster shares the target in the window's picture";
    // A smallest side of 0.25 in the window must grow to at least 0.5 in the poster.
    EXPECT_GE(std::ranges::min(poster), std::min(kPoster * smallest, 1.0f) - 1e-4f);
}

TEST(DockPathDrawing, ALaunchingShipIsCutOffInsideItsCarrierAndOnlyThere) {
    TestGame game;
    game.start();
    Ship& carrier = *game.spawn("Kor_Carrier", 0).getFirstShip();
    Squadron& fighters = *carrier.getShipHold()->createDockedSquadron("Kor_Fighter", 1);
    Ship& fighter = *fighters.getFirstShip();
    EXPECT_FALSE(ShipRender::getDockClipPlane(fighter)) << "docked, it is not drawn";

    bool wasCut = false, wasBehind = false;
    // The condition also does the checking, each time it is asked. It is met once the launch order
    // is over and the fighter is awake; the second part keeps the wait from ending while the
    // fighter still sleeps.
    ASSERT_TRUE(game.runUntil(
        [&] {
            const std::optional<vector4> plane = ShipRender::getDockClipPlane(fighter);
            if (plane) {
                EXPECT_TRUE(isLaunching(fighters));
                EXPECT_NEAR(plane->xyz().length(), 1.0f, 1e-4f);
                wasCut = true;
                // The normal has length 1, so this sum is the signed distance from the plane. With
                // normal (0, 0, 1) and w = -10, a fighter at z = 4 gives -6 and is on the hidden
                // side. One such moment during the launch is enough.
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

namespace {

/// A ship's cut as the frame drew it: the cell of the shared surface and the half width of the window, which tells
/// the ships apart.
struct CutCell {
    unsigned cell = 0;
    float halfWidth = 0.0f;
    std::size_t call = 0;  ///< where in the frame
};

}  // namespace

TEST(JumpingShips, ShareOneSurfaceAndEachWindowShowsItsOwnCutFarthestFirst) {
    for (const bool rendered : {true, false}) {
        SCOPED_TRACE(rendered ? "with the cuts rendered" : "with -noHSRender");
        TestGame game;
        game.setup.renderDevice = kOpenGLDeviceName;
        game.setup.commandLine = {"-w", "640", "-h", "480"};
        if (!rendered)
            game.setup.commandLine.push_back("-noHSRender");
        game.writeData("leveldata/multiplayer/deathmatch/view.level",
                       TestGame::makeLevel("") + "\nfunction NonDetermChunk() loadBackground('duel') end");
        game.startLevel("view");
        game.player(0).setResourceUnitsRaw(100000 * kOneRU);
        std::vector<Ship*> frigates;
        for (int i = 0; i < 5; ++i) {
            // Ships alternate between x = -150 and 150 and step back by 400, so the fourth stands
            // at (150, 0, -1200).
            const vector3 place{float(i % 2) * 300.0f - 150.0f, 0, -400.0f * float(i)};
            frigates.push_back(game.spawn("Kor_AssaultFrigate", 0, place).getFirstShip());
        }
        CameraCommand::instance()->useCameraPoint({{0, 0, -800}, {900, 300, 900}});
        game.step(5);
        for (Ship* frigate : frigates)
            frigate->getSquadron()->hyperspace({0, 0, 30000}, vector3::unitX(), vector3::unitY(),
                                               CommandOrigin::Player);
        game.step(30);
        constexpr unsigned kPerRow = 2;  // four cells, so that five ships need two surfaces' worth
        EXPECT_EQ(gfxOptionsManager::i()->setHSBatchLevel(kPerRow), 4u);

        std::vector<std::string> calls;
        Core::getTable()->recordCalls(&calls);
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        Core::getTable()->recordCalls(nullptr);
        // Set back here, before the assertions, since a failing ASSERT leaves the test at once.
        gfxOptionsManager::i()->setHSBatchLevel(4);

        std::vector<CutCell> drawn, laid;
        for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
            if (calls[i] == "applyRenderTarget(_)") {
                const auto starts = [](const char* name) {
                    return [name](const std::string& call) { return call.starts_with(name); };
                };
                const auto viewport = std::find_if(calls.begin() + i, calls.end(), starts("setViewport("));
                const auto ortho = std::find_if(viewport, calls.end(), starts("ortho("));
                const auto end = std::find(calls.begin() + i, calls.end(), "unapplyRenderTarget(_)");
                // The first ortho call after the viewport belongs to this pass only if it comes
                // before the target is unapplied. A shadow pass has none, so the search runs on
                // past its end.
                if (ortho >= end)
                    continue;  // another surface, the shadows'
                const std::vector<float> rect = argumentsOf(*viewport);
                // Dividing the viewport's corner by its size gives column and row: one at 256, 256
                // with side 256 is column 1, row 1 and so cell 1 + 2 * 1 = 3. The second argument
                // of ortho is the right edge, which is the half width.
                drawn.push_back(
                    {unsigned(rect[0] / rect[2]) + kPerRow * unsigned(rect[1] / rect[3]), argumentsOf(*ortho)[1], i});
            }
            if (calls[i] == "setMatrixMode(258)" && calls[i + 2].starts_with("translate(") &&
                calls[i + 3].starts_with("scale(0.5,")) {
                // The shift is a share of the surface, so 0.5 times two cells per row gives column
                // 1. The first vertex after it is a left corner, whose x is the half width
                // negated.
                const std::vector<float> shift = argumentsOf(calls[i + 2]);
                const auto corner = std::find_if(calls.begin() + i, calls.end(),
                                                 [](const std::string& call) { return call.starts_with("vertex("); });
                ASSERT_NE(corner, calls.end());
                laid.push_back({unsigned(shift[0] * kPerRow) + kPerRow * unsigned(shift[1] * kPerRow),
                                -argumentsOf(*corner)[0], i});
            }
        }

        std::vector<std::pair<float, float>> byDistance;  // half width and distance of each ship in a window
        for (Ship* frigate : frigates) {
            ASSERT_TRUE(frigate->getRenderModelVis()->hasHyperspaceWindow());
            byDistance.emplace_back(HyperspaceWindow::of(*frigate).width, viewOf(*frigate).distanceToCamera);
        }
        // Sorts by distance alone, the largest first, to give the order in which the windows
        // should be laid.
        std::ranges::sort(byDistance, std::greater(), &std::pair<float, float>::second);
        if (!rendered) {
            EXPECT_EQ(drawn.size() + laid.size(), 0u) << "the hulls are drawn without their windows' glow";
            continue;
        }
        ASSERT_EQ(drawn.size(), frigates.size());
        ASSERT_EQ(laid.size(), frigates.size()) << "every window shows its cut";
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i].cell, i % (kPerRow * kPerRow)) << "a full surface is laid and used again from its start";
        EXPECT_LT(laid[3].call, drawn[4].call) << "the first four are laid before the fifth is drawn over them";
        EXPECT_GT(laid[4].call, drawn[4].call);
        for (std::size_t i = 0; i < laid.size(); ++i) {
            // Integer division rounds down to the first draw of the same filling: windows 0 to 3
            // search from 0 and window 4 from 4. Without this, the fifth window would find the
            // first ship's cut, which also used cell 0.
            const std::size_t batch = i / (kPerRow * kPerRow) * (kPerRow * kPerRow);
            const auto own = std::find_if(drawn.begin() + batch, drawn.end(),
                                          [&](const CutCell& cut) { return cut.cell == laid[i].cell; });
            ASSERT_NE(own, drawn.end());
            EXPECT_NEAR(own->halfWidth, laid[i].halfWidth, 1e-3f) << "window " << i << " shows another ship's cut";
        }
        for (std::size_t i = 0; i < laid.size(); ++i)
            EXPECT_NEAR(laid[i].halfWidth, byDistance[i].first, 1e-3f) << "the farthest window is laid first";
    }
}

TEST(JumpingShips, AShaderThatTheDataLacksLeavesItsPassEmptyAndTheHullIsStillDrawn) {
    for (const bool lacking : {false, true}) {
        SCOPED_TRACE(lacking ? "with the cut and glow shaders left out" : "with every shader");
        TestGame game;
        game.setup.renderDevice = kOpenGLDeviceName;
        game.setup.commandLine = {"-w", "320", "-h", "240"};
        if (lacking) {
            // These files are written before the level starts and define no shader under the names
            // they carry, which is how the data comes to lack them.
            for (const char* shader : {"shadowHyperspaceA", "shadowHyperspaceB", "hyperspacePlaneTextured"})
                game.writeData(std::string("shaders/") + shader + ".st", "// defines nothing\n");
        }
        game.writeData("leveldata/multiplayer/deathmatch/view.level", TestGame::makeLevel(""));
        game.startLevel("view");
        game.player(0).setResourceUnitsRaw(100000 * kOneRU);
        Ship& frigate = *game.spawn("Kor_AssaultFrigate", 0).getFirstShip();
        CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {900, 300, 900}});
        game.step(5);
        frigate.getSquadron()->hyperspace({0, 0, 30000}, vector3::unitX(), vector3::unitY(), CommandOrigin::Player);
        game.step(30);
        ASSERT_TRUE(frigate.getRenderModelVis()->hasHyperspaceWindow());

        std::vector<std::string> calls;
        Core::getTable()->recordCalls(&calls);
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        Core::getTable()->recordCalls(nullptr);

        // Draws into the surface of the cuts (the one drawn from in front of a window), laid glows, and all draws.
        int cutDraws = 0, glows = 0, draws = 0;
        bool inCut = false;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string& call = calls[i];
            if (call == "applyRenderTarget(_)") {
                const auto end = std::find(calls.begin() + i, calls.end(), "unapplyRenderTarget(_)");
                // Whether a pass draws cuts is decided at its start by looking ahead for an ortho
                // call, so that draws made before that call are counted as well.
                inCut =
                    std::any_of(calls.begin() + i, end, [](const auto& each) { return each.starts_with("ortho("); });
            } else if (call == "unapplyRenderTarget(_)") {
                inCut = false;
            }
            const bool isDraw = call.starts_with("draw") || call.starts_with("begin(");
            draws += isDraw ? 1 : 0;
            cutDraws += isDraw && inCut ? 1 : 0;
            glows += call == "setMatrixMode(258)" && i + 2 < calls.size() && calls[i + 2].starts_with("translate(");
        }
        // Something must be drawn outside the cuts in both cases, so an empty frame cannot pass as
        // a frame with its passes left out.
        EXPECT_GT(draws, cutDraws);
        if (lacking)
            EXPECT_EQ(std::pair(cutDraws, glows), std::pair(0, 0)) << "nothing in place of the shaders";
        else
            EXPECT_TRUE(cutDraws > 0 && glows == 1) << cutDraws << " draws of the cut, " << glows << " glows";
    }
}
