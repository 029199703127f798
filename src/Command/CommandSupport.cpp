/*
 * Gathers steps that several commands share: spreading scans over time, striking back, and
 * preparing goals. flyToAndHold() and followGoal() just fill in a goal, which takes effect when it
 * is handed to a formation, as moveFormations() does.
 */
#include "Command/CommandSupport.h"

#include "Command/Move/MoveCommand.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Universe.h"
#include "Sob/Animation/MADState.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

bool isScanDue(const Ship& ship, int period) {
    // With a period of 10, a ship of serial 3 is due in frames 7, 17 and 27, and one of serial 4 a
    // frame earlier. `period` must not be 0.
    return (std::int64_t{Universe::instance().getFrameCount()} + ship.getSobID().getSerial()) % period == 0;
}

bool retaliate(Squadron& squadron, TacticsType tactics, bool resumeAfterwards) {
    Selection targets(Selection::Untracked);
    squadron.getRetaliationTargets(targets, tactics);
    if (targets.empty())
        return false;
    raiseGameEvent(GameEvent_Combat{squadron.getPlayer(), &squadron, targets, GameEvent_Combat::Retaliating});
    // Has to precede attack(), which would otherwise replace the command that is to be resumed.
    if (resumeAfterwards)
        squadron.swapActiveAndInactiveCommands();
    squadron.attack(targets, CommandOrigin::Game, {.retaliating = true});
    return true;
}

void ensureMadState(const Selection& ships, MadStateID state) {
    for (Sob* sob : ships)
        if (MADState* states = sob->asSobWithMesh()->getMadState(); states && !states->isStateSet(state))
            states->setState(state);
}

bool movesOnlyOnce(const Ship& ship) {
    const auto* info = ship.getShipStatic().getCommandInfo<MoveCommandStaticInfo>();
    return info && info->moveDeactivatesAbilities;
}

float toleranceWhileRiding(float distanceSquared, const Sob& host) {
    // The travel widens the distance, not its square: 100 squared, for a host at speed 50 and a
    // step of 0.1, becomes 105 squared.
    return square(std::sqrt(distanceSquared) + host.getVelocity().length() * Universe::instance().getTimeStep());
}

void moveFormations(Squadron& squadron, const FormationTargetInfo& goal) {
    for (const auto& formation : squadron.getFormations())
        formation->setMoveCommand(goal);
}

FormationTargetInfo flyToAndHold(const vector3& point) {
    FlyToPoint goal(point);
    goal.m_infinitelyClose = true;
    return goal;
}

FormationTargetInfo followGoal(const Sob& target, const vector3& offset) {
    FormationTargetInfo goal;
    goal.m_position.setSob(&target);
    goal.m_position.setOffsetInBodySpace(false);
    goal.m_position.setOffset(offset);
    goal.m_infinitelyClose = true;
    return goal;
}
