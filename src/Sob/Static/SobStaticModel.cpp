// Reading a type's model. The ".vkm" file has a VKMD form, which is the mesh loader's, and a DTRM form with:
//
//     HIER   the joints (JointTree.h)
//     BNDV   two unused strings, a count and as many corners: corners 0 and 6 span the root joint's box
//     COLD   a joint's name, then the chunks BBOX (two corners) and TRIS (count, vertices, count, 16-bit indices)
//     BSRM   a surface for battle scars
//
// Derived statics read further chunks of that form, and so does the presentation (ModelDrawingLoader.h).
#include "Objects/Core/MemoryTracker.h"
#include "Objects/Mesh/Mesh.h"
#include "Objects/Mesh/MeshLoader.h"
#include "Platform/CmdLine.h"
#include "Sim/Universe.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Collision/CollisionMesh.h"
#include "Sob/Static/ModelDrawingLoader.h"
#include "Sob/Static/ModelLoadContext.h"
#include "Sob/Static/SobStatic.h"
#include "Sob/StaticModelReg.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

// A kind that is not listed here has no model read for it: loadModel() returns at once and leaves
// model null.
constexpr SobTypeMask kModelBearingTypes =
    sobTypeMask(SobType::Ship, SobType::Asteroid, SobType::Salvage, SobType::DustCloud, SobType::Missile,
                SobType::SubSystem, SobType::Nebula, SobType::Pebble, SobType::Cloud);
// Size alone is no error. Above this radius checkSphere() also tests the centre against the world
// bounds.
constexpr float kSuspiciousRadius = 20000.0f;
constexpr std::size_t kOppositeCorner = 6;

ModelDrawingLoader* s_drawingLoader = nullptr;

// The count stands before the points. One infinite or NaN coordinate rejects the whole list, so
// none reaches a box or a hull.
bool readPoints(IFFChunk& chunk, std::vector<vector3>& points) {
    return chunk.readArray(points, chunk.get<std::uint32_t>()) && std::ranges::all_of(points, &vector3::isFinite);
}

// At least seven corners are needed, as index 6 is read. The box goes to the root joint, so HIER
// has to come before BNDV: with no root yet, the chunk still counts as read but its box is
// dropped.
bool readBoundingVolume(IFFChunk& chunk, JointTree& joints) {
    std::string name, parentName;
    std::vector<vector3> corners;
    if (!chunk.readAll(name, parentName) || !readPoints(chunk, corners) || corners.size() <= kOppositeCorner)
        return false;
    if (JointNode* root = joints.getRoot())
        root->setCollisionBox(OBB::fromCorners(corners.front(), corners[kOppositeCorner]));
    return true;
}

bool readBox(IFFChunk& chunk, JointNode& joint) {
    vector3 a, b;
    if (!chunk.readAll(a, b) || !a.isFinite() || !b.isFinite())
        return false;
    joint.setCollisionBox(OBB::fromCorners(a, b));
    return true;
}

bool readHull(IFFChunk& chunk, JointNode& joint, const OBB& rootBox) {
    std::vector<vector3> vertices;
    std::vector<std::uint16_t> indices;
    if (!readPoints(chunk, vertices) || !chunk.readArray(indices, chunk.get<std::uint32_t>()))
        return false;
    // Each index must name a vertex that was read: with 8 vertices, 7 passes and 8 fails the
    // chunk.
    if (std::ranges::any_of(indices, [&](std::uint16_t index) { return index >= vertices.size(); }))
        return false;
    joint.setCollisionMesh(std::make_unique<CollisionMesh>(std::move(vertices), std::move(indices), rootBox));
    return true;
}

bool readCollisionForm(IFF& parser, IFFChunk& form, JointTree& joints) {
    JointNode* joint = joints.findJoint(form.get<std::string>());
    // A form for a joint that the hierarchy lacks is passed over without an error, so the rest of
    // the model still loads.
    if (!joint)
        return true;
    // These handlers refer to locals of this call, so they may run only within the parse() below.
    // TRIS fetches the root's box when it is met, so it gets what BNDV has set by then.
    parser.addHandler("BBOX", [&](IFF&, IFFChunk& chunk) { return readBox(chunk, *joint); });
    parser.addHandler(
        "TRIS", [&](IFF&, IFFChunk& chunk) { return readHull(chunk, *joint, joints.getRoot()->getCollisionBox()); });
    return parser.parse();
}

void checkSphere(const vector4& sphere, const std::string& modelName) {
    vector3 centre = sphere.xyz();
    // A radius of 25000 passes while no universe exists, or when the centre needs no clipping. A
    // radius or centre that is not finite is fatal at any size.
    const bool astray =
        sphere.w > kSuspiciousRadius && Universe::exists() && Universe::instance().clipToOuterWorldBounds(centre);
    if (astray || !std::isfinite(sphere.w) || !centre.isFinite())
        dbFatalf("Bad sphere radius for sob - %s", modelName.c_str());
}

}  // namespace

// The loader is not owned here. While it is null, models are read without their drawing data, and
// a model registered that way is shared as it is, so set it before the first model loads.
void ModelDrawingLoader::set(ModelDrawingLoader* loader) {
    s_drawingLoader = loader;
}

ModelDrawingLoader* ModelDrawingLoader::get() {
    return s_drawingLoader;
}

// The tree exists from the start, so that the chunk handlers can fill it in place.
SobStatic::Model::Model() : jointTree(std::make_unique<JointTree>()) {}

SobStatic::Model::~Model() = default;

void SobStatic::loadModel(std::string_view sharedName) {
    if ((kModelBearingTypes & sobTypeMask(type)) == 0)
        return;

    // A shared name is upper-cased, so "abc" finds the model of "ABC". The key is built with this
    // type's own kind, so a model is shared only within one kind.
    modelName = sharedName.empty() ? name : toUpper(sharedName);
    const std::string key = makeKey(type, modelName);
    StaticModelReg& registry = *StaticModelReg::instance();
    if (registry.isLoaded(key)) {
        shareModel(key);
    } else if (openModelFile()) {
        parseModelFile();
        registerModel(key);
        // Marked only after the virtual registerModel() has stored the parts of derived statics
        // too, since the next type with this key goes straight to shareModel(). Without a file
        // nothing is marked, and a later call looks for it again.
        registry.markLoaded(key);
        bindEvents();
    }
}

// False means that there is no file, which is allowed. A file that exists but cannot be opened is
// fatal.
bool SobStatic::openModelFile() {
    const auto path = findDataFile(type, modelName, "vkm");
    if (!path)
        return false;

    // The context owns the parser, the model and the error text that the handlers below refer to,
    // so it has to last until parsing is done.
    loadContext = std::make_unique<ModelLoadContext>();
    loadContext->path = *path;
    Model& loading = *loadContext->model;
    if (ModelDrawingLoader* drawing = ModelDrawingLoader::get())
        drawing->prepare(loading);

    IFF& parser = loadContext->parser;
    if (!parser.open(*path))
        dbFatalf("Error in %s\r\n%s", path->c_str(), parser.getError().c_str());
    MeshLoader::addIFFParseHandlers(parser, loading.mesh, &loadContext->meshError);
    // The inner handlers are added when the form is met. The call is virtual, so a derived
    // static's chunks are known before iff.parse() reads the contents.
    parser.addHandler("DTRM", ChunkKind::Form, [this, &loading](IFF& iff, IFFChunk&) {
        addModelChunkHandlers(iff, loading);
        return iff.parse();
    });
    return true;
}

void SobStatic::addModelChunkHandlers(IFF& parser, Model& loading) {
    JointTree& joints = *loading.jointTree;
    parser.addHandler("HIER", [&](IFF&, IFFChunk& chunk) { return joints.readHierarchy(chunk); });
    parser.addHandler("BNDV", [&](IFF&, IFFChunk& chunk) { return readBoundingVolume(chunk, joints); });
    parser.addHandler("COLD", [&](IFF& iff, IFFChunk& form) { return readCollisionForm(iff, form, joints); });
    if (ModelDrawingLoader* drawing = ModelDrawingLoader::get())
        drawing->addChunkHandlers(parser, loading, modelName);
}

void SobStatic::parseModelFile() {
    const char* path = loadContext->path.c_str();
    if (!loadContext->parser.parse())
        dbFatalf("Error in %s\r\n%s", path, loadContext->parser.getError().c_str());
    // A mesh error by itself is only a warning; it becomes fatal below if it left no mesh or no
    // sub mesh.
    if (!loadContext->meshError.empty())
        dbWarningf("Load(%s):\nVkm:%s\n %s", modelName.c_str(), path, loadContext->meshError.c_str());

    Model& loading = *loadContext->model;
    if (!loading.mesh || loading.mesh->numSubMesh() == 0)
        dbFatalf("Error in %s\r\nThere were 0 sub meshes.\r\nMaybe you have an old version of the "
                 "exporter?\r\n\r\nContact your nearest Ostrel support technician.",
                 path);

    // Mesh and joints come from two separate forms, so they can be bound only after the whole file
    // has been parsed.
    loading.jointTree->bindMesh(loading.mesh.get());
    if (ModelDrawingLoader* drawing = ModelDrawingLoader::get())
        drawing->finishParse(loading);
    // Stored in the model before registerModel() copies it into the static. An override of this
    // method may still enlarge it in between.
    loading.boundingSphere = loading.mesh->getBoundingSphere();
    checkSphere(loading.boundingSphere, modelName);

    if (CmdLine::Exist(memtracker::dumpMemoryStatisticsCMDLine))
        memtracker::GameMemoryUsage::DumpMemoryUsage(*loading.mesh, loadContext->path);
}

void SobStatic::registerModel(const std::string& key) {
    // This empties the context's model, so whatever needs the model under construction must run
    // earlier. The box is read through `model`, and the avoidance shape is made from the box,
    // which fixes the order of these lines.
    model = StaticModelReg::instance()->storeModel(key, std::move(loadContext->model));
    boundingSphere = model->boundingSphere;
    m_modelOBB = modelRootBox();
    m_avoidanceShape = AvoidanceShape::of(m_modelOBB);
    loadContext.reset();
}

// For a key that the registry reports as loaded, as the result is used without a null check. The
// sphere, box and shape are copied into each static, while the model itself is shared.
void SobStatic::shareModel(const std::string& key) {
    model = StaticModelReg::instance()->getModel(key);
    boundingSphere = model->boundingSphere;
    m_modelOBB = modelRootBox();
    m_avoidanceShape = AvoidanceShape::of(m_modelOBB);
}

void SobStatic::bindEvents() {
    ModelDrawingLoader* drawing = ModelDrawingLoader::get();
    // The file is looked up by modelName, since the events belong to the model and reach every
    // type that shares it.
    if (const auto path = model && drawing ? findDataFile(type, modelName, "events") : std::nullopt)
        drawing->loadEvents(*model, *path);
}

void SobStatic::finishLoad() {
    // Runs after the script, when both counts are final. A base of 0 with an increment of 5 still
    // keeps the attachments.
    if (model && battleScarMaxTriBase == 0 && battleScarMaxTriInc == 0)
        model->jointTree->releaseAttachments();
}
