/*
 * Registers the saveable classes of the simulation with the registry it is given, one add() for
 * each class.
 */
#include "Sim/EventPointerManager.h"
#include "Sim/SOBGroup.h"
#include "Sim/Save/SaveClassRegistry.h"
#include "Sim/SubtitleCounter.h"
#include "Sim/WaypointManager.h"

void addSimSaveClasses(SaveClassRegistry& registry) {
    registry.add<SOBGroup>();
    registry.add<EventPointerManager>();
    registry.add<SubtitleCounter>();
    registry.add<WaypointPath>();
}
