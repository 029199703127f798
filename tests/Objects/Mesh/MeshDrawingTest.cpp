/*
 * Draws small meshes into a 64 by 64 frame and reads pixels back, so that a drawing path is judged
 * by what lands on the screen. Some meshes go through the loader as files written by the fixture;
 * vertex arrays and geometry are also built by hand. Every test runs twice, with vertex buffers
 * and without, and expects the same picture both times. Shapes that fill one half of the frame let
 * two probe pixels tell which piece was drawn and in which colour. Where a picture cannot show
 * that work was saved, the counters of the batcher and of Geometry do.
 */
#include "MeshFixture.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Objects/Mesh/BasicMesh.h"
#include "Objects/Mesh/Geometry.h"
#include "Objects/Mesh/MeshBatcher.h"
#include "Objects/Mesh/ObjectDetail.h"
#include "Objects/Mesh/SimpleMesh.h"
#include "Objects/Mesh/VaryMesh.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/StateBlock/StateVariableInstance.h"

using testing::ElementsAre;

namespace {

/// With vertex buffers, and without: then meshes go into display lists and arrays into the renderer's own memory.
class MeshDrawing : public MeshTest, public testing::WithParamInterface<bool> {
protected:
    MeshDrawing() {
        // The base class has set up the device and the shaders by now, so the feature is taken
        // away afterwards. The options manager is then started again, on a device that no longer
        // has it.
        if (!GetParam()) {
            gl.disableFeature(RenderFeature::VertexBuffers);
            gfxOptionsManager::shutdown();
            gfxOptionsManager::startup(&gl);
        }
    }

    /// Red. Level 0 covers the frame, and level 1 its left half.
    std::unique_ptr<ParentMesh> loadRedSquare() {
        return load([](IFFWriter& file) {
            writeFlat(file);
            writeLevels(file, {{quad()}, {quad(-1, 0)}});
        });
    }

    static std::uint32_t key(const char* name) { return StateBlockManager::i()->getVariableKey(name); }

    /// Two triangles.
    static std::vector<FatVertex> strip(float left, float right, const vector4& colour) {
        const Assets::TriangleGroup group = quad(left, right);
        std::vector<FatVertex> vertices;
        // quad() shares its corners through indices. Here each index gets a vertex of its own, so
        // 0, 1, 2, 0, 2, 3 becomes six vertices that can be drawn without an index list.
        for (const std::uint16_t index : group.indices)
            vertices.push_back({.position = {group.vertices[index].position, 1}, .colour = colour});
        return vertices;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(VertexBuffers, MeshDrawing, testing::Bool());

TEST_P(MeshDrawing, DrawsTheLevelAskedForAndFades) {
    const auto mesh = loadRedSquare();
    const auto instance = instanceOf(*mesh);
    draw(*mesh, *instance, 0);
    EXPECT_EQ(rightPixel(), kRed);
    draw(*mesh, *instance, 1);
    EXPECT_EQ(leftPixel(), kRed);
    EXPECT_EQ(rightPixel(), kBlack);
    // The mesh has levels 0 and 1. Asking for one past the last draws nothing; it does not fall
    // back to level 1.
    draw(*mesh, *instance, 2);
    EXPECT_EQ(leftPixel(), kBlack);

    // The surface pass blends by source alpha, so half a fade over black gives 255 * 0.5 = 127.5,
    // within 2 of 128.
    draw(*mesh, *instance, 0, 0.5f);
    EXPECT_NEAR(leftPixel().r, 128, 2);
    EXPECT_NEAR(fadeAlphaForPass("light", 0.5f), 0.973f, 0.001f);
}

TEST_P(MeshDrawing, EachInstanceHasItsOwnValuesAndPasses) {
    const auto mesh = loadRedSquare();
    const auto plain = instanceOf(*mesh);
    const auto glowing = instanceOf(*mesh);
    // An unknown variable and a block name in the wrong case are both refused with false. Slot 0
    // is bound to $glow first and then given its value through the slot number.
    EXPECT_FALSE(glowing->initCacheVariable(1, key("$nothing")));
    EXPECT_FALSE(glowing->activateBlock(0, "Additive", true));
    ASSERT_TRUE(glowing->initCacheVariable(0, key("$glow")));
    glowing->updateCacheVariable(0, vector4(0, 1, 0, 1));
    ASSERT_TRUE(glowing->activateBlock(0, "additive", true));

    // Both blend factors of the additive pass are one, so red (1, 0, 0) plus glow (0, 1, 0) gives
    // yellow. The plain instance of the same mesh stays red: neither the value nor the activated
    // pass reaches it through the shared mesh.
    draw(*mesh, *glowing);
    EXPECT_EQ(leftPixel(), (Pixel{255, 255, 0}));
    draw(*mesh, *plain);
    EXPECT_EQ(leftPixel(), kRed);

    // The script has no light version of "flat", so this set offers nothing to draw with.
    plain->setCurrentBlockSet(StateBlock_Type::Light);
    draw(*mesh, *plain);
    EXPECT_EQ(leftPixel(), kBlack);

    gl.setColour({0, 1, 0, 1});
    // The override takes effect even for an instance whose current set has no shader, and the
    // square comes out in the colour last set on the device.
    StateBlockManager::i()->setOverrideBlock(StateBlockManager::i()->findCompoundStateBlock("empty"));
    draw(*mesh, *plain);
    EXPECT_EQ(leftPixel(), kGreen);
}

TEST_P(MeshDrawing, AnOldMaterialGivesItsValuesByPosition) {
    const auto mesh = load([](IFFWriter& file) {
        const vector4 green{0, 1, 0, 1};
        // Version 1000 ends after the value, while the 1001 of writeFlat() adds the parameter's
        // name. Without a name the first value goes to the first variable, which is $paint.
        file.beginChunk("STAT", 1000);
        file.writeAll(std::string("label"), std::string("flat"), 1u, 0u, std::uint32_t{sizeof green}, green);
        file.end();
        writeLevels(file, {{quad()}});
    });
    ASSERT_TRUE(mesh);
    draw(*mesh, *instanceOf(*mesh));
    EXPECT_EQ(leftPixel(), kGreen);
}

TEST_P(MeshDrawing, GoblinsCanBeSwitchedOff) {
    // The mesh has a goblin and no sub-mesh, so the colour of the frame depends on the goblin
    // alone. The switch takes no mesh and also acts on one that is already loaded.
    const auto mesh = load([](IFFWriter& file) {
        writeFlat(file);
        file.beginChunk("GOBG");
        file.writeAll(std::string("Mast"), std::string());
        Assets::writeGeometry(file, {quad()});
    });
    draw(*mesh, *instanceOf(*mesh));
    EXPECT_EQ(leftPixel(), kRed);
    EXPECT_TRUE(objectToggleGoblins(false));
    draw(*mesh, *instanceOf(*mesh));
    EXPECT_EQ(leftPixel(), kBlack);
}

TEST_P(MeshDrawing, TheBatcherSharesStateButNotValues) {
    const auto mesh = loadRedSquare();
    const auto& half = static_cast<const BasicMesh&>(*mesh->getSubMesh(0, 1));
    const auto red = instanceOf(*mesh);
    const auto green = instanceOf(*mesh);
    green->getVariable(0)->setVariable("$paint", vector4(0, 1, 0, 1));
    const auto unlit = instanceOf(*mesh);
    unlit->setCurrentBlockSet(StateBlock_Type::Light);

    ASSERT_TRUE(MeshBatcher::Startup());
    MeshBatcher& batcher = *MeshBatcher::Instance();
    batcher.AttachGL(&gl);
    batcher.SubmitMesh(half, *red, {}, 1, false);
    // The same left half moved by 1 lands on the right half, so both instances can be seen in one
    // frame.
    batcher.SubmitMesh(half, *green, matrix4::fromTranslation({1, 0, 0}), 1, false);
    batcher.SubmitMesh(half, *unlit, {}, 1, false);
    batcher.Render();
    EXPECT_EQ(leftPixel(), kRed);
    EXPECT_EQ(rightPixel(), kGreen);
    // Three were submitted but two groups are drawn, as the unlit one has no shader in its set.
    // The two share a shader: its state is applied for the first and reused for the second, while
    // each keeps its own $paint.
    const MeshBatcher::Stats stats = batcher.GetStats();
    EXPECT_THAT((std::array{stats.shaders, stats.passes, stats.trigroups, stats.applies, stats.appliesAvoided}),
                ElementsAre(1, 2, 2, 1, 1));

    gl.clear(ClearFlag::All);
    // Starts an empty batch. Without it the moved green square of the first batch would turn the
    // right half green again.
    batcher.StartBatch();
    // Both squares cover the left half, so the later one drawn is seen. Green goes in first and
    // still ends on top, because it is submitted as having alpha.
    batcher.SubmitMesh(half, *green, {}, 1, true);
    batcher.SubmitMesh(half, *red, {}, 1, false);
    batcher.Render();
    EXPECT_EQ(leftPixel(), kGreen) << "what has alpha is drawn last";
    EXPECT_EQ(rightPixel(), kBlack);
    MeshBatcher::Shutdown();
}

TEST_P(MeshDrawing, WritingPartOfAnArrayKeepsTheRest) {
    const auto array = VertexArray::create();
    std::vector<FatVertex> vertices = strip(-1, 0, {1, 0, 0, 1});
    // The square uses vertices 0 to 5. The 54 added ones are all alike, so triangles made of them
    // have no area and paint nothing.
    vertices.resize(60);
    array->set(vertices, VertexComponent::Position | VertexComponent::Colour);
    // Locking is refused until the array has been optimized.
    EXPECT_FALSE(array->lock());
    ASSERT_TRUE(array->optimize(true));

    for (const auto& [count, colour] : {std::pair{6, kGreen}, {30, kRed}}) {
        std::vector<FatVertex> right = strip(0, 1, vector4(colour.r, colour.g, 0, 255) / 255);
        right.resize(count);
        // Writing starts right behind the red square. The first round replaces vertices 6 to 11,
        // the second 6 to 35, of which 12 to 35 are blank.
        array->writeVertexRange(6, right);
        ASSERT_TRUE(array->lock() && array->unlock());

        gl.clear(ClearFlag::All);
        const ScopedVertexArray applied(array.get());
        // The scope has applied the array already, so a second apply() returns false, and clear()
        // throws while the array is in use. The scope ends with each round, before the next write.
        EXPECT_FALSE(array->apply());
        EXPECT_TRUE(array->reapply(VertexArray::kOwnMask));
        gl.drawArrays(PrimitiveType::Triangles, 60);
        EXPECT_EQ(leftPixel(), kRed);
        EXPECT_EQ(rightPixel(), colour);
        EXPECT_THROW(array->clear(), FatalError);
    }
}

TEST_P(MeshDrawing, AProgressiveMeshCollapsesAndIsDrawnWhole) {
    const auto mesh = load([](IFFWriter& file) {
        writeFlat(file);
        writeProgressive(file);
    });
    auto& rock = static_cast<VaryMesh&>(*mesh->getSubMesh(0, 2));
    rock.setNumCachedLists(2);
    for (const float detail : {1.0f, 0.1f, 0.0f})
        rock.adjustDetail(detail, Mesh::LockType::Indices);
    EXPECT_THAT(rock.getTriangles(), ElementsAre(ElementsAre(0, 1, 3)));
    // Two lists of one triangle remain, 2 * 3 * 4 = 24 bytes. The list for full detail has six
    // indices, so any pair that included it would be larger.
    EXPECT_EQ(rock.getCacheSize(), 2 * 3 * sizeof(std::uint32_t)) << "the oldest list has gone";

    Geometry::setStats({});
    // Detail was last set to 0, which leaves one triangle over half the frame. Two polygons and
    // all 4096 pixels show that drawing takes the full mesh regardless.
    draw(*mesh, *instanceOf(*mesh));
    EXPECT_EQ(countPixels(kGreen), 64 * 64);
    EXPECT_EQ(Geometry::getStats().polygons, 2);
}

TEST_P(MeshDrawing, GeometryIsRecordedOnceUntilItChanges) {
    auto array = VertexArray::create();
    array->own(strip(-1, 0, {0, 1, 0, 1}), VertexComponent::Position | VertexComponent::Colour);
    array->optimize(true);
    const auto geometry = Geometry::create();
    geometry->setVertexArray(std::move(array));
    geometry->addPrimSet(nullptr, {PrimitiveType::Triangles, {0, 1, 2}});
    Geometry::setStats({});
    geometry->render(Mesh::LockType::DisplayList);
    // The second call replays what the first recorded and adds nothing to the count.
    geometry->render(Mesh::LockType::DisplayList);
    EXPECT_EQ(Geometry::getStats().polygons, 1);

    // A new primitive set makes the recording out of date. If the old one were replayed, half of
    // the 32 * 64 pixels would be missing.
    geometry->addPrimSet(nullptr, {PrimitiveType::Triangles, {3, 4, 5}});
    geometry->render(Mesh::LockType::DisplayList);
    EXPECT_EQ(countPixels(kGreen), 32 * 64);
}

TEST_P(MeshDrawing, ASimpleMeshIsTrianglesOrElseLines) {
    Assets::TriangleGroup outline = quad(-0.5f, 0.5f);
    // With no indices and just the corners (0.5, -1) and (0.5, 1) left, the mesh is one upright
    // line, 64 pixels high.
    outline.indices.clear();
    outline.vertices.erase(outline.vertices.begin());
    outline.vertices.pop_back();
    gl.setColour({1, 0, 0, 1});
    for (const auto& [group, pixelCount] : {std::pair{quad(-1, 0), 32 * 64}, {outline, 64}}) {
        files.write("data/icon.vkm", Assets::writeSimpleMesh("Icon", group));
        const auto mesh = loadSimpleMesh("data:icon.vkm");
        // Round 0 draws the mesh as loaded, round 1 after optimize(); the picture has to stay the
        // same.
        for (int optimized = 0; optimized < 2; ++optimized) {
            gl.clear(ClearFlag::All);
            mesh->render();
            EXPECT_NEAR(countPixels(kRed), pixelCount, 1);
            mesh->optimize();
        }
    }
}
