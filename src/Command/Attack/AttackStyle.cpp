/*
 * Runs one attack manoeuvre of a formation. create() picks a style from the lead ship's type and
 * the attack family of the best target, and update() then carries it forward step by step. A step
 * first checks the target and measures the range, then lets the style fly, and after that rescans,
 * counts the timer down and has the ships' targets checked. Scripted actions run alongside:
 * chooseAction() is there for the styles to start one, and processAction() closes it when it is
 * done. The target list, the current target, the timer and the recorded health are shared by all
 * of this, so the order within a step matters.
 */
#include "Command/Attack/AttackStyle.h"

#include "Command/Attack/AttackCommand.h"
#include "Command/Attack/Styles/AttackRunAttackStyle.h"
#include "Command/Attack/Styles/CircleStrafeAttackStyle.h"
#include "Command/Attack/Styles/FaceTargetAttackStyle.h"
#include "Command/Attack/Styles/FlyRoundAttackStyle.h"
#include "Command/Attack/Styles/MoveToTargetAndShootAttackStyle.h"
#include "Command/Attack/Styles/SimpleAttackStyles.h"
#include "Command/Attack/TargetRanking.h"
#include "Command/CommandSupport.h"
#include "Command/FormationCommands/FormationAttackCommand.h"
#include "Math/Intersect.h"
#include "Math/Rotation.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <optional>

namespace {

/// The timer stops once it is below this.
constexpr float kTimerFloor = -0.00001f;

struct StyleClass {
    std::unique_ptr<AttackStyle> (*create)();
    std::unique_ptr<AttackStyleStatic> (*createStatic)();
};

// The lambdas capture nothing and so convert to plain function pointers, which lets the table
// below be built at compile time.
template <class Style, class Static>
constexpr StyleClass styleClass{[]() -> std::unique_ptr<AttackStyle> { return std::make_unique<Style>(); },
                                []() -> std::unique_ptr<AttackStyleStatic> { return std::make_unique<Static>(); }};

/// By AttackStyleType.
constexpr StyleClass kStyleClasses[] = {
    styleClass<JustShootAttackStyle, JustShootStatic>,
    styleClass<MoveToTargetAndShootAttackStyle, MoveToTargetAndShootStatic>,
    styleClass<DogFightAttackStyle, DogFightStatic>,
    styleClass<CircleStrafeAttackStyle, CircleStrafeStatic>,
    styleClass<FlyRoundAttackStyle, FlyRoundStatic>,
    styleClass<FaceTargetAttackStyle, FaceTargetStatic>,
    styleClass<KamikazeAttackStyle, AttackStyleStatic>,
    styleClass<AttackRunAttackStyle, AttackRunStatic>,
};

// The table is indexed by the enum's value, so its rows must stay in enum order: Kamikaze is 6 and
// has the seventh row. A negative value turns into a huge unsigned index, so the one comparison
// rejects both ends.
const StyleClass* findClass(AttackStyleType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kStyleClasses) ? &kStyleClasses[index] : nullptr;
}

// Null when the squadron has no attack command, which callers test for. The cast relies on the
// type Attack belonging to AttackCommand.
const AttackCommand* attackCommandOf(const Formation& formation) {
    return static_cast<const AttackCommand*>(formation.getSquadron()->getCommandOfType(CommandType::Attack));
}

// Weighted draw in one pass: each later action replaces the choice with a chance of its own weight
// over the total so far. With weights 1 and 3 the second wins when the number modulo 4 is 1, 2 or
// 3, so three times in four. An action of weight 0 can only be returned when it is the first and
// all the others weigh 0 too. The list must not be empty.
const AttackAction& drawAction(const std::vector<AttackAction>& actions, RandomStream& random) {
    const AttackAction* chosen = &actions.front();
    std::uint64_t earlier = chosen->weighting;
    for (const AttackAction& action : std::span(actions).subspan(1)) {
        const std::uint64_t total = earlier + action.weighting;
        // The total is tested first because a modulo by zero is undefined; it is 0 while only
        // weightless actions have been seen.
        if (total > 0 && random.next() % total >= earlier)
            chosen = &action;
        earlier = total;
    }
    return *chosen;
}

}  // namespace

const SaveTable AttackStyle::s_fields{
    "AttackStyle",
    {saveField<&AttackStyle::m_pParent>("m_pParent", Deterministic | NotNull),
     saveField<&AttackStyle::m_pAttackers>("m_pAttackers", Deterministic | NotNull),
     saveField<&AttackStyle::m_Targets>("m_Targets", Deterministic),
     saveField<&AttackStyle::m_CurrentTarget>("m_CurrentTarget", Deterministic),
     saveField<&AttackStyle::m_rangeToCurrentTarget>("m_rangeToCurrentTarget", Deterministic),
     saveField<&AttackStyle::m_Time>("m_Time", Deterministic),
     saveField<&AttackStyle::m_nLastRecordedHealth>("m_nLastRecordedHealth", Deterministic),
     saveField<&AttackStyle::m_currentActionType, AttackActionType::MoveRoundTarget>("m_currentActionType",
                                                                                     Deterministic),
     saveField<&AttackStyle::m_targetAttackFamily>("m_targetAttackFamily", Deterministic)}};

void AttackStyle::postLoad() {
    SaveObject::postLoad();
    // The command deletes its style: one held by another command, or flying another formation, would outlive them.
    saveCheck(m_pParent->getAttackStyle() == this && m_pAttackers == m_pParent->getFormation(),
              "the command of an attack style");
}

std::unique_ptr<AttackStyle> AttackStyle::create(FormationAttackCommand& parent, Formation& attackers,
                                                 const SharedSelection& targets) {
    const Ship* lead = attackers.getLeadShip();
    const Sob* best = lead ? findBestTarget(*lead, targets.get()) : nullptr;
    if (!best)
        return nullptr;
    const AttackCommand* command = attackCommandOf(attackers);
    // A kamikaze order overrules whatever style the ship type has for this family.
    const StyleClass* chosen = findClass(command && command->isKamikaze()
                                             ? AttackStyleType::Kamikaze
                                             : AttackCommandStaticInfo::of(*lead).getStyleType(attackFamilyOf(*best)));
    if (!chosen)
        return nullptr;

    // The members are set in this order because the calls below read them: the health sum needs
    // the attackers, and so does choosing a spot on the target. onStarted() comes last, when a
    // style can rely on all of them.
    std::unique_ptr<AttackStyle> style = chosen->create();
    style->m_pParent = &parent;
    style->m_pAttackers = &attackers;
    style->m_Targets = targets;
    style->m_targetAttackFamily = attackFamilyOf(*best);
    // Left at 0, the record would differ from the real health, and the first choice of an action
    // would take the formation to be under attack.
    style->m_nLastRecordedHealth = style->getTotalHealth();
    style->setTarget(*best);
    style->onStarted();
    return style;
}

std::unique_ptr<AttackStyleStatic> AttackStyle::createStatic(AttackStyleType type) {
    const StyleClass* found = findClass(type);
    return found ? found->createStatic() : nullptr;
}

// The weighted draws, the angles, the durations and the sides all come from this one stream, so
// adding, dropping or reordering a draw changes the results that follow.
RandomStream& AttackStyle::random() {
    return SideBySideTurn::drawFrom(gameRandom().m_randyAttackStyle);
}

bool AttackStyle::randomBit() {
    return (random().next() & 1) != 0;
}

bool AttackStyle::isLatchedShip(const Sob& sob) {
    return sob.asShip() && sob.asShip()->isLatched();
}

// Looked up anew at each call through the present lead ship. If the lead passes to a ship of
// another type, the tuning changes with it while the style object stays, which is why getStatic()
// checks the class and may give null.
const AttackStyleStatic* AttackStyle::findStatic() const {
    const Ship* lead = m_pAttackers->getLeadShip();
    return lead ? AttackCommandStaticInfo::of(*lead).getStyleStatic(m_targetAttackFamily) : nullptr;
}

float AttackStyle::getTotalHealth() const {
    float health = 0.0f;
    for (const Sob* ship : m_pAttackers->getShips())
        health += ship->getHealth();
    return health;
}

// A step

AttackStyle::Result AttackStyle::update(float dt) {
    const Ship* lead = m_pAttackers->getLeadShip();
    if (!lead)
        return Result::ManeuverOver;
    // The styles weigh the reach of the lead ship's weapons, and the formation aims them after: memory is asked for
    // them while the target is checked.
    lead->fetchWeaponsEarly(Ship::WeaponFetch::WeaponsToAim);
    // Has to precede fly(), which is handed the target and may use the range that is measured
    // here.
    updateCurrentTarget();
    const Sob* target = getCurrentTarget();
    if (!target)
        return Result::ManeuverOver;

    // Leaving here skips the timer, the rescan and the firing for this step.
    if (const Result result = fly(*target, *lead, dt); result != Result::GoOn)
        return result;
    // The result is held back until the weapons are seen to, so the formation still gets its
    // targets checked in the step that ends the manoeuvre. The target is asked for again because
    // an action started in fly() may have cleared it.
    const bool goOn = beginUpdate(dt);
    if (firesWeapons() && getCurrentTarget())
        m_pAttackers->checkShipTargets(m_CurrentTarget, m_Targets.get());
    return goOn ? Result::GoOn : Result::ManeuverOver;
}

bool AttackStyle::beginUpdate(float dt) {
    rescanTargets();
    // ActionFinished() waits for a time below zero, so a timer at exactly 0 still takes one more
    // step down. From 0.05 with steps of 0.1 it goes to -0.05 and rests there.
    if (m_Time >= kTimerFloor)
        m_Time -= dt;
    const Sob* target = getCurrentTarget();
    if (m_Targets.empty() || !target || attackFamilyOf(*target) != m_targetAttackFamily)
        return false;
    // Recorded after fly(), so that an action chosen in the next step's fly() compares against the
    // health at the end of this one.
    m_nLastRecordedHealth = getTotalHealth();
    processAction();
    return true;
}

// Targets

Sob* AttackStyle::getTargetShip() const {
    Sob* target = getCurrentTarget();
    return target && target->asSubSystem() ? target->asSubSystem()->getParentShip() : target;
}

// Refuses rather than switches target: on false the old list is untouched. On true the target, its
// aim point and the range all stay valid, as only the list is replaced.
bool AttackStyle::acceptTargets(const SharedSelection& targets) {
    if (!getCurrentTarget() || !targets.get().contains(getCurrentTarget()))
        return false;
    m_Targets = targets;
    return true;
}

// A retaliation takes on whoever is near by now.
void AttackStyle::rescanTargets() {
    if (!isScanDue(*m_pAttackers->getFirstShip(), ITweak::i()->timingInfo.combatScanForRetaliationTargetsTiming))
        return;
    if (const AttackCommand* command = attackCommandOf(*m_pAttackers); command && command->isRetaliating())
        m_Targets.change([&](Selection& targets) {
            m_pAttackers->getSquadron()->getRetaliationTargets(targets, TacticsType::Aggressive);
        });
}

void AttackStyle::setTarget(const Sob& target) {
    m_CurrentTarget = WeaponTargetInfo(&target);
    aimAfresh();
}

void AttackStyle::refreshTarget() {
    if (getCurrentTarget())
        m_CurrentTarget.chooseSpot(m_pAttackers->getPosition(), 0.0f);
}

void AttackStyle::aimAfresh() {
    refreshTarget();
    m_pAttackers->resetShipWeapons();
}

// With no living candidate the target is cleared, which ends the manoeuvre. If the best is the
// present target, nothing is reset and the weapons keep their aim. A new target may be of another
// family; beginUpdate() notices that.
void AttackStyle::pickNewTarget() {
    const Sob* current = getCurrentTarget();
    const Sob* best = findBestTarget(*m_pAttackers->getFirstShip(), m_Targets.get(), current);
    if (!best || best->isDead()) {
        m_CurrentTarget = {};
    } else if (best != current) {
        setTarget(*best);
        onTargetChanged();
    }
}

void AttackStyle::updateCurrentTarget() {
    const Command* command = m_pAttackers->getSquadron()->getActiveCommand();
    const auto isValid = [&](const Sob* sob) { return sob && command && command->isValidTarget(*sob); };
    if (!isValid(getCurrentTarget())) {
        // The whole list is filtered before a new target is picked, so that the choice is made
        // among valid ones. Without an active command there is no judge, and the list is emptied.
        // While the current target stays valid, the list is not filtered at all.
        m_Targets.change([&](Selection& targets) {
            std::optional<Command::TargetJudge> judge;
            if (command)
                judge.emplace(command->getTargetTest());
            targets.keepIf([&judge](const Sob* sob) { return sob && judge && (*judge)(*sob); });
        });
        pickNewTarget();
    }
    const Sob* target = getCurrentTarget();
    if (!target)
        return;
    const vector3 from = m_pAttackers->getLeadShipPosition();
    const vector3 aim = m_CurrentTarget.getTargetPosition();
    // Range is taken to the surface of the target's box, not to the aim point inside it: with the
    // aim point 500 away and the box met at 300, the range is 300. When the line crosses no face,
    // the aim point itself serves.
    const SurfaceCrossings crossings = segmentIntersectionsOBB(lineSegment::between(from, aim), target->getWorldOBB());
    m_CurrentTarget.setRangeTarget(crossings ? crossings.points[0] : aim);
    m_rangeToCurrentTarget = (m_CurrentTarget.getRangeTarget() - from).length();
}

// Actions

bool AttackStyle::ActionFinished() const {
    // A flight manoeuvre lasts as long as the formation flies it, and an interpolation until the
    // timer is below zero. The other actions are over as soon as they are performed.
    if (m_currentActionType == AttackActionType::FlightManeuver)
        return !m_pAttackers->isFlightManeuverInProgress();
    return m_currentActionType != AttackActionType::InterpolateTarget || m_Time < 0.0f;
}

// Being hit outranks firing, and an empty list falls through to the next. Any change of the summed
// health counts: 900 recorded and 850 now gives BeingAttackedActions, even if the ships have fired
// as well.
const std::vector<AttackAction>& AttackStyle::getFittingActions(const AttackStyleStatic& tuning) const {
    if (!tuning.BeingAttackedActions.empty() && getTotalHealth() != m_nLastRecordedHealth)
        return tuning.BeingAttackedActions;
    if (!tuning.FiringActions.empty() && m_pAttackers->anyShipFiredLastTurn())
        return tuning.FiringActions;
    return tuning.RandomActions;
}

bool AttackStyle::chooseAction() {
    const AttackStyleStatic* tuning = findStatic();
    if (!tuning || !ActionFinished())
        return false;
    const std::vector<AttackAction>& actions = getFittingActions(*tuning);
    // The test for an empty list must come first, as drawAction() reads the front element.
    return !actions.empty() && performAction(drawAction(actions, random()));
}

bool AttackStyle::performAction(const AttackAction& action) {
    m_currentActionType = action.type;
    switch (action.type) {
    case AttackActionType::NoAction: break;
    case AttackActionType::PickNewTarget: pickNewTarget(); break;
    case AttackActionType::FlightManeuver: m_pAttackers->startFlightManeuver(action.maneuver); return true;
    case AttackActionType::MoveRoundTarget: moveRoundTarget(action); break;
    case AttackActionType::InterpolateTarget:
        // A style that does not override this gets false, and the action then amounts to a fresh
        // spot on the same target.
        if (startTargetInterpolation()) {
            m_Time = random().getFloat(action.minParam, action.maxParam);
            return true;
        }
        aimAfresh();
        break;
    }
    return false;
}

// Turns the line from target to lead ship about the vertical axis, to a random side, so the
// distance is kept: a lead 1000 along x from the target, turned by half pi, is sent to a point
// 1000 along z. Needs a current target. The request has no effect in a style that keeps the
// default handleMoveRequest().
void AttackStyle::moveRoundTarget(const AttackAction& action) {
    const vector3& centre = getCurrentTarget()->getPosition();
    const float angle = random().getFloat(action.minParam, action.maxParam);
    const vector3 spoke = m_pAttackers->getLeadShipPosition() - centre;
    handleMoveRequest(centre + rotatedAbout(spoke, vector3::unitY(), randomBit() ? -angle : angle));
}

void AttackStyle::processAction() {
    if (m_currentActionType == AttackActionType::InterpolateTarget && !updateTargetInterpolation()) {
        m_currentActionType = AttackActionType::NoAction;
        // The timer is cleared along with the action, so the rest of a broken-off interpolation is
        // not left running in the timer the style shares.
        m_Time = 0.0f;
    }
    if (ActionFinished())
        m_currentActionType = AttackActionType::NoAction;
}
