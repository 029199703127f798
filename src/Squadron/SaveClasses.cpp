/*
 * Adds the save classes of squadrons, formations, parades and strike groups to the registry; the
 * plain Saveable values, such as SlotID and ParadeType, are not among them.
 */
#include "Sim/Save/SaveClassRegistry.h"
#include "Squadron/Formation.h"
#include "Squadron/FormationController.h"
#include "Squadron/ParadeFormation.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"
#include "Squadron/StrikeGroupFormation.h"

void addSquadronSaveClasses(SaveClassRegistry& registry) {
    registry.add<Squadron>();
    registry.add<Formation>();
    registry.add<FormationController>();
    registry.add<ParadeFormation>();
    registry.add<StrikeGroup>();
    registry.add<StrikeGroupFormationNode>();
}
