#include "Sim/SOBGroup.h"
#include "Sim/Save/SaveClassRegistry.h"

void addSimSaveClasses(SaveClassRegistry& registry) {
    registry.add<SOBGroup>();
}
