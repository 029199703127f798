// The drawn part of a ".vkm" file, which models, backgrounds and effect meshes share.
#pragma once

#include "Assets/Formats/Image.h"

#include <string>

class IFFWriter;

namespace Assets {

struct Vertex {
    vector3 position;
    vector3 normal = vector3::unitZ();
    vector2 uv;
    vector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
};

/// Triangles of one material, anticlockwise seen from outside: a list of triangles, and a strip.
struct TriangleGroup {
    /// The parts of a vertex that the file holds.
    enum Components : std::uint32_t { Position = 1, Normal = 2, Colour = 4, UV = 8 };

    std::uint32_t material = 0;
    std::uint32_t components = Position | Normal | UV;
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::uint16_t> strip;  ///< drawn before `indices`, as one triangle strip

    /// Returns the vertex's index. Fatal when the group is full.
    std::uint16_t addVertex(const Vertex& vertex);
};

using Geometry = std::vector<TriangleGroup>;

/// The game shares textures by name, between all models.
struct TextureData {
    std::string name;
    Image image;
};

/// A shader, with an index into the textures for each of its texture variables.
struct MaterialData {
    std::string shader;
    std::vector<std::pair<std::string, std::int32_t>> textures;
};

/// What is drawn at one joint, from the finest level of detail down. A goblin (fine detail that fades with distance)
/// has one level.
struct SubMeshData {
    std::string name;
    std::string joint;
    std::vector<Geometry> levels;
};

struct MeshData {
    std::vector<TextureData> textures;
    std::vector<MaterialData> materials;
    std::vector<SubMeshData> subMeshes;
    std::vector<SubMeshData> goblins;
};

/// A light of a background.
struct LightData {
    enum class Kind : std::uint32_t { Ambient = 0, Point = 1, Directional = 2 };

    std::string name;
    Kind kind = Kind::Ambient;
    vector3 position;
    vector3 diffuse;
    vector3 specular;
};

template <class Range>
std::uint32_t countOf(const Range& range) {
    return static_cast<std::uint32_t>(std::size(range));
}

void writeVersionForm(IFFWriter& file);
/// One "BMSH" chunk.
void writeGeometry(IFFWriter& file, const Geometry& geometry, std::uint32_t level = 0);
/// The "VKMD" form.
void writeMeshForm(IFFWriter& file, const MeshData& mesh, const std::vector<LightData>& lights = {});

/// A whole file for the interface. Without indices, each two vertices are a line.
Bytes writeSimpleMesh(const std::string& name, const TriangleGroup& mesh);

}  // namespace Assets
