/*
 * Checks what the mesh loader makes of good, outdated and damaged files, on a null device, so
 * results are read from the mesh and the reports and not from pixels. Sound files are checked for
 * materials, textures and bounding sphere. Bad ones end in one of two ways: outdated formats and
 * missing shaders throw a FatalError, while data that would lead outside its own arrays gives a
 * null mesh and a warning. Both are expected to name the file.
 */
#include "MeshFixture.h"
#include "Objects/Mesh/QuickLoad.h"
#include "Objects/Mesh/SimpleMesh.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"
#include "Support/MathMatchers.h"

using testing::HasSubstr;

namespace {

class MeshFile : public MeshTest {
protected:
    MeshFile() : MeshTest(kNullDeviceName) {}

    std::unique_ptr<ParentMesh> loadData(const Assets::MeshData& data) {
        IFFWriter file;
        // Writes the whole description at once, whereas load() in the fixture takes chunks written
        // by hand.
        Assets::writeMeshForm(file, data);
        files.write("data/probe.vkm", file.finish());
        return MeshLoader::load("data:probe.vkm");
    }

    static Assets::MeshData texturedMesh() {
        // A material refers to its texture by position in the list. 1 is "second"; 7 lies beyond
        // the two textures, and that material is there to show what happens then.
        return {.textures = {{"first", {4, 4}}, {"second", {4, 4}}},
                .materials = {{"background", {{"$diffuse", 7}}}, {"matteAlpha", {{"$diffuse", 1}}}},
                .subMeshes = {{"Hull", "Root", {{quad(-1, 1, 1)}}}}};
    }

    static const Texture* diffuseOf(const Mesh& mesh, StateBlock_Type set, unsigned material) {
        // The set may hold null for a material without a companion shader, so ask only for
        // materials that have one in that set.
        const StateVariableInstance& values = mesh.getShaders(set).at(material)->getVariables();
        return std::get<const Texture*>(values.getVariables(values.findVariable("$diffuse")).value);
    }
};

}  // namespace

TEST_F(MeshFile, MaterialsKeepTheirNumbersInEverySetAndGetTheirTextures) {
    std::vector<std::string> announced;
    MeshLoader::setTextureCallback([&](const std::string& name, Texture*) { announced.push_back(name); });
    const auto mesh = loadData(texturedMesh());
    // The callback is kept by the loader and refers to a local vector, so it has to be taken out
    // before the test ends.
    MeshLoader::setTextureCallback(nullptr);
    ASSERT_TRUE(mesh);

    EXPECT_THAT(announced, testing::ElementsAre("first", "second"));
    EXPECT_TRUE(mesh->hasAlphaShader());
    // Texture number 7 does not exist, so the variable stays null and the mesh still loads.
    EXPECT_EQ(diffuseOf(*mesh, StateBlock_Type::Base, 0), nullptr);
    // The empty place is kept. If it were closed up, material 1 would move to 0 in this set, and
    // triangles that name material 1 would find the wrong shader or none.
    EXPECT_EQ(mesh->getShaders(StateBlock_Type::Light).at(0), nullptr);  // "background" has no companions
    EXPECT_EQ(mesh->getShaders(StateBlock_Type::Light).at(1)->getBlock()->getName(), "matteAlphaLight");
    const Texture* second = mesh->findTexture(mesh->findTexture("second"));
    ASSERT_TRUE(second);
    for (const StateBlock_Type set : kShaderSets)
        EXPECT_EQ(diffuseOf(*mesh, set, 1), second);
}

TEST_F(MeshFile, QuickLoadLeavesOutTheTextures) {
    // The flag is global, so it is set for this one load and put back at once. Without it material
    // 1 would hold "second", as in the test before.
    gQuickLoad_SkipIffHandleLMIP = true;
    const auto mesh = loadData(texturedMesh());
    gQuickLoad_SkipIffHandleLMIP = false;
    EXPECT_EQ(diffuseOf(*mesh, StateBlock_Type::Base, 1), nullptr);
}

TEST_F(MeshFile, TheSphereHoldsTheFinestLevelOfEverySubMeshButNoGoblin) {
    const auto sphereOf = [this](std::vector<Assets::SubMeshData> pieces) {
        // Every case carries a goblin that reaches to x = 90, so one that was counted would show
        // up in each result.
        return loadData({.materials = {{"empty"}}, .subMeshes = pieces, .goblins = {{"Mast", "", {{quad(0, 90)}}}}})
            ->getBoundingSphere();
    };
    const float half = std::sqrt(2.0f);
    // With no vertices at all the sphere is the unit sphere at the origin.
    EXPECT_EQ(sphereOf({}), vector4(0, 0, 0, 1));
    EXPECT_EQ(sphereOf({{"Empty", "", {{}}}}), vector4(0, 0, 0, 1));
    // The finest squares have centres at x = -3 and 7 and radius sqrt(2). The sphere round both
    // spans -3 - sqrt(2) to 7 + sqrt(2): centre 2, radius 5 + sqrt(2). The coarser level, which
    // reaches to -50, does not count.
    EXPECT_THAT(sphereOf({{"A", "", {{quad(-4, -2)}, {quad(-50, 0)}}}, {"B", "", {{quad(6, 8)}}}}),
                IsNear(vector4(2, 0, 0, 5 + half), 0.001f));
    // A radius of 50000 is far above the limit of 20 km, yet a sub-mesh with this name is let
    // through. The one called "meta" below is not.
    EXPECT_NEAR(sphereOf({{"METAring", "", {{quad(-50000, 50000)}}}}).w, 50000, 1);
    EXPECT_THAT(
        [&] {
            sphereOf({{"meta", "Root", {{quad(-50000, 50000)}}}});
        },
        testing::ThrowsMessage<FatalError>(
            HasSubstr("Error: Mesh with radius greater then 20km (data:probe.vkm | meta)")));
}

TEST_F(MeshFile, ObsoleteChunksAndMissingShadersAreFatal) {
    const auto chunk = [](ChunkID id, std::uint32_t version, auto... fields) -> Chunks {
        // Captures by value, because the returned function runs after the arguments are gone. The
        // chunk is left open, so another can begin inside it.
        return [=](IFFWriter& file) {
            file.beginChunk(id, version);
            file.writeAll(fields...);
        };
    };
    const std::string name = "Hull";
    const std::pair<Chunks, const char*> cases[] = {
        {chunk("VMOD", 0), "VMOD - antiquated model format"},
        {chunk("SHAD", 0), "obsolete"},
        {chunk("MULT", 1300), "obsolete multimesh"},
        {chunk("LMIP", 0, std::string("skin"), ChunkID("RGB9"), 1, 4, 4), "invalid texture format"},
        {chunk("MULT", 1500, name), "Hull in data:probe.vkm is version 1500 and needs to be reexported"},
        {chunk("STAT", 1001, name, std::string("nosuch"), 0u), "unable to load nosuch"},
        {[](IFFWriter& file) { writeFlat(file, {}, "$other"); }, "Missing shader parameter value ($paint)"},
        {[&](IFFWriter& file) {
             // GOBG is still open when BMSH begins, so the bad version is met while a goblin is
             // being read.
             chunk("GOBG", 0, name, name)(file);
             chunk("BMSH", 7, 0u)(file);
         },
         "Unknown basich mesh version (7)"},
    };
    for (const auto& entry : cases) {
        EXPECT_THAT([&] { load(entry.first); }, testing::ThrowsMessage<FatalError>(
                                                    testing::AllOf(HasSubstr(entry.second), HasSubstr("probe.vkm"))));
    }
}

TEST_F(MeshFile, OldGoblinsOnlyWarn) {
    IFF iff;
    std::unique_ptr<Mesh> mesh;
    std::string warnings;
    // The handlers have to be in place before parse(). With a string passed in, the warnings are
    // collected there.
    MeshLoader::addIFFParseHandlers(iff, mesh, &warnings);
    ASSERT_TRUE(iff.attach(makeFile([](IFFWriter& file) {
        file.writeChunk("SCAL", 2.5f);
        file.writeChunk("GOBS", 0u);
    })));
    EXPECT_TRUE(iff.parse() && mesh);
    EXPECT_THAT(warnings, HasSubstr("contains old goblin data"));
    // The scale is read through a free function and holds what the SCAL chunk of this file gave.
    EXPECT_EQ(iffGetScale(), 2.5f);
}

TEST_F(MeshFile, WhatWouldDrawOutsideItsDataIsRefusedByName) {
    Assets::TriangleGroup strayIndex = quad();
    // The square has vertices 0 to 3, so 4 is the first index that is too large.
    strayIndex.indices.back() = 4;
    // In order: an index past the vertices, a material past the single one in the file, a corner
    // that is not a number, a collapse to a wedge that does not exist, and level 1 where one
    // level, number 0, was announced.
    const Chunks faults[] = {
        [&](IFFWriter& file) { writeLevels(file, {{strayIndex}}); },
        [](IFFWriter& file) { writeLevels(file, {{quad(-1, 1, 1)}}); },
        [](IFFWriter& file) { writeLevels(file, {{quad(std::nanf(""))}}); },
        [](IFFWriter& file) { writeProgressive(file, 4); },
        [](IFFWriter& file) {
            file.beginChunk("MULT", 1400);
            file.writeAll(std::string("Hull"), std::string(), 1u);
            Assets::writeGeometry(file, {quad()}, 1);
        },
    };
    for (const Chunks& fault : faults) {
        // Cleared for each fault, so that exactly one warning has to come from this load.
        reports.clear();
        EXPECT_FALSE(load([&](IFFWriter& file) {
            writeFlat(file);
            fault(file);
        }));
        EXPECT_THAT(reports.warnings, testing::ElementsAre(HasSubstr("probe.vkm")));
    }
}

TEST_F(MeshFile, AnyDamagedByteIsRefusedOrHarmless) {
    const Assets::Bytes whole = makeFile([](IFFWriter& file) {
        writeFlat(file);
        writeLevels(file, {{quad()}});
        writeProgressive(file);
    });
    int refused = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // One flip changes a single bit and makes a near miss, the other changes all eight. Each
        // damaged copy may load and be drawn, be refused, or throw an error that names the file;
        // anything else fails the test.
        for (const std::uint8_t flip : {0x04, 0xFF}) {
            Assets::Bytes damaged = whole;
            damaged[i] ^= flip;
            IFF iff;
            std::unique_ptr<Mesh> mesh;
            MeshLoader::addIFFParseHandlers(iff, mesh);
            try {
                // The name is passed along so that errors from handlers can mention it. The mesh
                // is also drawn, because damage that gets through loading could still lead drawing
                // outside its data.
                if (iff.attach(damaged, "probe.vkm") && iff.parse() && mesh)
                    draw(static_cast<ParentMesh&>(*mesh), *instanceOf(*mesh));
                else
                    ++refused;
            } catch (const FatalError& error) {
                EXPECT_THAT(error.what(), HasSubstr("probe.vkm")) << "byte " << i;
            }
        }
    }
    // Guards the test itself: a loader that accepted everything without a crash would pass the
    // loop. Thrown errors are not counted here.
    EXPECT_GT(refused, 100);
}

TEST_F(MeshFile, SimpleMeshesAreCheckedToo) {
    Assets::TriangleGroup strayIndex = quad();
    strayIndex.indices.back() = 4;
    files.write("data/icon.vkm", Assets::writeSimpleMesh("Icon", strayIndex));
    EXPECT_FALSE(loadSimpleMesh("data:icon.vkm"));
    EXPECT_FALSE(loadSimpleMesh("data:missing.vkm"));
    // A single warning for two failures: a stray index is reported, while a file that does not
    // exist just gives null.
    EXPECT_THAT(reports.warnings, testing::ElementsAre(HasSubstr("icon.vkm")));
}
