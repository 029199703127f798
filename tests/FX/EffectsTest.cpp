/*
 * Runs the effects system inside a test game, from curves and definition files through playing to
 * drawing. Tests usually call start(), write effect types with define(), start effects by name and
 * move time on with update(). The results are read from live counts, handles, traces or, on the
 * OpenGL device, from the draws that a DrawLog notes during render(). The manager belongs to the
 * running game, so define() and fx() are used only after start().
 */
#include "Debug/Debug.h"
#include "FX/FXDynamics.h"
#include "FX/FXType.h"
#include "Lumenor/rndTable.h"
#include "Net/Orders/OrderBuilders.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/Light/LightManager.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gmock/gmock.h>

namespace {

/// Notes the immediate draws, by kind and number of vertices, while it lives; they are still drawn.
class DrawLog {
public:
    // Swaps its own function into the renderer's table and passes the draws on to the one that was
    // there. Only one log may live at a time: a second would take note() itself for the next
    // function, and the first draw would then call itself without end.
    DrawLog() : m_saved(std::exchange(Core::getTable()->drawImmediate, &note)) {
        s_next = m_saved;
        s_draws.clear();
    }
    DrawLog(const DrawLog&) = delete;
    // Puts the saved function back, so drawing goes on as before once the log leaves its scope.
    ~DrawLog() { Core::getTable()->drawImmediate = m_saved; }

    // Gives the vertex counts of one kind of primitive in the order of the draws, one entry a
    // call. The expected lists therefore check how the draws are split into runs as well as their
    // total.
    static std::vector<int> of(PrimitiveType kind) {
        std::vector<int> counts;
        for (const auto& [each, count] : s_draws) {
            if (each == kind)
                counts.push_back(count);
        }
        return counts;
    }
    static std::size_t total() { return s_draws.size(); }

private:
    using Draw = void (*)(PrimitiveType, int, const FatVertex*, VertexMask);
    static void note(PrimitiveType kind, int count, const FatVertex* vertices, VertexMask mask) {
        s_draws.emplace_back(kind, count);
        s_next(kind, count, vertices, mask);
    }

    // Static because the table holds a plain function pointer, which cannot carry the log it
    // belongs to.
    static inline std::vector<std::pair<PrimitiveType, int>> s_draws;
    static inline Draw s_next = nullptr;
    Draw m_saved;
};

// Counts the traces that hold the text in any mixture of case. A trace that holds it twice counts
// once.
std::size_t tracesWith(const TestGame& game, std::string_view text) {
    return std::ranges::count_if(game.reports.traces,
                                 [text](const std::string& trace) { return containsNoCase(trace, text); });
}

class Effects : public testing::Test {
protected:
    using Properties = std::vector<std::pair<std::string, FXVar>>;

    // The device has to be chosen before the level starts. The null device is enough for tests of
    // timing and definitions, and those that look at draws or pixels ask for OpenGL.
    void start(const char* device = kNullDeviceName) {
        game.setup.renderDevice = device;
        game.writeData("leveldata/multiplayer/deathmatch/empty.level", TestGame::makeLevel(""));
        game.startLevel("empty");
        CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {0, 0, 300}});
        game.step(30);
    }

    // Writes a file that holds only the style, loads it by looking the type up, and then sets the
    // properties on the loaded type. They never reach the file. A refused property fails the test
    // and ends define(), but not the test that called it.
    void define(const std::string& name, FXStyle style, const Properties& properties) {
        game.writeData("art/fx/" + name + ".lua",
                       strFormat("fx = {style = '%s', properties = {}}", FXFile::styleName(style).data()));
        for (const auto& [property, value] : properties)
            ASSERT_TRUE(fx().findType(name)->setProperty(property, value)) << property;
    }

    /// Draws the effects alone, as the camera sees them.
    static void render() { fx().render(CameraCommand::instance()->getCamera()); }
    static FXManager& fx() { return *FXManager::instance(); }
    // Particles count as effects of their own here, next to the spray that made them.
    static std::size_t liveCount() { return fx().getStats().live.current; }

    TestGame game;
};

TEST(FXTimeArray, ExtendsBeforeItsFirstKeyAndHoldsAfterItsLast) {
    // The first two keys rise by 10 in 0.25, a slope of 40. At 0.25 the curve therefore gives 0 -
    // 0.25 * 40 = -10, and at 0.625 it gives 5. The two keys at 0.75 make a jump, after which the
    // last value, 20, holds.
    const FXFloatCurve curve{{{0.5f, 0.0f}, {0.75f, 10.0f}, {0.75f, 20.0f}}};
    EXPECT_FLOAT_EQ(curve.evaluate(0.25f), -10.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(0.625f), 5.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 20.0f);
    // A single key has no slope to extend, so its value holds at all times.
    EXPECT_FLOAT_EQ((FXFloatCurve{{{0.5f, 3.0f}}}.evaluate(0.0f)), 3.0f);
    // Two keys at the same time leave no interval to divide by, and the first of them answers at
    // that time.
    EXPECT_FLOAT_EQ((FXFloatCurve{{{0.0f, 4.0f}, {0.0f, 8.0f}}}.evaluate(0.0f)), 4.0f);
    // A curve without keys gives a default value and does not fail.
    EXPECT_EQ(FXColourCurve().evaluate(0.5f), vector4());
}

TEST_F(Effects, PropertiesAreCheckedAndSurviveTheirFile) {
    start();
    define("ring", FXStyle::Ring,
           {{"Blending", 4}, {"Spawn_Fx", "Data:art\\fx\\Dot.LUA"}, {"Offset", FXVectorCurve::ramp({}, {1, 2, 3})}});
    // Type names are found whatever their case, unlike property names: "radius" is refused below.
    FXManager::Type& ring = *fx().findType("RING");
    // In turn: a number past the last allowed value, a float where an integer belongs, a name in
    // the wrong case, a curve that falls below zero and a curve without keys.
    const Properties refused = {{"Blending", 5},
                                {"Blending", 2.0f},
                                {"radius", FXFloatCurve::constant(1)},
                                {"Radius", FXFloatCurve::ramp(1, -1)},
                                {"Radius", FXFloatCurve()}};
    for (const auto& [name, value] : refused)
        EXPECT_FALSE(ring.setProperty(name, value)) << name;
    // The folder and the extension are dropped from the name of an effect, but its case is kept.
    EXPECT_EQ(ring.getProperty("Spawn_Fx"), FXVar("Dot"));

    ASSERT_TRUE(FXFile::write("log:ring.lua", {FXStyle::Ring, ring.listProperties()}));
    const std::optional<FXFile::Definition> read = FXFile::read("log:ring.lua");
    ASSERT_TRUE(read);
    // The file lists the style's full set of properties, not just the three set above. A property
    // added to or taken from the ring style changes this number.
    ASSERT_EQ(read->properties.size(), 30u);
    for (const FXPropInfo& property : read->properties)
        EXPECT_EQ(ring.getProperty(property.name), property.value) << property.name;
}

TEST_F(Effects, MissingFaultyAndEscapingNamesGetTheStandIn) {
    start();
    // The colour has three components, which is enough to make the whole definition faulty.
    game.writeData(
        "art/fx/short.lua",
        "fx = {style = 'STYLE_LIGHT', properties = {{name = 'C', type = 'VARTYPE_COLOUR', value = {1, 1, 1}}}}");
    game.writeData("art/outside.lua", "fx = {style = 'STYLE_LIGHT', properties = {}}");
    const std::string longName(3000, 'x');
    for (const std::string& name :
         {std::string("nothing"), std::string("short"), std::string("../outside"), std::string("data:art/outside"),
          std::string("/outside"), std::string("\\outside"), longName})
        EXPECT_EQ(fx().findType(name)->getStyle(), fx().findType("badfx")->getStyle()) << name;

    // A type is written back only into the effects folder.
    EXPECT_FALSE(fx().saveType(*fx().findType("../outside")));
    // The refused save must also have left the file as it was.
    EXPECT_EQ(game.files.read("overlay/art/outside.lua"), "fx = {style = 'STYLE_LIGHT', properties = {}}");
}

TEST_F(Effects, ASprayCarriesItsFractionsAndOutlivesItselfForItsParticles) {
    start();
    define("speck", FXStyle::Ring, {{"Duration", 1.0f}});
    define("spray", FXStyle::Spray, {{"Emitter_Rate", FXFloatCurve::constant(40)}, {"Particle_Fx", "speck"}});
    const FXHandle spray = fx().startEffect("spray");
    fx().update(0.0625f);
    // 40 a second for 0.0625 seconds is 2.5 particles: two start and the half is carried over. The
    // next update makes 2.5 + 0.5 = 3, five in all.
    EXPECT_EQ(liveCount(), 1u + 2);
    fx().update(0.0625f);
    EXPECT_EQ(liveCount(), 1u + 5);
    fx().stopEffect(spray);
    fx().update(0.5f);
    // The stopped spray stays until its particles have lived out their one second. After another
    // 0.8 the youngest is 1.3 seconds old, and nothing is left.
    EXPECT_FALSE(fx().isDone(spray));
    fx().update(0.8f);
    EXPECT_EQ(liveCount(), 0u);
    const FXHandle next = fx().startEffect("speck");
    // The new effect takes the slot that has come free. The old handle has the same index but must
    // still report its own effect as done, so the index alone does not identify an effect.
    EXPECT_EQ(next.index, spray.index);
    EXPECT_TRUE(fx().isDone(spray));
}

TEST_F(Effects, ALoopingSprayStartsEachCycleAHairPastItsStart) {
    start();
    // The gravity well serves as a clock: its strength rises evenly over the cycle and so gives
    // away the emitter's age. With a rate of 0 there are no particles to delay the end after the
    // stop.
    define("fountain", FXStyle::Spray,
           {{"Emitter_Duration", 0.25f},
            {"Emitter_Loop", true},
            {"Emitter_Rate", FXFloatCurve::constant(0)},
            {"Gravwell_Strength", FXFloatCurve::ramp(0, 10000)}});
    const FXHandle fountain = fx().startEffect("fountain");
    for (int i = 0; i < 3; ++i)
        fx().update(0.1f);  // an age of 0.3 begins the second cycle at 0.05001
    // This is 2000.4. Without the small step past the start it would be 2000, which the tolerance
    // of 0.05 tells apart.
    EXPECT_NEAR(fx().getStrength(fountain), 10000 * 0.05001f / 0.25f, 0.05f);
    for (int i = 0; i < 3; ++i)
        fx().update(0.1f);  // 0.35001 begins the third at 0.10002
    EXPECT_NEAR(fx().getStrength(fountain), 10000 * 0.10002f / 0.25f, 0.05f);
    EXPECT_FALSE(fx().isDone(fountain));
    fx().stopEffect(fountain);
    fx().update(0.1f);
    EXPECT_TRUE(fx().isDone(fountain));
}

TEST_F(Effects, ParticlesFallFollowAndAreDrawnIn) {
    start();
    define("speck", FXStyle::Ring, {{"Duration", 9.0f}});
    define("host", FXStyle::Spray,
           {{"Emitter_Rate", FXFloatCurve::constant(0)}, {"Gravwell_Strength", FXFloatCurve::constant(100)}});
    // The host is moved up by 5 after the particle has started at {10, 5, 0}. The first kind
    // ignores the move and falls, the second ends at height 0, and the third goes up with the
    // host. The last is pulled towards the host by 100 * 0.1 * 0.1 = 1.
    const std::pair<int, vector3> cases[] = {{FXDynamics::GravityIgnore, {10, 5 - 0.5886f, 0}},
                                             {FXDynamics::Water, {10, 0, 0}},
                                             {FXDynamics::Local, {10, 10, 0}},
                                             {FXDynamics::Gravwell, {9, 5, 0}}};
    for (const auto& [kind, expected] : cases) {
        const FXHandle host = fx().startEffect("host");
        fx().getDynamics(kind)->setPosition({10, 5, 0});
        const FXHandle speck = fx().createChildEffect("speck", host, {fx().getDynamics(kind)});
        // An update of no length runs the particle once while the host is still at its first
        // place, so that the move after it counts as a move.
        fx().update(0.0f);
        fx().setTransform(host, matrix4::fromTranslation({0, 5, 0}));
        fx().update(0.1f);
        EXPECT_THAT(fx().getTransform(speck)->translation(), IsNear(expected, 0.01f)) << kind;
    }
}

TEST_F(Effects, TheEndOfOneConditionalChildStopsTheOtherAndItsLight) {
    start();
    define("brief", FXStyle::Ring, {{"Duration", 0.5f}});
    define("lamp", FXStyle::Light, {{"Loop", true}});
    define("both", FXStyle::Conditional, {{"Fx1", "brief"}, {"Fx2", "lamp"}});
    // Below level 0 a light effect is not started at all and the handle is empty. The level is
    // raised before the real case, or the lamp would be missing from it.
    fx().setLightLevel(-1);
    EXPECT_FALSE(fx().startEffect("lamp"));
    fx().setLightLevel(0);
    const FXHandle both = fx().startEffect("both");
    LightHandle light;
    fx().update(0.4f);
    EXPECT_TRUE(LightManager::i()->findNamedLight("FXLight", light));
    // At 0.9 seconds the brief ring is over. The lamp loops and would never end by itself, so only
    // the ring's end can have finished the pair and taken the light away.
    fx().update(0.5f);
    EXPECT_TRUE(fx().isDone(both));
    EXPECT_FALSE(light.getLightPtr());
}

TEST_F(Effects, DefinitionsThatNameEachOtherEnd) {
    start();
    // The names point in circles, to the type itself as well as to others, and some of them are
    // defined only further down. Asking for a duration and starting the effect must both come to
    // an end all the same.
    define("ping", FXStyle::Combo, {{"Fx1", "pong"}, {"Fx2", "ping"}, {"FX3", "spray"}, {"FX4", "either"}});
    define("pong", FXStyle::Ring, {{"Duration", 0.1f}, {"Spawn_Fx", "pong"}, {"BirthSpawn_Fx", "ping"}});
    define("either", FXStyle::Conditional, {{"Fx1", "either"}, {"Fx2", "ping"}});
    // A loop with no duration has nothing to wrap, and plays until it is stopped.
    define("spray", FXStyle::Spray,
           {{"Emitter_Duration", 0.0f}, {"Emitter_Loop", true}, {"Particle_Fx", "spray"}, {"Force_First", true}});
    EXPECT_EQ(fx().getTypeDuration("ping"), kEndlessEffect);
    EXPECT_EQ(fx().getTypeDuration("either"), kEndlessEffect);
    const FXHandle ping = fx().startEffect("ping");
    for (int second = 0; second < 10; ++second)
        fx().update(1.0f);
    // Effects that kept on starting each other would show here as a count that grows with the
    // updates.
    EXPECT_EQ(liveCount(), 2u);
    fx().stopEffect(ping);
    fx().update(0.1f);
    fx().update(0.1f);
    EXPECT_EQ(liveCount(), 0u);
}

TEST_F(Effects, RingsDrawInRunsOfSixtyFourAndFarOnesAsPointsInRunsThatFitTheBuffer) {
    start(kOpenGLDeviceName);
    define("near", FXStyle::Ring, {{"Duration", 100.0f}, {"Radius", FXFloatCurve::constant(20)}});
    // The short PointDistance has these rings drawn as points, one vertex each in place of the six
    // of a full ring.
    define("far", FXStyle::Ring, {{"Duration", 100.0f}, {"PointDistance", 10.0f}});
    for (int i = 0; i < 65; ++i)
        fx().startEffect("near");
    for (int i = 0; i < 400; ++i)
        fx().startEffect("far");
    fx().update(0.1f);
    // Made after the update, so that only the draws of render() are counted.
    const DrawLog draws;
    render();
    EXPECT_THAT(DrawLog::of(PrimitiveType::Triangles), testing::ElementsAre(64 * 6, 6));
    // 384 is 64 * 6, as many vertices as a full run of rings. The 400 points therefore split into
    // 384 and 16.
    EXPECT_THAT(DrawLog::of(PrimitiveType::Points), testing::ElementsAre(384, 16));
    EXPECT_EQ(Core::getTable()->takeErrors(), "");
}

TEST_F(Effects, ABeamHasAtMostTenSegmentsWhereverItsCurveLeads) {
    start(kOpenGLDeviceName);
    // Before its first key the curve runs on far above ten.
    define(
        "bolt", FXStyle::Beam,
        {{"Duration", 30.0f}, {"Noise", FXFloatCurve::constant(0)}, {"Segments", FXFloatCurve{{{0.9f, 10}, {1, 1}}}}});
    fx().startEffect("bolt");
    fx().update(0.1f);
    const DrawLog draws;
    render();
    // A strip of ten segments has eleven cross-sections of two vertices each, 22 in all.
    EXPECT_THAT(DrawLog::of(PrimitiveType::TriangleStrip), testing::ElementsAre(2 * (10 + 1)));
}

TEST_F(Effects, WhatHasNothingToDrawWithDrawsNothing) {
    start(kOpenGLDeviceName);
    define("bare", FXStyle::Ring, {{"Texture", ""}, {"Radius", FXFloatCurve::constant(20)}});
    // Names a mesh that the test never writes. The radius is set so that a size of zero cannot be
    // the reason for the missing draw.
    define("hollow", FXStyle::Ring,
           {{"UseMesh", true}, {"Mesh", "data:art/fx/nothing.vkm"}, {"Radius", FXFloatCurve::constant(20)}});
    define("streak", FXStyle::Trail, {{"Width", 20.0f}});
    for (const char* name : {"bare", "hollow"})
        fx().startEffect(name);
    const FXHandle trail = fx().startEffect("streak");
    fx().update(0.1f);
    {
        // The trail's two first points are both as old as it is: it has no length yet.
        const DrawLog draws;
        render();
        EXPECT_EQ(DrawLog::total(), 0u);
    }
    fx().setTransform(trail, matrix4::fromTranslation({0, 10, 0}));
    fx().update(0.1f);
    const DrawLog draws;
    render();
    // The move gives the trail two points apart from each other, and each adds two vertices to the
    // strip.
    EXPECT_THAT(DrawLog::of(PrimitiveType::TriangleStrip), testing::ElementsAre(4));
    EXPECT_EQ(Core::getTable()->takeErrors(), "");
}

TEST_F(Effects, ARingWithAShaderScriptDrawsEachOfItsPassesAndOneThatCannotBeReadFallsBackToItsTexture) {
    start(kOpenGLDeviceName);
    // Two passes, of which the first turns its texture coordinates and the second is lit. Both
    // change renderer state that has to be put back after the draw.
    game.writeData("shaders/twice.shader", "twice { { map data:art/fx/point.tga  blendFunc add  tcMod rotate 40 } "
                                           "{ map data:art/fx/glow.tga  blendFunc blend  lit true } }");
    define("shaded", FXStyle::Ring,
           {{"Duration", 100.0f}, {"Radius", FXFloatCurve::constant(20)}, {"Shader", "data:shaders/twice.shader"}});
    define("unshaded", FXStyle::Ring,
           {{"Duration", 100.0f}, {"Radius", FXFloatCurve::constant(20)}, {"Shader", "data:shaders/nothing.shader"}});
    const rndTable& gl = *Core::getTable();
    // Switched off beforehand, so that the check after the draw would notice a lit pass that left
    // it on.
    gl.setState(RenderState::Lighting, false);
    fx().startEffect("shaded");
    fx().startEffect("shaded");
    fx().update(0.1f);
    {
        const DrawLog draws;
        render();
        // Both rings share the script and go into one run of 12 vertices, which is drawn once for
        // each pass.
        EXPECT_THAT(DrawLog::of(PrimitiveType::Triangles), testing::ElementsAre(2 * 6, 2 * 6)) << "a run a pass";
    }
    EXPECT_FALSE(gl.getState(RenderState::Lighting)) << "a lit pass leaves the effects after it unlit";
    EXPECT_EQ(gl.getMatrixMode(), MatrixMode::ModelView);

    fx().startEffect("unshaded");
    fx().update(0.1f);
    const DrawLog draws;
    render();
    // The ring without a readable script adds one plain run of six. The order between the two
    // kinds is left open.
    EXPECT_THAT(DrawLog::of(PrimitiveType::Triangles), testing::UnorderedElementsAre(2 * 6, 2 * 6, 6));
    EXPECT_EQ(tracesWith(game, "could not load shader script 'data:shaders/nothing.shader'"), 1u);
    EXPECT_EQ(Core::getTable()->takeErrors(), "");
}

TEST_F(Effects, TheDumpNamesTheStyleOfEveryType) {
    start();
    define("lamp", FXStyle::Light, {});
    define("gate", FXStyle::Hyperspace, {});
    define("glint", FXStyle::LensFlare, {});
    // At this level the lamp may start. The other two types are only preloaded and must appear
    // with a count of 0.
    fx().setLightLevel(0);
    fx().startEffect("lamp");
    fx().preloadType("gate");
    fx().preloadType("glint");
    fx().dumpCounts();
    const std::string dump = game.files.read("bin/LogFiles/fxcount.csv");
    for (const char* line : {"lamp, LIGHT, 1\n", "gate, HYPERSPACE, 0\n", "glint, LENSFLARE, 0\n"})
        EXPECT_NE(dump.find(line), dump.npos) << line << dump;
}

TEST_F(Effects, AMissingOrBadFileIsToldOfOnceAndStoodInForWhateverTheFrames) {
    // The third entry is faulty on purpose and stands last, so the two events before it can show
    // that they are kept. Three ships read the same file, yet one trace is expected.
    game.writeData("ship/kor_fighter/kor_fighter.events", R"(effects = {
        animations = {
            {length = 1, name = "Damage"},
            {length = 0.2, loop = 1, maximum = 1, minimum = 0.45, name = "Damaged", parent = "Damage"},
        },
        events = {
            {{"anim", "Damaged"}, {"fx", "no_such_smoke"}, {"marker", "Damage1"}},
            {{"anim", "Damaged"}, {"fx", "dim_smoke"}, {"marker", "Damage1"}},
            "not an event",
        },
    })");
    game.writeData("art/fx/dim_smoke.lua", R"(fx = {style = "STYLE_RING", properties = {
        {name = "Texture", type = "VARTYPE_STRING", value = "data:art/fx/no_such.tga"},
        {name = "Duration", type = "VARTYPE_FLOAT", value = 0.3}}})");
    // Names the same missing texture as dim_smoke in another case, and the two must share a single
    // trace.
    game.writeData("art/fx/dim_glow.lua", R"(fx = {style = "STYLE_RING", properties = {
        {name = "Texture", type = "VARTYPE_STRING", value = "Data:Art/FX/No_Such.tga"}}})");
    game.writeData("art/fx/broken.lua", "fx = {style = ");
    // The syntax error in broken.lua is expected and is announced before the game starts.
    game.expectReport("broken.lua:1:");
    start();
    std::vector<Ship*> damaged;
    for (int i = 0; i < 3; ++i)
        damaged.push_back(game.spawn("Kor_Fighter", 0, {i * 30.0f, 0, 0}, 1).getFirstShip());
    game.step();
    for (Ship* ship : damaged)
        ship->setHealth(ship->getMaxHealth() * 0.3f);
    std::string dump;
    for (int frame = 0; frame < 300; ++frame) {
        game.step();
        // Asked for again in every frame, twice under names that differ only in case, so a trace
        // for each request would add up to hundreds.
        for (const char* name : {"no_such_flash", "NO_SUCH_FLASH", "dim_glow", "broken"})
            fx().startEffect(name);
        // Taken early, while the smoke and the flash are playing. The counts are those of the
        // moment of the dump.
        if (frame == 1) {
            fx().dumpCounts();
            dump = game.files.read("bin/LogFiles/fxcount.csv");
        }
    }
    EXPECT_EQ(tracesWith(game, "kor_fighter.events"), 1u);
    EXPECT_EQ(tracesWith(game, "no_such_smoke"), 1u);
    EXPECT_EQ(tracesWith(game, "no_such_flash"), 1u);
    EXPECT_EQ(tracesWith(game, "no_such.tga"), 1u);
    EXPECT_EQ(tracesWith(game, "'broken'"), 1u);
    EXPECT_EQ(
        std::ranges::count_if(game.reports.warnings, [](const std::string& w) { return containsNoCase(w, "broken"); }),
        1);
    // The events before the fault play, the stand-in in place of what is missing.
    for (const char* playing : {"\nno_such_smoke, RING, ", "\ndim_smoke, RING, ", "\nno_such_flash, RING, "}) {
        // The leading newline ties the match to the start of a line, and the number read below
        // begins right after the matched text.
        const std::size_t line = dump.find(playing);
        ASSERT_NE(line, dump.npos) << playing << dump;
        EXPECT_GT(std::atoi(dump.c_str() + line + std::strlen(playing)), 0) << playing;
    }
}

TEST_F(Effects, EveryEffectOfTheGamePlaysAndDraws) {
    start(kOpenGLDeviceName);
    fx().setLightLevel(1);
    // Counts the bright channel values in the middle 64 by 64 pixels. Alpha is counted too, so the
    // result means something only when compared with an earlier one.
    const auto brightness = [] {
        std::vector<std::uint8_t> pixels(64 * 64 * 4);
        const PixelRect view = Core::getTable()->getViewport();
        Core::getTable()->readPixels({view.width / 2 - 32, view.height / 2 - 32, 64, 64}, ReadFormat::RGBA,
                                     pixels.data());
        return std::ranges::count_if(pixels, [](int channel) { return channel > 128; });
    };
    const auto before = brightness();
    for (const std::string& name : fx().listTypeNames())
        fx().setScale(fx().startEffect(name), 5.0f);
    game.step(3);
    EXPECT_GT(brightness(), before + 1000);
    EXPECT_EQ(Core::getTable()->takeErrors(), "");

    fx().destroyAllEffects();
    // With no effect left alive, what they used can be released. The explosion after it shows that
    // effects still play and draw once that has happened.
    fx().releaseUnusedResources();
    fx().setScale(fx().startEffect("explosion_small"), 20.0f);
    game.step(2);
    EXPECT_GT(brightness(), before);
}

TEST(EffectsOfAGame, StartOnlyWhereFramesAreDrawn) {
    // The cast gives both entries the same type, which the list needs. The null device still runs
    // frames without showing anything, while a null pointer means no device at all.
    for (const char* device : {kNullDeviceName, static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(device ? device : "no device");
        TestGame game;
        game.setup.renderDevice = device;
        game.start(R"(addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 0, 0)
                      addSquadron("prey", "Drk_Collector", {300, 0, 1000}, 1, {0, 0, 0}, 0, 0))");
        game.step(20);
        SquadronList wing;
        wing.add(&game.squadron("wing"));
        sendAttackOrder(wing, game.squadron("prey").getShips(), false, 0, true);
        game.run(20s);
        const FXManager::Stats& stats = FXManager::instance()->getStats();
        // The peak is compared, not the current count, because effects of the fight may be over by
        // the time it is read.
        if (device)
            EXPECT_GT(stats.live.peak, 10u);
        else
            EXPECT_EQ(stats.live.peak, 0u);
    }
}

}  // namespace
