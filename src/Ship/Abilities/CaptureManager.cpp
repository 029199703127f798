/*
 * Advances the boarding of one ship step by step and settles who owns it at the end. The base
 * class keeps the registered craft, and update turns the latched ones among them into progress,
 * which complete ends with either a transfer or a spell of disablement. applyRestrictions then
 * reads the same registered craft, progress and disabled time to slow the ship and take abilities
 * from it. A static count shared by the managers tells whether boarding is going on anywhere.
 */
#include "Ship/Abilities/CaptureManager.h"

#include "Rules/Players/Player.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalfDone = 0.5f;

// Hull damage and crew size multiply each other. With a zeroHealthMultiplier of 3, a ship at half
// health gives (3 - 1) * 0.5 + 1 = 2. With highShips 3 and per-ship figures of 0.5 and 0.1, five
// boarders give 1 + 2 * 0.5 + 2 * 0.1 = 2.2, as the first boarder is already in the 1. There must
// be at least one boarder, or the clamp's range would be upside down.
float rateModifier(const Ship& target, int boarders) {
    const ITweak::Capture& tuning = ITweak::i()->capture;
    const float damage = (target.getMaxHealth() - target.getHealth()) / target.getMaxHealth();
    const float healthFactor = (tuning.zeroHealthMultiplier - 1.0f) * damage + 1.0f;
    const int firstFew = clampRef(tuning.highShips, 1, boarders);
    const float crewFactor = 1.0f + static_cast<float>(firstFew - 1) * tuning.lowShipsPerShipMultiplier +
                             static_cast<float>(boarders - firstFew) * tuning.highShipsPerShipMultiplier;
    return clampRef(target.getMultiplier(MultiplierType::Capture) * healthFactor * crewFactor, tuning.minModifier,
                    tuning.maxModifier);
}

void speak(Ship& ship, GameEvent_SpecialSpeech::Speech speech) {
    raiseGameEvent(GameEvent_SpecialSpeech{ship.getOwner(), &ship, speech});
}

// The capturer's side is asked first, so the local player hears one line at most, and nothing when
// two other players are involved.
void announceStart(Ship& target, Ship& capturer) {
    const Player* local = Universe::instance().getLocalPlayer();
    if (capturer.getOwner() == local)
        speak(capturer, GameEvent_SpecialSpeech::CaptureStarted);
    else if (target.getOwner() == local)
        speak(target, GameEvent_SpecialSpeech::BeingCaptured);
}

void takeAway(Ship& ship, std::initializer_list<AbilityType> abilities) {
    for (AbilityType ability : abilities)
        ship.setTempAbilityDisabled(ability);
}

void disable(Ship& ship) {
    takeAway(ship, {AB_Builder, AB_Steering, AB_Targeting, AB_Lights});
}

}  // namespace

const SaveTable CaptureManager::s_fields{
    "CaptureManager",
    LatchPointManager::s_fields,
    {
        saveField<&CaptureManager::m_captureProgess>("m_captureProgess", Deterministic),
        saveField<&CaptureManager::m_activationState>("m_activationState", Deterministic),
        saveField<&CaptureManager::m_disabledTime>("m_disabledTime", Deterministic),
        saveField<&CaptureManager::m_captureAlwaysDisables>("m_captureAlwaysDisables", Deterministic),
    }};

CaptureManager::CaptureManager(const Ship& ship) : LatchPointManager(ship, *ship.getShipStatic().captureStatic) {}

// A manager destroyed while craft are registered must leave the count, or anyBoarding would stay
// true for the rest of the run.
CaptureManager::~CaptureManager() {
    if (m_counted)
        --s_boarded;
}

void CaptureManager::sobAdded(Sob* sob) {
    LatchPointManager::sobAdded(sob);
    countBoarders();
}

void CaptureManager::sobRemoved(Sob* sob) {
    LatchPointManager::sobRemoved(sob);
    countBoarders();
}

// Runs after the base class has handled the change. m_counted remembers whether this manager is in
// the total, so a second or third craft changes nothing: just the step from none to some, and
// back, moves s_boarded.
void CaptureManager::countBoarders() {
    const bool any = !getRegisteredShips().empty();
    if (any == m_counted)
        return;
    m_counted = any;
    any ? ++s_boarded : --s_boarded;
}

const LatchPointManagerStatic* CaptureManager::getStatic(const ShipStatic& type) const {
    return type.captureStatic.get();
}

// Clears the state of the capture but leaves the registered craft alone, and with them m_counted,
// which must go on matching the list.
void CaptureManager::reset() {
    m_captureProgess = 0.0f;
    m_activationState = kActivated;
    m_disabledTime = 0.0f;
    m_captureAlwaysDisables = false;
}

bool CaptureManager::isImmobilised() const {
    return !getRegisteredShips().empty() && m_captureProgess > ITweak::i()->capture.immobilisedCaptureProgress;
}

void CaptureManager::update(float dt) {
    // Counted down before the early returns, since a disabled ship usually has no boarders left.
    // It may end slightly below zero, so the tests elsewhere ask for more than 0.
    if (m_disabledTime > 0.0f)
        m_disabledTime -= dt;
    LatchPointManager::update(dt);
    // No one is boarding and nothing is left to lose, as for most ships: known without looking up the ship. A negative
    // zero still goes the long way, which makes it a plain zero.
    if (getRegisteredShips().empty() && m_captureProgess == 0.0f && !std::signbit(m_captureProgess))
        return;
    Ship* target = getManagedShip();
    if (!target || !target->getShipStatic().captureStatic)
        return;
    if (isImmobilised())
        target->setControllerFlag(false);

    // Registered craft that have not latched on yet add no progress, though applyRestrictions
    // already slows the ship for them.
    const int boarders = getRegisteredShips().countIf([](const Sob* sob) { return sob->asShip()->isLatched(); });
    // Progress is lost whole, not step by step. This also clears the finished figure after
    // complete has released the boarders.
    if (boarders == 0) {
        if (m_captureProgess > 0.0f && target->canDoAbility(AB_Steering))
            target->setControllerFlag(true);
        m_captureProgess = 0.0f;
        return;
    }

    // The value before the step lets each remark come once, as its mark is crossed: 0.49 to 0.51
    // speaks of half done, 0.51 to 0.53 says nothing. A single step from 0 to 0.6 reports half
    // done and skips the start.
    const float before = m_captureProgess;
    // The modifier scales the speed: a capture time of 20 seconds takes about 10 at a steady
    // modifier of 2.
    m_captureProgess += rateModifier(*target, boarders) * target->getShipStatic().captureStatic->progressPerStep;
    // The first registered craft stands for the whole party: its owner wins the ship, and it does
    // the speaking.
    Ship& capturer = *getRegisteredShips().front()->asShip();
    if (m_captureProgess >= 1.0f)
        complete(*target, capturer);
    else if (m_captureProgess >= kHalfDone && before < kHalfDone)
        speak(capturer, GameEvent_SpecialSpeech::CaptureHalfDone);
    else if (before == 0.0f)
        announceStart(*target, capturer);
}

void CaptureManager::complete(Ship& target, Ship& capturer) {
    Player* winner = capturer.getOwner();
    const ShipStatic& type = target.getShipStatic();
    if (!winner || winner->getUnitCapsRemaining(type.getUnitCapsFamily(), type.getUnitCapsShipType()) <= 0)
        speak(capturer, GameEvent_SpecialSpeech::CaptureRefusedByUnitCaps);
    else if (!m_captureAlwaysDisables)
        transferTo(*winner);

    // Ownership is read again rather than assumed, because transferTo returns quietly when there
    // is no squadron to hand over. That case, a refusal by unit caps and m_captureAlwaysDisables
    // all end in the disabling branch.
    if (target.getOwner() == winner) {
        raiseGameEvent(GameEvent_ShipCaptured{winner, &capturer, &target});
    } else {
        m_disabledTime = ITweak::i()->capture.disableTime;
        disable(target);
    }
    releaseAll();
    m_activationState = kActivated;
}

// The whole squadron changes hands, not the single ship. It is set idle after the transfer, so
// that it stops what it was doing for its former owner.
void CaptureManager::transferTo(Player& player) {
    const Ship* target = getManagedShip();
    Squadron* squadron = target ? target->getSquadron() : nullptr;
    if (!squadron || !squadron->getPlayer())
        return;
    squadron->getPlayer()->transferSquadron(*squadron, player);
    squadron->idle(CommandOrigin::Game);
}

void CaptureManager::applyRestrictions() {
    // With no boarders the ship is not held either: only a disabling capture leaves anything to apply, and most ships
    // have neither, known without looking up the ship.
    if (getRegisteredShips().empty() && !(m_disabledTime > 0.0f))
        return;
    Ship* target = getManagedShip();
    if (!target || !target->getShipStatic().captureStatic)
        return;
    // The restrictions build up: any registered craft slows the ship and bars retiring and
    // docking, enough progress also bars jumping, targeting and scuttling, and a disabling capture
    // applies its own set even with nobody aboard.
    if (!getRegisteredShips().empty()) {
        target->getMultipliers().applyModifier(MultiplierType::MaxSpeed,
                                               target->getShipStatic().captureStatic->speedFactor);
        takeAway(*target, {AB_Retire, AB_Dock});
    }
    if (isImmobilised())
        takeAway(*target, {AB_HyperspaceViaGate, AB_Hyperspace, AB_Targeting, AB_Lights, AB_Scuttle});
    if (m_disabledTime > 0.0f)
        disable(*target);
}
