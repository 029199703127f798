// A formation's life and step and its ships' services. See also FormationSlots.cpp, FormationGoals.cpp and, for its
// commands, Command/FormationCommands/FormationCommands.cpp.
#include "Squadron/Formation.h"

#include "Command/FormationCommands/FormationCommand.h"
#include "Debug/Debug.h"
#include "Memory/Prefetch.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Physics/RigidBody.h"
#include "Squadron/FormationController.h"
#include "Squadron/FormationPath.h"
#include "Squadron/FormationPatternManager.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

/// A lone ship that has strayed further than this takes the formation with it.
constexpr float kLoneShipLeash = 500.0f;

/// Adds, for one step, the motion that the sob would have if it were fixed to the other. Its own velocity is left
/// alone, and so counts from the other: it flies a dock path at the path's speed however the carrier moves.
void rideWith(SobRigidBody& sob, const Sob& other) {
    RigidBody* body = sob.getRigidBody();
    if (!body || sob.isLatched())
        return;
    const matrix3& frame = other.getOrientation();
    body->setAdditionalVelocity(other.getPointVelocity(frame.toLocal(sob.getPosition() - other.getPosition())));
    body->setAdditionalAngularVelocity(sob.getOrientation().toLocal(frame * other.getAngularVelocity()));
}

}  // namespace

template <auto Part, std::size_t Index>
void Formation::saveSwayPart(SaveGameData& data) const {
    std::vector<std::remove_cvref_t<decltype(SlotSway{}.*Part)>> values;
    values.reserve(m_sway.size());
    for (const SlotSway& sway : m_sway)
        values.push_back(sway.*Part);
    data.write(values);
}

template <auto Part, std::size_t Index>
void Formation::loadSwayPart(SaveGameData& data) {
    std::vector<std::remove_cvref_t<decltype(SlotSway{}.*Part)>> values;
    data.read(values);
    if (values.size() > m_sway.size())
        m_sway.resize(values.size());
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        m_sway[slot].*Part = values[slot];
    std::get<Index>(m_swayPartsLoaded) = static_cast<std::uint32_t>(values.size());
}

const SaveTable Formation::s_fields{
    "Formation",
    SobRigidBody::s_fields,
    {saveField<&Formation::m_formationController>("m_formationController", Deterministic | NotNull),
     saveField<&Formation::m_shipsFormationPosition>("m_shipsFormationPosition", Deterministic),
     saveField<&Formation::m_Ships>("m_Ships", Deterministic),
     saveField<&Formation::m_pParentSquadron>("m_pParentSquadron", Deterministic | NotNull),
     saveField<&Formation::m_pCommand>("m_pCommand", Deterministic),
     saveField<&Formation::m_patternName>("m_patternName", Deterministic),
     saveField<&Formation::m_pointShips>("m_pointShips", Deterministic),
     saveField<&Formation::m_circleStrafing>("m_circleStrafing", Deterministic),
     saveField<&Formation::m_circlestrafeRadius>("m_circlestrafeRadius", Deterministic),
     saveField<&Formation::m_circlestrafeHeight>("m_circlestrafeHeight", Deterministic),
     saveField<&Formation::m_circleStrafeAngle>("m_circleStrafeAngle", Deterministic),
     saveField<&Formation::m_circleStrafeTarget>("m_circleStrafeTarget", Deterministic),
     saveField<&Formation::m_circleStrafeAdder>("m_circleStrafeAdder", Deterministic),
     saveField<&Formation::m_circleStrafeCurrent>("m_circleStrafeCurrent", Deterministic),
     saveCustom<&Formation::saveSwayPart<&SlotSway::time, 0>, &Formation::loadSwayPart<&SlotSway::time, 0>>(
         "m_time", Deterministic),
     saveCustom<&Formation::saveSwayPart<&SlotSway::offset, 1>, &Formation::loadSwayPart<&SlotSway::offset, 1>>(
         "m_offsets", Deterministic),
     saveCustom<&Formation::saveSwayPart<&SlotSway::newOffset, 2>, &Formation::loadSwayPart<&SlotSway::newOffset, 2>>(
         "m_newoffsets", Deterministic),
     saveCustom<&Formation::saveSwayPart<&SlotSway::up, 3>, &Formation::loadSwayPart<&SlotSway::up, 3>>("m_ups",
                                                                                                        Deterministic),
     saveCustom<&Formation::saveSwayPart<&SlotSway::newUp, 4>, &Formation::loadSwayPart<&SlotSway::newUp, 4>>(
         "m_newups", Deterministic),
     saveField<&Formation::m_newGoal>("m_newGoal", Deterministic),
     saveField<&Formation::m_currentReinitializeTime>("m_currentReinitializeTime", Deterministic),
     saveField<&Formation::m_swayFactor>("m_swayFactor", Deterministic),
     saveField<&Formation::m_pathRecalculateTime>("m_pathRecalculateTime", Deterministic),
     saveField<&Formation::m_originalGoal>("m_originalGoal", Deterministic),
     saveField<&Formation::m_flightManeuverInProgress>("m_flightManeuverInProgress", Deterministic),
     saveField<&Formation::m_inverted>("m_inverted", Deterministic),
     saveCounted<&Formation::m_formationGoals>("m_formationGoals", Deterministic)}};

Formation::Formation() : SobRigidBody(SobType::Formation, true) {
    m_Ships.addObserver(this);
}

Formation::Formation(std::string_view patternName, const Selection& ships, Squadron& parent)
    : SobRigidBody(SobType::Formation, patternName, true), m_pParentSquadron(&parent),
      m_formationController(std::make_unique<FormationController>()) {
    getRigidBody()->attachController(*m_formationController);
    for (const Sob* ship : ships)
        if (ship->isRetired())
            dbFatalf("Trying to create a formation with zombie ships! Ship: %s, Formation: %s",
                     ship->getSobName().c_str(), std::string(patternName).c_str());
    m_Ships.appendDistinct(std::span(ships.begin(), ships.end()));
    // The slots go to the nearest ships, so the formation must be among them first.
    if (!m_Ships.empty())
        SobRigidBody::setPositionAndOrientation(m_Ships.front()->getPosition(), m_Ships.front()->getOrientation());
    setPattern(patternName, true);
    setPosition(getLeadShipPosition());

    for (Sob* ship : m_Ships)
        ship->asShip()->setFormation(this);
    m_Ships.addObserver(this);
}

Formation::~Formation() {
    if (m_waitingPlan != kNoWaitingPlan)
        PathPlanBatch::open()->forget(m_waitingPlan);
    removeFromWorld();
}

void Formation::postLoad() {
    SobRigidBody::postLoad();
    m_pattern = FormationPatternManager::instance().find(m_patternName);
    saveCheck(m_pattern, "the pattern of a formation");
    saveCheck(getRigidBody() && m_formationController->getRigidBody() == getRigidBody(), "the body of a formation");

    const std::size_t slots = m_pattern->getSlots().size();
    for (const std::uint32_t size : m_swayPartsLoaded)
        saveCheck(size == slots && m_sway.size() == slots, "the sway of a formation");
    saveCheck(std::ranges::all_of(m_sway, [](const SlotSway& sway) { return sway.time >= 0.0f; }),
              "the sway of a formation");

    saveCheck(m_Ships.allOfType(SobType::Ship) && getSlotCount() <= slots, "the ships of a formation");
    for (const Ship* ship : m_shipsFormationPosition)
        saveCheck(!ship || m_Ships.contains(ship), "the ships of a formation");
    // A command that steers another formation would go on steering it after its death.
    saveCheck(!m_pCommand || m_pCommand->getFormation() == this, "the command of a formation");
}

void Formation::disband() {
    dropCommand();
    letGoOfShips();
    m_disbanded = true;
}

void Formation::removeFromWorld() {
    m_pCommand.reset();
    letGoOfShips();
    m_formationController.reset();
    SobRigidBody::removeFromWorld();
}

void Formation::letGoOfShips() {
    m_Ships.removeObserver(this);
    for (Sob* sob : m_Ships)
        disown(*sob);
    m_Ships.clear();
    m_shipsFormationPosition.clear();
}

void Formation::disown(Sob& sob) const {
    if (Ship* ship = sob.asShip(); ship && ship->getFormation() == this)
        ship->setFormation(nullptr);
}

void Formation::sobRemoved(Sob* sob) {
    m_controllerLimitsSet = false;  // the first ship may be another now
    if (const ITweak* tuning = ITweak::i())
        m_currentReinitializeTime = tuning->formation.slotReassignmentDelay;
    std::ranges::replace(m_shipsFormationPosition, sob->asShip(), nullptr);
    disown(*sob);
}

void Formation::removeShips(const Selection& ships) {
    m_Ships.removeSelection(ships);
}

void Formation::setSleeping(bool sleeping) {
    if (m_formationController)
        m_formationController->setEnabled(!sleeping && getFirstShip() && getFirstShip()->getController());
    SobRigidBody::setSleeping(sleeping);
}

// The step

bool Formation::update(float dt) {
    if (!m_formationController || m_disbanded)
        return true;
    updateShips(dt);
    if (!m_Ships.empty()) {
        stayWithShips();
        closeGaps(dt);
        configureController();
        if (m_circleStrafing && m_formationController->isAtGoal(false, 0.0f))
            stepCircleStrafe();
        updateSwayFactor();
        processGoals(dt);
        if (m_commandAsideStep != Universe::instance().getFrameCount())
            updateCommand(dt);
        updateShipGoals();
    }
    return m_disbanded || SobRigidBody::update(dt);
}

// By index, as a ship's update may disband the formation. The ships lie apart in memory, so the next ones are asked
// for early.
void Formation::updateShips(float dt) {
    constexpr std::size_t ShipsAhead = 2;
    constexpr std::size_t PartsAhead = 1;
    // All that the ships' updates read pushes the formation's own lines out of the caches, though the squadron asked
    // for them: what the rest of the formation's step reads of itself is asked for again as the last ship's update
    // begins.
    const auto fetchRestOfStepEarly = [this] {
        constexpr std::size_t CacheLine = 64;
        __builtin_prefetch(&m_controllerLimitsSet);
        __builtin_prefetch(&m_currentReinitializeTime);
        __builtin_prefetch(&m_circleStrafing);
        if (m_formationController)
            m_formationController->fetchEarly();
        if (m_pCommand) {
            prefetchSpan<2 * CacheLine>(m_pCommand.get());
            // Its first lines, asked for with the formation's parts and read by this call, have mostly come by now.
            m_pCommand->fetchUpdateEarly();
        }
        __builtin_prefetch(m_shipsFormationPosition.data());
        fetchSwayEarly();
    };
    for (std::size_t i = 0; i < m_Ships.size(); ++i) {
        if (i + 1 == m_Ships.size())
            fetchRestOfStepEarly();
        if (i + ShipsAhead < m_Ships.size())
            static_cast<const Ship*>(m_Ships[i + ShipsAhead])->fetchUpdateEarly(Ship::UpdateFetch::Ship);
        if (i + PartsAhead < m_Ships.size())
            static_cast<const Ship*>(m_Ships[i + PartsAhead])->fetchUpdateEarly(Ship::UpdateFetch::Parts);
        Sob& ship = *m_Ships[i];
        if (!ship.isSleeping() && !ship.update(dt))
            Universe::instance().queueSobRemoval(ship);
    }
}

void Formation::stayWithShips() {
    const bool strayed = m_Ships.size() == 1 && !m_Ships.front()->isRetired() &&
                         distanceSq(m_Ships.front()->getPosition(), getPosition()) > square(kLoneShipLeash);
    if (strayed || m_Ships.all([](const Sob* sob) { return sob->isRetired() || sob->asShip()->isDisabled(); }))
        snapToLeadShip(true);
}

void Formation::closeGaps(float dt) {
    if (m_currentReinitializeTime <= 0.0f)
        return;
    m_currentReinitializeTime -= dt;
    if (m_currentReinitializeTime <= 0.0f)
        assignShipsToSlots(true);
}

// The formation is slower than its ships, so that they can catch up with their slots.
void Formation::configureController() {
    Ship* ship = getFirstShip();
    if (!ship)
        return;
    const ShipStatic& type = ship->getShipStatic();
    const ITweak::Formation& tuning = ITweak::i()->formation;
    FormationController& controller = *m_formationController;

    controller.setEnabled(ship->getController() && !isSleeping());
    controller.m_thrusterUsage = ship->getController() ? ship->getController()->getThrusterUsage() : 0.0f;
    // The limits follow from the first ship's type and its speed and top speed factors alone, and nothing else sets
    // them: while the same ship comes first and none of its factors is written, they stay as they are, and its
    // factors, which lie in a line of their own, are left unread.
    MultiplierContainer& factors = ship->getMultipliers();
    if (!m_controllerLimitsSet || factors.changedSinceSeen(MultiplierContainer::Reader::FormationLimits)) {
        factors.markSeen(MultiplierContainer::Reader::FormationLimits);
        m_controllerLimitsSet = true;
        controller.setMainEngineLimits(ship->getMainEngineAccel(), ship->getMainEngineBrake(),
                                       ship->getMaxSpeed() * tuning.velocityMultiplier);
        controller.setThrusterLimits(ship->getThrusterAccel(), ship->getThrusterBrake(),
                                     ship->getThrusterMaxSpeed() * tuning.velocityMultiplier);
        controller.setRotationLimits(ship->getRotationAccel(), ship->getRotationBrake(),
                                     ship->getRotationMaxSpeed() * tuning.turnVelocityMultiplier);
    }
    controller.setMaxBankingAmount(type.maxBankingAmount);
    controller.setDescendPitch(type.descendPitch);
    controller.m_cosAccelerationAngle = type.accelerationAngle;
    controller.m_positionEpsilonSqr = square(type.goalReachEpsilon);
}

// Riding with another object

void Formation::moveBy(const vector3& offset) {
    setPosition(getPosition() + offset);
    for (Sob* sob : m_Ships) {
        Ship& ship = *sob->asShip();
        if (SobWithMesh* host = ship.getLatchedObject() ? ship.getLatchedObject()->asSobWithMesh() : nullptr)
            host->offsetLatchPosition(ship, host->getOrientation().toLocal(offset));
    }
}

void Formation::matchVelocityOf(const Sob& other) {
    for (Sob* ship : m_Ships)
        rideWith(*ship->asShip(), other);
    rideWith(*this, other);
}

void Formation::latchShipsTo(SobWithMesh& other, bool latch) {
    for (Sob* ship : m_Ships) {
        if (latch)
            other.latchInPlace(*ship->asShip(), true);
        else
            other.unlatch(*ship->asShip());
    }
}

// Weapons

// The ships and their weapons lie apart in memory, so those of the next ones are asked for early.
void Formation::checkShipTargets(const WeaponTargetInfo& target, const Selection& candidates) {
    constexpr std::size_t ListsAhead = 3;
    constexpr std::size_t PartsAhead = 2;
    constexpr std::size_t WeaponsAhead = 1;
    const auto fetchAhead = [this](std::size_t i, std::size_t ahead, Ship::WeaponFetch stage) {
        if (i + ahead < m_Ships.size())
            static_cast<const Ship*>(m_Ships[i + ahead])->fetchWeaponsEarly(stage);
    };
    // The first ship has no turn before it to be asked for in: all of its weapons are asked for at once, rather than
    // one after another as it aims them.
    fetchAhead(0, 0, Ship::WeaponFetch::WeaponsToAim);
    for (std::size_t i = 0; i < m_Ships.size(); ++i) {
        fetchAhead(i, ListsAhead, Ship::WeaponFetch::Lists);
        fetchAhead(i, PartsAhead, Ship::WeaponFetch::Parts);
        fetchAhead(i, WeaponsAhead, Ship::WeaponFetch::WeaponsToAim);
        m_Ships[i]->asShip()->fireWeapons(target, candidates);
    }
}

void Formation::resetShipWeapons() {
    for (Sob* sob : m_Ships)
        sob->asShip()->stopWeapons();
}

bool Formation::anyShipFiredLastTurn() const {
    return m_Ships.any([](const Sob* sob) { return sob->asShip()->haveWeaponsFiredLastTurn(); });
}
