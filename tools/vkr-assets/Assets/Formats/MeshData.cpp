/*
 * Writes meshes with their textures, materials and lights as nested chunks. writeMeshForm puts a
 * whole model together, turning triangles into strips on the way. writeGeometry writes one level
 * of detail and also serves the background's sky tiles, which it takes as they are. Counts come
 * before the items they count, and a group's component mask comes before its vertices. Chunks
 * nest, so each beginning needs its end before the next sibling starts.
 */
#include "Assets/Formats/MeshData.h"

#include "Assets/Modelling/Strips.h"
#include "Debug/Debug.h"
#include "Orvask/IFFWriter.h"

#include <limits>

namespace Assets {
namespace {

// Strips are made within a group, never across two, because each group has its own material and
// its own vertex numbering.
Geometry strippedLevel(const Geometry& geometry) {
    Geometry result;
    for (const TriangleGroup& group : geometry)
        result.push_back(stripped(group));
    return result;
}

constexpr std::uint32_t kFileVersion = 0x200;
constexpr std::uint32_t kMeshVersion = 1400;
constexpr std::uint32_t kNamedParametersVersion = 1001;
constexpr std::uint32_t kTriangleList = 0x202;
constexpr std::uint32_t kTriangleStrip = 0x206;
constexpr std::uint32_t kTextureParameter = 5;
constexpr std::uint32_t kNoAttenuation = 0;

// Writes the parts named in the mask, in this fixed order. The mask stored with the group must be
// the same one, or a reader would take the wrong number of bytes per vertex.
void writeVertex(IFFWriter& file, const Vertex& vertex, std::uint32_t components) {
    if (components & TriangleGroup::Position)
        file.writeAll(vertex.position, 1.0f);
    if (components & TriangleGroup::Normal)
        file.writeAll(vertex.normal, 1.0f);
    if (components & TriangleGroup::Colour) {
        const auto [red, green, blue, alpha] = Image::toPixel(vertex.colour);
        // The bytes go out in reverse, alpha first: opaque red is written as 255, 0, 0, 255 and
        // opaque blue as 255, 255, 0, 0.
        file.writeAll(alpha, blue, green, red);
    }
    if (components & TriangleGroup::UV)
        file.write(vertex.uv);
}

void writeTexture(IFFWriter& file, const TextureData& texture) {
    std::vector<Image> levels{texture.image};
    // Builds the chain down to a single pixel: 4 by 2 gives 2 by 1 and 1 by 1, three levels in
    // all. Both sides must be tested, since the shorter one reaches 1 first.
    while (levels.back().width() > 1 || levels.back().height() > 1)
        levels.push_back(levels.back().halved());

    file.beginChunk("LMIP");
    file.write(texture.name);
    file.writeArray(ChunkID("8888").letters);
    file.write(countOf(levels));
    for (const Image& level : levels) {
        file.writeAll(level.width(), level.height());
        file.writeArray(level.pixels());
    }
    file.end();
}

void writeMaterial(IFFWriter& file, const MaterialData& material) {
    file.beginChunk("STAT", kNamedParametersVersion);
    file.writeAll(material.shader, material.shader, countOf(material.textures));
    for (const auto& [variable, texture] : material.textures)
        file.writeAll(kTextureParameter, std::uint32_t{sizeof(texture)}, texture, variable);
    file.end();
}

void writeLights(IFFWriter& file, const std::vector<LightData>& lights) {
    constexpr float kRange = 1.0f;
    file.beginChunk("LITE");
    file.write(countOf(lights));
    for (const LightData& light : lights) {
        file.writeAll(light.name, static_cast<std::uint32_t>(light.kind), light.position, light.diffuse, light.specular,
                      kNoAttenuation, kRange);
    }
    file.end();
}

}  // namespace

std::uint16_t TriangleGroup::addVertex(const Vertex& vertex) {
    // Indices are 16 bits wide, so 65535 is the last one. The test runs before the vertex is
    // added: with 65535 vertices present one more still fits, with 65536 it is refused.
    if (vertices.size() > std::numeric_limits<std::uint16_t>::max())
        dbFatalf("A mesh has more than %zu vertices of one material", vertices.size());
    vertices.push_back(vertex);
    return static_cast<std::uint16_t>(vertices.size() - 1);
}

void writeVersionForm(IFFWriter& file) {
    file.beginForm("VERS");
    file.write(kFileVersion);
    file.end();
}

void writeGeometry(IFFWriter& file, const Geometry& geometry, std::uint32_t level) {
    file.beginChunk("BMSH", kMeshVersion);
    file.writeAll(level, countOf(geometry));
    for (const TriangleGroup& group : geometry) {
        file.writeAll(group.material, group.components, countOf(group.vertices));
        for (const Vertex& vertex : group.vertices)
            writeVertex(file, vertex, group.components);
        // A group may have a strip, a list or both. One with neither still gets a list of no
        // indices, so the count below is 1 or 2 and never 0.
        const bool hasStrip = !group.strip.empty(), hasList = !group.indices.empty() || !hasStrip;
        file.write(static_cast<std::uint16_t>(int{hasStrip} + int{hasList}));
        if (hasStrip) {
            file.writeAll(kTriangleStrip, countOf(group.strip));
            file.writeArray(group.strip);
        }
        if (hasList) {
            file.writeAll(kTriangleList, countOf(group.indices));
            file.writeArray(group.indices);
        }
    }
    file.end();
}

void writeMeshForm(IFFWriter& file, const MeshData& mesh, const std::vector<LightData>& lights) {
    file.beginForm("VKMD");
    // The lights chunk is left out when there are none, so a mesh without lights starts with its
    // textures.
    if (!lights.empty())
        writeLights(file, lights);
    for (const TextureData& texture : mesh.textures)
        writeTexture(file, texture);
    for (const MaterialData& material : mesh.materials)
        writeMaterial(file, material);
    for (const SubMeshData& subMesh : mesh.subMeshes) {
        file.beginChunk("MULT", kMeshVersion);
        file.writeAll(subMesh.name, subMesh.joint, countOf(subMesh.levels));
        // The geometry chunks of all levels lie inside the submesh's chunk, each carrying its
        // level number.
        for (std::uint32_t level = 0; level < subMesh.levels.size(); ++level)
            writeGeometry(file, strippedLevel(subMesh.levels[level]), level);
        file.end();
    }
    for (const SubMeshData& goblin : mesh.goblins) {
        file.beginChunk("GOBG");
        file.writeAll(goblin.name, goblin.joint);
        // One level is written here, whatever else the entry holds. at() throws if there is none,
        // where [] would be undefined.
        writeGeometry(file, strippedLevel(goblin.levels.at(0)));
        file.end();
    }
    file.end();
}

// Ignores the group's component mask, material and strip: the vertices have position, normal and
// texture coordinates, and the triangles come from `indices` alone. A caller must therefore pass a
// group whose triangles are in that list.
Bytes writeSimpleMesh(const std::string& name, const TriangleGroup& mesh) {
    IFFWriter file;
    file.beginForm("VKMD");
    file.beginChunk("SIMP");
    file.writeAll(name, countOf(mesh.vertices));
    for (const Vertex& vertex : mesh.vertices)
        writeVertex(file, vertex, TriangleGroup::Position | TriangleGroup::Normal | TriangleGroup::UV);
    file.write(countOf(mesh.indices));
    // Each index is written as 32 bits, whatever its width in memory.
    for (const std::uint32_t index : mesh.indices)
        file.write(index);
    return file.finish();
}

}  // namespace Assets
