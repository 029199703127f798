/*
 * Carries out alliances between players, the vision that comes with them, and gifts of resources
 * and squadrons. The request functions act for the local player and send an order through the
 * GameHost; the players' state changes when executeAllianceOrder runs that order. An alliance is
 * two one-way offers, each a bit in the offering player's ally mask, and it holds only while both
 * are set. Blocks and notices belong to this machine alone, so code that runs orders must not let
 * them change the players' state.
 */
#include "Rules/Players/AllianceManager.h"

#include "Command/Attack/AttackCommand.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchManager.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/GameHost.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <memory>

namespace {

using Change = GameEvent_PlayerAlliance::State;

std::unique_ptr<AllianceManager> s_instance;

// playerAt does not check its index, so the functions below ask this first. It is also false for
// each index while there is no universe.
bool isPlayer(int index) {
    return Universe::exists() && index >= 0 && index < Universe::instance().getPlayerCount();
}

bool areTwoPlayers(int a, int b) {
    return a != b && isPlayer(a) && isPlayer(b);
}

Player& playerAt(int index) {
    return *Universe::instance().getPlayer(index);
}

int localIndex() {
    const Player* local = Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
    return local ? local->getIndex() : Player::kNeutralIndex;
}

// Gives a new mask in which only this player's bit may differ: taking player 1 out of a mask of
// players 1 and 3 leaves player 3.
PlayerMask withPlayer(PlayerMask mask, int index, bool on) {
    return static_cast<PlayerMask>(on ? mask | playerBit(index) : mask & ~playerBit(index));
}

bool hasOffered(int from, int to) {
    return (playerAt(from).getAllies() & playerBit(to)) != 0;
}

void setOffer(int from, int to, bool on) {
    playerAt(from).setAllies(withPlayer(playerAt(from).getAllies(), to, on));
}

// Raises the event once from each side, so that a listener finds either player in first place. The
// amount goes only with the first event, where the giver leads, so a gift is not counted twice.
void announce(int a, int b, Change change, int amount = 0) {
    raiseGameEvent(GameEvent_PlayerAlliance{&playerAt(a), &playerAt(b), change, amount});
    raiseGameEvent(GameEvent_PlayerAlliance{&playerAt(b), &playerAt(a), change, 0});
}

// Works in one direction, so formAlliance calls it twice. The attack command itself is not removed
// here; it is told to drop the target player's ships.
void ceaseFire(const Player& attacker, const Player& target) {
    for (const Squadron* squadron : attacker.getOwnedSquadrons())
        if (Command* attack = squadron->getCommandOfType(CommandType::Attack))
            static_cast<AttackCommand*>(attack)->dropShipsOwnedBy(target);
}

// A squadron without a ship type counts as having no room.
bool hasRoomFor(const Player& player, const Squadron& squadron) {
    const ShipStatic* type = squadron.getShipStatic();
    return type && player.getUnitCapsRemaining(type->getUnitCapsFamily(), type->getUnitCapsShipType()) > 0;
}

}  // namespace

AllianceManager& AllianceManager::instance() {
    if (!s_instance)
        s_instance = std::make_unique<AllianceManager>();
    return *s_instance;
}

void AllianceManager::destroy() {
    s_instance.reset();
}

// A valid player is allied with himself. With two players both offers are needed: if 1 has offered
// to 2 but 2 has not offered to 1, the answer is false either way round.
bool AllianceManager::areAllied(int a, int b) {
    return isPlayer(a) && (a == b || (isPlayer(b) && hasOffered(a, b) && hasOffered(b, a)));
}

bool AllianceManager::isAlliedWithLocal(int player) {
    return areAllied(localIndex(), player);
}

bool AllianceManager::isSharingVision(int a, int b) {
    return isPlayer(a) && isPlayer(b) && (playerAt(a).getSharedVision() & playerBit(b)) != 0;
}

// Sets one direction only; an alliance needs a second call with the players swapped.
void AllianceManager::setSharedVision(int a, int b, bool on) {
    if (isPlayer(a) && isPlayer(b))
        playerAt(a).setSharedVision(withPlayer(playerAt(a).getSharedVision(), b, on));
}

void AllianceManager::requestAlliance(int player) {
    const int local = localIndex();
    if (!areTwoPlayers(local, player))
        return;
    // Raised here for the player who asks, because formAlliance announces a bare offer only on the
    // machine of the player who receives it.
    announce(local, player, Change::Offered);
    if (GameHost* host = GameHost::i())
        host->sendAllianceOrder(AllianceOrderKind::Form, local, player);
}

void AllianceManager::requestBreak(int player) {
    GameHost* host = GameHost::i();
    if (const int local = localIndex(); host && areTwoPlayers(local, player))
        host->sendAllianceOrder(AllianceOrderKind::Break, local, player);
}

int AllianceManager::requestResourceTransfer(int player, int amount) {
    const int local = localIndex();
    if (!areTwoPlayers(local, player))
        return 0;
    // Asking for 500 while holding 300 sends 300 and returns 300. transferResources limits the
    // amount again when the order runs, as the holdings may have changed by then.
    amount = std::min(amount, playerAt(local).getResourceUnits());
    if (GameHost* host = GameHost::i())
        host->sendAllianceTransferOrder(local, player, amount, nullptr);
    return amount;
}

void AllianceManager::requestSquadronTransfer(int player, const SquadronList& squadrons) {
    GameHost* host = GameHost::i();
    // The amount is 0, so transferResources returns at once and the order moves squadrons only.
    if (const int local = localIndex(); host && areTwoPlayers(local, player))
        host->sendAllianceTransferOrder(local, player, 0, &squadrons);
}

void AllianceManager::executeAllianceOrder(AllianceOrderKind kind, int from, int to, int amount,
                                           const SquadronList* squadrons) {
    switch (kind) {
    case AllianceOrderKind::Form: formAlliance(from, to); break;
    case AllianceOrderKind::Break: breakAlliance(from, to); break;
    case AllianceOrderKind::ShareVision:
    case AllianceOrderKind::StopSharingVision: break;  // vision comes and goes with the alliance
    case AllianceOrderKind::Give:
        transferResources(from, to, amount);
        if (squadrons)
            transferSquadrons(from, to, *squadrons);
        break;
    }
}

// Only one machine knows of a block, so it must not change what happens here: the refusal is an order of its own.
void AllianceManager::formAlliance(int a, int b) {
    if (!areTwoPlayers(a, b))
        return;
    // The offer is recorded on each machine that runs the order, blocked or not. When it is
    // blocked, the break order sent below clears it again once that order is run.
    setOffer(a, b, true);

    const bool toLocal = b == localIndex();
    const bool blocked = toLocal && isBlocked(a);
    if (blocked)
        requestBreak(a);
    // A first offer ends here and stands until it is answered. Form from 1 to 2 sets one bit and
    // returns; a later Form from 2 to 1 sets the other bit and goes on to the alliance.
    if (!areAllied(a, b)) {
        if (toLocal && !blocked) {
            queueNotice(AllianceNotice::Kind::Offered, a, b);
            announce(a, b, Change::Offered);
        }
        return;
    }

    setSharedVision(a, b, true);
    setSharedVision(b, a, true);
    announce(a, b, Change::Formed);
    if (toLocal && !blocked)
        queueNotice(AllianceNotice::Kind::Formed, a, b);
    playerAt(b).setAllies(playerAt(b).getAllies());  // only now do its attackers count as allies
    ceaseFire(playerAt(a), playerAt(b));
    ceaseFire(playerAt(b), playerAt(a));
}

void AllianceManager::breakAlliance(int a, int b) {
    if (!areTwoPlayers(a, b))
        return;
    // The offers must be read before they are cleared below. Both set means that an alliance ends,
    // and only the local player's means that his offer is refused; if he had made none, he gets no
    // notice.
    if (b == localIndex() && hasOffered(b, a))
        queueNotice(areAllied(a, b) ? AllianceNotice::Kind::Broken : AllianceNotice::Kind::Refused, a, b);
    setOffer(a, b, false);
    setOffer(b, a, false);
    setSharedVision(a, b, false);
    setSharedVision(b, a, false);
    announce(a, b, Change::Broken);
}

int AllianceManager::transferResources(int from, int to, int amount) {
    if (from == to || amount <= 0 || !areAllied(from, to))
        return 0;
    // Holding 300 when asked for 500 gives 300, and holding -50 gives 0. The check above has ruled
    // out a negative amount, which clamp could not take as its upper bound.
    amount = std::clamp(playerAt(from).getResourceUnits(), 0, amount);  // a debt is not passed on
    playerAt(from).subtractResourceUnits(toFixedRU(amount));
    playerAt(to).addResourceUnits(toFixedRU(amount), ResourceReason::Transfer);
    announce(from, to, Change::ResourcesGiven, amount);
    return amount;
}

void AllianceManager::transferSquadrons(int from, int to, const SquadronList& squadrons) {
    if (from == to || !areAllied(from, to))
        return;
    Player& giver = playerAt(from);
    Player& receiver = playerAt(to);
    bool anyMoved = false;
    for (Squadron* squadron : std::vector(squadrons.begin(), squadrons.end())) {  // the list may be the giver's own
        // Ownership is tested now because a squadron may have changed hands since the order was
        // sent. Room is asked for anew each time, since the squadrons already moved may have used
        // it up.
        if (squadron->getPlayer() == &giver && hasRoomFor(receiver, *squadron)) {
            giver.transferSquadron(*squadron, receiver);
            anyMoved = true;
        }
    }
    // Research is checked once for both players, after the last squadron has moved, and not at all
    // when none did.
    if (anyMoved) {
        giver.getResearchManager().recheckResearch();
        receiver.getResearchManager().recheckResearch();
        announce(from, to, Change::SquadronsGiven);
    }
}

bool AllianceManager::isBlocked(int player) const {
    return (m_blocked & playerBit(player)) != 0;
}

void AllianceManager::setBlocked(int player, bool on) {
    m_blocked = withPlayer(m_blocked, player, on);
}

// Needs a waiting notice, as the front is taken without a check. queueNotice adds at the back, so
// the oldest comes out first; it is copied before the pop destroys it.
AllianceNotice AllianceManager::popNotice() {
    const AllianceNotice oldest = m_notices.front();
    m_notices.pop_front();
    return oldest;
}

void AllianceManager::queueNotice(AllianceNotice::Kind kind, int from, int to) {
    // The frame count needs a universe, which areTwoPlayers has already made sure of in both
    // callers.
    m_notices.push_back({kind, from, to, Universe::instance().getFrameCount()});
}
