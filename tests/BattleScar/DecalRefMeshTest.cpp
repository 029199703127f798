/*
 * Writes small scar meshes in memory and loads them through the real parser, to test the search by
 * sphere, the registration by name and the refusal of bad indices. The tests start from one Plate,
 * change at most one of its fields and hand it to load, which gives null when parsing fails. The
 * registry lives as long as the fixture.
 */
#include "BattleScar/Decal/DecalRefMesh.h"

#include "BattleScar/Decal/DecalRefMeshRegistry.h"
#include "BattleScar/ScarMeshFile.h"
#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Orvask/IFFWriter.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

using Ids = std::vector<std::uint16_t>;

/// A flat plate from x = 0 to 20: a triangle at each end, and a sliver along its whole length.
struct Plate {
    Ids corners{0, 1, 2, 3, 4, 5, 0, 4, 2};
    Ids normals = Ids(9, 0);
    // Triangle 2, the sliver, is listed in both cells, so a search over both comes across it
    // twice.
    std::vector<Ids> cells{{2, 0}, {1, 2}};
    bool hasBox = true;
};

class ScarSurface : public testing::Test {
protected:
    ScarSurface() { DecalRefMeshRegistry::startup(); }
    ~ScarSurface() override { DecalRefMeshRegistry::shutdown(); }

    static std::unique_ptr<DecalRefMesh> load(const Plate& plate = {}) {
        IFFWriter file;
        file.beginForm("BSRM");
        file.writeChunk("DESC", std::string("Plate"), std::string("Root"), 5);
        file.writeChunk("BSPH", vector4(10, 1, 0, 11));
        if (plate.hasBox)
            file.writeChunk("BBOX", vector3(), vector3(20, 2, 0));
        file.beginChunk("TRIS");
        writeCounted(file, std::vector<vector3>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {18, 0, 0}, {20, 0, 0}, {20, 2, 0}});
        writeCounted(file, plate.corners);
        file.end();
        file.beginChunk("VNRM");
        writeCounted(file, std::vector{vector3::unitZ()});
        writeCounted(file, plate.normals);
        file.end();
        if (!plate.cells.empty()) {
            file.beginChunk("SSUB");
            file.writeAll(2, 1, 1);
            for (const Ids& cell : plate.cells)
                writeCounted(file, cell);
        }

        auto mesh = std::make_unique<DecalRefMesh>();
        IFF iff;
        iff.addHandler("BSRM", [&](IFF& parser, IFFChunk&) { return mesh->load(parser, "Hull"); });
        return iff.attach(file.finish()) && iff.parse() ? std::move(mesh) : nullptr;
    }

    static Ids touched(const DecalRefMesh& mesh, const vector3& centre, float radius) {
        Ids ids;
        mesh.findTriangles(centre, radius, ids);
        return ids;
    }
};

}  // namespace

TEST_F(ScarSurface, FindsEachTouchedTriangleOnce) {
    auto mesh = load();
    // The sphere spans x = 1 to 19 and reaches both cells. Their lists run 2, 0 and then 1, 2; the
    // second 2 is dropped, which leaves 2, 0, 1.
    EXPECT_THAT(touched(*mesh, {10, 0, 0}, 9), ElementsAre(2, 0, 1));
    EXPECT_THAT(touched(*mesh, {10, 0, 0}, 1), ElementsAre(2));
    EXPECT_THAT(touched(*mesh, {21, 1.5f, 0}, 1.2f), ElementsAre(1));
    // The centre lies exactly one radius above the plate, and a distance equal to the radius does
    // not count.
    EXPECT_THAT(touched(*mesh, {1, 0.5f, 1}, 1), ElementsAre()) << "only grazed";

    // Both plates register under the same name, so the first must go before the next is loaded.
    mesh.reset();
    EXPECT_THAT(touched(*load({.cells = {}}), {10, 0, 0}, 9), ElementsAre(0, 1, 2));
}

TEST_F(ScarSurface, IsRegisteredForAsLongAsItLives) {
    const ReportCapture reports;
    auto mesh = load();
    EXPECT_THAT([] { load(); }, testing::ThrowsMessage<FatalError>(testing::HasSubstr("already registered")));
    EXPECT_EQ(DecalRefMeshRegistry::instance()->find("Hull_Root_Plate_crc0"), mesh.get());
    mesh.reset();
    EXPECT_EQ(DecalRefMeshRegistry::instance()->find("Hull_Root_Plate_crc0"), nullptr);
}

TEST_F(ScarSurface, RefusesIndicesOutsideItsLists) {
    // In turn: corner 6 where points run from 0 to 5, normal 1 where only 0 exists, eight normals
    // for nine corners, triangle 3 of 0 to 2, one cell list for two cells, and no box.
    for (const Plate& plate :
         {Plate{.corners = {0, 1, 2, 3, 4, 5, 0, 4, 6}}, Plate{.normals = Ids(9, 1)}, Plate{.normals = Ids(8, 0)},
          Plate{.cells = {{0}, {3}}}, Plate{.cells = {{0}}}, Plate{.hasBox = false}})
        EXPECT_FALSE(load(plate));
}
