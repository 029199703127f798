/*
 * Registers the classes of sim objects, physics bodies and environment with the save registry, one
 * call for each class.
 */
#include "Sim/Save/SaveClassRegistry.h"
#include "Sob/Environment/DefenseField.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Environment/DustCloudGroupManager.h"
#include "Sob/Environment/Nebula.h"
#include "Sob/Environment/NebulaGroupManager.h"
#include "Sob/LatchManager.h"
#include "Sob/Physics/PointMass.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/Physics/ZeroMassBody.h"
#include "Sob/Resource/Asteroid.h"
#include "Sob/Resource/Salvage.h"
#include "Sob/Volume.h"

void addSobSaveClasses(SaveClassRegistry& registry) {
    registry.add<Sob>();
    // Resource is abstract, so this entry can never stand for an object of exactly that class;
    // Asteroid and Salvage have their own.
    registry.add<Resource>();
    registry.add<Asteroid>();
    registry.add<Salvage>();
    // Its default constructor leaves both speed limits at zero until the saved fields replace
    // them.
    registry.add<ResourceController>();
    registry.add<LatchManager>();
    registry.add<Volume>();
    registry.add<Point>();
    registry.add<Sphere>();
    registry.add<AxisAlignBox>();
    registry.add<RigidBody>();
    registry.add<ZeroMassBody>();
    registry.add<PointMass>();
    registry.add<DustCloud>();
    registry.add<DustCloudGroup>();
    registry.add<Nebula>();
    registry.add<NebulaGroup>();
    registry.add<DefenseField>();
}
