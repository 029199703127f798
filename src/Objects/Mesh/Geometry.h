#pragma once

#include "Objects/Mesh/DisplayList.h"
#include "Objects/Mesh/Mesh.h"
#include "Objects/Mesh/PrimSet.h"

class Material;

/// A piece of mesh built at run time: one vertex array, and the index sets of each material. It also keeps the counts
/// of what such meshes have drawn.
class Geometry final : public Core {
public:
    struct Stats {
        int vertices = 0;
        int polygons = 0;
    };

    static CorePtr<Geometry> create() { return Constructor::create<Geometry>(); }

    /// The materials and a borrowed array must outlive the geometry.
    void addPrimSet(const Material* material, PrimSet set);
    /// Null when the material has no sets.
    const PrimSetList* getPrimSetList(const Material* material) const;
    void setPrimSetList(const Material* material, PrimSetList list);
    void setVertexArray(CorePtr<VertexArray> owned);
    void setVertexArray(VertexArray* borrowed);
    VertexArray* getVertexArray() const { return m_vertexArray; }

    /// Has the display list recorded anew.
    void setDirty() { m_displayList.reset(); }
    void clear();
    void render(Mesh::LockType lockType);

    /// Replaying a display list is not counted.
    static Stats getStats();
    static void setStats(const Stats& stats);

private:
    struct RepStruct {
        const Material* material = nullptr;
        PrimSetList list;
    };

    PrimSetList& listFor(const Material* material);
    void renderDirect();

    std::vector<RepStruct> m_reps;  // in the order of first use
    CorePtr<VertexArray> m_ownedVertexArray;
    VertexArray* m_vertexArray = nullptr;
    DisplayList m_displayList;
};
