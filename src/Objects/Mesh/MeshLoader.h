// The drawable part of a model file is its VKMD form. Handlers run in file order:
//
//     SCAL   f32 scale, which is only remembered
//     LMIP   a texture (TextureChunk.h); shaders name textures by their position among these chunks
//     LITE   lights, which go to the scene
//     STAT   a material: string label, string shader, u32 count; for each parameter u32 type, string of value bytes
//            and, from version 1001, string name. Triangles name materials by their position among these chunks
//     MULT   version 1400: string name, string joint, u32 level count; a BMSH chunk for each level
//     GOBG   a goblin: string name, string joint; one BMSH chunk
//     BMSH   u32 level, then what BasicMesh::load reads
//     VARY   what VaryMesh::load reads
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class IFF;
class Mesh;
class ParentMesh;
class Texture;

/// Turns the VKMD form of a model file into a ParentMesh that is ready to draw.
class MeshLoader {
public:
    using TextureCallback = std::function<void(const std::string& name, Texture* texture)>;

    MeshLoader() = delete;

    /// Has the next parse fill `slot`, so that a caller can read its own forms of the same file in the same pass. A
    /// damaged form fails the parse and leaves the slot alone; an obsolete one, or a missing shader, is fatal.
    static void addIFFParseHandlers(IFF& iff, std::unique_ptr<Mesh>& slot, std::string* warnings = nullptr);
    /// The mesh of a file. Null for a missing file and, with a warning that names it, for a damaged one.
    static std::unique_ptr<ParentMesh> load(std::string_view path);

    /// Told of each embedded texture as it is read.
    static void setTextureCallback(TextureCallback callback);
    static void callTextureCallback(const std::string& name, Texture* texture);

    /// The handlers of the chunks within the form.
    static void addChunkHandlers(IFF& iff, ParentMesh& mesh, std::string* warnings);
};

/// The scale that the latest mesh gave. Nothing applies it.
float iffGetScale();
void iffSetScale(float scale);
