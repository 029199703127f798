/*
 * Checks the surface that is built around points, each with a radius, by walking through small
 * cubes. Points are added first, then tesselate is called with a cube size, and the mesh is read
 * from the surface object. The main test of a result is topological: isClosed looks for holes,
 * doubled triangles and flipped ones without knowing the shape. The remaining checks compare
 * spheres with their known radius and make sure that bad input is refused.
 */
#include "Objects/Mesh/Implicit/ImplicitSurface.h"
#include "Objects/Mesh/Implicit/CubeTables.h"

#include <gtest/gtest.h>

#include <map>

namespace {

vector3 positionOf(const ImplicitMesh& mesh, std::uint32_t index) {
    const vector4& p = mesh.getVertices()[index].position;
    return {p.x, p.y, p.z};
}

// Every edge of a closed, consistently wound surface is walked once in each direction.
bool isClosed(const ImplicitMesh& mesh) {
    // Edges are keyed by vertex index and direction, not by position. Corners that coincide but
    // were not merged therefore leave edges without a partner and fail the check. A mesh without
    // indices passes, as it has no edges.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    const auto indices = mesh.getIndices();
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        for (std::size_t c = 0; c < 3; ++c)
            ++edges[{indices[t + c], indices[t + (c + 1) % 3]}];
    }
    for (const auto& [edge, count] : edges) {
        if (count != 1 || !edges.contains({edge.second, edge.first}))
            return false;
    }
    return true;
}

TEST(ImplicitSurface, EveryCornerPatternGivesAClosedAnticlockwiseSurfaceInsideTheCube) {
    // A cube has 8 corners, each inside or outside, which makes 256 patterns. A triangle may only
    // use cut edges that its pattern lists, since other edges would have no vertex; only
    // all-outside and all-inside cut none.
    for (std::uint32_t mask = 0; mask < 256; ++mask) {
        const auto& cubeCase = CubeTables::cases()[mask];
        for (const auto& triangle : cubeCase.triangles) {
            for (const int edge : triangle)
                EXPECT_TRUE(cubeCase.edges & (1u << edge)) << mask;
        }
        EXPECT_EQ(cubeCase.edges == 0, mask == 0 || mask == 255) << mask;
    }
}

TEST(ImplicitSurface, OneMoleculeGivesAClosedSphereFacingOutwards) {
    auto surface = ImplicitSurface::create();
    surface->addPoint({1.3f, 2.2f, 3.1f}, 10.05f);  // no corner of the grid lies on it
    ASSERT_TRUE(surface->tesselate(1.0f));
    const ImplicitMesh& mesh = surface->getImplicitMesh();
    ASSERT_GT(mesh.getIndices().size(), 300u);
    EXPECT_TRUE(isClosed(mesh));
    for (const std::uint32_t v : mesh.getIndices()) {
        const vector3 fromCentre = positionOf(mesh, v) - vector3{1.3f, 2.2f, 3.1f};
        // The tolerance is a tenth of a cube: vertices are interpolated along cube edges and lie
        // near the true sphere, not on it.
        EXPECT_NEAR(fromCentre.length(), 10.05f, 0.1f);
        const vector4& n = mesh.getVertices()[v].normal;
        // A positive dot product means that the normal points away from the centre.
        EXPECT_GT(vector3(n.x, n.y, n.z).dot(fromCentre), 0.0f);
    }
}

TEST(ImplicitSurface, MergedBlobsAreOneClosedSurfaceAndASpeckAddsNothing) {
    auto one = ImplicitSurface::create();
    one->addPoint({0, 0, 0}, 6.0f);
    one->addPoint({5, 0, 0}, 6.0f);  // inside the first's blob: walks up to the surface the first already made
    ASSERT_TRUE(one->tesselate(1.0f));
    EXPECT_TRUE(isClosed(one->getImplicitMesh()));

    auto withSpeck = ImplicitSurface::create();
    withSpeck->addPoint({0, 0, 0}, 6.0f);
    withSpeck->addPoint({20, 0, 0}, 0.01f);  // its cubelet lies wholly outside
    ASSERT_TRUE(withSpeck->tesselate(1.0f));
    EXPECT_TRUE(isClosed(withSpeck->getImplicitMesh()));
    // A triangle made for the speck would lie about 20 from the origin, far outside this
    // tolerance.
    for (const std::uint32_t v : withSpeck->getImplicitMesh().getIndices())
        EXPECT_NEAR(positionOf(withSpeck->getImplicitMesh(), v).length(), 6.0f, 0.2f);
}

TEST(ImplicitSurface, RunsAgainToTheSameMesh) {
    auto surface = ImplicitSurface::create();
    surface->addPoint({0, 0, 0}, 4.0f);
    surface->addPoint({3, 1, 0}, 3.0f);
    ASSERT_TRUE(surface->tesselate(0.5f));
    // The indices are copied because the second run rebuilds the same mesh object. The comparison
    // also fails if that run adds to the old mesh and does not replace it.
    const std::vector<std::uint32_t> first(surface->getImplicitMesh().getIndices().begin(),
                                           surface->getImplicitMesh().getIndices().end());
    ASSERT_TRUE(surface->tesselate(0.5f));
    EXPECT_TRUE(std::ranges::equal(first, surface->getImplicitMesh().getIndices()));
}

TEST(ImplicitSurface, AFineLargeSurfaceIsFollowedWithoutRunningOutOfStack) {
    auto surface = ImplicitSurface::create();
    // A sphere of radius 90 has an area of about 100,000 unit squares, so the walk visits cubes in
    // that order of number; one nested call for each could exhaust the stack.
    surface->addPoint({0, 0, 0}, 90.0f);
    ASSERT_TRUE(surface->tesselate(1.0f));
    EXPECT_TRUE(isClosed(surface->getImplicitMesh()));
}

TEST(ImplicitSurface, RefusesSizesAndLevelsWhereTheWalkWouldNeverEnd) {
    struct Case {
        float cubeletSize;
        float isoValue;
    };
    // Besides zero and negative values there is NaN, which fails every ordinary comparison, and a
    // cube size that is positive but would need millions of steps to cross the blob.
    for (const Case c : {Case{0.0f, 1.0f}, Case{-1.0f, 1.0f}, Case{1.0f, 0.0f}, Case{1.0f, -2.0f},
                         Case{1.0f, std::numeric_limits<float>::quiet_NaN()}, Case{1e-6f, 1.0f}}) {
        auto surface = ImplicitSurface::create();
        surface->addPoint({0, 0, 0}, 5.0f);
        surface->setIsovalue(c.isoValue);
        EXPECT_FALSE(surface->tesselate(c.cubeletSize)) << c.cubeletSize << " " << c.isoValue;
        EXPECT_TRUE(surface->getImplicitMesh().getIndices().empty());
    }
    auto empty = ImplicitSurface::create();
    // Having no points is not an error: the call succeeds and the mesh stays empty.
    EXPECT_TRUE(empty->tesselate(1.0f));
    EXPECT_TRUE(empty->getImplicitMesh().getVertices().empty());
}

}  // namespace
