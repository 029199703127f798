/*
 * Checks how loose triangles become renderable geometry. RawMesh merges equal values, drops
 * degenerate triangles and computes normals; its result then goes either to produceGeometry, which
 * gives a triangle set per material, or to a Stripper. Optimize has to run before the optimized
 * polygons are read, and ComputeVertexNormals follows it here. For strips the order is BuildLists,
 * GenerateStrips, then the counts and lists. Shapes are small and flat, so the expected numbers
 * can be counted by hand.
 */
#include "Objects/Mesh/Build/RawMesh.h"
#include "Objects/Mesh/Build/Stripper.h"
#include "Objects/Mesh/Geometry.h"

#include <gtest/gtest.h>

namespace {

RawPoly triangle(vector3 a, vector3 b, vector3 c, std::int32_t material = 0, std::uint32_t smoothing = 1) {
    return {.positions = {a, b, c}, .material = material, .smoothing = smoothing};
}

// A strip of quads along x in the plane z = 0, two triangles each, all facing +z.
CorePtr<RawMesh> ribbon(int quads, std::int32_t secondMaterial = 0) {
    auto mesh = RawMesh::create();
    for (int i = 0; i < quads; ++i) {
        const auto x = static_cast<float>(i);
        // Both triangles of a quad run anticlockwise and share its diagonal. Only the second
        // triangle of the first quad can have another material, which cuts the ribbon at that
        // point.
        mesh->AppendPoly(triangle({x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}));
        mesh->AppendPoly(triangle({x, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}, i == 0 ? secondMaterial : 0));
    }
    mesh->Optimize();
    mesh->ComputeVertexNormals();
    return mesh;
}

TEST(RawMesh, MergesEqualValuesButKeepsNegativeZeroApart) {
    auto mesh = RawMesh::create();
    EXPECT_EQ(mesh->AppendVert({1, 2, 3}), 0);
    EXPECT_EQ(mesh->AppendVert({0, 0, 0}), 1);
    EXPECT_EQ(mesh->AppendVert({1, 2, 3}), 0);
    // Negative zero compares equal to zero in floating point, so keeping it apart takes a
    // comparison of the bits.
    EXPECT_EQ(mesh->AppendVert({-0.0f, 0, 0}), 2);
    EXPECT_EQ(mesh->AppendUV({0.5f, 0.5f}), mesh->AppendUV({0.5f, 0.5f}));
}

TEST(RawMesh, DropsTrianglesThatLostAnAreaAndOrdersByMaterialHighestFirst) {
    auto mesh = RawMesh::create();
    mesh->AppendPoly(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2));
    mesh->AppendPoly(triangle({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 5));  // two equal corners
    mesh->AppendPoly(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0));
    mesh->AppendPoly(triangle({1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 1));
    mesh->Optimize();
    std::vector<std::int32_t> materials;
    for (const OptPoly& poly : mesh->getOptPolys())
        materials.push_back(poly.material);
    // Material 5 is missing because its only triangle had two equal corners. The others are sorted
    // downwards, not kept in the order 2, 0, 1 in which they were added.
    EXPECT_EQ(materials, (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_EQ(mesh->getVerts().size(), 4u);

    mesh->PurgeAll();
    EXPECT_TRUE(mesh->getVerts().empty());
    // Optimizing an empty mesh must work and leave an empty list.
    mesh->Optimize();
    EXPECT_TRUE(mesh->getOptPolys().empty());
}

TEST(RawMesh, SmoothingGroupsDecideWhichCornersShareANormal) {
    // Two faces folded along the y axis: one facing +z, the other facing +x.
    struct Case {
        std::uint32_t first, second;
        bool shared;
    };
    // Corners share a normal when their groups have a bit in common: 3 & 2 is 2, so they do, while
    // 1 & 2 is 0. Group 0 has no bits, so two faces of group 0 stay apart although the numbers are
    // equal.
    for (const Case c : {Case{1, 1, true}, Case{1, 2, false}, Case{3, 2, true}, Case{0, 0, false}}) {
        auto mesh = RawMesh::create();
        mesh->AppendPoly(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, c.first));
        mesh->AppendPoly(triangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, c.second));
        mesh->Optimize();
        mesh->ComputeVertexNormals();
        const auto polys = mesh->getOptPolys();
        // The origin is the first corner of both faces, so entry 0 of each polygon refers to the
        // same point on the fold.
        const vector3 atOriginFirst = mesh->getNorms()[static_cast<std::size_t>(polys[0].normals[0])];
        const vector3 atOriginSecond = mesh->getNorms()[static_cast<std::size_t>(polys[1].normals[0])];
        EXPECT_EQ(atOriginFirst == atOriginSecond, c.shared) << c.first << " " << c.second;
        EXPECT_NEAR(atOriginFirst.length(), 1.0f, 1e-6f);
        if (!c.shared)
            EXPECT_EQ(atOriginFirst, (vector3{0, 0, 1}));
    }
}

TEST(RawMesh, ProducesOneTriangleSetPerMaterial) {
    auto mesh = ribbon(2, 1);
    // The addresses point to no object and serve only as keys for looking up the sets; producing
    // geometry must not dereference them.
    const Material* materials[2]{reinterpret_cast<const Material*>(0x10), reinterpret_cast<const Material*>(0x20)};
    CorePtr<Geometry> geometry = mesh->produceGeometry(materials, false);
    ASSERT_NE(geometry->getVertexArray(), nullptr);
    // Two quads are four triangles with 12 corners, and none is shared. One triangle has the
    // second material, which leaves 9 indices for the first.
    EXPECT_EQ(geometry->getVertexArray()->getFatData().size(), 12u);
    EXPECT_EQ(geometry->getPrimSetList(materials[0])->front().getNumIndices(), 9);
    EXPECT_EQ(geometry->getPrimSetList(materials[1])->front().getNumIndices(), 3);
}

std::vector<std::int32_t> stripOf(const Stripper& stripper, int which) {
    return stripper.GetStripList().at(static_cast<std::size_t>(which))->m_indices;
}

TEST(Stripper, JoinsTrianglesAcrossSharedEdgesOfOneMaterial) {
    struct Case {
        int quads;
        std::int32_t secondMaterial;
        int strips, singles, stripVerts;
    };
    // A strip of n triangles needs n + 2 vertices: 2 give 4 and 6 give 8. Where the materials
    // differ nothing is joined, and the two single triangles count 3 vertices each.
    for (const Case c : {Case{1, 0, 1, 0, 4}, Case{1, 1, 0, 2, 6}, Case{3, 0, 1, 0, 8}}) {
        auto mesh = ribbon(c.quads, c.secondMaterial);
        auto stripper = Stripper::create();
        stripper->BuildLists(*mesh);
        stripper->GenerateStrips(0);
        EXPECT_EQ(stripper->NumStrips(), c.strips) << c.quads << " " << c.secondMaterial;
        EXPECT_EQ(stripper->NumTris(), c.singles);
        EXPECT_EQ(stripper->GetNumStripVerts(), c.stripVerts);
    }
}

TEST(Stripper, StripsKeepTheWindingOfTheirTriangles) {
    auto mesh = ribbon(4);
    auto stripper = Stripper::create();
    stripper->BuildLists(*mesh);
    stripper->GenerateStrips(0);
    ASSERT_EQ(stripper->NumStrips(), 1);
    const auto strip = stripOf(*stripper, 0);
    // Four quads are 8 triangles, so one unbroken strip has 10 indices.
    ASSERT_EQ(strip.size(), 10u);
    const auto at = [&](std::size_t i) {
        const vector4& p = stripper->GetVertices()[static_cast<std::size_t>(strip[i])].position;
        return vector3{p.x, p.y, p.z};
    };
    for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
        // Odd triangles of a strip are drawn with their first two corners swapped.
        const vector3 a = at(i % 2 ? i + 1 : i), b = at(i % 2 ? i : i + 1), c = at(i + 2);
        // The ribbon faces +z, so each triangle's cross product must have a positive z. A strip
        // that started with the wrong corner would turn them all over.
        EXPECT_GT((b - a).cross(c - a).z, 0.0f) << i;
    }
}

TEST(Stripper, CornersThatDifferOnlyInAColourStayApartAndVertexOnlyNeighboursNeverJoin) {
    auto stripper = Stripper::create();
    FatVertex a{}, b = a;
    // Position and the other fields are equal, so only a comparison of the whole vertex tells the
    // two apart.
    b.colour.x = 0.5f;
    EXPECT_EQ(stripper->AddVertex(a), 0);
    EXPECT_EQ(stripper->AddVertex(b), 1);
    EXPECT_EQ(stripper->AddVertex(a), 0);

    auto mesh = RawMesh::create();
    mesh->AppendPoly(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    // This triangle touches the first at the origin alone. A strip needs a shared edge, so both
    // stay single.
    mesh->AppendPoly(triangle({0, 0, 0}, {-1, 0, 0}, {0, -1, 0}));
    mesh->Optimize();
    auto touching = Stripper::create();
    touching->BuildLists(*mesh);
    touching->GenerateStrips(1);
    EXPECT_EQ(touching->NumStrips(), 0);
    EXPECT_EQ(touching->NumTris(), 2);
}

}  // namespace
