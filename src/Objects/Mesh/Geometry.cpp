/*
 * Keeps a vertex array with index sets per material and draws them, either directly or through a
 * recorded display list. Changes to the sets or the array go through setDirty, which drops the
 * recording so that the next display-list render makes a new one. The drawing counts are shared by
 * all geometries.
 */
#include "Objects/Mesh/Geometry.h"

#include <algorithm>

namespace {
Geometry::Stats s_stats;
}

Geometry::Stats Geometry::getStats() {
    return s_stats;
}

void Geometry::setStats(const Stats& stats) {
    s_stats = stats;
}

const PrimSetList* Geometry::getPrimSetList(const Material* material) const {
    const auto found = std::find_if(m_reps.begin(), m_reps.end(),
                                    [material](const RepStruct& rep) { return rep.material == material; });
    return found == m_reps.end() ? nullptr : &found->list;
}

// The reference points into a vector element, so it holds only until another material is added.
PrimSetList& Geometry::listFor(const Material* material) {
    setDirty();
    if (const PrimSetList* list = getPrimSetList(material))
        return const_cast<PrimSetList&>(*list);
    return m_reps.emplace_back(RepStruct{material, {}}).list;
}

void Geometry::addPrimSet(const Material* material, PrimSet set) {
    listFor(material).push_back(std::move(set));
}

void Geometry::setPrimSetList(const Material* material, PrimSetList list) {
    listFor(material) = std::move(list);
}

void Geometry::setVertexArray(CorePtr<VertexArray> owned) {
    // The pointer is read before the move empties owned, and it changes over before the old array
    // is released.
    setVertexArray(owned.get());
    m_ownedVertexArray = std::move(owned);
}

void Geometry::setVertexArray(VertexArray* borrowed) {
    setDirty();
    m_vertexArray = borrowed;
}

void Geometry::clear() {
    m_reps.clear();
    setVertexArray(CorePtr<VertexArray>());
}

void Geometry::render(Mesh::LockType lockType) {
    if (!m_vertexArray || m_vertexArray->isApplied())
        return;
    // A recording is kept until setDirty drops it. When the renderer has no list to give, the
    // geometry is drawn directly.
    if (lockType == Mesh::LockType::DisplayList && (m_displayList || m_displayList.record([this] { renderDirect(); })))
        m_displayList.call();
    else
        renderDirect();
}

void Geometry::renderDirect() {
    const ScopedVertexArray applied(m_vertexArray);
    if (!applied)
        return;
    s_stats.vertices += static_cast<int>(m_vertexArray->getNumVertices());
    for (const RepStruct& rep : m_reps) {
        for (const PrimSet& set : rep.list) {
            if (set.containsData())
                set.render(*m_vertexArray, false, VertexArray::kOwnMask, &s_stats.polygons);
        }
    }
}
