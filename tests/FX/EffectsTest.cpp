#include "Debug/Debug.h"
#include "FX/FXDynamics.h"
#include "FX/FXType.h"
#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/Light/LightManager.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gmock/gmock.h>

namespace {

class Effects : public testing::Test {
protected:
    using Properties = std::vector<std::pair<std::string, FXVar>>;

    void start(const char* device = NullDeviceName) {
        game.setup.renderDevice = device;
        game.writeData("leveldata/multiplayer/deathmatch/empty.level", TestGame::makeLevel(""));
        game.startLevel("empty");
        CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {0, 0, 300}});
        game.step(30);
    }

    void define(const std::string& name, FXStyle style, const Properties& properties) {
        game.writeData("art/fx/" + name + ".lua",
                       strFormat("fx = {style = '%s', properties = {}}", FXFile::styleName(style).data()));
        for (const auto& [property, value] : properties)
            ASSERT_TRUE(fx().findType(name)->setProperty(property, value)) << property;
    }

    static FXManager& fx() { return *FXManager::instance(); }
    static std::size_t liveCount() { return fx().getStats().live.current; }

    TestGame game;
};

TEST(FXTimeArray, ExtendsBeforeItsFirstKeyAndHoldsAfterItsLast) {
    const FXFloatCurve curve{{{0.5f, 0.0f}, {0.75f, 10.0f}, {0.75f, 20.0f}}};
    EXPECT_FLOAT_EQ(curve.evaluate(0.25f), -10.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(0.625f), 5.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 20.0f);
    EXPECT_FLOAT_EQ((FXFloatCurve{{{0.5f, 3.0f}}}.evaluate(0.0f)), 3.0f);
}

TEST_F(Effects, PropertiesAreCheckedAndSurviveTheirFile) {
    start();
    define("ring", FXStyle::Ring,
           {{"Blending", 4}, {"Spawn_Fx", "Data:art\\fx\\Dot.LUA"}, {"Offset", FXVectorCurve::ramp({}, {1, 2, 3})}});
    FXManager::Type& ring = *fx().findType("RING");
    const Properties refused = {{"Blending", 5},
                                {"Blending", 2.0f},
                                {"radius", FXFloatCurve::constant(1)},
                                {"Radius", FXFloatCurve::ramp(1, -1)},
                                {"Radius", FXFloatCurve()}};
    for (const auto& [name, value] : refused)
        EXPECT_FALSE(ring.setProperty(name, value)) << name;
    EXPECT_EQ(ring.getProperty("Spawn_Fx"), FXVar("Dot"));

    ASSERT_TRUE(FXFile::write("log:ring.lua", {FXStyle::Ring, ring.listProperties()}));
    const std::optional<FXFile::Definition> read = FXFile::read("log:ring.lua");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->properties.size(), 29u);
    for (const FXPropInfo& property : read->properties)
        EXPECT_EQ(ring.getProperty(property.name), property.value) << property.name;
}

TEST_F(Effects, MissingFaultyAndEscapingNamesGetTheStandIn) {
    start();
    game.writeData(
        "art/fx/short.lua",
        "fx = {style = 'STYLE_LIGHT', properties = {{name = 'C', type = 'VARTYPE_COLOUR', value = {1, 1, 1}}}}");
    game.writeData("art/outside.lua", "fx = {style = 'STYLE_LIGHT', properties = {}}");
    for (const char* name : {"nothing", "short", "../outside"})
        EXPECT_EQ(fx().findType(name)->getStyle(), fx().findType("badfx")->getStyle()) << name;
}

TEST_F(Effects, ASprayCarriesItsFractionsAndOutlivesItselfForItsParticles) {
    start();
    define("speck", FXStyle::Ring, {{"Duration", 1.0f}});
    define("spray", FXStyle::Spray, {{"Emitter_Rate", FXFloatCurve::constant(40)}, {"Particle_Fx", "speck"}});
    const FXHandle spray = fx().startEffect("spray");
    fx().update(0.0625f);
    EXPECT_EQ(liveCount(), 1u + 2);
    fx().update(0.0625f);
    EXPECT_EQ(liveCount(), 1u + 5);
    fx().stopEffect(spray);
    fx().update(0.5f);
    EXPECT_FALSE(fx().isDone(spray));
    fx().update(0.8f);
    EXPECT_EQ(liveCount(), 0u);
    const FXHandle next = fx().startEffect("speck");
    EXPECT_EQ(next.index, spray.index);
    EXPECT_TRUE(fx().isDone(spray));
}

TEST_F(Effects, ParticlesFallFollowAndAreDrawnIn) {
    start();
    define("speck", FXStyle::Ring, {{"Duration", 9.0f}});
    define("host", FXStyle::Spray,
           {{"Emitter_Rate", FXFloatCurve::constant(0)}, {"Gravwell_Strength", FXFloatCurve::constant(100)}});
    const std::pair<int, vector3> cases[] = {{FXDynamics::GravityIgnore, {10, 5 - 0.5886f, 0}},
                                             {FXDynamics::Water, {10, 0, 0}},
                                             {FXDynamics::Local, {10, 10, 0}},
                                             {FXDynamics::Gravwell, {9, 5, 0}}};
    for (const auto& [kind, expected] : cases) {
        const FXHandle host = fx().startEffect("host");
        fx().getDynamics(kind)->setPosition({10, 5, 0});
        const FXHandle speck = fx().createChildEffect("speck", host, {fx().getDynamics(kind)});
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
    fx().setLightLevel(-1);
    EXPECT_FALSE(fx().startEffect("lamp"));
    fx().setLightLevel(0);
    const FXHandle both = fx().startEffect("both");
    LightHandle light;
    fx().update(0.4f);
    EXPECT_TRUE(LightManager::i()->findNamedLight("FXLight", light));
    fx().update(0.5f);
    EXPECT_TRUE(fx().isDone(both));
    EXPECT_FALSE(light.getLightPtr());
}

TEST_F(Effects, DefinitionsThatNameEachOtherEnd) {
    start();
    define("ping", FXStyle::Combo, {{"Fx1", "pong"}, {"Fx2", "ping"}, {"FX3", "spray"}});
    define("pong", FXStyle::Ring, {{"Duration", 0.1f}, {"Spawn_Fx", "pong"}, {"BirthSpawn_Fx", "ping"}});
    define("spray", FXStyle::Spray,
           {{"Emitter_Duration", 0.0f}, {"Emitter_Loop", true}, {"Particle_Fx", "spray"}, {"Force_First", true}});
    EXPECT_EQ(fx().getTypeDuration("ping"), kEndlessEffect);
    fx().startEffect("ping");
    for (int second = 0; second < 10; ++second)
        fx().update(1.0f);
    EXPECT_EQ(liveCount(), 0u);
}

TEST_F(Effects, EveryEffectOfTheGamePlaysAndDraws) {
    start(OpenGLDeviceName);
    fx().setLightLevel(1);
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
    fx().releaseUnusedResources();
    fx().setScale(fx().startEffect("explosion_small"), 20.0f);
    game.step(2);
    EXPECT_GT(brightness(), before);
}

}  // namespace
