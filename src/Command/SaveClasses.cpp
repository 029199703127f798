#include "Command/DeSpawnCommand.h"
#include "Command/Dock/DockCommand.h"
#include "Command/Dock/DockPath.h"
#include "Command/Dock/LaunchCommand.h"
#include "Command/FormationCommands/FormationAttackCommand.h"
#include "Command/FormationCommands/FormationDockCommand.h"
#include "Command/FormationCommands/FormationLatchCommand.h"
#include "Command/FormationCommands/FormationLaunchCommand.h"
#include "Command/FormationCommands/FormationMoveCommand.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"
#include "Command/IdleCommand.h"
#include "Command/Latch/RepairByLatchingCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Command/Move/MoveCommand.h"
#include "Command/Move/MoveToSobCommand.h"
#include "Command/Move/WaypointMoveCommand.h"
#include "Command/ParadeCommand.h"
#include "Command/RetireCommand.h"
#include "Sim/Save/SaveClassRegistry.h"

void addCommandSaveClasses(SaveClassRegistry& registry) {
    registry.add<IdleCommand>();
    registry.add<MoveCommand>();
    registry.add<MoveToSobCommand>();
    registry.add<WaypointMoveCommand>();
    registry.add<ParadeCommand>();
    registry.add<RallyParadeCommand>();
    registry.add<RetireCommand>();
    registry.add<DeSpawnCommand>();
    registry.add<DockCommand>();
    registry.add<LaunchCommand>();
    registry.add<DockPath>();
    registry.add<ResourceCommand>();
    registry.add<RepairByLatchingCommand>();
    registry.add<HyperSpaceCommand>();
    registry.add<FormHyperspaceGateCommand>();
    registry.add<HyperSpaceViaGateCommand>();
    // PENDING(Command): Guard, Salvage, Capture and LayMines commands
    // PENDING(Command): Attack and AttackMove commands and the eight attack styles

    registry.add<FormationMoveCommand>();
    registry.add<FormationAttackCommand>();
    registry.add<FormationDockCommand>();
    registry.add<FormationLaunchCommand>();
    registry.add<FormationLatchCommand>();
}
