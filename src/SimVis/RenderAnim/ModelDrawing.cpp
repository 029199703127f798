/*
 * Installs a loader through which model loading also builds the parts needed for drawing: render
 * model, navigation lights, engines and scar surfaces. The prepare steps create these parts and
 * must come before the steps that add chunk handlers, which use them without a test. The mesh is
 * handed over when parsing finishes. Scar surfaces hang on the joints themselves, where
 * getDecalRefs finds them again.
 */
#include "SimVis/RenderAnim/ModelDrawing.h"

#include "BattleScar/Decal/DecalRefMesh.h"
#include "Debug/Debug.h"
#include "Objects/Mesh/Mesh.h"
#include "Orvask/IFF.h"
#include "SimVis/Engines/EngineData.h"
#include "SimVis/NavLightSet.h"
#include "SimVis/RenderAnim/RenderModel.h"
#include "Sob/Static/ModelDrawingLoader.h"

// The deletes stand here because they need the complete types, which the includes above provide.
// Code that only holds the pointers can do with forward declarations.
void DrawnPartDelete::operator()(RenderModel* part) const {
    delete part;
}

void DrawnPartDelete::operator()(EngineTrailStatic* part) const {
    delete part;
}

void DrawnPartDelete::operator()(NavLightData* part) const {
    delete part;
}

// Defaulted here and not in the header, since destroying the vector needs DecalRefMesh to be
// complete.
JointScarSurfaces::JointScarSurfaces() = default;
JointScarSurfaces::~JointScarSurfaces() = default;

namespace {

bool readScarSurface(IFF& parser, JointTree& joints, const std::string& modelName) {
    auto surface = std::make_unique<DecalRefMesh>();
    if (!surface->load(parser, modelName))
        return false;
    JointNode* joint = joints.findJoint(surface->getJointName());
    // A surface must name a joint of this model's tree, as there is nothing else to hang it on.
    if (!joint)
        dbFatalf("Unable to find joint (%s) in sob (%s) to attach battle scar ref mesh to",
                 surface->getJointName().c_str(), modelName.c_str());
    // The cast is unchecked, so joints must carry no other kind of attachment. A second surface
    // for the same joint joins the list that the first one created.
    auto* surfaces = static_cast<JointScarSurfaces*>(joint->getAttachment());
    if (!surfaces) {
        auto attached = std::make_unique<JointScarSurfaces>();
        // Taken before the move, which leaves the unique_ptr empty.
        surfaces = attached.get();
        joint->setAttachment(std::move(attached));
    }
    surfaces->surfaces.push_back(std::move(surface));
    return true;
}

class Loader final : public ModelDrawingLoader {
public:
    // The render model keeps a reference to the joint tree, so the tree must exist by now and
    // outlive it.
    void prepare(SobStatic::Model& loading) override { loading.renderModel.reset(new RenderModel(*loading.jointTree)); }

    void prepareMesh(SobWithMeshStatic::Model& extension) override {
        extension.navLightData.reset(new NavLightData());
        extension.engineData.reset(new EngineTrailStatic());
    }

    void addChunkHandlers(IFF& parser, SobStatic::Model& loading, const std::string& modelName) override {
        JointTree& joints = *loading.jointTree;
        // The handler captures the joints and the name by reference, so both must live until the
        // parser has finished.
        parser.addHandler("BSRM", [&](IFF& iff, IFFChunk&) { return readScarSurface(iff, joints, modelName); });
        loading.renderModel->addIFFParseHandlers(parser);
    }

    void addMeshChunkHandlers(IFF& parser, SobStatic::Model& loading, SobWithMeshStatic::Model& extension) override {
        extension.navLightData->addIFFParseHandlers(parser, *loading.jointTree);
        extension.engineData->addIFFParseHandlers(parser, *loading.jointTree);
    }

    // Until this runs the render model has no mesh and gives a radius of 1.
    void finishParse(SobStatic::Model& loaded) override { loaded.renderModel->setMesh(loaded.mesh.get()); }

    void finishAnimatedParse(SobStatic::Model& loaded, SobWithMeshStatic::Model& extension) override {
        extension.engineData->countEngineNozzles(*loaded.jointTree);
    }

    void loadEvents(SobStatic::Model& model, const std::string& path) override {
        if (model.renderModel)
            model.renderModel->loadEvents(path);
    }
};

// Registered by address, so it has static lifetime.
Loader s_loader;

}  // namespace

std::span<const std::unique_ptr<DecalRefMesh>> getDecalRefs(const JointNode& joint) {
    const auto* surfaces = static_cast<const JointScarSurfaces*>(joint.getAttachment());
    return surfaces ? std::span(surfaces->surfaces) : std::span<const std::unique_ptr<DecalRefMesh>>();
}

bool modelDrawingStartup() {
    ModelDrawingLoader::set(&s_loader);
    return true;
}

bool modelDrawingShutdown() {
    ModelDrawingLoader::set(nullptr);
    return true;
}
