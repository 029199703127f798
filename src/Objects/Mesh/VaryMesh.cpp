/*
 * Keeps a mesh at full detail with a list of collapses, and moves between levels by applying or
 * undoing them in order. load() reads and checks the lists, optimize() hands the vertices to a
 * vertex array, and adjustDetail() turns a detail from 0 to 1 into a number of collapses in force.
 * The collapse cursor, the count of visible faces and the corners in the faces describe one state
 * and must change together.
 */
#include "Objects/Mesh/VaryMesh.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Objects/Mesh/Geometry.h"
#include "Objects/Mesh/MeshData.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/StateBlock/StateBlockMeasure.h"
#include "Orvask/IFF.h"

namespace {

// getVertexCompMask() sets one texture bit more than the count read from the file, so the largest
// count must leave room for it.
constexpr std::uint32_t kMaxUVSets = kVertexTexCoordSets - 1;
constexpr float kMinLevels = 2.0f;
constexpr float kMaxLevels = 128.0f;
constexpr int kMaxCachedLists = 24;
constexpr float kLeastDetailChange = 0.001f;

}  // namespace

bool VaryMesh::load(IFF& iff, IFFChunk& chunk) {
    // The name is read in a statement of its own because the order in which arguments are
    // evaluated is unspecified; two reads in one call could swap name and joint.
    auto name = chunk.get<std::string>();
    setNames(std::move(name), chunk.get<std::string>());
    std::uint32_t positionCount = 0;
    std::uint32_t wedgeCount = 0;
    std::uint32_t faceCount = 0;
    std::uint32_t collapseCount = 0;
    std::vector<vector3> positions;
    // The order matters: the counts come before the lists they size, and the number of texture
    // sets is limited before readWedges() reads that many into each vertex.
    bool sound = chunk.readAll(positionCount, wedgeCount, faceCount, collapseCount, m_numUVSets) &&
                 m_numUVSets <= kMaxUVSets && chunk.readArray(positions, positionCount) &&
                 readWedges(chunk, wedgeCount, positions) && chunk.readArray(m_faces, faceCount);
    // The test of ok() ends the loop when the data runs out, however many collapses the count
    // promises.
    while (sound && m_collapses.size() < collapseCount)
        sound = chunk.readArray(m_collapses.emplace_back(), chunk.get<std::uint32_t>()) && chunk.ok();
    // The faces are stored at full detail, so all are visible while no collapse is in force.
    m_numVisibleFaces = m_faces.size();
    return (sound && isConsistent()) || iff.fail("a progressive mesh is faulty");
}

bool VaryMesh::readWedges(IFFChunk& chunk, std::uint32_t count, const std::vector<vector3>& positions) {
    while (m_wedges.size() < count) {
        const auto position = chunk.get<std::uint32_t>();
        if (!chunk.ok() || position >= positions.size() || !positions[position].isFinite())
            return false;
        FatVertex& wedge = m_wedges.emplace_back();
        wedge.position = {positions[position], 1.0f};
        wedge.normal = {chunk.get<vector3>(), 0.0f};
        chunk.read(wedge.uv, m_numUVSets, sizeof(vector2));
        std::fill(std::begin(wedge.uv) + 1, std::end(wedge.uv), wedge.uv[0]);  // only the first set is drawn with
        wedge.colour = unpackMeshColour(chunk.get<std::uint32_t>());
    }
    return chunk.ok();
}

// Checks what applyCollapse() and drawing later index without a test. Material numbers are left to
// countMaterialsNeeded() and its caller.
bool VaryMesh::isConsistent() const {
    const auto isWedge = [this](int index) { return index >= 0 && index < std::ssize(m_wedges); };
    std::size_t hiddenFaces = 0;
    for (const Collapse& collapse : m_collapses) {
        for (const Change& change : collapse) {
            // The target packs a corner above 28 bits of face: 0x20000005 is corner 2 of face 5. A
            // corner of 3 or more would run past the three wedges of a face.
            if (change.type <= Change::Type::CornerNeighbour &&
                (change.face() >= m_faces.size() || change.corner() > 2))
                return false;
            if (change.type == Change::Type::CornerWedge && !(isWedge(change.fineValue) && isWedge(change.coarseValue)))
                return false;
            // Each such change hides one face. Their total may not exceed the number of faces, or
            // the unsigned count of visible ones would wrap below zero.
            hiddenFaces += change.type == Change::Type::Visibility;
        }
    }
    return hiddenFaces <= m_faces.size() && std::all_of(m_faces.begin(), m_faces.end(), [this](const Face& face) {
               return allIndicesBelow(face.wedges, m_wedges.size());
           });
}

// One more than the highest material index, or 0 without faces.
std::size_t VaryMesh::countMaterialsNeeded() const {
    std::size_t count = 0;
    for (const Face& face : m_faces)
        count = std::max(count, std::size_t{face.material} + 1);
    return count;
}

void VaryMesh::optimize() {
    // The sphere must be taken first, because the wedges are moved away below and their client
    // copy is then freed.
    m_sphere = boundingSphereOf([this](auto visit) {
        for (const FatVertex& wedge : m_wedges)
            visit(wedge.position.xyz());
    });
    m_vertexArray = VertexArray::create();
    m_vertexArray->own(std::exchange(m_wedges, {}), getVertexCompMask());
    m_vertexArray->optimize(true);
}

VertexMask VaryMesh::getVertexCompMask() const {
    VertexMask mask = VertexComponent::Position | VertexComponent::Normal | VertexComponent::Colour;
    for (std::uint32_t set = 0; set <= m_numUVSets; ++set)
        mask |= VertexComponent::TexCoord0 << set;
    return mask;
}

void VaryMesh::setLevelsOfDetail(float levels) {
    m_levelsOfDetail = clampRef(levels, kMinLevels, kMaxLevels);
    // Kept lists are found by step number, whose meaning has now changed: step 32 is half detail
    // out of 64 but a quarter out of 128.
    flushCache();
}

void VaryMesh::setNumCachedLists(int count) {
    count = std::clamp(count, 1, kMaxCachedLists);
    // cacheTriangles() drops a single entry, and only when the size equals the limit. A cache
    // already longer than a lowered limit would never meet that test and would keep growing.
    if (count < m_numCachedLists)
        flushCache();
    m_numCachedLists = count;
}

void VaryMesh::flushCache() {
    m_listCache.clear();
    m_hasCurrentList = false;
    // Without a current detail, the next adjustDetail() cannot return early and so builds its list
    // again.
    m_currentLod.reset();
}

std::size_t VaryMesh::getCacheSize() const {
    std::size_t size = 0;
    for (const CachedList& entry : m_listCache) {
        for (const auto& indices : entry.triangles)
            size += std::span(indices).size_bytes();
    }
    return size;
}

void VaryMesh::adjustDetail(float lod, Mesh::LockType lockType) {
    // The comparison is with the last detail accepted, so a slow drift still takes effect once it
    // adds up to 0.001.
    if (m_currentLod && std::abs(lod - *m_currentLod) < kLeastDetailChange)
        return;
    if (lockType < Mesh::LockType::None || lockType > Mesh::LockType::DisplayList)
        dbFatalf("VaryMesh: unknown LockType '%d'", static_cast<int>(lockType));
    m_currentLod = lod;

    const int level = roundToInt(m_levelsOfDetail * lod);
    const float fraction = clampRef(static_cast<float>(level) / m_levelsOfDetail, 0.0f, 1.0f);
    const int total = static_cast<int>(m_collapses.size());
    // At least one collapse is undone even at detail 0. With 101 collapses and 64 steps, a detail
    // of 0.5 gives step 32 and fraction 0.5, so 51 are undone and 50 stay in force; at 1 all are
    // undone. The clamp covers a mesh without collapses.
    const int undone = std::clamp(roundToInt(static_cast<float>(total - 1) * fraction) + 1, 0, total);
    setCollapsesInForce(total - undone);

    m_hasCurrentList = lockType != Mesh::LockType::None;
    if (m_hasCurrentList)
        cacheTriangles(level);
}

void VaryMesh::setCollapsesInForce(std::size_t count) {
    while (m_collapseCursor < count)
        applyCollapse(m_collapses[m_collapseCursor++], true);
    // Collapses are undone in reverse, since a later one may have moved a corner that an earlier
    // one had already moved.
    while (m_collapseCursor > count)
        applyCollapse(m_collapses[--m_collapseCursor], false);
}

void VaryMesh::applyCollapse(const Collapse& collapse, bool coarsen) {
    for (const Change& change : collapse) {
        // A face is hidden by the count alone, so it is always the last visible one that goes.
        // Neighbour changes are passed over, as drawing does not use them.
        if (change.type == Change::Type::Visibility)
            coarsen ? --m_numVisibleFaces : ++m_numVisibleFaces;
        else if (change.type == Change::Type::CornerWedge)
            m_faces[change.face()].wedges[change.corner()] = coarsen ? change.coarseValue : change.fineValue;
    }
}

void VaryMesh::cacheTriangles(int level) {
    const auto found = std::find_if(m_listCache.begin(), m_listCache.end(),
                                    [level](const CachedList& entry) { return entry.level == level; });
    if (found != m_listCache.end()) {
        // Moves the entry to the end, where render() expects the current list: 64, 32, 16 with 64
        // found becomes 32, 16, 64.
        std::rotate(found, found + 1, m_listCache.end());
        return;
    }
    // The front entry is the one unused for longest.
    if (std::ssize(m_listCache) == m_numCachedLists)
        m_listCache.erase(m_listCache.begin());
    m_listCache.push_back({level, getTriangles()});
}

VaryMesh::IndexList VaryMesh::getTriangles() const {
    // There is a list for each material, even one with no visible face, so that the position in
    // the result is the material number.
    IndexList triangles(countMaterialsNeeded());
    for (const Face& face : std::span(m_faces).first(m_numVisibleFaces))
        triangles[face.material].insert(triangles[face.material].end(), face.wedges.begin(), face.wedges.end());
    return triangles;
}

void VaryMesh::render(const MeshInstance* instance, Mesh::LockType lockType, unsigned, float, const vector4&) {
    // Undoes all collapses, whatever detail was set before.
    adjustDetail(1.0f, lockType);
    const ScopedVertexArray applied(m_vertexArray.get());
    if (!applied || !instance)
        return;
    if (m_hasCurrentList)
        draw(*instance, m_listCache.back().triangles);
    else
        draw(*instance, getTriangles());

    // Counted once per call, however many passes draw the triangles.
    const Geometry::Stats before = Geometry::getStats();
    Geometry::setStats({.vertices = before.vertices + static_cast<int>(m_vertexArray->getNumVertices()),
                        .polygons = before.polygons + static_cast<int>(m_numVisibleFaces)});
}

void VaryMesh::draw(const MeshInstance& instance, const IndexList& triangles) const {
    const bool overridden = StateBlockManager::i()->getOverrideBlock() != nullptr;
    for (unsigned material = 0; material < triangles.size(); ++material) {
        const std::vector<std::uint32_t>& indices = triangles[material];
        const CompoundStateBlockInstance* shader = instance.getBlockInstance(material);
        if (!shader || indices.empty())
            continue;
        const CompoundStateBlock& block = *shader->getBlock();
        block.setVariables(shader->getVariables());
        for (int pass = 0; pass < block.getNumBlocks(); ++pass) {
            // While an override block is set, inactive passes are drawn as well.
            if (!overridden && !shader->isBlockActive(pass))
                continue;
            block.getBlock(pass)->execute();
            m_gl->drawIndexed(PrimitiveType::Triangles, static_cast<int>(indices.size()), indices.data());
            StateBlockMeasure::Instance().RenderCall(PrimitiveType::Triangles, static_cast<int>(indices.size()));
            block.getInvBlock(pass)->execute();
        }
    }
}
