/*
 * Registers the waypoint class and the four ping classes with the save registry passed in.
 */
#include "MainUI/PingManager.h"
#include "MainUI/Waypoint.h"
#include "Sim/Save/SaveClassRegistry.h"

void addMainUISaveClasses(SaveClassRegistry& registry) {
    registry.add<Waypoint>();
    registry.add<PingPoint>();
    registry.add<PingOwner>();
    registry.add<PingSelection>();
    registry.add<PingSelectionList>();
}
