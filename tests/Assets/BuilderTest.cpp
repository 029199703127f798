/*
 * Tests the asset builder from its descriptions to its files, and the modelling steps beneath it.
 * The builder tests write a description into a temporary source folder, build it, and read the
 * result back through the game's own loaders or compare it with the data built for the game. The
 * modelling tests skip the files: they loft half a box, mirror and assemble it, and measure the
 * triangles by their signed volume.
 */
#include "Assets/Builder.h"
#include "Assets/Modelling/Assembler.h"
#include "Assets/Modelling/Shapes.h"
#include "Assets/Modelling/Strips.h"
#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Objects/Mesh/SimpleMesh.h"
#include "Objects/Texture/Image.h"
#include "Orvask/FilePath.h"
#include "Support/BuildPaths.h"
#include "Support/Render/RenderTest.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;

class AssetBuilder : public NullRenderTest {
protected:
    // Sources and results are in the test's temporary folder; only the kit comes from the
    // project's source folder.
    void build() { Assets::buildFolder(files / "source", files / "data", sourceFolder() / "data/kit"); }
};

TEST_F(AssetBuilder, MakesTheSameBytesAgainAndWhateverElseIsBuilt) {
    // This one ship is built alone, whereas the files it is compared with come from the built data
    // folder, so the bytes may not depend on what else is built.
    const std::string ship = "ship/drk_refinery/drk_refinery";
    files.write("source/" + ship + ".model", FilePath::ReadTextFile("data:" + ship + ".model").value());
    build();
    for (const char* extension : {".vkm", ".events"})
        EXPECT_TRUE(files.read("data/" + ship + extension) ==
                    FilePath::ReadTextFile((builtDataFolder() / (ship + extension)).string()));
}

TEST_F(AssetBuilder, PicturesAndSimpleMeshesReadBackInTheGame) {
    files.write("source/ui.art", R"(
        texture("ramp.tga", 2, 2, function(x, y) return x + 0.5, y + 0.5, 0.2, 2 end)
        simpleMesh{file = "arrow.vkm", triangles = {1, 3, 2}; {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}})");
    build();
    // Each pixel is four bytes. A value of 0.2 becomes 0.2 * 255 = 51, and the opacity of 2 is
    // held at 255. Red changes from pixel to pixel and green from row to row.
    EXPECT_THAT(imageReadTargaFile("data:ramp.tga").value().pixels(),
                testing::ElementsAre(0, 0, 51, 255, 255, 0, 51, 255, 0, 255, 51, 255, 255, 255, 51, 255));
    const auto arrow = loadSimpleMesh("data:arrow.vkm");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->getFatVertices().size(), 3u);
    // The description counts corners from 1 and the mesh from 0, so the second corner of {1, 3, 2}
    // is read back as 2.
    EXPECT_EQ(arrow->getIndices()[1], 2u);
}

TEST_F(AssetBuilder, RefusesAFaultyDescriptionByName) {
    // Each text is paired with a part of the message it must cause. The last one is empty: a
    // description that draws nothing is refused too.
    const std::pair<const char*, const char*> cases[] = {
        {"loft{profile = Box; {0, 1}}", "two sections"},
        {"loft{profile = Box, surface = 'jam'; {0, 1}, {1, 1}}", "no surface \"jam\""},
        {"joint{name = 'Arm', parent = 'Body'}", "no joint \"Body\""},
        {"joint{name = 'Root'}", "empty or taken"},
        {"model{texture = {100}}", "powers of two"},
        {"model{texture = {4}} loft{profile = Box; {0, 1}, {1, 1}}", "do not fit"},
        {"animation{{channel = 'wobble'}}", "no channel"},
        {"saveText('../escape', '')", "no plain file name"},
        {"onTop(0, 0)", "no hull"},
        {"", "nothing to draw"},
    };
    const ReportCapture reports;
    for (const auto& [text, reason] : cases) {
        files.write("source/faulty.model", text);
        // The message has to name the file as well as the reason, so that the faulty description
        // can be found among many.
        EXPECT_THAT([&] { build(); },
                    testing::ThrowsMessage<FatalError>(AllOf(HasSubstr("faulty"), HasSubstr(reason))));
    }
}

TEST(Modelling, AMirroredHullIsClosedAndFacesOutward) {
    // The profile runs down one side only, with x from 0 to 1; mirroring the part adds the other
    // half.
    const Assets::Loft box{.profile = {{0, 1}, {1, 1}, {1, -1}, {0, -1}},
                           .sections = {{.z = -5, .halfSize = {2, 3}}, {.z = 5, .halfSize = {2, 3}}}};
    Assets::Design design{.name = "box", .solid = true};
    design.parts.push_back({.joint = "Root", .patches = box.buildHalf(1), .mirrored = true});
    const Assets::TriangleGroup hull = Assets::assemble(design).collision.at(0).hull;

    // The signed volumes of the triangles add up to the solid's only if none is missing or turned over.
    float volume = 0;
    const auto corner = [&](std::size_t i) { return hull.vertices[hull.indices[i]].position; };
    // Each triangle adds the signed volume of the pyramid between it and the origin. Facing
    // outward it counts in the right sense, and turned over it counts with the opposite sign.
    for (std::size_t i = 0; i < hull.indices.size(); i += 3)
        volume += corner(i).dot(corner(i + 1).cross(corner(i + 2))) / 6;
    // The half sizes of 2 and 3 make a section of 4 by 6, and z runs from -5 to 5, so the volume
    // is 240.
    EXPECT_NEAR(volume, 4 * 6 * 10, 0.01f);
}

TEST(Modelling, DrawnStripsKeepEveryTriangleAndItsWinding) {
    const Assets::Loft box{
        .profile = {{0, 1}, {1, 1}, {1, -1}, {0, -1}},
        .sections = {{.z = -5, .halfSize = {2, 3}}, {.z = 0, .halfSize = {2, 3}}, {.z = 5, .halfSize = {2, 3}}}};
    Assets::Design design{.name = "box", .solid = true};
    design.parts.push_back({.joint = "Root", .patches = box.buildHalf(1), .mirrored = true});
    const Assets::ModelData model = Assets::assemble(design);
    for (const Assets::TriangleGroup& group : model.mesh.subMeshes.at(0).levels.at(0)) {
        // The result holds a strip and, in `indices`, the triangles left out of it; the two
        // together make up the group.
        const Assets::TriangleGroup strips = Assets::stripped(group);
        ASSERT_FALSE(strips.strip.empty());
        // A triangle that names a corner twice has no volume, so such joints within a strip do not
        // change the sum.
        const auto volumeOf = [](const Assets::TriangleGroup& g, const auto& corners) {
            float volume = 0;
            for (const auto& [a, b, c] : corners)
                volume += g.vertices[a].position.dot(g.vertices[b].position.cross(g.vertices[c].position)) / 6;
            return volume;
        };
        std::vector<std::array<std::uint16_t, 3>> before, after;
        for (std::size_t i = 0; i < group.indices.size(); i += 3)
            before.push_back({group.indices[i], group.indices[i + 1], group.indices[i + 2]});
        // A strip a, b, c, d thus reads as (a, b, c) and (c, b, d). Adding 2 to i, instead of
        // taking 2 from the unsigned size, keeps the test right for a short strip.
        for (std::size_t i = 0; i + 2 < strips.strip.size(); ++i) {  // odd triangles of a strip turn the other way
            const auto& s = strips.strip;
            after.push_back(i % 2 ? std::array{s[i + 1], s[i], s[i + 2]} : std::array{s[i], s[i + 1], s[i + 2]});
        }
        for (std::size_t i = 0; i < strips.indices.size(); i += 3)
            after.push_back({strips.indices[i], strips.indices[i + 1], strips.indices[i + 2]});
        EXPECT_NEAR(volumeOf(strips, after), volumeOf(group, before), 1e-3f);
        // A strip has to be worth its while: strip and leftovers together must need fewer indices
        // than the plain list.
        EXPECT_LT(strips.strip.size() + strips.indices.size(), group.indices.size());
    }
}

}  // namespace
