/*
 * Turns the reference-mesh triangles near a hit into textured decal geometry. Gathering copies
 * each triangle out as three unshared vertices, and buildScarFrame weighs the triangles by their
 * area within the sphere to derive a normal, random tangents and a stretch. projectTexCoords then
 * writes uv[0], which cullOutsideTexSquare reads, so projection has to come first. Triangle t owns
 * index slots 3t to 3t + 2 and id t, and culling keeps these lists matched. The pixel edits and
 * effect starters work apart from that geometry.
 */
#include "BattleScar/ScarGeometry.h"

#include "BattleScar/Decal/DecalRefMesh.h"
#include "BattleScar/ScarObject.h"
#include "FX/FXManager.h"
#include "Math/Scalar.h"
#include "Sim/GameRandomStreams.h"

#include <cmath>
#include <numbers>

namespace {

constexpr std::size_t kCorners = 3;
constexpr float kThird = 0.33333334f;
/// How often a triangle may be split to weigh it: into this many leaves at most.
constexpr int kAreaBudget = 16;
/// A triangle smaller than this share of the sphere's disc is not split.
constexpr float kLeastSplitShare = 0.05f;
/// A normal that leans this far along an axis may stand in for it when a tangent is solved for.
constexpr float kAxisLean = 0.3f;

vector3 positionOf(const FatVertex& vertex) {
    return vertex.position.xyz();
}

vector3 summedNormal(std::span<const FatVertex> vertices, std::span<const std::uint16_t> triangleList,
                     std::size_t triangle) {
    vector3 sum;
    for (std::size_t c = 0; c < kCorners; ++c)
        sum += vertices[triangleList[kCorners * triangle + c]].normal.xyz();
    return sum;
}

// Positions and normals have separate index arrays in the mesh, both with a triangle's corners at
// 3 * id to 3 * id + 2, so triangle 5 reads slots 15 to 17 of each. Corners are copied even where
// triangles share them, which lets each triangle carry its own texture coordinates.
void appendVertices(const DecalRefMesh& mesh, std::uint16_t id, std::vector<FatVertex>& out) {
    for (std::size_t c = 0; c < kCorners; ++c) {
        const std::size_t k = kCorners * id + c;
        FatVertex vertex;
        vertex.position = vector4::fromVector3(mesh.getPositions()[mesh.getPositionIndices()[k]], 1.0f);
        vertex.normal = vector4::fromVector3(mesh.getNormals()[mesh.getNormalIndices()[k]], 1.0f);
        out.push_back(vertex);
    }
}

/// The alpha of one pixel of a 32-bit picture.
template <class Clear>
void clearAlpha(TextureFormat format, int width, int height, void* pixels, Clear clear) {
    if (format != TextureFormat::RGBA8888 || !pixels || width <= 0 || height <= 0)
        return;
    auto* bytes = static_cast<std::uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are taken as packed without padding: in a picture 4 wide, pixel (1, 2) has its
            // alpha at byte 4 * (2 * 4 + 1) + 3 = 39.
            if (clear(x, y))
                bytes[4 * (static_cast<std::size_t>(y) * width + x) + 3] = 0;
        }
    }
}

}  // namespace

ScarScratch& scarScratch() {
    static ScarScratch scratch;
    return scratch;
}

// Gathering

std::size_t gatherSphereTriangles(const vector3& centre, float radius, const DecalRefMesh& mesh,
                                  std::vector<FatVertex>& outVertices, std::vector<std::uint16_t>& outIndices,
                                  std::vector<std::uint16_t>& outTriangleIds) {
    outVertices.clear();
    outIndices.clear();
    outTriangleIds.clear();
    // On a count of 0 the ids are cleared again, so that all three lists come back empty together.
    if (mesh.findTriangles(centre, radius, outTriangleIds) == 0) {
        outTriangleIds.clear();
        return 0;
    }
    gatherTriangles(outTriangleIds, mesh, outVertices);
    for (std::size_t k = 0; k < outVertices.size(); ++k)
        outIndices.push_back(static_cast<std::uint16_t>(k));
    return outTriangleIds.size();
}

void gatherTriangles(std::span<const std::uint16_t> triangleIds, const DecalRefMesh& mesh,
                     std::vector<FatVertex>& outVertices) {
    for (const std::uint16_t id : triangleIds)
        appendVertices(mesh, id, outVertices);
}

// Weighing

float triangleArea(const vector3& a, const vector3& b, const vector3& c) {
    return 0.5f * (b - a).cross(c - a).length();
}

// Splits at the edge midpoints into four triangles of equal area and hands each a quarter of the
// budget: 16 goes to 4, then 1, which gives at most two levels and 16 leaves. The area is passed
// down instead of being recomputed, so the first call must give the triangle's real area.
float areaInSphere(const vector3& a, const vector3& b, const vector3& c, float area, const vector3& centre,
                   float radiusSquared, int budget, float minArea) {
    // A leaf counts whole or not at all. For a radius of 2, buildScarFrame's minArea is about
    // 0.63, so a triangle of area 2 splits once into leaves of 0.5 and stops, although each still
    // has a budget of 4.
    if (area < minArea || budget < 4) {
        const vector3 centroid = (a + b + c) * kThird;
        return radiusSquared > (centroid - centre).lengthSq() ? area : 0.0f;
    }
    const vector3 ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, ca = (c + a) * 0.5f;
    const float quarter = area * 0.25f;
    const int share = budget / 4;
    return areaInSphere(a, ab, ca, quarter, centre, radiusSquared, share, minArea) +
           areaInSphere(ab, b, bc, quarter, centre, radiusSquared, share, minArea) +
           areaInSphere(ca, bc, c, quarter, centre, radiusSquared, share, minArea) +
           areaInSphere(ab, bc, ca, quarter, centre, radiusSquared, share, minArea);
}

float triangleAreasInSphere(std::span<const FatVertex> vertices, std::span<const std::uint16_t> triangleList,
                            const vector3& centre, float radiusSquared, int budget, float minArea,
                            std::vector<float>& outAreas) {
    float total = 0.0f;
    for (std::size_t t = 0; t + 2 < triangleList.size(); t += kCorners) {
        const vector3 a = positionOf(vertices[triangleList[t]]);
        const vector3 b = positionOf(vertices[triangleList[t + 1]]);
        const vector3 c = positionOf(vertices[triangleList[t + 2]]);
        const float area = areaInSphere(a, b, c, triangleArea(a, b, c), centre, radiusSquared, budget, minArea);
        outAreas.push_back(area);
        total += area;
    }
    return total;
}

// The total must be the sum of these weights: 1 and 3 with a total of 4 become 0.25 and 0.75. It
// is 0 when no leaf's centroid falls inside the sphere, as when the sphere only grazes the
// triangles; equal weights then still give weightedNormal something to add up.
void normaliseWeights(std::vector<float>& weights, float total) {
    for (float& weight : weights)
        weight = total > 0.0f ? weight / total : 1.0f / static_cast<float>(weights.size());
}

// Frame

vector3 weightedNormal(std::span<const FatVertex> vertices, std::span<const std::uint16_t> triangleList,
                       std::span<const float> weights) {
    vector3 sum;
    // Each triangle's normal is brought to unit length first, so that the weight alone decides its
    // influence.
    for (std::size_t t = 0; t < triangleList.size() / kCorners && t < weights.size(); ++t)
        sum += summedNormal(vertices, triangleList, t).normalized() * weights[t];
    return sum.normalized();
}

// Averages 1 / |cos| of the angle between each triangle's normal and the given one, regardless of
// area. One triangle facing along it and one tilted by 60 degrees give (1 + 2) / 2 = 1.5. The
// absolute value makes faces turned away count like the others, and the test on g avoids dividing
// by zero for edge-on triangles.
float stretchFactor(const vector3& normal, std::span<const FatVertex> vertices,
                    std::span<const std::uint16_t> triangleList) {
    const std::size_t triangles = triangleList.size() / kCorners;
    float stretch = 0.0f;
    for (std::size_t t = 0; t < triangles; ++t) {
        const float g = std::fabs(normal.dot(summedNormal(vertices, triangleList, t).normalized()));
        if (g > 0.0f)
            stretch += (1.0f / g) * (1.0f / static_cast<float>(triangles));
    }
    return stretch;
}

// Two components are random and the third is solved from n.dot(t) = 0. For n = (0, 0.6, 0.8), r1 =
// 0.5 and r2 = 0.4, z becomes -0.24 / 0.8 = -0.3. The cases keep the divisor well away from zero:
// a unit normal whose z and x are both below 0.3 in size has a y above 0.9.
void randomTangentFrame(const vector3& n, vector3& outUAxis, vector3& outVAxis) {
    RandomStream& random = gameRandom().m_randyRender;
    vector3 t;
    // Draws again when both numbers are zero, since that leaves no direction to normalise.
    do {
        const float r1 = random.randFloat();
        const float r2 = random.randFloat();
        if (std::fabs(n.z) >= kAxisLean)
            t = {r1, r2, (-n.x * r1 - n.y * r2) / n.z};
        else if (std::fabs(n.x) >= kAxisLean)
            t = {(-n.y * r1 - n.z * r2) / n.x, r1, r2};
        else if (n.y != 0.0f)
            t = {r1, (-n.x * r1 - n.z * r2) / n.y, r2};
        else
            t = {r1, 0.0f, r2};  // no unit normal: any direction will do
    } while (t.isZero());
    outVAxis = t.normalized();
    outUAxis = n.cross(outVAxis);
}

ScarFrame buildScarFrame(std::span<const FatVertex> vertices, std::span<const std::uint16_t> triangleList,
                         const vector3& centre, float radius) {
    std::vector<float> weights;
    const float minArea = radius * std::numbers::pi_v<float> * radius * kLeastSplitShare;
    const float total =
        triangleAreasInSphere(vertices, triangleList, centre, radius * radius, kAreaBudget, minArea, weights);
    normaliseWeights(weights, total);
    ScarFrame frame;
    frame.origin = centre;
    frame.normal = weightedNormal(vertices, triangleList, weights);
    randomTangentFrame(frame.normal, frame.uAxis, frame.vAxis);
    frame.scaleU = frame.scaleV = stretchFactor(frame.normal, vertices, triangleList);
    return frame;
}

// Texture coordinates

ScarProjection projectTexCoords(const vector3& origin, const vector3& normal, const vector3& uAxis,
                                const vector3& vAxis, float a, float b, float c, std::span<FatVertex> vertices) {
    // The projection is flat: distance along the normal does not change the coordinates. With a =
    // 1 and c = 4, a point 4 units along u lands at 4 / 8 + 0.5 = 1, and one 6 units along at
    // 1.25, outside the picture.
    for (FatVertex& vertex : vertices) {
        const vector3 offset = positionOf(vertex) - origin;
        vertex.uv[0] = {a / (2.0f * c) * uAxis.dot(offset) + 0.5f, b / (2.0f * c) * vAxis.dot(offset) + 0.5f};
    }
    return {matrix3::fromRows(uAxis, vAxis, normal), origin};
}

// Errs towards keeping: the triangle (1.5, 0.6), (0.6, 1.5), (1.5, 1.5) misses the square yet
// passes, because no single edge has all three corners beyond it. Corners lying exactly on an edge
// count as beyond it.
bool insideTexSquare(const vector2& a, const vector2& b, const vector2& c, bool clipU, bool clipV) {
    if (clipU && ((a.x <= 0.0f && b.x <= 0.0f && c.x <= 0.0f) || (a.x >= 1.0f && b.x >= 1.0f && c.x >= 1.0f)))
        return false;
    return !(clipV && ((a.y <= 0.0f && b.y <= 0.0f && c.y <= 0.0f) || (a.y >= 1.0f && b.y >= 1.0f && c.y >= 1.0f)));
}

void cullOutsideTexSquare(std::vector<FatVertex>& vertices, std::vector<std::uint16_t>& triangleList,
                          std::vector<std::uint16_t>& triangleIds, bool clipU, bool clipV) {
    static ScarScratch kept;
    kept.vertices.clear();
    kept.indices.clear();
    kept.triangleIds.clear();
    for (std::size_t t = 0; t < triangleList.size() / kCorners && t < triangleIds.size(); ++t) {
        const FatVertex& a = vertices[triangleList[kCorners * t]];
        const FatVertex& b = vertices[triangleList[kCorners * t + 1]];
        const FatVertex& c = vertices[triangleList[kCorners * t + 2]];
        if (!insideTexSquare(a.uv[0], b.uv[0], c.uv[0], clipU, clipV))
            continue;
        // Copying the corners afresh keeps vertices unshared and in order: dropping the middle one
        // of three triangles with ids 7, 9 and 12 leaves indices 0 to 5 and ids 7 and 12.
        for (const FatVertex* corner : {&a, &b, &c}) {
            kept.indices.push_back(static_cast<std::uint16_t>(kept.vertices.size()));
            kept.vertices.push_back(*corner);
        }
        kept.triangleIds.push_back(triangleIds[t]);
    }
    // Swapping trades buffers with the static lists, so their capacity is reused by the next call.
    vertices.swap(kept.vertices);
    triangleList.swap(kept.indices);
    triangleIds.swap(kept.triangleIds);
}

// Textures

void clearBorderAlpha(TextureFormat format, int, int width, int height, void* pixels) {
    // The border is one pixel wide at whatever size is passed, so a 4 x 4 picture keeps its middle
    // 2 x 2 pixels and a 2 x 2 one turns fully clear.
    clearAlpha(format, width, height, pixels,
               [&](int x, int y) { return x == 0 || y == 0 || x == width - 1 || y == height - 1; });
}

void clearSideAlpha(TextureFormat format, int, int width, int height, void* pixels) {
    clearAlpha(format, width, height, pixels, [&](int x, int) { return x == 0 || x == width - 1; });
}

void clearEndAlpha(TextureFormat format, int, int width, int height, void* pixels) {
    clearAlpha(format, width, height, pixels, [&](int, int y) { return y == 0 || y == height - 1; });
}

// Effects

void startScarEffect(BattleScarManager::Object& object, std::string_view effectName, float scale) {
    if (object.getMeshes().empty())
        return;
    // The frame holds its axes as rows; transposing makes them the columns of the effect's local
    // matrix.
    const matrix4 local = matrix4::fromMatrix3(object.getFrame().transposed(), object.getFrameCentre());
    startEntryEffect(object, *object.getMeshes().front(), effectName, scale, local);
}

// Without an FX manager the entry records a default handle beside the name, scale and local
// matrix. The local matrix is stored because Object::setTransform combines it with the new
// transform whenever the scar moves.
void startEntryEffect(BattleScarManager::Object& object, ScarMeshEntry& entry, std::string_view effectName, float scale,
                      const matrix4& local) {
    FXManager* fx = FXManager::instance();
    const FXHandle effect = fx ? fx->startEffect(effectName) : FXHandle{};
    if (fx) {
        fx->setTransform(effect, object.getTransform() * local);
        fx->setScale(effect, scale);
    }
    entry.effects.push_back({std::string(effectName), scale, effect, local});
    object.noteEffectStarted();
}
