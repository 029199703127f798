#include "Sim/Save/SaveClassRegistry.h"

void addRulesSaveClasses(SaveClassRegistry& registry) {
    // PENDING(Rules): Player, TeamColour
    // PENDING(Rules): BuildQueue, BuildJob, BuildJobType, BuildData, ResearchData, Term
    // PENDING(Rules): HardPoint, SubSystem
}
