/*
 * Gives formation commands their defaults, which all lead through the formation to its squadron or
 * lead ship, and which cope with the null formation that a default-constructed command starts
 * with.
 */
#include "Command/FormationCommands/FormationCommand.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"

const SaveTable FormationCommand::s_fields{
    "FormationCommand", {saveField<&FormationCommand::m_pFormation>("m_pFormation", Deterministic | NotNull)}};

Squadron* FormationCommand::getSquadron() const {
    return m_pFormation ? m_pFormation->getSquadron() : nullptr;
}

vector3 FormationCommand::getPosition() const {
    return m_pFormation ? m_pFormation->getLeadShipPosition() : vector3();
}

ShownGoal FormationCommand::getShownPosition() const {
    return {m_pFormation ? m_pFormation->getLeadShip() : nullptr};
}
