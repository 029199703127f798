#include "Sim/Save/SaveClassRegistry.h"

void addCommandSaveClasses(SaveClassRegistry& registry) {
    // PENDING(Command): Move, MoveToSob, WaypointMove, Idle, Guard, Parade, RallyParade and DeSpawn commands
    // PENDING(Command): Dock, Launch, Resource, Salvage, Capture, RepairByLatching, Retire and LayMines commands
    // PENDING(Command): HyperSpace, FormHyperspaceGate and HyperSpaceViaGate commands
    // PENDING(Command): Attack and AttackMove commands and the eight attack styles
    // PENDING(Command): FormationMove, FormationAttack, FormationDock, FormationLaunch and FormationLatch commands
}
