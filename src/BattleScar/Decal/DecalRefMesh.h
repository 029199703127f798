#pragma once

#include "BattleScar/Decal/TriangleGrid.h"

#include <optional>
#include <string>
#include <string_view>

class IFF;

/// A simplified copy of a ship's surface, in the space of one joint, from which battle scars are cut.
///
/// Corner k (of triangle k / 3) is at getPositions()[getPositionIndices()[k]], and its normal is found likewise.
class DecalRefMesh {
public:
    DecalRefMesh() = default;
    DecalRefMesh(const DecalRefMesh&) = delete;
    DecalRefMesh& operator=(const DecalRefMesh&) = delete;
    ~DecalRefMesh();

    /// Reads the BSRM form whose handler is running, and enters the mesh in the registry. False for a damaged form.
    bool load(IFF& iff, std::string_view objectName);

    /// Its name in the registry.
    std::string getKey() const;
    const std::string& getObjectName() const { return m_objectName; }
    const std::string& getMeshName() const { return m_meshName; }
    const std::string& getJointName() const { return m_jointName; }

    const std::vector<vector3>& getPositions() const { return m_positions; }
    const std::vector<std::uint16_t>& getPositionIndices() const { return m_positionIndices; }
    const std::vector<vector3>& getNormals() const { return m_normals; }
    const std::vector<std::uint16_t>& getNormalIndices() const { return m_normalIndices; }
    std::size_t getNumTriangles() const { return m_positionIndices.size() / 3; }
    triangle getTriangle(std::size_t id) const;

    /// Fills `out` with the triangles that a sphere touches, and returns their number. A sphere that misses the
    /// bounding sphere leaves `out` alone.
    std::size_t findTriangles(const vector3& centre, float radius, std::vector<std::uint16_t>& out) const;

private:
    void addChunkHandlers(IFF& iff);
    bool isConsistent() const;

    std::string m_objectName;
    std::string m_meshName;
    std::string m_jointName;
    vector4 m_sphere;
    std::optional<AABB> m_box;
    std::vector<vector3> m_positions;
    std::vector<std::uint16_t> m_positionIndices;
    std::vector<vector3> m_normals;
    std::vector<std::uint16_t> m_normalIndices;
    std::optional<TriangleGrid> m_grid;
};
