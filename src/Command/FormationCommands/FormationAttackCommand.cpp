/*
 * Runs a formation's fight by handing it to an attack style, which update() makes on demand and
 * gives up when its manoeuvre is over. The target list goes into each new style and is read back
 * from it at the end of the manoeuvre, so the next style starts from the targets the last one
 * left. Queries about the target and requests to move go to the running style; between two styles
 * they fall back to the base class, null or false.
 */
#include "Command/FormationCommands/FormationAttackCommand.h"

#include "Command/Attack/AttackStyle.h"
#include "Memory/Prefetch.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

const SaveTable FormationAttackCommand::s_fields{
    "FormationAttackCommand",
    FormationCommand::s_fields,
    {saveField<&FormationAttackCommand::m_targetList>("m_targetList", Deterministic),
     saveField<&FormationAttackCommand::m_pAttackStyle>("m_pAttackStyle", Deterministic),
     saveField<&FormationAttackCommand::m_firstTime>("m_firstTime", Deterministic)}};

FormationAttackCommand::FormationAttackCommand(Formation& formation, const SharedSelection& targets)
    : FormationCommand(formation), m_targetList(targets) {
    formation.stopAtCurrentPosition();
}

FormationAttackCommand::FormationAttackCommand() = default;
FormationAttackCommand::~FormationAttackCommand() = default;

bool FormationAttackCommand::update(float dt) {
    if (m_targetList.empty() || m_pFormation->getShips().empty())
        return true;
    // After ManeuverOver the pointer is empty until the next update, which makes the following
    // style here. If none can be made, the command finishes instead of trying again each step.
    if (!m_pAttackStyle)
        m_pAttackStyle = AttackStyle::create(*this, *m_pFormation, m_targetList);
    if (!m_pAttackStyle)
        return true;

    switch (m_pAttackStyle->update(dt)) {
    case AttackStyle::Result::EndAttack: return true;
    case AttackStyle::Result::ManeuverOver:
        // The targets are read before the style is given away in the next statement, since the
        // pointer no longer holds it afterwards.
        m_targetList = m_pAttackStyle->getSharedTargets();
        getSquadron()->discard(std::move(m_pAttackStyle));
        break;
    case AttackStyle::Result::GoOn: break;
    }
    // Reached after GoOn and ManeuverOver alike, but not after EndAttack or when there was no
    // style to run.
    m_firstTime = false;
    return false;
}

bool FormationAttackCommand::canStepAside() const {
    return m_pAttackStyle != nullptr;
}

void FormationAttackCommand::settleAside() {
    m_targetList.settle();
    if (m_pAttackStyle)
        m_pAttackStyle->settleAside();
}

void FormationAttackCommand::fetchUpdateEarly() const {
    m_targetList.get().fetchListEarly();
    // The style's update reads its formation, target and targets before anything of its own kind: members that every
    // style has, the targets beyond its first two lines.
    if (m_pAttackStyle)
        prefetchObject<AttackStyle>(m_pAttackStyle.get());
}

// The style is asked first and the command's own list follows only when it accepts, so the next
// style is not made from targets that the running one refused.
bool FormationAttackCommand::setTargets(const SharedSelection& targets) {
    if (!m_pAttackStyle || !m_pAttackStyle->acceptTargets(targets))
        return false;
    m_targetList = targets;
    return true;
}

Sob* FormationAttackCommand::getCurrentTarget() const {
    return m_pAttackStyle ? m_pAttackStyle->getCurrentTarget() : nullptr;
}

Sob* FormationAttackCommand::getAvoidanceExemptSob() const {
    return m_pAttackStyle ? m_pAttackStyle->getTargetShip() : nullptr;
}

vector3 FormationAttackCommand::getPosition() const {
    const Sob* target = getCurrentTarget();
    return target ? target->getPosition() : FormationCommand::getPosition();
}

ShownGoal FormationAttackCommand::getShownPosition() const {
    const Sob* target = getCurrentTarget();
    return target ? ShownGoal{target} : FormationCommand::getShownPosition();
}

bool FormationAttackCommand::handleMoveRequest(const vector3& point) {
    return m_pAttackStyle && m_pAttackStyle->handleMoveRequest(point);
}

bool FormationAttackCommand::canHandleMoveRequest() const {
    return m_pAttackStyle && m_pAttackStyle->canHandleMoveRequest();
}
