/*
 * Checks how battle scars are stored and cut: the pool that hands out blocks of vertices, the
 * pieces that fill them from a mesh, and the free functions that measure, project, cull and fade.
 * The piece tests share one path: the fixture writes a small mesh as IFF and loads it, cut() turns
 * its triangles into vertices and ids, and DecalObj::build stores them in the pool. A saved piece
 * comes back in two steps, load and then relink, which needs the mesh to be registered. The
 * geometry tests at the end work on plain values without the fixture.
 */
#include "BattleScar/Decal/VertexPool.h"
#include "BattleScar/Decal/DecalObj.h"
#include "BattleScar/Decal/DecalRefMesh.h"
#include "BattleScar/Decal/DecalRefMeshRegistry.h"
#include "BattleScar/ScarGeometry.h"
#include "BattleScar/ScarMeshFile.h"
#include "BattleScar/ScarTextures.h"
#include "Debug/ReportCapture.h"
#include "Orvask/IFF.h"
#include "Orvask/IFFWriter.h"
#include "Sim/Save/SaveGameData.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

/// A square plate of n by n cells, two triangles each, facing +Z, in the registry under "Plate_Root_Plate_crc0".
class Plate : public testing::Test {
protected:
    static constexpr int kCells = 4;

    // The registry has to run before the mesh loads. The destructor resets the mesh by hand
    // because members are destroyed only after its body, which would be after shutdown().
    Plate() {
        DecalRefMeshRegistry::startup();
        mesh = load();
    }
    ~Plate() override {
        mesh.reset();
        DecalRefMeshRegistry::shutdown();
    }

    static std::unique_ptr<DecalRefMesh> load() {
        std::vector<vector3> positions;
        for (int y = 0; y <= kCells; ++y)
            for (int x = 0; x <= kCells; ++x)
                positions.push_back({static_cast<float>(x), static_cast<float>(y), 0});
        std::vector<std::uint16_t> corners;
        for (int y = 0; y < kCells; ++y) {
            for (int x = 0; x < kCells; ++x) {
                // Vertices lie row by row, kCells + 1 = 5 to a row, so the cell at (1, 2) starts
                // at vertex 2 * 5 + 1 = 11. The plate has 25 vertices, 32 triangles and 96
                // corners.
                const auto at = [](int cx, int cy) { return static_cast<std::uint16_t>(cy * (kCells + 1) + cx); };
                corners.insert(corners.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
                corners.insert(corners.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
            }
        }
        IFFWriter file;
        file.beginForm("BSRM");
        file.writeChunk("DESC", std::string("Plate"), std::string("Root"), 0);
        file.writeChunk("BSPH", vector4(2, 2, 0, 3));
        file.writeChunk("BBOX", vector3(), vector3(kCells, kCells, 0));
        file.beginChunk("TRIS");
        writeCounted(file, positions);
        writeCounted(file, corners);
        file.end();
        file.beginChunk("VNRM");
        writeCounted(file, std::vector{vector3::unitZ()});
        writeCounted(file, std::vector<std::uint16_t>(corners.size(), 0));
        file.end();
        file.end();
        auto loaded = std::make_unique<DecalRefMesh>();
        IFF iff;
        // The handler fills loaded while parse() runs; it is moved out only after attach and parse
        // have both succeeded, and a failure gives null.
        iff.addHandler("BSRM", [&](IFF& parser, IFFChunk&) { return loaded->load(parser, "Plate"); });
        return iff.attach(file.finish()) && iff.parse() ? std::move(loaded) : nullptr;
    }

    /// Every triangle of the plate, cut as a scar would be.
    std::vector<std::uint16_t> cut(std::vector<FatVertex>& vertices, float radius = 10.0f) const {
        // The default radius takes in the whole plate, whose corners are about 2.83 from the
        // centre. Callers rely on three vertices for each id, in the same order.
        std::vector<std::uint16_t> indices, ids;
        gatherSphereTriangles({2, 2, 0}, radius, *mesh, vertices, indices, ids);
        projectTexCoords({2, 2, 0}, vector3::unitZ(), vector3::unitX(), vector3::unitY(), 1, 1, radius, vertices);
        return ids;
    }

    std::unique_ptr<DecalRefMesh> mesh;
    VertexPool pool;
};

}  // namespace

TEST_F(Plate, ThePoolHandsOutBlocksLowestFirstAndGrowsUpToItsCapacity) {
    pool.init(VertexPool::kFirstBlocks * 3);
    EXPECT_EQ(pool.allocBlock(), 0);
    // A block is named by its first vertex, not by its number, hence the steps of three.
    EXPECT_EQ(pool.allocBlock(), 3);
    EXPECT_EQ(pool.allocBlock(), 6);
    pool.freeBlock(3);
    EXPECT_EQ(pool.allocBlock(), 3) << "a freed block is the next one given";
    EXPECT_EQ(pool.getNumBlocks(), VertexPool::kFirstBlocks) << "only what was needed";

    ReportCapture reports;
    std::int32_t last = 0;
    // Blocks 0, 3 and 6 are out by now, so counting from 3 takes exactly the rest.
    for (int i = 3; i < pool.getCapacity(); ++i)
        last = pool.allocBlock();
    EXPECT_EQ(last, (pool.getCapacity() - 1) * 3);
    EXPECT_EQ(pool.allocBlock(), VertexPool::kNoBlock);
    EXPECT_EQ(pool.allocBlock(), VertexPool::kNoBlock);
    EXPECT_LE(reports.traces.size(), 1u);
}

TEST_F(Plate, PiecesBeyondSixteenBitsOfVerticesKeepTheirOwnBlocks) {
    pool.init(BattleScarManager::kVertexPoolBlocks);
    // With three vertices to a block, 65536 / 3 + 1 = 21846 blocks cover vertices 0 to 65537. The
    // piece therefore starts at 65538, and an index cut to 16 bits would point back into the
    // blocks below.
    constexpr int kBlocksBelow = 0x10000 / VertexPool::kVerticesPerBlock + 1;
    for (int i = 0; i < kBlocksBelow; ++i)
        pool.allocBlock();
    std::vector<FatVertex> vertices;
    const std::vector<std::uint16_t> ids = cut(vertices);
    DecalObj piece(pool);
    ASSERT_TRUE(piece.build(*mesh, vertices, ids));
    EXPECT_GE(piece.getVertexIndices().front(), 0x10000u);
    for (std::size_t k = 0; k < piece.getVertexIndices().size(); ++k) {
        // The index of a triangle's first corner names its block: corner 7 is vertex 1 of the
        // block named by entry 6.
        const std::span<const FatVertex> written = pool.readBlock(piece.getVertexIndices()[k - k % 3]);
        EXPECT_EQ(written[k % 3].position, vertices[k].position) << k;
    }
    const int free = pool.getNumFreeBlocks();
    piece.build(*mesh, {}, {});
    EXPECT_EQ(pool.getNumFreeBlocks(), free + static_cast<int>(ids.size())) << "an empty build gives all back";
    EXPECT_EQ(piece.getTriangleCount(), 0);
}

TEST_F(Plate, APieceThatRunsOutOfBlocksKeepsWhatItWroteAndItsOldTriangles) {
    pool.init(2);
    std::vector<FatVertex> vertices;
    const std::vector<std::uint16_t> ids = cut(vertices);
    ASSERT_GT(ids.size(), 2u);
    DecalObj piece(pool);
    // Two blocks hold two of the 32 triangles, so the build fails with 2 * 3 = 6 indices written.
    // The triangle count changes only when a build succeeds, so it is still the 0 of a new piece.
    // The two blocks stay with the piece until its next build.
    EXPECT_FALSE(piece.build(*mesh, vertices, ids));
    EXPECT_EQ(piece.getVertexIndices().size(), 6u);
    EXPECT_EQ(piece.getTexCoords().size(), 6u);
    EXPECT_EQ(piece.getTriangleCount(), 0);
    piece.build(*mesh, {}, {});
    EXPECT_EQ(pool.getNumFreeBlocks(), 2);
}

TEST_F(Plate, ASavedPieceIsRebuiltOnItsMeshAndRefusedOnAnother) {
    pool.init(1000);
    std::vector<FatVertex> vertices;
    std::vector<std::uint16_t> ids = cut(vertices, 1.2f);
    ids.resize(2);
    vertices.resize(6);
    DecalObj piece(pool);
    ASSERT_TRUE(piece.build(*mesh, vertices, ids));
    piece.setTextureIndex(2);
    DecalObj& same = piece;
    piece = same;
    EXPECT_EQ(piece.getTriangleCount(), 2) << "assigning a piece to itself changes nothing";

    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    data.beginSave(SaveMode::Full);
    piece.save(data);
    data.finishSave();
    // Copied out because the same bytes are read twice, here and again once the mesh is gone.
    const std::vector<std::uint8_t> bytes(data.stream().bytes().begin(), data.stream().bytes().end());

    DecalObj loaded(pool);
    SaveGameData reading(bytes, SaveEncoding::Binary);
    loaded.load(reading);
    // load() leaves the piece without a mesh; relink() looks the mesh up and is the step that can
    // refuse.
    EXPECT_EQ(loaded.getRefMesh(), nullptr);
    ASSERT_TRUE(loaded.relink());
    EXPECT_EQ(loaded.getTriangleIds(), piece.getTriangleIds());
    EXPECT_EQ(loaded.getTextureIndex(), 2);
    ASSERT_EQ(loaded.getTexCoords().size(), piece.getTexCoords().size());
    for (std::size_t k = 0; k < piece.getTexCoords().size(); ++k)
        EXPECT_EQ(loaded.getTexCoords()[k].picture, piece.getTexCoords()[k].picture);

    // Ids count from 0, so the number of triangles is the first id past the end. It travels
    // through the save and is refused by relink().
    const std::uint16_t beyond = static_cast<std::uint16_t>(mesh->getNumTriangles());
    std::vector<FatVertex> one(vertices.begin(), vertices.begin() + 3);
    DecalObj faulty(pool);
    faulty.build(*mesh, one, std::vector<std::uint16_t>{beyond});
    SaveGameData faultyData(SaveStreamKind::Memory, SaveEncoding::Binary);
    faultyData.beginSave(SaveMode::Full);
    faulty.save(faultyData);
    faultyData.finishSave();
    DecalObj refused(pool);
    SaveGameData faultyReading({faultyData.stream().bytes().begin(), faultyData.stream().bytes().end()},
                               SaveEncoding::Binary);
    refused.load(faultyReading);
    EXPECT_FALSE(refused.relink()) << "a triangle that the mesh does not have";

    // This has to come last, since the builds above need the mesh.
    mesh.reset();
    DecalObj orphan(pool);
    SaveGameData again(bytes, SaveEncoding::Binary);
    orphan.load(again);
    EXPECT_FALSE(orphan.relink()) << "a mesh that is gone";
}

TEST(ScarGeometry, AreasCountOnlyLeavesWhoseCentresLieInside) {
    const vector3 a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
    const float area = triangleArea(a, b, c);
    EXPECT_FLOAT_EQ(area, 8.0f);
    // The area of 8 is below the limit of 100, so the triangle is not divided and counts by its
    // centroid alone, which is 1.89 away from the sphere's centre.
    EXPECT_FLOAT_EQ(areaInSphere(a, b, c, area, {0, 0, 0}, 0.01f, 16, 100.0f), 0.0f) << "a small one, centroid out";
    EXPECT_FLOAT_EQ(areaInSphere(a, b, c, area, {1.33f, 1.33f, 0}, 1.0f, 3, 0.0f), area) << "a leaf at once";
    EXPECT_FLOAT_EQ(areaInSphere(a, b, c, area, {0, 0, 0}, 100.0f, 16, 0.0f), area);
    // Each of the sixteen leaves has an area of 0.5. The centroids (0.33, 0.33) and (0.67, 0.67)
    // lie 0.24 from the sphere's centre and the next nearest 0.85, so the result is 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(areaInSphere(a, b, c, area, {0.5f, 0.5f, 0}, 0.5f, 16, 0.0f), 1.0f) << "two of sixteen leaves";
    std::vector<float> weights{0, 0, 0};
    // The weights add up to 0 and cannot be scaled, so they become equal shares.
    normaliseWeights(weights, 0);
    EXPECT_THAT(weights, ElementsAre(1.0f / 3, 1.0f / 3, 1.0f / 3));
}

TEST(ScarGeometry, TheTextureSquareCutsWhatLiesWhollyBeyondAnEdge) {
    struct Case {
        vector2 a, b, c;
        bool clipU, clipV, inside;
    };
    // A triangle is out only if all three corners lie beyond the same edge and that axis is
    // clipped. One corner at u = 0.9 keeps the third case in, while the fourth shows that v = 0,
    // on the edge itself, counts as beyond.
    const Case cases[] = {
        {{1.1f, 0.5f}, {1.2f, 0.5f}, {1.5f, 0.6f}, true, true, false},
        {{1.1f, 0.5f}, {1.2f, 0.5f}, {1.5f, 0.6f}, false, true, true},
        {{0.9f, 0.5f}, {1.2f, 0.5f}, {1.5f, 0.6f}, true, true, true},
        {{0.5f, 0.0f}, {0.6f, -1.0f}, {0.7f, 0.0f}, true, true, false},
        {{0.5f, 0.0f}, {0.6f, -1.0f}, {0.7f, 0.0f}, true, false, true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(insideTexSquare(test.a, test.b, test.c, test.clipU, test.clipV), test.inside);

    std::vector<FatVertex> vertices(6);
    vertices[3].position = vertices[4].position = vertices[5].position = {3, 0, 0, 1};
    // With a radius of 1 the square spans -1 to 1 round the centre, so x = 3 gives u = 0.5 + 3 / 2
    // = 2. The second triangle is wholly past u = 1, and its indices and its id have to leave
    // together.
    projectTexCoords({0, 0, 0}, vector3::unitZ(), vector3::unitX(), vector3::unitY(), 1, 1, 1, vertices);
    EXPECT_EQ(vertices[0].uv[0], vector2(0.5f, 0.5f));
    EXPECT_EQ(vertices[3].uv[0], vector2(2.0f, 0.5f));
    std::vector<std::uint16_t> list{0, 1, 2, 3, 4, 5}, ids{7, 9};
    cullOutsideTexSquare(vertices, list, ids, true, true);
    EXPECT_THAT(ids, ElementsAre(7));
    EXPECT_THAT(list, ElementsAre(0, 1, 2));
}

TEST(ScarGeometry, ARandomPickNeverRunsPastTheLast) {
    // The pick is draw * count rounded down: 0.5 * 3 = 1.5 gives 1. A draw of exactly 1.0 would
    // give 3 and is held to the last index, 2; a count of 0 gives 0, not -1.
    const struct {
        float draw;
        int count, picked;
    } cases[] = {{0.0f, 3, 0}, {0.5f, 3, 1}, {0.99999f, 3, 2}, {1.0f, 3, 2}, {1.0f, 0, 0}, {0.7f, 1, 0}};
    for (const auto& test : cases)
        EXPECT_EQ(pickScarIndex(test.draw, test.count), test.picked) << test.draw << " of " << test.count;
}

TEST(ScarGeometry, BorderEditsClearTheEdgesOfThirtyTwoBitPicturesOnly) {
    std::vector<std::uint8_t> pixels(4 * 4 * 3, 255);
    clearSideAlpha(TextureFormat::RGBA8888, 0, 4, 3, pixels.data());
    // Alpha is the last of a pixel's four bytes: for pixel (3, 2) it is at 4 * (2 * 4 + 3) + 3 =
    // 47, the end of the picture.
    const auto alpha = [&](int x, int y) { return pixels[4 * (y * 4 + x) + 3]; };
    EXPECT_EQ(alpha(0, 1), 0);
    EXPECT_EQ(alpha(3, 2), 0);
    EXPECT_EQ(alpha(1, 0), 255);
    clearEndAlpha(TextureFormat::RGBA8888, 0, 4, 3, pixels.data());
    EXPECT_EQ(alpha(1, 0), 0);
    EXPECT_EQ(alpha(2, 1), 255);
    std::vector<std::uint8_t> other(4 * 4 * 3, 255);
    // With three bytes to a pixel, byte 3 is a colour of the second pixel, which an edit meant for
    // alpha would spoil.
    clearBorderAlpha(TextureFormat::RGB888, 0, 4, 3, other.data());
    EXPECT_EQ(other[3], 255);
}
