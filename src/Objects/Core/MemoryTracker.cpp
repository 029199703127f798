/*
 * Gathers figures on the memory that models and textures take and writes them as comma-separated
 * files. DumpMemoryUsage copies the numbers of one ParentMesh into a record, so the mesh need not
 * live until they are written. Shutdown calls WriteStats, which turns each record into text
 * through describe and writes one file for it, then measures the texture registry by category. The
 * registry is read only at that point, so it must still exist when Shutdown runs with an instance.
 */
#include "Objects/Core/MemoryTracker.h"

#include "Debug/Debug.h"
#include "Objects/Mesh/BasicMesh.h"
#include "Objects/Mesh/MultiMesh.h"
#include "Objects/Mesh/ParentMesh.h"
#include "Objects/Mesh/VaryMesh.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"
#include "Objects/StateBlock/StateCommandBlock.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <type_traits>
#include <utility>

namespace memtracker {

std::unique_ptr<GameMemoryUsage> GameMemoryUsage::s_instance;

namespace {

// Applies to the whole label with its folders, not just to the file name cut from it.
constexpr std::size_t kLongestLabel = 259;
// Levels beyond the tenth appear in no row and are missing from the total.
constexpr unsigned kLevelsCounted = 10;
constexpr int kBytesPerWord = 4;
constexpr int kBytesPerIndex = 2;
constexpr std::string_view kLogAlias = "log:";

constexpr std::array<std::pair<TextureFormat, std::string_view>, 10> kFormatNames{{
    {TextureFormat::RGBA8888, "rgba32"},
    {TextureFormat::RGBA4444, "rgba16"},
    {TextureFormat::RGB888, "rgb24"},
    {TextureFormat::RGB565, "rgb16"},
    {TextureFormat::DXT1, "cdxt1"},
    {TextureFormat::DXT3, "cdxt3"},
    {TextureFormat::DXT5, "cdxt5"},
    {TextureFormat::Luminance, "luminance"},
    {TextureFormat::Alpha, "alpha"},
    {TextureFormat::LuminanceAlpha, "luminanceAlpha"},
}};

// A key goes to the first of these words that it holds: "dustcloud" before "cloud", "ship" before "ui".
constexpr std::array<std::string_view, 11> kMatchOrder{"ship",     "subsystem", "missile", "ui",     "fx",     "effect",
                                                       "resource", "dustcloud", "cloud",   "pebble", "autogen"};
constexpr std::string_view kMisc = "misc";
// The order in which the category files are written.
constexpr std::array<std::string_view, 12> kFileOrder{
    "fx", "effect", "ui", "ship", "subsystem", "missile", "resource", "cloud", "dustcloud", "pebble", "autogen", kMisc};

// One line of comma-separated values.
template <class... Values>
std::string row(const Values&... values) {
    std::string line;
    const auto add = [&line](const auto& value) {
        // The comma depends on the line having text already, so the first value should not be
        // empty or its column would disappear. For example, row("ui", 4096, 1) gives "ui,4096,1"
        // and a line break.
        if (!line.empty())
            line += ',';
        // The decay is needed because value is a const reference, and a reference type does not
        // count as arithmetic.
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
            line += std::to_string(value);
        else
            line += value;
    };
    (add(values), ...);
    return line + '\n';
}

std::uint32_t bytesOf(const GameMemoryUsage::TextureRecord& texture) {
    // The top level alone: 256 x 256 at 32 bits gives 262144 bytes.
    return static_cast<std::uint32_t>(texture.width) * static_cast<std::uint32_t>(texture.height) *
           texture.bitsPerPixel / 8u;
}

// The memory a texture takes with its smaller levels, which add a third.
std::uint32_t bytesWithLevels(const GameMemoryUsage::TextureRecord& texture) {
    // Multiplies before it divides, so that integer division loses little: 256 x 256 at 32 bits
    // gives 349525 bytes against 262144 for the top level.
    return static_cast<std::uint32_t>(texture.width) * static_cast<std::uint32_t>(texture.height) *
           texture.bitsPerPixel * 4u / 3u / 8u;
}

std::vector<GameMemoryUsage::TextureRecord> sortedByFormat(std::vector<GameMemoryUsage::TextureRecord> textures) {
    // Works on a copy, so the record keeps its own order. The sort is stable, so textures of one
    // format stay in the order in which the mesh lists them.
    std::ranges::stable_sort(textures, {}, [](const auto& texture) { return static_cast<int>(texture.format); });
    return textures;
}

using Geometry = GameMemoryUsage::Geometry;

int wordsPerVertex(VertexMask mask) {
    using namespace VertexComponent;
    // Sizes are in words of four bytes. A vertex with Position, Normal, Colour and TexCoord0 takes
    // 3 + 4 + 1 + 2 = 10 words, or 40 bytes. A component missing from this table would add
    // nothing, so a new one needs an entry here.
    const std::pair<VertexMask, int> sizes[] = {{Position, 3},  {Position2D, 2}, {Position4D, 4}, {Normal, 4},
                                                {Colour, 1},    {TexCoord0, 2},  {TexCoord1, 2},  {TexCoord2, 2},
                                                {TexCoord3, 2}, {Tangent, 3},    {Binormal, 3}};
    int words = 0;
    for (const auto& [bit, size] : sizes)
        if (mask & bit)
            words += size;
    return words;
}

void add(Geometry& total, const Geometry& more) {
    total.vertices += more.vertices;
    total.indices += more.indices;
    total.triangles += more.triangles;
}

// A list counts a triangle for every three indices; a strip or a fan one for every index after the second.
int trianglesOf(PrimitiveType kind, int indices) {
    // Twelve indices make 4 triangles as a list and 10 as a strip. The lower bound of 0 keeps an
    // empty strip from counting as -2.
    return kind == PrimitiveType::Triangles ? indices / 3 : std::max(indices - 2, 0);
}

Geometry geometryOf(const BasicMesh::TriGroup& group) {
    // The size of m_vertices is used only when there is no vertex array, so a group's vertices are
    // counted from one source.
    Geometry geometry{.vertices = group.m_vertexArray ? static_cast<int>(group.m_vertexArray->getNumVertices())
                                                      : static_cast<int>(group.m_vertices.size())};
    for (const TriGroupPrim& prim : group.m_prims) {
        const int indices = static_cast<int>(prim.m_indices.size());
        geometry.indices += indices;
        geometry.triangles += trianglesOf(prim.m_prim, indices);
    }
    return geometry;
}

GameMemoryUsage::LevelRecord levelOf(const BasicMesh& level, const ParentMesh& parent) {
    GameMemoryUsage::LevelRecord record{.vertexWords = wordsPerVertex(level.getVertexCompMask())};
    const ShaderList& shaders = parent.getShaders(StateBlock_Type::Base);
    for (const BasicMesh::TriGroup& group : level.getTriGroups()) {
        add(record.geometry, geometryOf(group));
        // A group whose material has no shader still counts with its geometry, which was added
        // above; only its state figures are left out.
        if (group.m_materialIndex >= shaders.size() || !shaders[group.m_materialIndex])
            continue;
        const CompoundStateBlock& shader = *shaders[group.m_materialIndex]->getBlock();
        // Counts the entries of getBlocks(), null ones included. The commands below come from both
        // lists, getBlocks() and getInvBlocks(), and skip null entries, so the two figures do not
        // cover the same set.
        record.stateBlocks += static_cast<int>(shader.getBlocks().size());
        for (const auto& blocks : {&shader.getBlocks(), &shader.getInvBlocks()})
            for (const auto& block : *blocks)
                if (block)
                    record.stateCommands += static_cast<int>(block->getCommands().size());
    }
    return record;
}

Geometry geometryOf(const BasicMesh& mesh) {
    Geometry geometry;
    for (const BasicMesh::TriGroup& group : mesh.getTriGroups())
        add(geometry, geometryOf(group));
    return geometry;
}

// Four lines: the total, the levels, the vary meshes.
std::string describeGeometry(const GameMemoryUsage::MeshRecord& record) {
    std::array<GameMemoryUsage::LevelRecord, kLevelsCounted> levels{};
    // Adds up the same level across all multi meshes, so row LOD0 holds the geometry of every
    // first level together.
    for (const auto& multiMesh : record.multiMeshes)
        for (unsigned j = 0; j < std::min<std::size_t>(multiMesh.size(), kLevelsCounted); ++j) {
            add(levels[j].geometry, multiMesh[j].geometry);
            levels[j].stateBlocks += multiMesh[j].stateBlocks;
            levels[j].stateCommands += multiMesh[j].stateCommands;
        }
    // Goblins have no levels of their own here, so their geometry goes into LOD0. Their state
    // blocks are not recorded.
    for (const Geometry& goblin : record.goblins)
        add(levels[0].geometry, goblin);
    // One vertex size stands for all the LOD rows, goblins included: that of the first level of
    // the last multi mesh. Where there is none it is 0, and the memory figures then cover the
    // indices alone.
    const int vertexBytes = record.multiMeshes.empty() || record.multiMeshes.back().empty()
                                ? 0
                                : kBytesPerWord * record.multiMeshes.back().front().vertexWords;
    const auto memoryOf = [](const Geometry& geometry, int vertexSize) {
        // With 40-byte vertices, 100 vertices and 300 indices take 4000 + 600 = 4600 bytes.
        return vertexSize * geometry.vertices + kBytesPerIndex * geometry.indices;
    };
    int total = 0;
    // The total covers the LOD rows; the vary meshes are reported only in their own row.
    for (const auto& level : levels)
        total += memoryOf(level.geometry, vertexBytes);

    std::string text = std::to_string(total) +
                       ",submeshes,goblins,vary meshestriangles,triangles,verts,indices,times state changed,state "
                       "changes,vertex size,total vertex memory\n";
    for (unsigned j = 0; j < kLevelsCounted; ++j) {
        const auto& level = levels[j];
        text += row("LOD" + std::to_string(j), static_cast<int>(record.multiMeshes.size()),
                    static_cast<int>(record.goblins.size()), static_cast<int>(record.varyMeshes.size()),
                    level.geometry.triangles, level.geometry.vertices, level.geometry.indices, level.stateBlocks,
                    level.stateCommands, vertexBytes, memoryOf(level.geometry, vertexBytes));
    }
    Geometry vary;
    for (const auto& [geometry, words] : record.varyMeshes)
        add(vary, geometry);
    // The first vary mesh supplies the vertex size for all of them.
    const int varyBytes = record.varyMeshes.empty() ? 0 : kBytesPerWord * record.varyMeshes.front().second;
    text += row("Vary Meshes", "na", "na", "na", vary.triangles, vary.vertices, vary.indices, 0, 0, varyBytes,
                memoryOf(vary, varyBytes));
    return text;
}

std::string describe(const GameMemoryUsage::MeshRecord& record) {
    const std::vector<GameMemoryUsage::TextureRecord> textures = sortedByFormat(record.textures);
    std::string text = "format,number of textures,memory used\n";
    // Writes a row for each format even when its count is 0, so the table has the same rows in
    // every file. A texture of a format not in kFormatNames is missing here but still appears in
    // the list at the end.
    for (const auto& [format, name] : kFormatNames) {
        int count = 0;
        std::uint32_t bytes = 0;
        for (const GameMemoryUsage::TextureRecord& texture : textures)
            if (texture.format == format) {
                ++count;
                bytes += bytesOf(texture);
            }
        // Adds the third for the smaller levels once, on the sum, so rounding does not build up
        // from texture to texture.
        text += row(name, count, bytes * 4u / 3u);
    }
    text += describeGeometry(record);
    for (const GameMemoryUsage::TextureRecord& texture : textures)
        text += row(std::to_string(texture.width) + "x" + std::to_string(texture.height), texture.bitsPerPixel,
                    bytesWithLevels(texture), texture.name);
    return text;
}

}  // namespace

bool GameMemoryUsage::Startup() {
    return true;
}

bool GameMemoryUsage::Shutdown() {
    // Tests the pointer instead of calling i(), which would create an instance just to write it.
    // The write must come before Release, which discards the records.
    if (s_instance)
        s_instance->WriteStats();
    Release();
    return true;
}

bool GameMemoryUsage::Release() {
    return std::exchange(s_instance, nullptr) != nullptr;
}

GameMemoryUsage* GameMemoryUsage::i() {
    // Created on first use, so callers never get null; after Release the next call starts again
    // with no records.
    if (!s_instance)
        s_instance = std::make_unique<GameMemoryUsage>();
    return s_instance.get();
}

std::string GameMemoryUsage::statsPathFor(std::string_view label) {
    // The label comes from data: only its file name counts, so that it cannot choose where the file goes.
    const std::size_t cut = label.find_last_of("/\\:");
    std::string name(cut == std::string_view::npos ? label : label.substr(cut + 1));
    // Without the lower limit, size() - 3 below would wrap round to a huge position. An empty
    // result tells WriteStats that no file can be written.
    if (name.size() < 3 || label.size() > kLongestLabel)
        return {};
    // Replaces the last three characters, whatever they are: "models/frigate.abc" is cut to
    // "frigate.abc" and ends up as "log:frigate.csv".
    name.replace(name.size() - 3, 3, "csv");
    if (!FilePath::IsPlainFileName(name))
        return {};
    return std::string(kLogAlias) + name;
}

void GameMemoryUsage::DumpMemoryUsage(const Mesh& mesh, std::string_view label) {
    // Any other kind of mesh is ignored without a record.
    const auto* parent = dynamic_cast<const ParentMesh*>(&mesh);
    if (!parent)
        return;
    MeshRecord record{.label = std::string(label)};
    for (int index = 0; index < parent->numTextures(); ++index)
        if (const Texture* texture = parent->findTexture(index))
            record.textures.push_back({.width = texture->getWidth(),
                                       .height = texture->getHeight(),
                                       .bitsPerPixel = texture->getBitsPerPixel(),
                                       .format = texture->getFormat(),
                                       .name = parent->getTextureName(index)});
    for (int index = 0; index < parent->numSubMesh(); ++index) {
        const SubMesh* subMesh = parent->getSubMesh(index);
        // The cast picks the way of counting: a MultiMesh gives one record for each level that has
        // a mesh, a VaryMesh a single set of figures.
        if (const auto* multiMesh = dynamic_cast<const MultiMesh*>(subMesh)) {
            auto& levels = record.multiMeshes.emplace_back();
            for (unsigned level = 0; level < multiMesh->getNumLOD(); ++level)
                if (const BasicMesh* mesh = multiMesh->GetMesh(level))
                    levels.push_back(levelOf(*mesh, *parent));
        } else if (const auto* vary = dynamic_cast<const VaryMesh*>(subMesh)) {
            const int count = static_cast<int>(vary->getNumVertices());
            // A vary mesh is counted as a plain triangle list with one index per vertex, so 300
            // vertices give 300 indices and 100 triangles.
            record.varyMeshes.push_back({{.vertices = count, .indices = count, .triangles = count / 3},
                                         wordsPerVertex(vary->getVertexCompMask())});
        } else {
            // Counted nowhere: the model still loads, and its figures leave this part out.
            dbWarningf("memory statistics: %s has a sub-mesh of a kind that is not counted", record.label.c_str());
        }
    }
    for (int index = 0; index < parent->numGoblins(); ++index)
        if (const auto* goblin = dynamic_cast<const BasicMesh*>(parent->getGoblin(index)))
            record.goblins.push_back(geometryOf(*goblin));
    // The first dump creates the instance here, and without one Shutdown writes no files at all.
    i()->m_records.push_back(std::move(record));
}

std::vector<GameMemoryUsage::Category> GameMemoryUsage::measureRegistry() {
    std::vector<Category> categories;
    // Every category is entered before counting starts, so a file is written even for one without
    // textures, and the references that categoryOf returns stay valid because the vector no longer
    // grows.
    for (std::string_view word : kFileOrder)
        categories.push_back({.word = word});
    const auto categoryOf = [&](std::string_view word) -> Category& {
        // The result of the search is used unchecked, so each word in kMatchOrder, and kMisc, must
        // also stand in kFileOrder.
        return *std::ranges::find(categories, word, &Category::word);
    };
    TextureRegistry::i()->forEachListed([&](const std::string& key, const Texture& texture) {
        std::string lower = key;
        // The unsigned char matters: std::tolower is undefined for the negative values that a
        // plain char can hold.
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto word = std::ranges::find_if(
            kMatchOrder, [&](std::string_view each) { return lower.find(each) != std::string::npos; });
        Category& category = categoryOf(word == kMatchOrder.end() ? kMisc : *word);
        // Counts the top level only, so these sums are lower than the per-model figures, which add
        // a third for the smaller levels.
        category.bytes += bytesOf(
            {.width = texture.getWidth(), .height = texture.getHeight(), .bitsPerPixel = texture.getBitsPerPixel()});
        ++category.count;
    });
    return categories;
}

void GameMemoryUsage::WriteStats() const {
    for (const MeshRecord& record : m_records) {
        const std::string path = statsPathFor(record.label);
        // A record that cannot be named or written costs a warning and the loop goes on, so one
        // bad label does not lose the other files.
        if (path.empty())
            dbWarningf("memory statistics: no file can be named after \"%s\"", record.label.c_str());
        else if (!FilePath::WriteFile(path, describe(record)))
            dbWarningf("memory statistics: cannot write %s", path.c_str());
    }
    for (const Category& category : measureRegistry()) {
        const std::string path = std::string(kLogAlias) + "texturememory_" + std::string(category.word) + ".csv";
        // The heading starts with a comma because the first column, the category's word, has no
        // title.
        const std::string text = ",mem used,number of textures\n" + row(category.word, category.bytes, category.count);
        if (!FilePath::WriteFile(path, text))
            dbWarningf("memory statistics: cannot write %s", path.c_str());
    }
}

}  // namespace memtracker
