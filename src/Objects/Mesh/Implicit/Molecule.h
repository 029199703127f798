// The spheres whose blended field an implicit surface is made of.
#pragma once

#include "Math/Vector.h"

#include <memory>
#include <vector>

/// One sphere of a blob surface. Its field at a point is radius squared over squared distance.
struct Molecule {
    vector3 centre;
    float radius = 144.0f;
};

/// The molecules of a surface, in the order they were added; the order decides where tracking starts.
class MoleculeList {
public:
    void add(std::unique_ptr<Molecule> molecule) { m_molecules.push_back(std::move(molecule)); }
    const Molecule& operator[](int index) const { return *m_molecules[static_cast<std::size_t>(index)]; }
    int size() const { return static_cast<int>(m_molecules.size()); }
    void clear() { m_molecules.clear(); }

    /// The box of the centres, widened on every side by the largest radius (at least 0).
    void findMinMax(vector3& min, vector3& max) const;

private:
    std::vector<std::unique_ptr<Molecule>> m_molecules;
};

/// Evaluates the summed field of a molecule list.
class ImplicitSurfaceSampler {
public:
    explicit ImplicitSurfaceSampler(const MoleculeList* molecules = nullptr) : m_molecules(molecules) {}

    /// At a molecule's own centre its term is radius squared.
    float value(const vector3& point) const;

private:
    const MoleculeList* m_molecules = nullptr;
};
