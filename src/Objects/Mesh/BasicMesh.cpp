/*
 * Loads, prepares and draws a mesh made of triangle groups. Loading fills vertex and index lists,
 * optimize() measures the bounding sphere and moves the vertices into vertex arrays, and
 * createDisplayLists() can then record array and indices into a display list. Each step takes away
 * the data of the one before, so the order matters, and a group that has not been optimized draws
 * nothing. Drawing always stands between a successful apply() and an unapply(), with one draw for
 * each active pass of a shader.
 */
#include "Objects/Mesh/BasicMesh.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Mesh/MeshData.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/StateBlock/StateBlockMeasure.h"
#include "Orvask/IFF.h"

namespace {

using namespace VertexComponent;

/// A mesh that is fainter than one step of a colour channel is not drawn.
constexpr float kLeastFade = 1.0f / 255.0f;

/// Lets through the variables of one pass.
class PassFilter final : public CompoundStateBlock::ExecuteVarFilter {
public:
    explicit PassFilter(const StateCommandBlock& pass) : m_pass(pass) {}
    bool acceptVariable(const StateVariableInstance::Var&) const override { return true; }
    // Commands are matched by the address of their block, so the pass must be the very block that
    // owns them.
    bool acceptCommand(const StateCommand& command) const override { return command.owner == &m_pass; }

private:
    const StateCommandBlock& m_pass;
};

// The shadowSM pass fades in black, other passes in white; only the alpha follows the fade.
vector4 fadeColour(const StateCommandBlock& pass, float fade) {
    const float brightness = pass.getName() == "shadowSM" ? 0.0f : 1.0f;
    return {vector3::all(brightness), fadeAlphaForPass(pass.getName(), fade)};
}

// Has to count the same components that readVertex() takes from the chunk, since the vertex count
// is checked against this size. Texture coordinates count once, although they fill several sets.
std::size_t storedVertexSize(VertexMask stored) {
    const auto sizeIf = [stored](VertexMask bit, std::size_t size) { return stored & bit ? size : 0; };
    return sizeIf(Position, sizeof(vector4)) + sizeIf(Normal, sizeof(vector4)) + sizeIf(Colour, sizeof(std::uint32_t)) +
           sizeIf(TexCoord0, sizeof(vector2)) + sizeIf(Tangent, sizeof(vector3)) + sizeIf(Binormal, sizeof(vector3));
}

FatVertex readVertex(IFFChunk& chunk, VertexMask stored) {
    FatVertex vertex;
    // The reads follow the order of the components in the chunk and must not be rearranged. A
    // component that is not stored gets a fixed default and consumes nothing.
    vertex.position = stored & Position ? chunk.get<vector4>() : vector4(1, 0, 0, 1);
    vertex.normal = stored & Normal ? chunk.get<vector4>() : vector4(0, 0, 1, 1);
    if (stored & Colour)
        vertex.colour = unpackMeshColour(chunk.get<std::uint32_t>());
    if (stored & TexCoord0)
        std::fill_n(vertex.uv, kVertexTexCoordSets, chunk.get<vector2>());
    vertex.tangent = stored & Tangent ? chunk.get<vector3>() : vector3::unitX();
    vertex.binormal = stored & Binormal ? chunk.get<vector3>() : vector3::unitY();
    return vertex;
}

bool readVertices(IFFChunk& chunk, VertexMask stored, std::vector<FatVertex>& vertices) {
    std::uint32_t count = 0;
    // The count is checked before memory is reserved for it. The size is raised to 1 for a mask
    // with none of the known components.
    if (!chunk.readCount(count, std::max<std::size_t>(storedVertexSize(stored), 1)))
        return false;
    vertices.reserve(count);
    while (vertices.size() < count) {
        // One infinite or NaN position refuses the whole list, before it can reach the bounding
        // sphere.
        if (!vertices.emplace_back(readVertex(chunk, stored)).position.xyz().isFinite())
            return false;
    }
    return true;
}

// The vertices must be read first, as each index is checked against their number: with 4 vertices,
// index 4 is refused.
bool readIndexList(IFFChunk& chunk, std::size_t vertexCount, TriGroupPrim& list) {
    return chunk.read(list.m_prim) && list.m_prim >= PrimitiveType::Points && list.m_prim <= PrimitiveType::Polygon &&
           chunk.readArray(list.m_indices, chunk.get<std::uint32_t>()) && allIndicesBelow(list.m_indices, vertexCount);
}

}  // namespace

float fadeAlphaForPass(std::string_view passName, float fade) {
    // Lighting multiplies what is beneath it, so it has to stay strong until the mesh has nearly gone.
    constexpr float kLightFadeExponent = 5.2f;
    // At a fade of 0.5 the light pass still has an alpha of about 0.97, and at 0.1 about 0.42.
    return passName == "light" ? 1.0f - Math::pow(1.0f - fade, kLightFadeExponent) : fade;
}

bool BasicMesh::TriGroup::apply() const {
    // A display list needs nothing bound, so it is ready at once.
    return m_displayList || (m_vertexArray && m_vertexArray->apply());
}

void BasicMesh::TriGroup::draw() const {
    if (m_displayList)
        m_displayList.call();
    else
        for (const TriGroupPrim& list : m_prims)
            getTable()->drawIndexed(list.m_prim, -static_cast<int>(list.m_indices.size()), list.m_indices.data());
    if (StateBlockMeasure& measure = StateBlockMeasure::Instance(); measure.isMeasuring())
        for (const TriGroupPrim& list : m_prims)
            measure.RenderCall(list.m_prim, static_cast<int>(list.m_indices.size()));
}

void BasicMesh::TriGroup::unapply() const {
    if (m_vertexArray)
        m_vertexArray->unapply();
}

void BasicMesh::TriGroup::optimize(VertexMask mask) {
    m_vertexArray = VertexArray::create();
    // The vertices leave the list here, so whatever needs to read them must run earlier, and a
    // second call would build an array from an empty list.
    m_vertexArray->own(std::exchange(m_vertices, {}), mask);
    m_vertexArray->optimize(true);
}

void BasicMesh::TriGroup::createDisplayList() {
    if (m_displayList || !apply())
        return;
    // Recorded into a local list because draw() would call m_displayList if it were already set,
    // instead of issuing the triangles.
    DisplayList list;
    const bool recorded = list.record([this] { draw(); });
    unapply();
    // After a failed recording the array and indices stay, and the group goes on drawing from
    // them.
    if (!recorded)
        return;
    m_displayList = std::move(list);
    m_vertexArray.reset();
    m_prims.clear();
}

void BasicMesh::TriGroup::render(const CompoundStateBlockInstance* shader, float fade) const {
    const CompoundStateBlock* block = StateBlockManager::i()->getOverrideBlock();
    // An override block replaces the shader entirely: all its passes run, without the instance's
    // variables or its choice of active blocks.
    if (block)
        shader = nullptr;
    else if (shader)
        block = shader->getBlock();
    // apply() comes last in the test, so no early return leaves an array applied.
    if (!block || fade < kLeastFade || !apply())
        return;

    for (int i = 0; i < block->getNumBlocks(); ++i) {
        if (shader && !shader->isBlockActive(i))
            continue;
        const StateCommandBlock& pass = *block->getBlock(i);
        if (shader) {
            const PassFilter filter(pass);
            block->executeVariables(shader->getVariables(), &filter);
        }
        pass.execute();
        // At full opacity the colour that the pass has set is left alone.
        if (fade < 1.0f) {
            const ScopedColour colour(*getTable(), fadeColour(pass, fade));
            draw();
        } else {
            draw();
        }
        // Undoes this pass before the next one starts; the inverse block has the same index as its
        // block.
        block->getInvBlock(i)->execute();
    }
    unapply();
}

bool BasicMesh::load(IFF& iff, IFFChunk& chunk) {
    if (chunk.version() != kChunkVersion)
        dbFatalf("Unknown basich mesh version (%d)\n%s", static_cast<int>(chunk.version()), iff.getName().c_str());
    m_triGroups.clear();
    // The count is signed, so zero or a negative number gives a mesh without groups. After a
    // failure the groups read so far remain.
    for (auto count = chunk.get<std::int32_t>(); count > 0; --count) {
        if (!loadGroup(iff, chunk, m_triGroups.emplace_back()))
            return false;
    }
    return chunk.ok();
}

bool BasicMesh::loadGroup(IFF& iff, IFFChunk& chunk, TriGroup& group) {
    VertexMask stored = 0;
    if (!chunk.readAll(group.m_materialIndex, stored) || !readVertices(chunk, stored, group.m_vertices))
        return iff.fail("a mesh has faulty vertices");
    for (auto count = chunk.get<std::uint16_t>(); count > 0; --count) {
        if (!readIndexList(chunk, group.m_vertices.size(), group.m_prims.emplace_back()))
            return iff.fail("a mesh has a faulty index list");
    }
    // One mask serves the whole mesh, and the last group decides it.
    setVertexCompMask(stored | TexCoord1 | TexCoord2 | TexCoord3);
    return chunk.ok();
}

std::span<FatVertex> BasicMesh::allocateFatVerts(unsigned group, unsigned count) {
    // Replaces the group's earlier vertices. Fill the returned span before optimize() hands them
    // to the vertex array.
    return m_triGroups[group].m_vertices = std::vector<FatVertex>(count);
}

void BasicMesh::setVertexCompMask(VertexMask mask) {
    // Position with colour stays as it is, but once the first texture coordinates are added the
    // colour bit is dropped.
    m_vertexCompMask = mask & TexCoord0 ? mask & ~Colour : mask;
}

void BasicMesh::optimize() {
    // The sphere spans the vertices of all groups and must be taken before the loop below empties
    // their lists.
    m_sphere = boundingSphereOf([this](auto visit) {
        for (const TriGroup& group : m_triGroups) {
            for (const FatVertex& vertex : group.m_vertices)
                visit(vertex.position.xyz());
        }
    });
    for (TriGroup& group : m_triGroups)
        group.optimize(m_vertexCompMask);
}

void BasicMesh::createDisplayLists() {
    for (TriGroup& group : m_triGroups)
        group.createDisplayList();
}

std::size_t BasicMesh::countMaterialsNeeded() const {
    std::size_t count = 0;
    for (const TriGroup& group : m_triGroups)
        count = std::max(count, std::size_t{group.m_materialIndex} + 1);
    return count;
}

void BasicMesh::render(const MeshInstance* instance, Mesh::LockType, unsigned, float fade, const vector4&) {
    // Without an instance a group has no shader, and is drawn only while an override block is set.
    for (const TriGroup& group : m_triGroups)
        group.render(instance ? instance->getBlockInstance(group.m_materialIndex) : nullptr, fade);
}

void BasicMesh::render(const CompoundStateBlockInstance* shader, float fade) const {
    for (const TriGroup& group : m_triGroups)
        group.render(shader, fade);
}

void BasicMesh::renderSimple() const {
    for (const TriGroup& group : m_triGroups) {
        // Bypasses shaders, fading and the override block; groups with nothing to apply are
        // skipped.
        if (group.apply()) {
            group.draw();
            group.unapply();
        }
    }
}
