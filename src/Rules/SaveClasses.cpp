/*
 * Enters the players, team colours, build and research data, hardpoints and subsystems in the
 * registry that the caller passes in, so that the save system knows these classes; it keeps no
 * state itself.
 */
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Subsystems/HardPoint.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/TeamColour.h"
#include "Sim/Save/SaveClassRegistry.h"

void addRulesSaveClasses(SaveClassRegistry& registry) {
    registry.add<BuildQueue>();
    registry.add<Player>();
    registry.add<TeamColour>();
    registry.add<BuildQueue>();
    registry.add<BuildJob>();
    registry.add<BuildJobType>();
    registry.add<BuildData>();
    registry.add<ResearchData>();
    registry.add<HardPoint>();
    registry.add<SubSystem>();
}
