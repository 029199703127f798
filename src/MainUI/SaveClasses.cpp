#include "Sim/Save/SaveClassRegistry.h"

void addMainUISaveClasses(SaveClassRegistry& registry) {
    // PENDING(MainUI): Waypoint, WaypointPath
    // PENDING(MainUI): PingPoint, PingOwner, PingSelection, PingSelectionList
}
