/*
 * Finds the box around a set of spheres and sums their fields at a point, at a cost that grows
 * with the number of molecules.
 */
#include "Objects/Mesh/Implicit/Molecule.h"

#include <algorithm>
#include <limits>

void MoleculeList::findMinMax(vector3& min, vector3& max) const {
    constexpr float kHuge = std::numeric_limits<float>::max();
    // Starting inverted lets the first centre replace both ends; an empty list leaves the box
    // inverted.
    min = vector3::all(kHuge);
    max = vector3::all(-kHuge);
    float widest = 0.0f;
    for (const auto& molecule : m_molecules) {
        for (int axis = 0; axis < 3; ++axis) {
            min[axis] = std::min(min[axis], molecule->centre[axis]);
            max[axis] = std::max(max[axis], molecule->centre[axis]);
        }
        widest = std::max(widest, molecule->radius);
    }
    min -= vector3::all(widest);
    max += vector3::all(widest);
}

float ImplicitSurfaceSampler::value(const vector3& point) const {
    float sum = 0.0f;
    if (!m_molecules)
        return sum;
    for (int i = 0; i < m_molecules->size(); ++i) {
        const Molecule& molecule = (*m_molecules)[i];
        const float radiusSq = molecule.radius * molecule.radius;
        const float distanceSq = (point - molecule.centre).lengthSq();
        // Radius 2 gives 4 / 16 = 0.25 at distance 4 and 1 at distance 2, on the sphere; the
        // centre itself would divide by zero.
        const float term = distanceSq > 0.0f ? radiusSq / distanceSq : radiusSq;
        // A NaN term fails this test and is left out of the sum.
        if (term > 0.0f)
            sum += term;
    }
    return sum;
}
