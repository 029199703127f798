/*
 * Extends model loading with animation data, navigation lights and engine data, and takes the
 * latch and salvage frames from the model's joints. Each override of a loadModel() step runs the
 * base step first, because that creates or fills the loadContext used here. The extra data gathers
 * in loadExtension from openModelFile() until registerModel() hands it to the registry; a type
 * that shares the model fetches it under the same key.
 */
#include "Sob/Static/SobWithMeshStatic.h"

#include "Debug/Debug.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MadData.h"
#include "Sob/Animation/MadStateStatic.h"
#include "Sob/LatchPoint.h"
#include "Sob/Static/ModelDrawingLoader.h"
#include "Sob/Static/ModelLoadContext.h"
#include "Sob/StaticModelReg.h"

namespace {

constexpr SobTypeMask kAnimatedTypes = sobTypeMask(SobType::Ship, SobType::Missile, SobType::SubSystem);

// Only reports; the times stay as they were set. A brake time of 1.5 against an acceleration time
// of 1.0 is traced.
void checkBrakeTime(const std::string& typeName, const char* drive, float brakeTime, float accelTime) {
    if (brakeTime > accelTime)
        dbTracef("Error in Ship/Missile:'%s': The %s brake time needs to be smaller than the acceleration time!",
                 typeName.c_str(), drive);
}

/// The orientation is the inverse of the frame: what turns the model so that the frame lies along the axes.
void readJointFrame(const JointTree& joints, std::string_view name, vector3& position, matrix3& orientation) {
    // Without such a joint, position and orientation keep the values they came in with.
    position = joints.getJointPosition(name).value_or(position);
    if (const auto frame = findJointFrame(joints, name))
        orientation = frame->inverted();
}

}  // namespace

SobWithMeshStatic::Model::Model() = default;

SobWithMeshStatic::Model::~Model() = default;

SobWithMeshStatic::SobWithMeshStatic(std::string_view name, SobType type) : SobRigidBodyStatic(name, type) {}

SobWithMeshStatic::~SobWithMeshStatic() = default;

void SobWithMeshStatic::finishLoad() {
    SobRigidBodyStatic::finishLoad();

    checkBrakeTime(name, "Thruster", thrusterBrakeTime, thrusterAccelTime);
    checkBrakeTime(name, "mainEngine", mainEngineBrakeTime, mainEngineAccelTime);
    checkBrakeTime(name, "Rotation", rotationBrakeTime, rotationAccelTime);

    if (const JointTree* joints = getJointTree()) {
        readJointFrame(*joints, "LatchOrientation", latchPosition, latchOrientation);
        readJointFrame(*joints, "SalvageOrientation", salvagePosition, salvageOrientation);
    }
}

void SobWithMeshStatic::loadMadState() {
    if (!model || madStateData)
        return;
    // The type's own file wins. Otherwise the name of the model's type is used, whether or not
    // that file exists.
    const std::string& owner = findDataFile(type, name, "madState") ? name : modelName;
    madStateData = std::make_shared<MadStateStatic>(makeDataPath(type, owner, "madState"), owner);
}

bool SobWithMeshStatic::openModelFile() {
    if (!SobRigidBodyStatic::openModelFile())
        return false;
    // Made only once a file is open, and before parsing, as the chunk handlers dereference it.
    loadExtension = std::make_unique<Model>();
    if (ModelDrawingLoader* drawing = ModelDrawingLoader::get())
        drawing->prepareMesh(*loadExtension);
    return true;
}

void SobWithMeshStatic::addModelChunkHandlers(IFF& parser, SobStatic::Model& loading) {
    SobRigidBodyStatic::addModelChunkHandlers(parser, loading);
    if (ModelDrawingLoader* drawing = ModelDrawingLoader::get())
        drawing->addMeshChunkHandlers(parser, loading, *loadExtension);
}

void SobWithMeshStatic::parseModelFile() {
    SobRigidBodyStatic::parseModelFile();
    // Other kinds stop here with madData null, but their extension is still registered.
    if ((kAnimatedTypes & sobTypeMask(type)) == 0)
        return;

    // The joint tree is complete by now, as MadData::load() needs it. The sphere must grow before
    // registerModel() copies it: radius 10 centred at (0, 3, 4) becomes 15.
    SobStatic::Model& loading = *loadContext->model;
    loadExtension->madData = MadData::load(makeDataPath(type, modelName, "mad"), *loading.jointTree);
    if (ModelDrawingLoader* drawing = ModelDrawingLoader::get())
        drawing->finishAnimatedParse(loading, *loadExtension);
    // These types turn about their origin, so a sphere of this radius holds the mesh wherever it is centred.
    loading.boundingSphere.w += loading.boundingSphere.xyz().length();
}

void SobWithMeshStatic::registerModel(const std::string& key) {
    // The base call releases loadContext, so only loadExtension may be used after it.
    SobRigidBodyStatic::registerModel(key);
    meshModel = StaticModelReg::instance()->storeMeshModel(key, std::move(loadExtension));
}

void SobWithMeshStatic::shareModel(const std::string& key) {
    SobRigidBodyStatic::shareModel(key);
    meshModel = StaticModelReg::instance()->getMeshModel(key);
}
