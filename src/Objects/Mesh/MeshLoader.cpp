/*
 * Registers chunk handlers on an IFF parser and collects what they read in a ParentMesh. The VKMD
 * handler makes the mesh, resets the scale and has the mesh import itself; the slot is filled only
 * when that succeeds. The scale and the texture callback are static, so all loads share them.
 */
#include "Objects/Mesh/MeshLoader.h"

#include "Debug/Debug.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/Mesh/MaterialChunk.h"
#include "Objects/Mesh/MultiMesh.h"
#include "Objects/Mesh/ParentMesh.h"
#include "Objects/Mesh/QuickLoad.h"
#include "Objects/Mesh/VaryMesh.h"
#include "Objects/Texture/TextureChunk.h"
#include "Orvask/FilePath.h"

namespace {

float s_scale = 1.0f;
MeshLoader::TextureCallback s_textureCallback;

bool iffHandleLMIP(IFF& iff, IFFChunk& chunk, Mesh& mesh) {
    if (gQuickLoad_SkipIffHandleLMIP)
        return true;
    std::string name;
    CorePtr<Texture> texture = imageGetTexture(chunk, name, iff.getName());
    if (!chunk.ok())
        return false;
    // Comes after the check, so that a damaged texture is not reported, and before the move, which
    // gives the pointer away.
    MeshLoader::callTextureCallback(name, texture.get());
    mesh.addTexture(name, std::move(texture));
    return true;
}

template <class Piece>
bool handleSubMesh(IFF& iff, IFFChunk& chunk, Mesh& mesh) {
    CorePtr<Piece> piece = Piece::create();
    if (!piece->load(iff, chunk))
        return false;
    mesh.addSubMesh(std::move(piece));
    return true;
}

bool handleGOBG(IFF& iff, IFFChunk& chunk, ParentMesh& mesh) {
    CorePtr<BasicMesh> goblin = BasicMesh::create();
    // Read in a statement of its own, because the order in which arguments are evaluated is not
    // fixed and the name precedes the joint in the chunk.
    auto name = chunk.get<std::string>();
    goblin->setNames(std::move(name), chunk.get<std::string>());
    // The handler holds a reference to the local pointer, so the parse that runs it must finish
    // before the goblin is moved out.
    iff.addHandler("BMSH", ChunkKind::Normal, [&goblin](IFF& parser, IFFChunk& body) {
        return body.skip(sizeof(std::uint32_t)) && goblin->load(parser, body);  // a goblin has no levels
    });
    if (!chunk.ok() || !iff.parse())
        return false;
    mesh.addGoblin(std::move(goblin));
    return true;
}

// The lambda's return type is written out because its body has no return statement to deduce it
// from. Only the pointer to the message is kept, which suits literals.
IFF::Handler refuseWith(const char* message) {
    return [message](IFF& iff, IFFChunk&) -> bool { dbFatalf("%s\n%s", message, iff.getName().c_str()); };
}

template <class Slot>
void addFormHandler(IFF& iff, Slot& slot, std::string* warnings) {
    iff.addHandler("VKMD", ChunkKind::Form, [&slot, warnings](IFF& parser, IFFChunk&) {
        // Joints keep pointers into the first.
        if (slot)
            return parser.fail("there is a second mesh form");
        auto mesh = std::make_unique<ParentMesh>();
        // Without this, a form that has no SCAL chunk would keep the scale of the mesh before it.
        iffSetScale(1.0f);
        if (!mesh->import(parser, warnings))
            return false;
        slot = std::move(mesh);
        return true;
    });
}

}  // namespace

// The handler keeps a reference to `slot` and the `warnings` pointer, so both must outlive the
// parse.
void MeshLoader::addIFFParseHandlers(IFF& iff, std::unique_ptr<Mesh>& slot, std::string* warnings) {
    addFormHandler(iff, slot, warnings);
}

std::unique_ptr<ParentMesh> MeshLoader::load(std::string_view path) {
    if (!FilePath::FileExists(path))
        return nullptr;
    std::unique_ptr<ParentMesh> mesh;
    IFF iff;
    addFormHandler(iff, mesh, nullptr);
    // A file can parse well and yet hold no VKMD form; fail() then supplies the error for the
    // warning below.
    if (iff.open(path) && iff.parse() && (mesh || iff.fail("there is no mesh in it")))
        return mesh;
    dbWarningf("Unable to load the model %s: %s", std::string(path).c_str(), iff.getError().c_str());
    return nullptr;
}

void MeshLoader::addChunkHandlers(IFF& iff, ParentMesh& mesh, std::string* warnings) {
    // Adapts a handler that also takes a mesh to the two arguments that the parser passes.
    const auto forMesh = [&mesh](auto handler) {
        return [&mesh, handler](IFF& parser, IFFChunk& chunk) { return handler(parser, chunk, mesh); };
    };
    const auto warnOfOldGoblins = [warnings](IFF&, IFFChunk&) {
        if (warnings)
            *warnings += "\n  Warning: this VKM contains old goblin data and needs to be re-exported";
        return true;
    };
    iff.addHandler("SCAL", [](IFF&, IFFChunk& chunk) { return chunk.read(s_scale); });
    iff.addHandler("LMIP", forMesh(iffHandleLMIP));
    iff.addHandler("LITE", handleLITE);
    iff.addHandler("STAT", forMesh(handleSTAT));
    iff.addHandler("VARY", forMesh(handleSubMesh<VaryMesh>));
    iff.addHandler("MULT", ChunkKind::Normal, forMesh(handleSubMesh<MultiMesh>));
    iff.addHandler("GOBG", ChunkKind::Normal, forMesh(handleGOBG));
    iff.addHandler("GOBD", warnOfOldGoblins);
    iff.addHandler("GOBS", warnOfOldGoblins);
    iff.addHandler("SHAD", refuseWith("SHAD - the code for this chunk was judged obsolete and has been disabled"));
    iff.addHandler("VMOD", refuseWith("VMOD - antiquated model format"));
    iff.addHandler("VKMD", [](IFF& parser, IFFChunk&) { return parser.fail("one mesh form lies within another"); });
}

void MeshLoader::setTextureCallback(TextureCallback callback) {
    s_textureCallback = std::move(callback);
}

void MeshLoader::callTextureCallback(const std::string& name, Texture* texture) {
    // Calling an empty std::function would throw.
    if (s_textureCallback)
        s_textureCallback(name, texture);
}

float iffGetScale() {
    return s_scale;
}

void iffSetScale(float scale) {
    s_scale = scale;
}
