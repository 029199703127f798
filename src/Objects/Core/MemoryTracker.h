#pragma once

#include "Lumenor/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Mesh;

namespace memtracker {

/// The option that asks for the memory statistics.
inline constexpr const char* dumpMemoryStatisticsCMDLine = "-produceVKMMemoryInfo";

/// Estimates the memory that meshes and textures take, and writes the figures as comma-separated files in the log
/// folder when the game shuts down. Only a game started with the option above hands it meshes.
class GameMemoryUsage {
public:
    struct TextureRecord {
        int width = 0;
        int height = 0;
        unsigned bitsPerPixel = 0;
        TextureFormat format = TextureFormat::None;
        std::string name;
    };

    /// Counts of one run of primitives, or of a whole goblin or vary mesh.
    struct Geometry {
        int vertices = 0;
        int indices = 0;
        int triangles = 0;
    };

    /// One level of detail of a model's sub-mesh.
    struct LevelRecord {
        int vertexWords = 0;  // 32-bit words of one vertex
        Geometry geometry;
        int stateBlocks = 0;    // blocks of the groups' shaders, counted once for each group
        int stateCommands = 0;  // the commands of those blocks and of their inverse blocks
    };

    /// One mesh as it was handed over.
    struct MeshRecord {
        std::string label;
        std::vector<TextureRecord> textures;  // as the mesh lists them, twice when listed twice
        std::vector<std::vector<LevelRecord>> multiMeshes;
        std::vector<Geometry> goblins;
        std::vector<std::pair<Geometry, int>> varyMeshes;  // with the words of one vertex
    };

    /// Textures of the registry whose keys hold one word. `bytes` counts width x height x bits / 8.
    struct Category {
        std::string_view word;
        std::uint32_t bytes = 0;
        int count = 0;
    };

    static bool Startup();
    /// Writes everything once, then forgets it. Writes nothing when no mesh was handed over.
    static bool Shutdown();
    /// False when there was nothing to forget.
    static bool Release();
    /// Made empty on the first call.
    static GameMemoryUsage* i();
    static bool exists() { return s_instance != nullptr; }
    /// `label` is the mesh's file path; only its file name names the statistics file.
    static void DumpMemoryUsage(const Mesh& mesh, std::string_view label);

    void WriteStats() const;
    /// Sorts the registry's textures into the categories, in the order that their files are written.
    static std::vector<Category> measureRegistry();
    /// The file that the record of this label goes to: always in the log folder, null when the label names none.
    static std::string statsPathFor(std::string_view label);

    const std::vector<MeshRecord>& records() const { return m_records; }

private:
    static std::unique_ptr<GameMemoryUsage> s_instance;

    std::vector<MeshRecord> m_records;
};

}  // namespace memtracker
