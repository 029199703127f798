#include "Objects/Texture/Texture.h"

#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Texture/Cubemap.h"
#include "Objects/Texture/MiscTextureManager.h"
#include "Objects/Texture/RenderTexture.h"
#include "Objects/Texture/TextureChunk.h"
#include "Objects/Texture/TextureProxy.h"
#include "Pictures.h"

namespace {

using namespace pictures;
using testing::ElementsAre;

class Textures : public RenderTest {
protected:
    /// The colours of a 4 by 4 texture when it covers 4, 2 and 1 pixels.
    std::vector<Pixel> levelColours(const Texture& texture) {
        const ScopedAttributes states(gl, {RenderState::Texture0});
        texture.bind(0);
        Texture::setFilter(TextureFilter::NearestMipNearest);
        std::vector<Pixel> colours;
        for (const int side : {4, 2, 1}) {
            const ScopedViewport viewport(gl, {0, 0, side, side});
            drawQuad();
            colours.push_back(pixel(0, 0));
        }
        return colours;
    }

    static Bytes chunkOf(const std::string& name, ChunkID code, const Image& image) {
        ByteWriter chunk;
        chunk.writeAll(std::string_view(name), code, static_cast<int>(image.levels.size()));
        for (const MipStruct& level : image.levels) {
            chunk.writeAll(level.width, level.height);
            EXPECT_TRUE(imageWriteTexture(chunk, level.width, level.height, level.pixels, code));
        }
        return chunk.bytes();
    }

    static CorePtr<Texture> fromChunk(const Bytes& bytes) {
        ByteReader chunk(bytes);
        std::string name;
        CorePtr<Texture> texture = imageGetTexture(chunk, name, "data:probe.vkm");
        EXPECT_EQ(chunk.ok(), texture != nullptr);
        return texture;
    }

    void writeChains() {
        files.write("data/r.tga", targa(4, Red));
        files.write("data/g.tga", targa(2, Green));
        files.write("data/b.tga", targa(1, Blue));
        files.write("data/listed.mtga", R"(mips = {"r.tga", "data:g.tga", "b.tga"})");
        files.write("data/surface.dds", colouredDDS());
        files.write("data/chain.rot", imageMakeROT(colouredChain()));
    }

    TextureRegistry& registry = *TextureRegistry::i();
};

TEST_F(Textures, EveryKindOfFileLoadsWithItsMipChain) {
    writeChains();
    for (const char* path : {"listed.mtga", "surface.dds", "chain.rot", "chain.tga"}) {
        const Texture* texture = registry.find(path);
        ASSERT_TRUE(texture) << path;
        EXPECT_THAT(levelColours(*texture), ElementsAre(Red, Green, Blue)) << path;
    }

    registry.setMipMapEditCB([](TextureFormat, int level, int width, int height, void* pixels) {
        if (level == 2)
            std::ranges::copy(solid(width, height, Blue), static_cast<std::uint8_t*>(pixels));
    });
    EXPECT_THAT(levelColours(*registry.find("r.tga")), ElementsAre(Red, Red, Blue));
}

TEST_F(Textures, CompressedSurfacesDraw) {
    const Bytes blocks{0x00, 0xF8, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0, 0, 0, 0, 0, 0};
    files.write("data/a.dds", dds(4, 4, 3, {4, {'D', 'X', 'T', '1'}}, blocks));
    EXPECT_THAT(levelColours(*registry.find("a.dds")), ElementsAre(Red, Green, Blue));
}

TEST_F(Textures, LowTextureModeDropsTheTopLevelButNeverTheOnlyOne) {
    writeChains();
    imageEnableLowTex();
    for (const char* path : {"r.tga", "listed.mtga", "surface.dds", "chain.rot"})
        EXPECT_EQ(registry.find(path)->getWidth(), 2) << path;
    EXPECT_EQ(fromChunk(chunkOf("chain", "8888", colouredChain()))->getWidth(), 2);
    EXPECT_EQ(fromChunk(chunkOf("one", "8888", {.levels = {{4, 4, solid(4, 4, Red)}}}))->getWidth(), 4);
}

TEST_F(Textures, SpellingsOfAPathShareOneCountedTexture) {
    files.write("data/a/b.tga", targa(2, Red));
    Texture* texture = registry.find("a/B.tga");
    ASSERT_TRUE(texture);
    EXPECT_EQ(registry.find("A\\b.TGA"), texture);
    EXPECT_EQ(registry.find("data:a/b.tga", false), texture);
    EXPECT_FALSE(texture->release());
    EXPECT_TRUE(texture->release());
    EXPECT_FALSE(registry.find("a/b.tga", false, false));
}

TEST_F(Textures, AFailedLoadOrReloadChangesNothing) {
    files.write("data/a.tga", targa(4, Red));
    Texture* texture = registry.find("a.tga");
    files.write("data/a.tga", targa(4, Green));
    EXPECT_TRUE(registry.reloadTexture(texture));
    files.write("data/a.tga", "rubbish");
    EXPECT_FALSE(registry.reloadTexture(texture));
    EXPECT_THAT(levelColours(*texture), ElementsAre(Green, Green, Green));

    ReportCapture reports;
    files.write("data/outside.mtga", "mips = {\"" + files.write("secret.tga", targa(1, Red)) + "\"}");
    files.write("data/broken.mtga", "mips = {");
    files.write("data/empty.mtga", "other = 'r.tga'");
    for (const char* path : {"outside.mtga", "broken.mtga", "empty.mtga", "missing.tga"})
        EXPECT_FALSE(registry.find(path)) << path;
}

TEST_F(Textures, ChunksLoadInEveryPackingAndStopAtTwoByTwo) {
    for (const ChunkID code : {ChunkID("8888"), ChunkID("8880"), ChunkID("4444"), ChunkID("5650")}) {
        const CorePtr<Texture> texture = fromChunk(chunkOf("hull", code, colouredChain()));
        EXPECT_EQ(imageFormatToBits(texture->getFormat()), code);
        EXPECT_THAT(levelColours(*texture), ElementsAre(Red, Green, Green)) << code.text();
    }
    const CorePtr<Texture> first = fromChunk(chunkOf("c:/one/DataSrc/hull", "8888", colouredChain()));
    EXPECT_EQ(fromChunk(chunkOf("d:/two/datasrc/Hull", "8888", colouredChain())), first);
}

TEST_F(Textures, DamagedChunksAreRefused) {
    const Bytes whole = chunkOf("hull", "8888", colouredChain());
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(fromChunk({whole.begin(), whole.begin() + size}));
    EXPECT_FALSE(fromChunk(chunkOf("grows", "8888", {.levels = {{2, 2, solid(2, 2, Red)}, {4, 4, solid(4, 4, Red)}}})));
}

TEST_F(Textures, ACutOrDamagedDescriptionLoadsOrIsRefused) {
    writeChains();
    const std::pair<std::string, std::string> samples[] = {
        {".mtga", "mips = {'r.tga', 'g.tga'}"},
        {".mres", "baseRes = 10 res10 = 'r.tga'"},
        {".anim", "fps = 1e1 loopCount = 10 layout = {10, 10} textureLayout = {{'r.tga', 10, 1}, {'g.tga', 0, 10}}"},
    };
    ReportCapture reports;
    int serial = 0;
    for (const auto& [extension, whole] : samples) {
        const auto loads = [&, &extension = extension](const std::string& text) {
            const std::string name = std::to_string(++serial) + extension;
            files.write("data/" + name, text);
            try {
                TextureProxy proxy;
                proxy.SetTime(1);
                return proxy.Load("data:" + name) && proxy.GetTexture();
            } catch (const FatalError&) {
                return false;
            }
        };
        ASSERT_TRUE(loads(whole));
        for (std::size_t at = 0; at < whole.size(); ++at) {
            EXPECT_FALSE(loads(whole.substr(0, at))) << whole.substr(0, at);
            for (const char* damage : {"-", "99999999999"})
                loads(std::string(whole).replace(at, 1, damage));
        }
    }
}

TEST_F(Textures, AnimationsLoopThenHoldAndCopiesKeepTheirFrames) {
    files.write("data/sheet.tga", targa(4, Red));
    files.write("data/fire.anim", R"(fps = 10 startFrame = 2 loopCount = 2 layout = {2, 4}
        textureLayout = {{"sheet.tga", 1, 2}, {"sheet.tga", 0, 1}, {"skipped"}, {"sheet.tga", 0, 2}, {"sheet.tga", 0, 3}})");
    auto original = std::make_unique<TextureProxy>();
    ASSERT_TRUE(original->Load("data:fire.anim"));
    auto copy = std::make_unique<TextureProxy>(*original);
    original.reset();

    for (const auto& [time, frame] : {std::pair(0.25f, 0u), {0.35f, 1u}, {0.55f, 3u}, {0.75f, 3u}}) {
        copy->SetTime(time);
        EXPECT_EQ(copy->TexAnimGetCurrFrame(), frame) << time;
    }
    vector2 corners[4];
    ASSERT_TRUE(copy->GetTextureAnim()->getUV(0u, corners));
    EXPECT_THAT(corners, ElementsAre(vector2(0.5f, 0.5f), vector2(0.75f, 0.5f), vector2(0.75f, 0), vector2(0.5f, 0)));
    EXPECT_EQ(copy->GetTexture(), registry.find("sheet.tga", false, false));
    copy.reset();
    EXPECT_FALSE(registry.find("sheet.tga", false, false));

    ReportCapture reports;
    files.write("data/gap.anim", R"(texture = {"sheet.tga", "gone.tga"})");
    TextureProxy gap;
    ASSERT_TRUE(gap.Load("data:gap.anim"));
    EXPECT_EQ(gap.GetTextureAnim()->getNumTextures(), 1u);
    EXPECT_TRUE(reports.contains("Missing texture (gone.tga) referenced in animated texture (data:gap.anim)"));

    // With no frame left there is nothing to draw: the file is refused, and the proxy keeps what it showed.
    files.write("data/gone.anim", R"(texture = {"gone.tga", "lost.tga"})");
    files.write("data/gonecells.anim", R"(layout = {2, 2} textureLayout = {{"gone.tga", 0, 0}})");
    files.write("data/bare.anim", "fps = 4 loopCount = 1");
    for (const char* name : {"data:gone.anim", "data:gonecells.anim", "data:bare.anim"}) {
        EXPECT_FALSE(gap.Load(name)) << name;
        EXPECT_EQ(gap.GetTextureAnim()->getNumTextures(), 1u) << name;
        EXPECT_EQ(gap.GetTexture(), registry.find("sheet.tga", false, false)) << name;
    }
}

TEST_F(Textures, AProxyTakesTheLargestResolutionThatFits) {
    writeChains();
    files.write("data/ui.mres", R"(baseRes = 1200 res600 = "b.tga" res1024 = "r.tga" res768 = "g.tga")");
    for (const auto& [screen, chosen, width] : {std::tuple(500, 600, 1), {900, 768, 2}, {1024, 1024, 4}}) {
        TextureProxy::SetGameRes(screen);
        TextureProxy proxy;
        ASSERT_TRUE(proxy.Load("data:ui.mres"));
        EXPECT_FALSE(proxy.Load("missing.tga"));
        EXPECT_EQ(proxy.GetTexture()->getWidth(), width);
        EXPECT_FLOAT_EQ(proxy.GetUVScale(), chosen / 1200.0f);
    }
}

TEST_F(Textures, CubeMapsAreLookedUpByReflection) {
    files.write("data/r.tga", targa(2, Red));
    files.write("data/g.tga", targa(2, Green));
    EXPECT_FALSE(Cubemap::createTexture({"r.tga", "r.tga", "r.tga", "gone.tga", "g.tga", "r.tga"}));
    const CorePtr<Texture> cube = Cubemap::createTexture({"r.tga", "r.tga", "r.tga", "r.tga", "g.tga", "r.tga"});
    ASSERT_TRUE(cube);

    Cubemap::eyespaceRenderSetup(gl, 0, true);
    cube->bind();
    drawQuad(-0.2f, -0.2f, 0.2f, 0.2f, -1);
    EXPECT_EQ(centrePixel(), Green);

    using enum MiscTextureManager::GeneratedTextures;
    MiscTextureManager::i()->getGeneratedTexture(NormalCubeMap)->bind();
    drawQuad(-0.2f, -0.2f, 0.2f, 0.2f, -1);
    EXPECT_THAT(centrePixel(), IsColour({128, 128, 255}, 4));

    Cubemap::worldspaceRenderSetup(gl, 0, false);
    gl.setState(RenderState::Texture3D0, true);
    MiscTextureManager::i()->getGeneratedTexture(PassThrough3D)->bind();
    drawQuad(-1, -1, 1, 1, -1);
    EXPECT_THAT(pixel(16, 48), IsColour({66, 194, 4}));
}

TEST_F(Textures, TheHyperspaceTargetIsDrawnIntoAndThenFrom) {
    RenderTexture& target = *RenderTextureManager::i()->getRenderTexture(RenderTextureManager::PBufferID::Hyperspace);
    const PixelRect viewport = gl.getViewport();
    ASSERT_TRUE(target.Apply());
    gl.clear(ClearFlag::All);
    gl.setColour({0, 1, 0, 1});
    drawQuad(0, -1, 1, 1);
    ASSERT_TRUE(target.Unapply());
    EXPECT_EQ(gl.getViewport(), viewport);
    EXPECT_EQ(pixel(48, 32), Pixel());

    target.ShowBufferDebug(PBufferTexture::Colour, 0, 0, 1024, 768);
    EXPECT_EQ(pixel(16, 32), Pixel());
    EXPECT_THAT(pixel(48, 32), IsColour({0, 128, 0}));
}

TEST_F(Textures, TheShadowTargetDarkensWhatLiesBehindAnOccluder) {
    RenderTexture& target = *RenderTextureManager::i()->getRenderTexture(RenderTextureManager::PBufferID::Shadow);
    const matrix4 light = castShadow(target, [&] { drawQuad(-0.25f, -0.25f, 0.25f, 0.25f, 2); });

    using enum RenderState;
    gl.pushAttributes({Texture0, TexgenS, TexgenT, TexgenR, TexgenQ});
    target.StartShadow(light, 60, 1, 1, 10, 0);
    drawQuad();
    EXPECT_EQ(pixel(44, 32), Pixel());
    EXPECT_EQ(pixel(52, 32), (Pixel{255, 255, 255}));

    target.EndShadow();
    drawQuad();
    EXPECT_EQ(pixel(44, 32), (Pixel{255, 255, 255}));
}

TEST_F(Textures, AShadowIsReadFromItsOwnTileOfASharedTarget) {
    RenderTexture& target = *RenderTextureManager::i()->getRenderTexture(RenderTextureManager::PBufferID::Shadow);
    vector2 size;
    ASSERT_TRUE(target.GetSize(size));
    const int half = static_cast<int>(size.x) / 2;
    const ShadowTile own{.scale = 0.5f, .offset = {0.5f, 0.0f}};
    // The other three quarters hold an occluder before everything, which must not darken what the tile shows lit.
    const matrix4 light = castShadow(target, [&] {
        for (const PixelRect quarter :
             {PixelRect{0, 0, half, half}, PixelRect{0, half, half, half}, PixelRect{half, half, half, half}}) {
            gl.setViewport(quarter);
            drawQuad(-1, -1, 1, 1, 2.5f);
        }
        gl.setViewport({half, 0, half, half});
        drawQuad(-0.25f, -0.25f, 0.25f, 0.25f, 2);
    });

    using enum RenderState;
    gl.pushAttributes({Texture0, TexgenS, TexgenT, TexgenR, TexgenQ});
    target.StartShadow(light, 60, 1, 1, 10, 0, own);
    drawQuad();
    EXPECT_EQ(pixel(44, 32), Pixel());
    EXPECT_EQ(pixel(52, 32), (Pixel{255, 255, 255}));
    EXPECT_EQ(pixel(8, 40), (Pixel{255, 255, 255}));
    EXPECT_EQ(pixel(56, 56), (Pixel{255, 255, 255}));
    target.EndShadow();
}

}  // namespace
