#include "Command/FormationCommands/FormationAttackCommand.h"
#include "Command/FormationCommands/FormationDockCommand.h"
#include "Command/FormationCommands/FormationLaunchCommand.h"
#include "Command/FormationCommands/FormationMoveCommand.h"
#include "Command/IdleCommand.h"
#include "Command/Move/MoveCommand.h"
#include "Command/Move/WaypointMoveCommand.h"
#include "Command/ParadeCommand.h"
#include "Sim/Save/SaveClassRegistry.h"

void addCommandSaveClasses(SaveClassRegistry& registry) {
    registry.add<IdleCommand>();
    registry.add<MoveCommand>();
    registry.add<WaypointMoveCommand>();
    registry.add<ParadeCommand>();
    registry.add<RallyParadeCommand>();
    // PENDING(Command): MoveToSob, Guard and DeSpawn commands
    // PENDING(Command): Dock, Launch, Resource, Salvage, Capture, RepairByLatching, Retire and LayMines commands
    // PENDING(Command): HyperSpace, FormHyperspaceGate and HyperSpaceViaGate commands
    // PENDING(Command): Attack and AttackMove commands and the eight attack styles

    registry.add<FormationMoveCommand>();
    registry.add<FormationAttackCommand>();
    registry.add<FormationDockCommand>();
    registry.add<FormationLaunchCommand>();
    // PENDING(Command): FormationLatchCommand
}
