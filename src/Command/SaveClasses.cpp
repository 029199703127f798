/*
 * Enters the concrete classes of the command system into the registry used for saved games:
 * squadron commands, formation commands and attack styles. Bases such as ParadeCommandBase are
 * left out, since no object is ever of just that class. A new concrete command that can be part of
 * a saved game needs its own line here, next to its include above.
 */
#include "Command/Attack/AttackCommand.h"
#include "Command/Attack/LayMinesCommand.h"
#include "Command/Attack/Styles/AttackRunAttackStyle.h"
#include "Command/Attack/Styles/CircleStrafeAttackStyle.h"
#include "Command/Attack/Styles/FaceTargetAttackStyle.h"
#include "Command/Attack/Styles/FlyRoundAttackStyle.h"
#include "Command/Attack/Styles/MoveToTargetAndShootAttackStyle.h"
#include "Command/Attack/Styles/SimpleAttackStyles.h"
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
#include "Command/Latch/CaptureCommand.h"
#include "Command/Latch/RepairByLatchingCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Command/Latch/SalvageCommand.h"
#include "Command/Move/AttackMoveCommand.h"
#include "Command/Move/GuardCommand.h"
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
    // This command owns its final command through a plain Command pointer, so the member's type
    // alone does not tell which class was saved.
    registry.add<WaypointMoveCommand>();
    // Both parades report CommandType::Parade, so that type cannot tell them apart. They are
    // separate classes with separate field tables, and each needs an entry.
    registry.add<ParadeCommand>();
    registry.add<RallyParadeCommand>();
    registry.add<AttackCommand>();
    registry.add<AttackMoveCommand>();
    registry.add<GuardCommand>();
    registry.add<CaptureCommand>();
    registry.add<SalvageCommand>();
    registry.add<LayMinesCommand>();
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

    // Formation commands are entered apart from the squadron commands of similar name: MoveCommand
    // and FormationMoveCommand, for instance, are two classes, and one entry does not cover the
    // other.
    registry.add<FormationMoveCommand>();
    registry.add<FormationAttackCommand>();
    registry.add<FormationDockCommand>();
    registry.add<FormationLaunchCommand>();
    registry.add<FormationLatchCommand>();

    // The styles for just shooting, dogfights and kamikaze have no include named after them above,
    // unlike the other styles in this group.
    registry.add<JustShootAttackStyle>();
    registry.add<MoveToTargetAndShootAttackStyle>();
    registry.add<DogFightAttackStyle>();
    registry.add<CircleStrafeAttackStyle>();
    registry.add<FlyRoundAttackStyle>();
    registry.add<FaceTargetAttackStyle>();
    registry.add<KamikazeAttackStyle>();
    registry.add<AttackRunAttackStyle>();
}
