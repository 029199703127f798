/*
 * While the final leg is flown, scans for retaliation targets when a scan is due and turns the
 * squadron over to an attack. The interrupted move waits as the inactive command and sets out anew
 * when it resumes.
 */
#include "Command/Move/AttackMoveCommand.h"

#include "Command/CommandSupport.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

const SaveTable AttackMoveCommand::s_fields{"AttackMoveCommand", MoveCommand::s_fields, {}};

void AttackMoveCommand::onMoving() {
    if (!isScanDue(*m_pSquadron->getFirstShip(), ITweak::i()->timingInfo.moveScanningForRetaliationTargetsTiming))
        return;
    Selection targets(Selection::Untracked);
    m_pSquadron->getRetaliationTargets(targets, TacticsType::Aggressive);
    if (targets.empty())
        return;
    const StrikeGroup* group = m_pSquadron->getStrikeGroup();
    if (!group)
        return engage(targets);
    // Walks a copy of the list, so orders given inside the loop cannot disturb the iteration. The
    // check on the active command makes the cast valid.
    for (const Squadron* member : SquadronList(group->getSquadrons()))
        if (member->isDoing(CommandType::AttackMove))
            static_cast<AttackMoveCommand*>(member->getActiveCommand())->engage(targets);
}

void AttackMoveCommand::engage(const Selection& targets) {
    if (!m_pSquadron->canDoCommand(OrderType::Attack))
        return;
    raiseGameEvent(GameEvent_Combat{m_pSquadron->getPlayer(), m_pSquadron, targets, GameEvent_Combat::Retaliating});
    // The swap must precede the attack order, which would otherwise meet this move in the active
    // place.
    m_pSquadron->swapActiveAndInactiveCommands();
    startAgain();
    m_pSquadron->attack(targets, CommandOrigin::Game, {.retaliating = true});
}
