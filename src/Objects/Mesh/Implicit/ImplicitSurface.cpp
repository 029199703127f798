/*
 * Joins the field, grid, polygoniser and tracker that turn spheres into a mesh. The constructor
 * links them by pointers to sibling members, so the object has to stay at one address; changed
 * points or a changed iso value show in the mesh only after the next tesselate.
 */
#include "Objects/Mesh/Implicit/ImplicitSurface.h"

#include "Objects/Core/Constructor.h"

ImplicitSurface::ImplicitSurface() : m_sampler(&m_molecules) {
    m_polygonizer.setSampler(&m_sampler);
    m_polygonizer.setImplicitMesh(&m_mesh);
    m_tracker.setMarchingCube(&m_cube);
    m_tracker.setPolygonizer(&m_polygonizer);
}

void ImplicitSurface::addPoint(const vector3& centre, float radius) {
    m_molecules.add(std::make_unique<Molecule>(Molecule{centre, radius}));
}

void ImplicitSurface::setPoints(std::span<const vector3> centres, float radius) {
    m_molecules.clear();
    for (const vector3& centre : centres)
        addPoint(centre, radius);
}

bool ImplicitSurface::tesselate(float cubeletSize) {
    return m_tracker.tesselate(m_molecules, cubeletSize, m_isoValue);
}

CorePtr<ImplicitSurface> Constructor::createImplicitSurface() {
    return create<ImplicitSurface>();
}
