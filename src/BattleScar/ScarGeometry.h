// The steps that every kind of battle scar takes to cut a decal out of a reference mesh: gather the triangles that a
// sphere around the hit touches, weigh them by how much of them lies inside it, choose a texture frame, project
// texture coordinates and drop what falls outside the picture. Also the image edits that fade scar textures out at
// their borders, and the effects that a scar carries.
//
// A triangle list is a list of vertex indices in threes; every triangle has three vertices of its own. The lists that
// these functions fill for their own use are shared, so calls must not nest.
#pragma once

#include "BattleScar/BattleScarManager.h"
#include "Lumenor/RenderTypes.h"
#include "Lumenor/Vertex.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct ScarMeshEntry;

/// How a scar's picture lies on the hull: its centre, its normal, its two axes and how much it is stretched.
struct ScarFrame {
    vector3 origin;
    vector3 normal;
    vector3 uAxis;
    vector3 vAxis;
    float scaleU = 0.0f;
    float scaleV = 0.0f;
};

/// What a projection gives its scar object: the rows are the u axis, the v axis and the normal.
struct ScarProjection {
    matrix3 frame;
    vector3 centre;
};

/// The geometry that a scar is being made of, reused from request to request.
struct ScarScratch {
    std::vector<FatVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::uint16_t> triangleIds;
};
ScarScratch& scarScratch();

// Gathering

/// The triangles that the sphere touches, three new vertices each, with their ids. Returns their number.
std::size_t gatherSphereTriangles(const vector3& centre, float radius, const DecalRefMesh& mesh,
                                  std::vector<FatVertex>& outVertices, std::vector<std::uint16_t>& outIndices,
                                  std::vector<std::uint16_t>& outTriangleIds);
/// Appends the vertices of the given triangles.
void gatherTriangles(std::span<const std::uint16_t> triangleIds, const DecalRefMesh& mesh,
                     std::vector<FatVertex>& outVertices);

// Weighing

float triangleArea(const vector3& a, const vector3& b, const vector3& c);
/// The part of the triangle inside the sphere: the area of the leaves, down to `budget` of them or to `minArea`,
/// whose centroids lie strictly inside.
float areaInSphere(const vector3& a, const vector3& b, const vector3& c, float area, const vector3& centre,
                   float radiusSquared, int budget, float minArea);
/// Appends one weight for each triangle and returns their sum.
float triangleAreasInSphere(std::span<const FatVertex> vertices, std::span<const std::uint16_t> triangleList,
                            const vector3& centre, float radiusSquared, int budget, float minArea,
                            std::vector<float>& outAreas);
/// Makes the weights sum to 1; weights that add up to nothing all become equal.
void normaliseWeights(std::vector<float>& weights, float total);

// Frame

vector3 weightedNormal(std::span<const FatVertex> vertices, std::span<const std::uint16_t> triangleList,
                       std::span<const float> weights);
/// How much a picture laid along `normal` stretches over the triangles: 1 when they all face along it.
float stretchFactor(const vector3& normal, std::span<const FatVertex> vertices,
                    std::span<const std::uint16_t> triangleList);
/// A random v axis across the normal, from the render stream, and the u axis that completes the frame.
void randomTangentFrame(const vector3& normal, vector3& outUAxis, vector3& outVAxis);
/// The frame of a new scar at `centre`.
ScarFrame buildScarFrame(std::span<const FatVertex> vertices, std::span<const std::uint16_t> triangleList,
                         const vector3& centre, float radius);

// Texture coordinates

/// Sets the picture's coordinates: the origin maps to (0.5, 0.5), a point `c` along the u axis to 0.5 + a / 2.
ScarProjection projectTexCoords(const vector3& origin, const vector3& normal, const vector3& uAxis,
                                const vector3& vAxis, float a, float b, float c, std::span<FatVertex> vertices);
/// False when the triangle lies wholly beyond one edge of the unit square, along the axes that clip.
bool insideTexSquare(const vector2& a, const vector2& b, const vector2& c, bool clipU, bool clipV);
/// Keeps the triangles that reach into the unit square, renumbered in order.
void cullOutsideTexSquare(std::vector<FatVertex>& vertices, std::vector<std::uint16_t>& triangleList,
                          std::vector<std::uint16_t>& triangleIds, bool clipU, bool clipV);

// Textures: edits for the texture registry, which make the edges of 32-bit pictures clear.

/// All four borders.
void clearBorderAlpha(TextureFormat format, int level, int width, int height, void* pixels);
/// The first and last pixel of every row.
void clearSideAlpha(TextureFormat format, int level, int width, int height, void* pixels);
/// The first and last row.
void clearEndAlpha(TextureFormat format, int level, int width, int height, void* pixels);

// Effects

/// Starts an effect on the first piece of a scar, at the centre of its picture and turned with its frame.
void startScarEffect(BattleScarManager::Object& object, std::string_view effectName, float scale);
/// Starts an effect on a piece; the piece keeps it, started or not.
void startEntryEffect(BattleScarManager::Object& object, ScarMeshEntry& entry, std::string_view effectName, float scale,
                      const matrix4& local);
