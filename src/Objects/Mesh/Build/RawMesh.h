// A mesh being built from loose triangles, for tools and importers.
#pragma once

#include "Math/Vector.h"
#include "Objects/Core/Constructor.h"
#include "Objects/Mesh/Build/ValueIndex.h"

#include <array>
#include <span>

class Geometry;
class Material;

/// A triangle as it comes: its corners' positions, texture coordinates and normals, a material number and the
/// smoothing groups it belongs to (0: flat).
struct RawPoly {
    std::array<vector3, 3> positions{};
    std::array<vector2, 3> uvs{};
    std::array<vector3, 3> normals{};
    std::int32_t material = 0;
    std::uint32_t smoothing = 0;
};

/// A triangle whose corners are indices into the merged tables of its mesh.
struct OptPoly {
    std::array<std::int32_t, 3> positions{};
    std::array<std::int32_t, 3> uvs{};
    std::array<std::int32_t, 3> normals{};
    std::int32_t material = 0;
    std::uint32_t smoothing = 0;
};

/// Merges equal positions, texture coordinates and normals into shared tables, drops triangles that have lost an
/// area, makes normals from smoothing groups, and produces a drawable geometry. Triangles sharing a position and a
/// smoothing group share its normal there; flat triangles keep their own.
class RawMesh final : public Core {
public:
    static CorePtr<RawMesh> create() { return Constructor::createRawMesh(); }

    void AppendPoly(const RawPoly& poly) { m_rawPolys.push_back(poly); }
    /// These three return the index of an equal stored value, storing the value when there is none.
    int AppendVert(const vector3& position);
    int AppendUV(const vector2& uv);
    int AppendNorm(const vector3& normal);
    /// For callers that hold merged data already: no merging.
    void AppendOptVert(const vector3& position) { m_verts.push_back(position); }
    void AppendOptUV(const vector2& uv) { m_uvs.push_back(uv); }
    void AppendOptNorm(const vector3& normal) { m_norms.push_back(normal); }
    void AppendOptPoly(const OptPoly& poly) { m_optPolys.push_back(poly); }

    /// Merges the raw triangles into the tables (adding to what is there) and orders them by material, highest
    /// first, keeping their order within a material.
    void Optimize();
    void ComputeFaceNormals();
    void ComputeVertexNormals();
    void PurgeAll();

    /// One triangle-list set per material number from 0 to the count less 1; triangles of other numbers are not
    /// drawn. The geometry borrows the materials.
    CorePtr<Geometry> produceGeometry(std::span<const Material* const> materials, bool optimize) const;

    std::span<const OptPoly> getOptPolys() const { return m_optPolys; }
    std::span<const vector3> getVerts() const { return m_verts; }
    std::span<const vector2> getUVs() const { return m_uvs; }
    std::span<const vector3> getNorms() const { return m_norms; }

private:
    friend class Constructor;
    RawMesh() = default;

    std::vector<RawPoly> m_rawPolys;
    std::vector<OptPoly> m_optPolys;
    ValueIndex m_vertHash;
    ValueIndex m_uvHash;
    ValueIndex m_normHash;
    std::vector<vector3> m_verts;
    std::vector<vector2> m_uvs;
    std::vector<vector3> m_faceNormals;
    std::vector<vector3> m_norms;
};
