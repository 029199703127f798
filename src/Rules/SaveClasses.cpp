#include "Rules/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Sim/Save/SaveClassRegistry.h"
#include "SimVis/TeamColour.h"

void addRulesSaveClasses(SaveClassRegistry& registry) {
    registry.add<BuildQueue>();
    registry.add<Player>();
    registry.add<TeamColour>();
    // PENDING(Rules): BuildQueue, BuildJob, BuildJobType, BuildData, ResearchData, Term
    // PENDING(Rules): HardPoint, SubSystem
}
