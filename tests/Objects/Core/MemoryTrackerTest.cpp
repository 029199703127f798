/*
 * Checks the memory statistics that are written as comma-separated files for one mesh and for the
 * whole texture registry. DumpMemoryUsage takes the mesh and a label that names its file; the
 * tests then call Shutdown before they read anything from the log folder. The null device is
 * enough, because sizes follow from formats, dimensions and vertex and index counts, never from
 * drawn pixels. Expected sums are worked out by hand in the tests, so a change in rounding or in
 * what is counted shows up as a changed row.
 */
#include "Objects/Core/MemoryTracker.h"

#include "Objects/Mesh/BasicMesh.h"
#include "Objects/Mesh/MultiMesh.h"
#include "Objects/Mesh/ParentMesh.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Support/Render/RenderTest.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

class MemoryStatistics : public NullRenderTest {
protected:
    MemoryStatistics() { files.mount("log"); }
    // Drops a tracker left behind by a test that stopped early, so that the next one starts
    // without it.
    ~MemoryStatistics() override { memtracker::GameMemoryUsage::Release(); }

    /// A registered texture of that size whose pixels are never read.
    Texture* texture(const std::string& name, TextureFormat format, int width, int height) {
        Texture* made = TextureRegistry::i()->createBlank(name, TextureTarget::Texture2D);
        made->setData(format, 0, width, height, 1, nullptr);
        return made;
    }
};

/// One group of that many vertices, drawn by one run of indices.
void fill(BasicMesh& mesh, unsigned vertices, PrimitiveType kind, std::size_t indices) {
    // The indices are all zero: only their number and the primitive kind matter for the
    // statistics. Group 0 has to exist before its vertices are allocated.
    mesh.setNumGroups(1);
    mesh.allocateFatVerts(0, vertices);
    mesh.getTriGroup(0).m_prims.push_back({kind, std::vector<std::uint16_t>(indices)});
}

}  // namespace

TEST_F(MemoryStatistics, AMeshFileCountsEachListedTextureByFormatAndTheRegistryBySortedWords) {
    CorePtr<ParentMesh> mesh = ParentMesh::create();
    Texture* hull = texture("data:ship/kor_carrier/hull.tga", TextureFormat::RGBA8888, 64, 32);
    Texture* glow = texture("data:ship/ui_glow.tga", TextureFormat::RGB888, 16, 16);
    texture("data:background/dustcloud_a.tga", TextureFormat::Luminance, 8, 8);
    texture("data:background/plain.tga", TextureFormat::Alpha, 4, 4);
    // A reference is taken before each CorePtr is built from the raw pointer, one for each entry
    // in the mesh's list. The hull is listed twice and so needs two.
    hull->reference();
    mesh->addTexture("hull", CorePtr<Texture>(hull));
    glow->reference();
    mesh->addTexture("glow", CorePtr<Texture>(glow));
    hull->reference();
    mesh->addTexture("hull again", CorePtr<Texture>(hull));

    memtracker::GameMemoryUsage::DumpMemoryUsage(*mesh, "data:ship/kor_carrier/kor_carrier.vkm");
    ASSERT_TRUE(memtracker::GameMemoryUsage::Shutdown());
    EXPECT_FALSE(memtracker::GameMemoryUsage::exists());

    const std::string stats = files.read("log/kor_carrier.csv");
    // The mesh file adds a third for mipmaps: 64 * 32 * 4 = 8192 bytes become 10922.67. Two hulls
    // make 21845, not 2 * 10922 = 21844, so the fraction is dropped after summing. The glow is 16
    // * 16 * 3 = 768, or 1024 with its mipmaps.
    EXPECT_THAT(stats, StartsWith("format,number of textures,memory used\nrgba32,2,21845\nrgba16,0,0\nrgb24,1,1024\n"));
    EXPECT_THAT(stats, HasSubstr("\nluminanceAlpha,0,0\n"));
    EXPECT_THAT(stats, HasSubstr("\n64x32,32,10922,hull\n64x32,32,10922,hull again\n16x16,24,1024,glow\n"));

    // The registry counts each texture once and without mipmaps, so the ship row is 8192 + 768 =
    // 8960 for two textures, however often a mesh lists them.
    EXPECT_EQ(files.read("log/texturememory_ship.csv"), ",mem used,number of textures\nship,8960,2\n");
    EXPECT_EQ(files.read("log/texturememory_dustcloud.csv"), ",mem used,number of textures\ndustcloud,64,1\n");
    // The name dustcloud_a contains "cloud" too, but a texture is counted under one word only,
    // here the longer one.
    EXPECT_EQ(files.read("log/texturememory_cloud.csv"), ",mem used,number of textures\ncloud,0,0\n");
    EXPECT_THAT(files.read("log/texturememory_misc.csv"), HasSubstr("\nmisc,"));
}

TEST_F(MemoryStatistics, NamesFromDataOnlyNameAFileInTheLogFolder) {
    // Folders are stripped at either kind of slash, so no label can lead out of the log folder.
    // The last three give an empty path: two letters without an extension, a folder with no file,
    // and a name of 300 letters.
    const std::pair<std::string, std::string> cases[] = {
        {"data:ship/a/a.vkm", "log:a.csv"},
        {"../../escape/x.vkm", "log:x.csv"},
        {"C:\\\\games\\\\b.vkm", "log:b.csv"},
        {"ab", ""},
        {"data:ship/", ""},
        {std::string(300, 'n') + ".vkm", ""},
    };
    for (const auto& [label, path] : cases)
        EXPECT_EQ(memtracker::GameMemoryUsage::statsPathFor(label), path) << label;

    // Working out paths does not create the tracker, so there is nothing to release. Shutdown
    // still reports success.
    EXPECT_FALSE(memtracker::GameMemoryUsage::Release()) << "nothing was made";
    EXPECT_TRUE(memtracker::GameMemoryUsage::Shutdown());
    EXPECT_FALSE(files.exists("log/texturememory_misc.csv")) << "without a mesh nothing is written";
}

TEST_F(MemoryStatistics, GeometryRowsCountEachLevelWithTheGoblinsOnTheFirst) {
    CorePtr<ParentMesh> mesh = ParentMesh::create();
    CorePtr<MultiMesh> levels = MultiMesh::create();
    levels->createLOD(2);
    fill(*levels->getLevel(0), 100, PrimitiveType::Triangles, 300);     // 100 triangles
    fill(*levels->getLevel(1), 50, PrimitiveType::TriangleStrip, 300);  // a strip of 298
    const VertexMask mask = VertexComponent::Position | VertexComponent::Normal | VertexComponent::TexCoord0;
    // Nine words of 4 bytes make the 36 bytes per vertex used in the sums below.
    levels->getLevel(0)->setVertexCompMask(mask);  // 3 + 4 + 2 words
    mesh->addSubMesh(std::move(levels));
    CorePtr<BasicMesh> goblin = BasicMesh::create();
    fill(*goblin, 10, PrimitiveType::Triangles, 30);
    mesh->addGoblin(std::move(goblin));

    memtracker::GameMemoryUsage::DumpMemoryUsage(*mesh, "data:ship/kite/kite.vkm");
    memtracker::GameMemoryUsage::Shutdown();
    const std::string stats = files.read("log/kite.csv");
    // Level 0 includes the goblin: 100 + 10 vertices and 300 + 30 indices of 2 bytes, which gives
    // 3960 + 660 = 4620 bytes. Level 1 has no goblin geometry: 1800 + 600 = 2400.
    const int level0 = 36 * 110 + 2 * 330;
    const int level1 = 36 * 50 + 2 * 300;
    EXPECT_THAT(stats, HasSubstr("\n" + std::to_string(level0 + level1) + ",submeshes,goblins,vary meshestriangles,"));
    EXPECT_THAT(stats, HasSubstr("\nLOD0,1,1,0,110,110,330,0,0,36," + std::to_string(level0) + "\n"));
    EXPECT_THAT(stats, HasSubstr("\nLOD1,1,1,0,298,50,300,0,0,36," + std::to_string(level1) + "\n"));
    // Rows run on to LOD9 even though the mesh has two levels; the unused ones show zero counts
    // and zero bytes.
    EXPECT_THAT(stats, HasSubstr("\nLOD9,1,1,0,0,0,0,0,0,36,0\nVary Meshes,na,na,na,0,0,0,0,0,0,0\n"));
}
