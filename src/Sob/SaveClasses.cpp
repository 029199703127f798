#include "Sim/Save/SaveClassRegistry.h"

void addSobSaveClasses(SaveClassRegistry& registry) {
    // PENDING(Sob): Sob, Resource, Asteroid, Salvage, LatchManager
    // PENDING(Sob): Volume, Point, Sphere, AxisAlignBox
    // PENDING(Sob): RigidBody, ZeroMassBody, PointMass, ResourceController
    // PENDING(Sob): DustCloud, DustCloudGroup, Nebula, NebulaGroup, NebulaGroupBase, DefenseField
}
