// The command that a formation runs: giving, running and dropping it.
#include "Squadron/Formation.h"

#include "Command/FormationCommands/FormationAttackCommand.h"
#include "Command/FormationCommands/FormationDockCommand.h"
#include "Command/FormationCommands/FormationLatchCommand.h"
#include "Command/FormationCommands/FormationLaunchCommand.h"
#include "Command/FormationCommands/FormationMoveCommand.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

// A command may replace or drop itself from inside its own update(), so the pointer is compared
// again afterwards. If A returns true after the formation has been given B, getCommand() no longer
// matches A and B is left running; without the test B would be dropped before its first step.
void Formation::updateCommand(float dt) {
    const FormationCommand* running = getCommand();
    if (running && m_pCommand->update(dt) && getCommand() == running)
        dropCommand();
}

bool Formation::stepsCommand() const {
    return m_formationController && !m_disbanded && !m_Ships.empty() && !isSleeping();
}

// A formation that would not be stepped, or that has no command, has nothing to run beside others
// and so does not stand in the way.
bool Formation::canStepCommandAside() const {
    return !stepsCommand() || !m_pCommand || m_pCommand->canStepAside();
}

void Formation::stepCommandAside(float dt) {
    if (!stepsCommand())
        return;
    updateCommand(dt);
    stepPathRecalculation(dt);
    // The frame is noted only when the step was really run; a formation ruled out by
    // stepsCommand() has returned above and keeps its old number.
    m_commandAsideStep = Universe::instance().getFrameCount();
}

void Formation::settleCommandAside() {
    if (m_pCommand)
        m_pCommand->settleAside();
}

bool Formation::isDoing(FormationCommandKind kind) const {
    return m_pCommand && m_pCommand->getKind() == kind;
}

// The member is emptied before onRemoved() runs, so isDoing() already answers false from in there.
// The object then goes to the squadron instead of being destroyed here, because the call may come
// from inside that command's own update().
void Formation::dropCommand() {
    if (!m_pCommand)
        return;
    std::unique_ptr<FormationCommand> command = std::move(m_pCommand);
    command->onRemoved();
    m_pParentSquadron->discard(std::move(command));
}

void Formation::clearCommand() {
    dropCommand();
    stopAtCurrentPosition();
}

// The old command goes first, as both touch the ships. It is kept until the end in case the arguments are its own.
template <class NewCommand, class... Args>
void Formation::startCommand(const Args&... arguments) {
    std::unique_ptr<FormationCommand> old = std::move(m_pCommand);
    if (old)
        old->onRemoved();
    // While the new command's constructor runs, m_pCommand is still null, so isDoing() is false
    // and the exempt queries give null until the assignment is made.
    m_pCommand = std::make_unique<NewCommand>(*this, arguments...);
    // This is null when the formation had no command before; unlike dropCommand(), discard() is
    // called either way.
    m_pParentSquadron->discard(std::move(old));
}

void Formation::setMoveCommand(const FormationTargetInfo& goal) {
    startCommand<FormationMoveCommand>(goal);
}

void Formation::setAttackCommand(const SharedSelection& targets) {
    startCommand<FormationAttackCommand>(targets);
}

void Formation::setDockCommand(const SobID& carrier, int dockPathIndex) {
    startCommand<FormationDockCommand>(carrier, dockPathIndex);
}

void Formation::setLaunchCommand(const SobID& carrier, int launchPathIndex) {
    startCommand<FormationLaunchCommand>(carrier, launchPathIndex);
}

void Formation::setLatchCommand(const SobID& latchWith, const vector3& point, const matrix3& rotation, bool salvage) {
    startCommand<FormationLatchCommand>(latchWith, point, rotation, salvage);
}

Sob* Formation::getAvoidanceExemptSob() const {
    return m_pCommand ? m_pCommand->getAvoidanceExemptSob() : nullptr;
}

Sob* Formation::getCollisionExemptSob() const {
    return m_pCommand ? m_pCommand->getCollisionExemptSob() : nullptr;
}
