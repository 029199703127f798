/*
 * Supplies what commands share: the link to the squadron, the ending of a command and the judging
 * of targets. Work on the formations is guarded by isActive(), so a command that has been replaced
 * leaves them to its successor. Judging has one part that asks about the object alone,
 * isTargetable(), and one that depends on who is asking, passes(). TargetJudge applies the same
 * rules to a long run of targets and remembers its latest answers.
 */
#include "Command/Command.h"

#include "Command/FormationCommands/FormationCommand.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

const SaveTable Command::s_fields{
    "Command",
    {saveField<&Command::m_pSquadron>("m_pSquadron", Deterministic | NotNull),
     saveField<&Command::m_commandOrigin, CommandOrigin::Script>("m_commandOrigin", Deterministic)}};

bool Command::isActive() const {
    return m_pSquadron && m_pSquadron->getActiveCommand() == this;
}

void Command::release() {
    // Once another command is active, the formations carry that one's orders, and clearing them
    // here would wipe those.
    if (isActive())
        for (const auto& formation : m_pSquadron->getFormations())
            formation->clearCommand();
}

void Command::cancel() {
    // The formation commands have to be aborted while they still exist, since release() clears
    // them.
    if (isActive())
        for (const auto& formation : m_pSquadron->getFormations())
            if (FormationCommand* command = formation->getCommand())
                command->abort();
    // Virtual, and called even when inactive, so that a subclass can give up what else it holds,
    // as DockCommand does with its path.
    release();
}

vector3 Command::getDestination() const {
    if (const Sob* destination = getDestinationSob())
        return destination->getPosition();
    return m_pSquadron ? m_pSquadron->getPosition() : vector3();
}

ShownGoal Command::getShownDestination() const {
    if (const Sob* destination = getDestinationSob())
        return {destination};
    return {m_pSquadron ? m_pSquadron->getPoseShip() : nullptr};
}

int Command::getPlayerIndex() const {
    return m_pSquadron ? m_pSquadron->getPlayerIndex() : Player::kNeutralIndex;
}

const BaseCommandStaticInfo* Command::getStaticInfo() const {
    const Ship* ship = m_pSquadron ? m_pSquadron->getFirstShip() : nullptr;
    return ship ? ship->getCommandStaticInfo(getType()) : nullptr;
}

Command::TargetTest Command::getTargetTest() const {
    return {
        .player = getPlayerIndex(), .seenOnly = m_commandOrigin != CommandOrigin::Script, .forced = isForcedAttack()};
}

bool Command::isValidTarget(const Sob& sob) const {
    return isTargetable(sob) && passes(sob, getTargetTest());
}

bool Command::isValidTarget(const Sob& sob, const TargetTest& test) {
    return isTargetable(sob) && passes(sob, test);
}

bool Command::isTargetable(const Sob& sob) {
    return isPresent(sob) && hasTargetFamily(sob.getSobStatic());
}

bool Command::isPresent(const Sob& sob) {
    return !(sob.isDead() || sob.getHealth() <= 0.0f || sob.isSleeping() || sob.isInHyperspace());
}

bool Command::hasTargetFamily(const SobStatic& type) {
    // An order may name anything, also what has no attack family at all, or one that the family list lacks.
    const std::int32_t attackFamily = type.AttackFamily;
    if (attackFamily == kNoFamily)
        return false;
    const Family* family = FamilyList::instance().attack.get(attackFamily);
    return family && family->numParam != 0;
}

namespace {

/// passes(), with `isFriend` answering for an owner whether it is allied with the test's player.
bool passesWith(const Sob& sob, const Command::TargetTest& test, auto isFriend) {
    if (test.seenOnly && !sob.getVisibility().isSeenBy(test.player))
        return false;
    // Force lifts only the check on friends. The sight check above still holds, so a player's
    // forced attack on an unseen friend fails.
    if (test.forced)
        return true;
    const Player* owner = sob.getOwner();
    // A thing without an owner counts as nobody's friend and passes.
    return !owner || !isFriend(*owner);
}

}  // namespace

bool Command::passes(const Sob& sob, const TargetTest& test) {
    return passesWith(
        sob, test, [&test](const Player& owner) { return AllianceManager::areAllied(owner.getIndex(), test.player); });
}

// Also in judgeEach(), whose loop would otherwise cost a call for each target.
[[gnu::always_inline]] bool Command::TargetJudge::operator()(const Sob& sob) {
    // Presence is asked anew for each object, while the family is remembered for the last type
    // alone: present targets of types A, A, B, A cost three lookups.
    if (!isPresent(sob))
        return false;
    if (const SobStatic* type = &sob.getSobStatic(); type != m_type) {
        m_type = type;
        m_typeHasFamily = hasTargetFamily(*type);
    }
    return m_typeHasFamily && passesWith(sob, m_test, [this](const Player& owner) {
               if (!m_known || &owner != m_owner) {
                   m_owner = &owner;
                   m_ownerIsFriend = AllianceManager::areAllied(owner.getIndex(), m_test.player);
                   m_known = true;
               }
               return m_ownerIsFriend;
           });
}

void Command::TargetJudge::fetchEarly(const Sob& sob) const {
    sob.prefetchVisibility();
    // A forced test returns before it reads the owner, so fetching one would be wasted.
    if (const Ship* ship = m_test.forced ? nullptr : sob.asShip())
        ship->fetchOwnerEarly();
}

void Command::TargetJudge::judgeEach(std::span<const Sob* const> sobs, std::span<std::uint8_t> verdicts) {
    // The targets lie all over memory: each is asked for twice as far ahead as what the players know of it.
    constexpr std::size_t kAhead = 4;
    const std::size_t count = sobs.size();
    std::size_t place = 0;
    // With 12 targets this loop takes places 0 to 3: the first turn asks for the state of target 8
    // and the sight data of target 4, then judges target 0. The second loop takes places 4 to 11,
    // and from 8 on has nothing left to fetch.
    for (; place + 2 * kAhead < count; ++place) {
        sobs[place + 2 * kAhead]->prefetchTargetState();
        fetchEarly(*sobs[place + kAhead]);
        verdicts[place] = (*this)(*sobs[place]);
    }
    for (; place < count; ++place) {
        if (place + kAhead < count)
            fetchEarly(*sobs[place + kAhead]);
        verdicts[place] = (*this)(*sobs[place]);
    }
}

bool Command::mayMoveWithoutStopping() const {
    // isActive() comes first because it also proves that there is a squadron to ask.
    return isActive() && m_pSquadron->getTactics() != TacticsType::Passive;
}

bool Command::canFormationsHandleMoveRequest() const {
    return mayMoveWithoutStopping() && std::ranges::all_of(m_pSquadron->getFormations(), [](const auto& formation) {
               return formation->getCommand() && formation->getCommand()->canHandleMoveRequest();
           });
}

bool Command::passMoveRequestToFormations(const vector3& point) {
    // all_of() holds for an empty list, which would report the move as taken with nobody to take
    // it.
    if (!mayMoveWithoutStopping() || m_pSquadron->getFormations().empty())
        return false;
    // Stops at the first refusal, by which time the formations before it have taken the point.
    // canFormationsHandleMoveRequest() puts the question beforehand.
    return std::ranges::all_of(m_pSquadron->getFormations(), [&](const auto& formation) {
        return formation->getCommand() && formation->getCommand()->handleMoveRequest(point);
    });
}
