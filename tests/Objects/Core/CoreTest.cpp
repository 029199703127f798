/*
 * Tests an inventory that releases the objects handed to it, the graphics options singleton, and
 * conversions between RGB and two hue-based colour models. The inventory is watched through
 * objects that write a letter to a shared string as they die, so one comparison shows both what
 * was released and in which order. The options tests find the singleton already started and change
 * it through the command line or the renderer's features.
 */
#include "Objects/Core/ColourConversion.h"
#include "Objects/Core/Constructor.h"
#include "Objects/Core/CoreInventory.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Platform/CmdLine.h"
#include "Support/MathMatchers.h"
#include "Support/Render/RenderTest.h"

namespace {

/// Signs a log when it is destroyed.
struct Witness : Core {
    ~Witness() override { *log += name; }

    char name = 0;
    // Borrowed, and written through by the destructor, so it must be set and must outlive the
    // witness.
    std::string* log = nullptr;
};

CorePtr<Witness> makeWitness(char name, std::string& log) {
    CorePtr<Witness> witness = Constructor::create<Witness>();
    witness->name = name;
    witness->log = &log;
    return witness;
}

using GraphicsOptions = NullRenderTest;

}  // namespace

TEST(CoreInventory, ReleasesInOrderWhatWasNotTakenBack) {
    std::string destroyed;
    CorePtr<Witness> kept = makeWitness('k', destroyed);
    {
        CoreInventory inventory;
        inventory.add(makeWitness('a', destroyed).release());
        inventory.add(kept.get());
        inventory.add(nullptr);
        inventory.add(kept.get());
        inventory.add(makeWitness('b', destroyed).release());
        // One call has to drop both entries for this witness: one left behind would be released by
        // the shutdown, and k would come before c.
        inventory.remove(kept.get());
        inventory.shutdown();
        // The inventory still takes objects after a shutdown; its destructor releases this one at
        // the closing brace, before k goes.
        inventory.add(makeWitness('c', destroyed).release());
    }
    kept.reset();
    EXPECT_EQ(destroyed, "abck");
}

TEST_F(GraphicsOptions, FollowTheCommandLine) {
    EXPECT_TRUE(gfxOptionsManager::i()->useVBO());
    CmdLine::Parse("-noVBO -hyperspaceResolution 256");
    // A start is refused while the options exist, so the parsed switches take effect after the
    // shutdown below.
    EXPECT_FALSE(gfxOptionsManager::startup(&gl));

    gfxOptionsManager::shutdown();
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    EXPECT_FALSE(gfxOptionsManager::i()->useVBO());
    EXPECT_EQ(gfxOptionsManager::i()->getHSTextureSize(), vector2(256, 256));
    EXPECT_EQ(gfxOptionsManager::i()->getShadowTextureSize(), vector2(2048, 2048));
}

TEST_F(GraphicsOptions, AllowOneShadowIfTheRendererCanDrawIt) {
    gfxOptionsManager& options = *gfxOptionsManager::i();
    EXPECT_TRUE(options.setNumShadows(5));
    // Asking for 5 succeeds but is cut to 1, whereas without depth textures even 1 is refused and
    // the count falls to 0.
    EXPECT_EQ(options.getNumShadows(), 1u);
    gl.disableFeature(RenderFeature::DepthTextures);
    EXPECT_FALSE(options.setNumShadows(1));
    EXPECT_EQ(options.getNumShadows(), 0u);
    EXPECT_TRUE(options.setNumShadows(0));
}

TEST(ColourConversion, EveryColourSurvivesBothRoundTrips) {
    constexpr float kLevels[] = {0.0f, 0.2f, 0.55f, 1.0f};
    for (float red : kLevels) {
        for (float green : kLevels) {
            for (float blue : kLevels) {
                vector3 byHue, back;
                HLSConversion::RGBToHLS(red, green, blue, byHue.x, byHue.y, byHue.z);
                HLSConversion::HLSToRGB(byHue.x, byHue.y, byHue.z, back.x, back.y, back.z);
                EXPECT_THAT(back, IsNear(vector3(red, green, blue)));
                // Greys, and no other colours, get the marker for a missing hue.
                EXPECT_EQ(byHue.x == kNoHue, red == green && green == blue);

                HSVConversion::RGBToHSV(red, green, blue, byHue.x, byHue.y, byHue.z);
                HSVConversion::HSVToRGB(byHue.x, byHue.y, byHue.z, back.x, back.y, back.z);
                EXPECT_THAT(back, IsNear(vector3(red, green, blue)));
            }
        }
    }
}

TEST(ColourConversion, HueIsAFractionOfTheCircleFromRed) {
    vector3 result;
    HLSConversion::RGBToHLS(0, 0, 1, result.x, result.y, result.z);
    EXPECT_THAT(result, IsNear(vector3(2.0f / 3, 0.5f, 1)));
    HSVConversion::HSVToRGB(1, 1, 1, result.x, result.y, result.z);
    EXPECT_EQ(result, vector3(1, 0, 0));
    // A hue above 1 leaves the outputs alone, so the red of the call before is still there;
    // wrapped to 0.5 it would give (0, 0.5, 0.5), and clamped to 1 it would give (0.5, 0, 0).
    HSVConversion::HSVToRGB(1.5f, 1, 0.5f, result.x, result.y, result.z);
    EXPECT_EQ(result, vector3(1, 0, 0));
}
