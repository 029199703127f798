/*
 * Checks how lights are chosen and executed, how they load from a chunk, how lens flares load,
 * fade and are placed, and how much of the view the hyperspace drawing covers. Lights go through
 * the LightManager singleton and flares through the LensFlareManager one, which each flare test
 * starts, hands the renderer, and shuts down at its end. A flare's file has to be written before
 * ObjectCreate asks for its name. Drawn results are read back as pixels, so the frame is cleared
 * before each flare picture that is measured.
 */
#include "Debug/ReportCapture.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Core/Light/HyperspacePlane.h"
#include "Objects/Core/Light/LensFlareManager.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/Texture/Pictures.h"
#include "Orvask/IFFWriter.h"

namespace {

using testing::ElementsAre;

class Lights : public RenderTest {
protected:
    void SetUp() override { startShaders(); }

    // Brightness goes into the ambient colour for an ambient light and into the diffuse colour for
    // the other kinds, with alpha fixed at 1. The default position suits directional lights, for
    // which it is a direction of unit length.
    LightHandle add(Light::Kind kind, const char* name, float brightness, const vector3& position = {0, 0, 1}) {
        Light light;
        light.m_kind = kind;
        light.m_name = name;
        light.m_position = position;
        (kind == Light::Kind::Ambient ? light.m_ambient : light.m_diffuse) = {brightness, brightness, brightness, 1};
        if (kind == Light::Kind::Point)
            light.setAttenConst(100);
        return LightManager::i()->addLight(light);
    }
};

// The lights are added in a different order from the one expected back, so the result can't come
// from insertion order: ambient first, then the directional lights from bright to dim.
TEST_F(Lights, TheBrighterSunIsTheKeyAndPointLightsCountWithinTheirRange) {
    LightManager& lights = *LightManager::i();
    const LightHandle flash = add(Light::Kind::Point, "flash", 1, {500, 0, 0});
    const LightHandle fill = add(Light::Kind::Directional, "fill", 0.2f);
    const LightHandle key = add(Light::Kind::Directional, "key", 0.9f);
    const LightHandle ambient = add(Light::Kind::Ambient, "ambient", 0.1f);

    // The flash stands 500 units from the origin and is left out here. Seen from x = 450 it is
    // only 50 away, which raises the executed count from 3 to 4.
    EXPECT_THAT(lights.findActiveLights({}), ElementsAre(ambient, key, fill));
    EXPECT_EQ(lights.executeLights(gl, LightFlag::All, 8, 6, {}), 3u);
    EXPECT_EQ(lights.executeLights(gl, LightFlag::All, 8, 6, {450, 0, 0}), 4u);
    // These are the slots from the last executeLights call: key 0, fill 1, flash 2. The ambient
    // light takes no slot among them and shows up in the renderer's ambient colour instead.
    EXPECT_EQ(lights.findCachedLight(key), 0);
    EXPECT_EQ(lights.findCachedLight(flash), 2);
    EXPECT_FLOAT_EQ(gl.getAmbient().x, 0.1f);

    // The light is found as "keyLight" although it was added as "key"; the name stands for the
    // role of the brightest directional light.
    LightHandle found;
    EXPECT_TRUE(lights.findNamedLight("keyLight", found));
    EXPECT_EQ(found, key);
}

TEST_F(Lights, MissingLightsAreSkippedAndHandlesOutliveTheirLights) {
    LightManager& lights = *LightManager::i();
    EXPECT_EQ(lights.executeLights(gl, LightFlag::All, 8, 6, {}), 0u);
    const LightHandle ambient = add(Light::Kind::Ambient, "ambient", 0.1f);
    EXPECT_EQ(lights.executeLights(gl, LightFlag::All, 8, 6, {}), 1u);

    lights.resetLights();
    // A light is added after the reset so that the old handle is tested while the manager holds a
    // light again. The handle must give null and not the newcomer.
    add(Light::Kind::Ambient, "next", 0.1f);
    EXPECT_EQ(ambient.getLightPtr(), nullptr);
    EXPECT_FALSE(lights.removeLight(ambient));
}

TEST_F(Lights, AChunkAddsAllItsLightsOrNone) {
    // The chunk holds one light, so a claim of 2 runs out of data and must leave nothing behind.
    // That case runs first because the light from the good chunk stays in the manager and would
    // spoil the count of zero.
    for (const std::int32_t claimed : {2, 1}) {
        IFFWriter writer;
        writer.writeChunk("LITE", claimed, std::string("sun"), Light::Kind::Directional, vector3(0, 0, 5),
                          vector3(1, 1, 1), vector3(), std::int32_t{0}, 0.0f);
        ReportCapture reports;
        IFF file;
        file.attach(writer.finish());
        file.addHandler("LITE", handleLITE);
        EXPECT_EQ(file.parse(), claimed == 1);
        EXPECT_EQ(LightManager::i()->findActiveLights({}).size(), claimed == 1 ? 1u : 0u);
    }
    // The chunk gave (0, 0, 5); a directional light's position is stored at unit length.
    EXPECT_EQ(LightManager::i()->findActiveLights({}).at(0).getLightPtr()->m_position, vector3(0, 0, 1));
}

TEST_F(Lights, AFlareFadesInWhileItsLightIsInViewAndUnknownIdsAreIgnored) {
    files.write("data/spot.tga", pictures::targa(2, pictures::Red));
    files.write("data/effect/lensflare/sun.flare", R"(fadetimes = {2, 2, 1, 1}  washoutStrength = 0
                                                      hotspots = {{texture = "data:spot.tga", offset = 1}})");
    LensFlareManager::Startup();
    LensFlareManager& flares = *LensFlareManager::Instance();
    flares.SetGL(&gl);
    ReportCapture reports;
    // Zero is the id for a flare that could not be made, so real ids are nonzero.
    EXPECT_EQ(flares.ObjectCreate("missing", {}, true), 0u);
    EXPECT_TRUE(reports.contains("Error: could not load lens flare (data:effect/lensflare/missing.flare)"));
    files.write("data/effect/lensflare/missing.flare", "hotspots = {}");
    EXPECT_EQ(flares.ObjectCreate("missing", {}, true), 0u) << "a name that failed once is not read again";
    const unsigned sun = flares.ObjectCreate("sun", {0, 0, -1}, true);
    // No flare has this id. The call must not hide the sun, which the readings below would reveal.
    flares.ObjectSetVisible(sun + 1, false);

    gl.ortho2D(0, 1, 0, 1);
    gl.pushAttributes({});
    // Time is an absolute clock, not a step, so the calls must be made with rising values; each
    // fade is worked out from the time that passed.
    const auto redAt = [&](float time) {
        gl.clear(ClearFlag::All);
        flares.Render(nullptr, matrix4::identity(), matrix4::identity(), time);
        return centrePixel().r;
    };
    // With a fade-in of 2 seconds, time 1 is half way: 255 / 2 is about 128. At time 2 the fade is
    // complete.
    EXPECT_NEAR(redAt(1), 128, 2);
    EXPECT_EQ(redAt(2), 255);
    flares.ObjectSetVisible(sun, false);
    EXPECT_EQ(redAt(3), 0);
    LensFlareManager::Shutdown();
}

// A sun off to the side is out of a square view and in a wide one: the flares follow the window's shape.
TEST_F(Lights, AnInfiniteFlareIsPlacedInTheWindowsShapeAfterItChanges) {
    files.write("data/spot.tga", pictures::targa(2, pictures::Red));
    files.write("data/effect/lensflare/sun.flare", R"(fadetimes = {0, 0, 0, 0}  washoutStrength = 0
                                                      hotspots = {{texture = "data:spot.tga", offset = 1}})");
    LensFlareManager::Startup();
    LensFlareManager& flares = *LensFlareManager::Instance();
    flares.SetGL(&gl);
    // The direction leans 0.8 sideways for each unit forward. That lies outside the view at aspect
    // 1 and inside it at aspect 2.
    flares.ObjectCreate("sun", vector3(0.8f, 0, -1).withLength(1), true);
    gl.ortho2D(0, 1, 0, 1);
    gl.pushAttributes({});
    const auto redAfterAspect = [&](float aspect, float time) {
        flares.SetAspectRatio(aspect);
        gl.clear(ClearFlag::All);
        flares.Render(nullptr, matrix4::identity(), matrix4::identity(), time);
        // Counting over the whole frame avoids fixing where the flare lands, which moves with the
        // aspect.
        return countPixels(testing::Field(&Pixel::r, testing::Gt(100)));
    };
    EXPECT_EQ(redAfterAspect(1.0f, 1), 0);
    EXPECT_GT(redAfterAspect(2.0f, 2), 0);
    EXPECT_GT(redAfterAspect(0.0f, 3), 0) << "a window of no size keeps the last shape";
    // Going back to the square shape hides the flare again, so the placement is worked out anew
    // and not kept from the wide view.
    EXPECT_EQ(redAfterAspect(1.0f, 4), 0);
    LensFlareManager::Shutdown();
}

TEST_F(Lights, ACutOrDamagedFlareIsRefusedOrDrawsHarmlessly) {
    files.write("data/spot.tga", pictures::targa(2, pictures::Red));
    const std::string whole = "fadetimes = {10, 1, 1, 1} hotspots = {{texture = 'spot.tga', offset = 10, scale = 1e1}}";
    LensFlareManager::Startup();
    LensFlareManager& flares = *LensFlareManager::Instance();
    flares.SetGL(&gl);
    ReportCapture reports;
    int serial = 0;
    const auto loads = [&](const std::string& text) {
        // Each text gets a fresh name, since a name that failed once is not read again.
        const std::string name = std::to_string(++serial);
        files.write("data/effect/lensflare/" + name + ".flare", text);
        return flares.ObjectCreate(name, {0.1f, 0, -1}, true) != 0;
    };
    EXPECT_TRUE(loads(whole));
    // Every proper prefix must be refused, even the one that lacks just the final brace. For the
    // replaced characters the result is ignored, because some still make a valid flare; they only
    // have to load or fail without harm.
    for (std::size_t at = 0; at < whole.size(); ++at) {
        EXPECT_FALSE(loads(whole.substr(0, at))) << at;
        for (const char* damage : {"-", "99999999999"})
            loads(std::string(whole).replace(at, 1, damage));
    }
    // Draws all the damaged flares that were accepted, with whatever extreme values they hold.
    flares.Render(nullptr, matrix4::identity(), matrix4::identity(), 1);
    LensFlareManager::Shutdown();
}

TEST_F(Lights, TheHyperspacePlaneCoversItsWindowAndTheStencilTheWholeView) {
    // With culling off, the count doesn't depend on which way the plane faces.
    gl.setState(RenderState::CullFace, false);
    drawHyperspacePlane(gl, nullptr, {0.5f, 0.25f}, matrix4::identity(), 0, 0, 0, 1);
    // The window is given as fractions of the 64 by 64 frame: 0.5 gives 32 columns and 0.25 gives
    // 16 rows.
    EXPECT_EQ(countPixels(Pixel{255, 255, 255}), 32 * 16);
    drawHyperspaceStencil(gl, nullptr);
    EXPECT_EQ(countPixels(Pixel{255, 255, 255}), 64 * 64);
}

}  // namespace
