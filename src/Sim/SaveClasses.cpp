/*
 * Holds the simulation's hook into the registry of saveable classes.
 */
#include "Sim/Save/SaveClassRegistry.h"

void addSimSaveClasses(SaveClassRegistry& registry) {
    // PENDING(Sim): SOBGroup
}
