// A smooth blended surface around a set of spheres, turned into triangles: asteroids and nebulae are made of them.
#pragma once

#include "Objects/Core/Constructor.h"
#include "Objects/Mesh/Implicit/CubePolygonizer.h"
#include "Objects/Mesh/Implicit/ImplicitMesh.h"
#include "Objects/Mesh/Implicit/MarchingCube.h"
#include "Objects/Mesh/Implicit/Molecule.h"
#include "Objects/Mesh/Implicit/SurfaceTracker.h"

#include <span>

/// The surface is where the summed field of the molecules equals the iso value (1 unless set): for one molecule,
/// its sphere. Tesselating samples the field only in cubelets next to the surface, so a run costs about the
/// surface's area in cubelets.
class ImplicitSurface final : public Core {
public:
    static CorePtr<ImplicitSurface> create() { return Constructor::createImplicitSurface(); }

    void addPoint(const vector3& centre, float radius);
    void addPoint(float x, float y, float z, float radius) { addPoint({x, y, z}, radius); }
    void setPoints(std::span<const vector3> centres, float radius);
    void setIsovalue(float isoValue) { m_isoValue = isoValue; }

    const MoleculeList& getMoleculeList() const { return m_molecules; }
    const ImplicitMesh& getImplicitMesh() const { return m_mesh; }

    /// Rebuilds the mesh with cubelets of about `cubeletSize`. False, with an empty mesh, when the size or the iso
    /// value is not a positive number or the grid would be too fine.
    bool tesselate(float cubeletSize);
    void render() const { m_mesh.render(Core::getTable()); }

private:
    friend class Constructor;
    ImplicitSurface();

    MoleculeList m_molecules;
    ImplicitSurfaceSampler m_sampler;
    MarchingCube m_cube;
    ImplicitMesh m_mesh;
    CubePolygonizer m_polygonizer;
    SurfaceTracker m_tracker;
    float m_isoValue = 1.0f;
};
