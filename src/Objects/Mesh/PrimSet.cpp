/*
 * Draws one run of indices, either through an applied vertex array or straight from the array's
 * client copy, and adds to the caller's counters.
 */
#include "Objects/Mesh/PrimSet.h"

#include "Lumenor/rndTable.h"
#include "Objects/StateBlock/StateBlockMeasure.h"

void PrimSet::render(VertexArray& vertices, bool applyArray, VertexMask mask, int* polyCounter) const {
    const ScopedVertexArray applied(applyArray ? &vertices : nullptr, mask);
    // Nothing is drawn or counted if the array could not be applied here or, without applyArray,
    // was not applied beforehand.
    if (applyArray ? !applied : !vertices.isApplied())
        return;
    Core::getTable()->drawIndexed(m_prim, getNumIndices(), m_indices.data());
    StateBlockMeasure::Instance().RenderCall(m_prim, getNumIndices());
    if (polyCounter)
        *polyCounter += getNumIndices() / 3;
}

void PrimSet::renderDirect(VertexArray* vertices, VertexMask mask, int* vertexCounter, int* polyCounter) const {
    if (vertices && !vertices->getFatData().empty()) {
        Core::getTable()->drawImmediateIndexed(m_prim, getNumIndices(), vertices->getFatData().data(), m_indices.data(),
                                               mask == VertexArray::kOwnMask ? vertices->getFatMask() : mask);
    } else if (vertices) {
        // The counter is held back because the polygons are added below; passing it on would count
        // them twice.
        render(*vertices, true, mask, nullptr);
    }
    if (vertexCounter)
        *vertexCounter += getNumIndices();
    if (polyCounter)
        *polyCounter += getNumIndices() / 3;
}
