#include "Sim/Save/SaveClassRegistry.h"

void addSquadronSaveClasses(SaveClassRegistry& registry) {
    // PENDING(Squadron): Squadron, Formation, FormationController, ParadeFormation
    // PENDING(Squadron): StrikeGroup, StrikeGroupFormationNode
}
