/*
 * Loads a background from its model file and script, and draws it with a fixed projection and only
 * the camera's turn, so moving the camera without turning it leaves the sky still. The constructor
 * does the whole load: chunk handlers fill the lists of meshes and stars, then the flares are
 * made, the shader is found and the model gets its instance. Meshes and star lists each carry a
 * cone, derived from their bounding sphere and the window's shape, against which render() tests
 * the camera's forward direction.
 */
#include "SimVis/Graphics/Background.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Core/Light/LensFlareManager.h"
#include "Objects/Core/MemoryTracker.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/Mesh/MeshLoader.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/Texture/MiscTextureManager.h"
#include "Orvask/FilePath.h"
#include "Orvask/IFF.h"
#include "Platform/CmdLine.h"
#include "Platform/WindowInterface.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"

namespace {

// The sky keeps this angle whatever the game camera's own is. coneOf() and render() must share it,
// or pieces could vanish while still on the screen.
constexpr float kFieldOfView = 55.0f;
constexpr float kNearPlane = 10.0f;
constexpr float kFarPlane = 10000.0f;
// A zero axis makes the dot product 0 for any direction, and 0 >= 0 passes isVisible().
constexpr vector4 kAlwaysVisible{0, 0, 0, 0};

// Adds two angles: from the middle of the view to its corner, and from the sphere's centre to its
// edge. At 16:9 the first is 27.5° × 2.04, about 56°; a sphere of radius 1 at distance 2 adds 30°,
// so the piece shows while the view's direction is within 86° of it.
vector4 coneOf(const std::optional<vector4>& sphere) {
    const float away = sphere ? sphere->xyz().length() : 0.0f;
    // With no sphere, or with the origin inside it, no direction rules the piece out. Returning
    // here also keeps the division and the arcsine below within range.
    if (!sphere || away <= sphere->w)
        return kAlwaysVisible;
    const float halfDiagonal =
        0.5f * degToRad(kFieldOfView) * std::sqrt(square(WindowInterface::i()->getAspectRatio()) + 1.0f);
    // Past π the cosine would rise again and narrow the cone, so the sum stops there, at a cosine
    // of -1.
    return {sphere->xyz() / away, Math::cos(std::min(halfDiagonal + Math::asin(sphere->w / away), kPi))};
}

bool hasVertexBuffers() {
    return Core::getTable()->hasFeature(RenderFeature::VertexBuffers);
}

}  // namespace

Background::Background(const std::string& name) {
    if (!readFile(name, name)) {
        // None of it, rather than a sky with holes.
        m_madeHere.shutdown();
        // These are plain pointers to meshes the inventory has just given up, so they must not
        // stay.
        m_meshes.clear();
        m_sky.reset();
        m_starLists.clear();
        return;
    }
    readLensFlares(name);
    if (CompoundStateBlock* block = StateBlockManager::i()->findCompoundStateBlock("background")) {
        const Texture* white =
            MiscTextureManager::i()->getGeneratedTexture(MiscTextureManager::GeneratedTextures::White);
        m_shader.emplace(block).getVariables().setVariableData(0, white);
    }
    if (!m_sky)
        return;
    // A model without base shaders gets its own copy of the background's, white texture included.
    if (m_shader && m_sky->getShaders(StateBlock_Type::Base).empty())
        m_sky->addShader(StateBlock_Type::Base, std::make_unique<CompoundStateBlockInstance>(*m_shader));
    m_joints.bindMesh(m_sky.get());
    m_skyInstance = MeshInstance::create().release();
    m_madeHere.add(m_skyInstance);
    m_skyInstance->attachMesh(m_sky.get());
}

// The flares live in the manager and are known here only by number, so they would outlast the sky
// if not deleted.
Background::~Background() {
    for (const unsigned flare : m_flares)
        LensFlareManager::Instance()->ObjectDelete(flare);
}

// Runs a second time, nested, for the lights file. Both runs append to the same lists of meshes
// and stars.
bool Background::readFile(const std::string& folder, const std::string& name) {
    const std::string path = strFormat("data:Background/%s/%s.vkm", folder.c_str(), name.c_str());
    if (!FilePath::FileExists(path))
        dbFatalf("Background file (%s) not found", path.c_str());
    IFF iff;
    if (!iff.open(path)) {
        dbWarningf("The background %s is damaged, and is not shown: %s", path.c_str(), iff.getError().c_str());
        return false;
    }

    std::unique_ptr<Mesh> sky;
    MeshLoader::addIFFParseHandlers(iff, sky);
    const auto starField = [&](IFF&, IFFChunk& chunk) { return readStars(chunk, StarList::Mode::Points); };
    iff.addHandler("STRF", starField);
    iff.addHandler("BGSG", [&](IFF&, IFFChunk& chunk) { return readStars(chunk, StarList::Mode::Sprites); });
    bool lightsRead = true;
    iff.addHandler("BGLT", [&](IFF&, IFFChunk&) {
        // The result is kept aside and the handler reports success, because a failure here would
        // also fail the outer parse and bring a second warning. The value still decides what the
        // outer call returns.
        lightsRead = readFile(folder, name + "_light");
        return true;
    });
    iff.addHandler("BGMS", [&](IFF&, IFFChunk&) {
        iff.addHandler("BMSH", std::bind_front(&Background::readMesh, this));
        return iff.parse();
    });
    iff.addHandler("DTRM", [&](IFF&, IFFChunk&) {
        // The first hierarchy read wins, even between the two files, since both fill the same
        // m_joints; a later one is passed over without an error.
        iff.addHandler("HIER",
                       [&](IFF&, IFFChunk& chunk) { return m_joints.getRoot() || m_joints.readHierarchy(chunk); });
        iff.addHandler("STRF", starField);
        return iff.parse();
    });
    if (!iff.parse()) {
        dbWarningf("The background %s is damaged, and is not shown: %s", path.c_str(), iff.getError().c_str());
        return false;
    }
    if (sky && CmdLine::Exist(memtracker::dumpMemoryStatisticsCMDLine))
        memtracker::GameMemoryUsage::DumpMemoryUsage(*sky, path);
    // The nested read is over by now, so a model in this file replaces one from the lights file,
    // and a file without a model leaves that one in place.
    if (sky)
        m_sky = std::move(sky);
    return lightsRead;
}

// Only the cones are worked out anew, from the spheres of the loaded pieces; no file is read
// again.
void Background::followViewShape() {
    for (Placed<BasicMesh*>& mesh : m_meshes)
        mesh.cone = coneOf(mesh.piece->getBoundingSphere());
    for (Placed<StarList>& stars : m_starLists)
        stars.cone = coneOf(stars.piece.getBoundingSphere());
}

bool Background::readMesh(IFF& iff, IFFChunk& chunk) {
    CorePtr<BasicMesh> mesh = BasicMesh::create();
    // Read only to move past it, so that load() starts at the mesh's own data.
    chunk.get<std::uint32_t>();  // the level of detail
    if (!mesh->load(iff, chunk))
        return false;
    mesh->setVertexCompMask(VertexComponent::Position | VertexComponent::Colour);
    mesh->optimize();
    if (!hasVertexBuffers())
        mesh->createDisplayLists();
    const vector4 cone = coneOf(mesh->getBoundingSphere());
    // The inventory takes the mesh before the smart pointer lets go of it; m_meshes only refers to
    // it.
    m_madeHere.add(mesh.get());
    m_meshes.push_back({mesh.release(), cone});
    return true;
}

bool Background::readStars(IFFChunk& chunk, StarList::Mode mode) {
    const bool sprites = mode == StarList::Mode::Sprites;
    std::string texture;
    if (sprites && !chunk.readAll(texture))
        return false;

    std::vector<StarList::Star> stars;
    // Stars are added one by one and nothing is reserved from the count, so a count beyond the
    // chunk's data fails at the first star that cannot be read.
    for (auto count = chunk.get<std::uint32_t>(); count > 0; --count) {
        StarList::Star& star = stars.emplace_back();
        vector3 colour;
        float alpha = 1.0f;
        // The two layouts hold size and colour in opposite order, and points have no alpha, so
        // theirs stays 1.
        if (!(sprites ? chunk.readAll(star.position, star.size, colour, alpha)
                      : chunk.readAll(star.position, colour, star.size)))
            return false;
        star.colour = {colour, alpha};
    }

    StarList list(mode, std::move(stars), kFieldOfView);
    // A missing texture costs only this list: the chunk still counts as read, and the rest of the
    // background loads.
    if (sprites && !list.loadTexture("Data:/Background/Stars/" + texture)) {
        dbTracef("The stars' texture %s is missing", texture.c_str());
        return true;
    }
    // Worked out before the list is moved from, while it still has its stars.
    const vector4 cone = coneOf(list.getBoundingSphere());
    m_starLists.push_back({std::move(list), cone});
    return true;
}

void Background::readLensFlares(const std::string& name) {
    Scriptory file{{}, Scriptory::kDataBudget};
    // The script is optional; without it the background has no flares.
    if (!file.LoadFile(strFormat("data:background/%s/%s.lua", name.c_str(), name.c_str())))
        return;
    const auto flares = file.Enter("lensflares");
    for (const Scriptory::Entry& entry : file.Entries()) {
        const auto flare = file.Enter(entry.key);
        vector3 position;
        // Reading stops at the first entry without a position, and the flares made before it stay.
        if (!flare || !file.Get("position", position))
            break;
        m_flares.push_back(
            LensFlareManager::Instance()->ObjectCreate(file.GetOr("name", ""), position, file.GetOr("infinite", true)));
    }
}

// One brightness goes out in two forms: 0.5 gives $fade (0.5, 0.5, 0.5, 1) and $bright (0, 0, 0,
// 0.5).
void Background::setShaderValues(StateVariableInstance& values) const {
    values.setVariable("$fade", vector4(vector3::all(m_brightness), 1.0f));
    values.setVariable("$bright", vector4(0, 0, 0, m_brightness));
    values.setVariable("$c", m_lightColour);
}

void Background::render(const Camera& camera) {
    const rndTable& gl = *Core::getTable();
    const ScopedAttributes states(gl, {});
    const ScopedMatrix projection(gl, MatrixMode::Projection);
    gl.loadMatrix(
        perspectiveFromFieldOfView(kFieldOfView, camera.getAspect(), kNearPlane, kFarPlane, camera.getViewport()));
    gl.setMatrixMode(MatrixMode::ModelView);
    // An orientation carries no translation, which is what keeps the sky at no distance.
    gl.loadMatrix(camera.getOrientation());

    if (m_skyInstance) {
        // Brightness and colour may have changed since the last frame, so the materials get them
        // before the model is drawn.
        for (unsigned material = 0; material < m_skyInstance->getNumBlockInstances(); ++material)
            setShaderValues(*m_skyInstance->getVariable(material));
        DirectMeshRender direct;
        renderAtRest(m_joints, {direct, *m_skyInstance});
    }
    if (m_meshes.empty() || !m_shader)
        return;

    setShaderValues(m_shader->getVariables());
    for (const auto& mesh : m_meshes) {
        if (mesh.isVisible(camera.getForward()))
            mesh.piece->render(&*m_shader, 1.0f);
    }
    for (auto& stars : m_starLists) {
        if (stars.isVisible(camera.getForward()))
            stars.piece.render(camera.getUp(), camera.getRight(), m_brightness);
    }
}
