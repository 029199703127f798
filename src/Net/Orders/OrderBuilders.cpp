/*
 * Turns commands into orders and submits them to the game host, which takes ownership. The
 * functions go through send() or sendSplit(), which build the order and pass it on, or quietly
 * drop the command when mayOrder() is false. sendSplit() also settles whether the squadrons leave
 * their strike groups. Launching and production change something on this machine before the order
 * is sent, so they ask mayOrder() first, directly or through queueToPreview() and
 * researchToPreview(), and touch nothing when it refuses.
 */
#include "Net/Orders/OrderBuilders.h"

#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/PlayerOrders.h"
#include "Net/Orders/ProductionOrders.h"
#include "Net/Orders/SquadronOrders.h"
#include "Net/Recorder.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/GameHost.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

namespace {

// Without a host there is nobody to submit to, and during playback new orders would mix with those
// of the recording.
bool mayOrder() {
    return GameHost::i() != nullptr && !Recorder::isPlayingBack();
}

// The values must stand in the order of T's constructor, the player first where it takes one. They
// are passed on as const references, so a constructor that takes a path by value gets its own
// copy.
template <class T, class... Values>
void send(const Values&... values) {
    if (mayOrder())
        GameHost::i()->submitOrder(std::make_unique<T>(values...));
}

// T must be an order to squadrons, since others have no setSplitStrikeGroups(). The flag is set
// before submitting because the order is moved away then. Orders that go through send() keep what
// their constructor set.
template <class T, class... Values>
void sendSplit(bool split, const Values&... values) {
    if (!mayOrder())
        return;
    auto order = std::make_unique<T>(values...);
    order->setSplitStrikeGroups(split);
    GameHost::i()->submitOrder(std::move(order));
}

// Copies the living into a new selection and leaves the caller's as it was. The result is empty
// when none is alive, which most callers must test for.
Selection living(const Selection& sobs) {
    Selection alive;
    sobs.copyIf([](const Sob* sob) { return !sob->isDead(); }, alive);
    return alive;
}

// Null when no order may be given, when the builder is gone or not a ship, or when it has no
// queue. Callers then neither preview nor send.
BuildQueue* queueToPreview(const SobID& builder) {
    return mayOrder() && builder.getLiving() && builder.getShip() ? builder.getShip()->getBuildQueue() : nullptr;
}

// Null also for an index that has no player, and the Universe is not asked at all when no order
// may be given.
ResearchManager* researchToPreview(int playerIndex) {
    const Player* player = mayOrder() ? Universe::instance().getPlayer(playerIndex) : nullptr;
    return player ? &player->getResearchManager() : nullptr;
}

}  // namespace

// Moving

void sendMoveOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, int player,
                   bool attackMove, bool split) {
    sendSplit<MoveOrder>(split, player, squadrons, destination, origin, attackMove);
}

void sendMoveToSobOrder(const SquadronList& squadrons, const SobID& target, const vector3& offset,
                        const vector3& origin, int player, bool split) {
    sendSplit<MoveToSobOrder>(split, player, squadrons, target, offset, origin);
}

void sendMoveWaypointOrder(const SquadronList& squadrons, const vector3& reference, const std::vector<vector3>& path,
                           int startIndex, bool forward, bool looped, int player, bool split) {
    // The last two values are both bool, so the compiler would accept them swapped: the first
    // becomes the order's Option flag, the second its SecondOption.
    sendSplit<MoveWaypointOrder>(split, player, squadrons, reference, path, startIndex, forward, looped);
}

void sendMoveTempWaypointOrder(const SquadronList& squadrons, const std::vector<vector3>& path,
                               const SobID& finalTarget, int player, bool split) {
    sendSplit<MoveTempWaypointOrder>(split, player, squadrons, path, finalTarget);
}

void sendHyperspaceOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin,
                         bool leaveMap, int player, bool split) {
    sendSplit<HyperspaceOrder>(split, player, squadrons, destination, origin, leaveMap);
}

void sendHyperspaceViaGateOrder(const SquadronList& squadrons, const SobID& gate, int player) {
    send<HyperspaceViaGateOrder>(player, squadrons, gate);
}

void sendFormHyperspaceGateOrder(const SquadronList& squadrons, const SobID& partner, int player) {
    send<FormHyperspaceGateOrder>(player, squadrons, partner);
}

void sendHaltOrder(const SquadronList& squadrons, int player, bool split) {
    sendSplit<HaltOrder>(split, player, squadrons);
}

// With targets. Dead ones are left out; only a resource order is sent without any.

void sendAttackOrder(const SquadronList& squadrons, const Selection& targets, bool special, int player, bool split) {
    if (const Selection alive = living(targets); !alive.empty())
        sendSplit<AttackOrder>(split, player, squadrons, alive, special);
}

void sendGuardOrder(const SquadronList& squadrons, const Selection& targets, int player, bool split) {
    if (const Selection alive = living(targets); !alive.empty())
        sendSplit<GuardOrder>(split, player, squadrons, alive);
}

void sendRepairOrder(const SquadronList& squadrons, const Selection& targets, int player, bool split) {
    if (const Selection alive = living(targets); !alive.empty())
        sendSplit<RepairOrder>(split, player, squadrons, alive);
}

void sendResourceOrder(const SquadronList& squadrons, const Selection& targets, int player, bool split) {
    sendSplit<ResourceOrder>(split, player, squadrons, living(targets));
}

void sendScuttleOrder(const Selection& sobs, int player) {
    if (const Selection alive = living(sobs); !alive.empty())
        send<ScuttleOrder>(player, alive);
}

void sendRetireSubSystemsOrder(const Selection& sobs, int player) {
    if (const Selection alive = living(sobs); !alive.empty())
        send<RetireSubSystemsOrder>(player, alive);
}

// With one target

void sendDockOrder(const SquadronList& squadrons, const SobID& target, int player, bool split) {
    sendSplit<DockOrder>(split, player, squadrons, target);
}

void sendCaptureOrder(const SquadronList& squadrons, const SobID& target, int player, bool split) {
    sendSplit<CaptureOrder>(split, player, squadrons, target);
}

void sendParadeOrder(const SquadronList& squadrons, const SobID& target, int player, bool split) {
    sendSplit<ParadeOrder>(split, player, squadrons, target);
}

void sendSalvageOrder(const SquadronList& squadrons, const SobID& target, int player, bool split) {
    sendSplit<SalvageOrder>(split, player, squadrons, target);
}

void sendLaunchOrder(const SquadronList& squadrons, const SobID& carrier, int player, bool launchOption, bool split) {
    const Ship* ship = carrier.getShip();
    // sendSplit() asks mayOrder() again, but the roster is changed before that, so the question
    // has to come here too. A carrier without a squadron passes the hyperspace test; one whose
    // squadron is in hyperspace launches nothing.
    if (!mayOrder() || !ship || !ship->getShipHold() ||
        (ship->getSquadron() && ship->getSquadron()->isDoing(CommandType::HyperSpace)))
        return;
    // The roster changes at once, ahead of the order. It must stay below the tests, so that a
    // refused launch leaves the roster whole.
    for (Squadron* squadron : squadrons)
        ship->getShipHold()->removeFromRoster(*squadron);
    sendSplit<LaunchOrder>(split, player, squadrons, carrier, launchOption);
}

void sendSetRallyPointOrder(const SquadronList& squadrons, int player, const SobID& target) {
    // The type of the last argument picks the order's constructor: a SobID here, a point in the
    // overload below.
    send<SetRallyPointOrder>(player, squadrons, target);
}

void sendSetRallyPointOrder(const SquadronList& squadrons, int player, const vector3& point) {
    send<SetRallyPointOrder>(player, squadrons, point);
}

void sendToggleAutoLaunchOrder(const SobID& carrier, int player) {
    send<ToggleAutoLaunchOrder>(player, carrier);
}

// Abilities and stances

void sendLayMinesOrder(const SquadronList& squadrons, const vector3& centre, const vector3& directionPoint,
                       const vector3& corner, int player) {
    send<LayMinesOrder>(player, squadrons, centre, directionPoint, corner);
}

void sendRetireOrder(const SquadronList& squadrons, int player) {
    send<RetireOrder>(player, squadrons);
}

void sendKamikazeOrder(const SquadronList& squadrons, int player) {
    send<KamikazeOrder>(player, squadrons);
}

void sendSensorPingOrder(const SquadronList& squadrons, int player) {
    send<SensorPingOrder>(player, squadrons);
}

void sendCloakOrder(const SquadronList& squadrons, bool on, int player) {
    send<CloakOrder>(player, squadrons, on);
}

void sendDefenseFieldOrder(const SquadronList& squadrons, bool on, int player) {
    send<DefenseFieldOrder>(player, squadrons, on);
}

void sendSetTacticsOrder(const SquadronList& squadrons, TacticsType tactics, int player) {
    send<SetTacticsOrder>(player, squadrons, tactics);
}

void sendFormStrikeGroupOrder(const SquadronList& squadrons, int formationIndex, int player) {
    send<FormStrikeGroupOrder>(player, squadrons, formationIndex);
}

void sendAddToStrikeGroupOrder(const SquadronList& squadrons, int strikeGroupId, int player) {
    send<AddToStrikeGroupOrder>(player, squadrons, strikeGroupId);
}

void sendLeaveStrikeGroupOrder(const SquadronList& squadrons, int player) {
    send<LeaveStrikeGroupOrder>(player, squadrons);
}

// Production. Each shows in the queue that the player sees at once.

bool sendBuildOrder(const SobID& builder, int player, std::int32_t itemId, const SobID& replaced) {
    // False means that nothing was sent, for want of a queue or because the preview refused the
    // item. True means that the order was passed on, not that the building has begun.
    BuildQueue* queue = queueToPreview(builder);
    if (!queue || !queue->previewBuild(itemId))
        return false;
    send<BuildOrder>(player, builder, itemId, replaced, true);
    return true;
}

void sendCancelBuildOrder(const SobID& builder, int player, std::int32_t entryId) {
    if (BuildQueue* queue = queueToPreview(builder)) {
        queue->cancelBuild(entryId, true);
        // Cancelling uses the same order as building, with false as its last value. The entry's id
        // then stands where the item's id would, and there is nothing to replace.
        send<BuildOrder>(player, builder, entryId, SobID(), false);
    }
}

void sendMoveToTopOfBuildQueueOrder(const SobID& builder, int player, std::uint32_t jobId) {
    if (BuildQueue* queue = queueToPreview(builder)) {
        queue->moveToTopOfQueue(jobId, true);
        send<MoveToTopOfBuildQueue>(player, builder, jobId);
    }
}

void sendPauseQueueOrder(const SobID& builder, int player, BuildTrack track) {
    if (BuildQueue* queue = queueToPreview(builder)) {
        // The order names the track but not the state wanted, and the flip starts from the state
        // shown. Two calls in a row thus send two orders and leave the display as it was.
        queue->setShownPaused(track, !queue->isShownPaused(track));
        send<PauseQueueOrder>(player, builder, static_cast<int>(track));
    }
}

void sendResearchOrder(std::int32_t researchId, int player) {
    if (ResearchManager* research = researchToPreview(player)) {
        // Unlike sendBuildOrder(), this sends the order whatever comes of the preview.
        research->startResearch(researchId, 0.0f, true);
        send<ResearchOrder>(player, researchId);
    }
}

void sendCancelResearchOrder(std::int32_t researchId, int player) {
    if (ResearchManager* research = researchToPreview(player)) {
        research->cancelResearch(researchId, true);
        send<CancelResearchOrder>(player, researchId);
    }
}

void sendMoveToTopOfResearchQueueOrder(int player, std::int32_t researchId) {
    if (ResearchManager* research = researchToPreview(player)) {
        research->moveToTopOfQueue(researchId, true);
        send<MoveToTopOfResearchQueue>(player, researchId);
    }
}

void sendPauseResearchOrder(int player) {
    if (ResearchManager* research = researchToPreview(player)) {
        // Flips the shown state as sendPauseQueueOrder() does, and the order again carries no
        // wanted state, just the player.
        research->setShownPaused(!research->isShownPaused());
        send<PauseResearchOrder>(player);
    }
}

// Players

void sendAllianceOrder(AllianceOrderKind kind, int player, int otherPlayer) {
    send<AllianceOrder>(player, otherPlayer, kind);
}

void sendAllianceTransferOrder(int player, int otherPlayer, int amount, const SquadronList* squadrons) {
    // A null list is sent as an empty one, so that an amount can be transferred without squadrons.
    send<AllianceTransferOrder>(player, otherPlayer, amount, squadrons ? *squadrons : SquadronList());
}

void sendChatOrder(const ChatMessage& message) {
    // No player is passed, as the message holds its own sender.
    send<ChatOrder>(message);
}

void sendPauseOrder(bool pause, int player) {
    // Pausing and resuming are separate orders. Resuming also carries the frame count at the
    // moment it is asked for, which is read before send() can ask mayOrder().
    if (pause)
        send<PauseOrder>(player);
    else
        send<UnpauseOrder>(player, Universe::instance().getFrameCount());
}

void sendSurrenderOrder() {
    // There must be a local player here, as it is used before mayOrder() is asked. A neutral
    // player or one that is no longer alive sends nothing.
    const Player& local = *Universe::instance().getLocalPlayer();
    if (!local.isNeutral() && local.isAlive())
        send<SurrenderOrder>(local.getIndex());
}
