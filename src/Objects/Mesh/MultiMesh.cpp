/*
 * Reads a mesh with several levels of detail and passes requests on to its levels. load makes all
 * the levels first and then lets the BMSH chunks fill them by number, so optimize and the drawing
 * calls may meet a level that no chunk filled.
 */
#include "Objects/Mesh/MultiMesh.h"

#include "Debug/Debug.h"
#include "Orvask/IFF.h"

#include <algorithm>

namespace {

constexpr std::array<std::uint32_t, 4> kObsoleteVersions{1200, 1201, 1202, 1300};
/// Levels may be left without a chunk, so the size of the file does not limit their number.
constexpr std::uint32_t kMaxLevels = 64;

}  // namespace

bool MultiMesh::load(IFF& iff, IFFChunk& chunk) {
    // Tested before anything is read, so this message can name only the file; the test below can
    // also name the mesh.
    if (std::find(kObsoleteVersions.begin(), kObsoleteVersions.end(), chunk.version()) != kObsoleteVersions.end())
        dbFatalf("obsolete multimesh\n%s", iff.getName().c_str());
    auto name = chunk.get<std::string>();
    if (chunk.version() != kChunkVersion) {
        dbFatalf("%s in %s is version %i and needs to be reexported", name.c_str(), iff.getName().c_str(),
                 static_cast<int>(chunk.version()));
    }
    setNames(std::move(name), chunk.get<std::string>());

    const auto levelCount = chunk.get<std::uint32_t>();
    if (levelCount > kMaxLevels)
        return iff.fail("a mesh has too many levels of detail");
    createLOD(levelCount);
    iff.addHandler("BMSH", ChunkKind::Normal, [this](IFF& parser, IFFChunk& levelChunk) {
        // The chunk's own number picks the level, so the chunks may come in any order.
        BasicMesh* level = getLevel(levelChunk.get<std::uint32_t>());
        return level ? level->load(parser, levelChunk) : parser.fail("a mesh has more levels of detail than it says");
    });
    return chunk.ok() && iff.parse();
}

void MultiMesh::createLOD(unsigned count) {
    m_lods.resize(count);
    // Calls create anew for each entry, where a plain fill would share one mesh between all the
    // levels.
    std::generate(m_lods.begin(), m_lods.end(), BasicMesh::create);
}

void MultiMesh::optimize() {
    for (const auto& level : m_lods)
        level->optimize();
}

void MultiMesh::createDisplayLists() {
    for (const auto& level : m_lods)
        level->createDisplayLists();
}

std::size_t MultiMesh::countMaterialsNeeded() const {
    std::size_t count = 0;
    for (const auto& level : m_lods)
        count = std::max(count, level->countMaterialsNeeded());
    return count;
}

void MultiMesh::render(const MeshInstance* instance, Mesh::LockType lockType, unsigned level, float fade,
                       const vector4& colour) {
    // A level that the mesh lacks draws nothing.
    if (BasicMesh* mesh = getLevel(level); mesh && getVisible())
        mesh->render(instance, lockType, level, fade, colour);
}

vector4 MultiMesh::getBoundingSphere() const {
    // The first level stands for all; without levels the result is a sphere of radius 1 at the
    // origin.
    return m_lods.empty() ? vector4(0, 0, 0, 1) : m_lods.front()->getBoundingSphere();
}
