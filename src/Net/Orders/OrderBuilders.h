// Where orders come into being. Each function makes one, may show its effect to the local player at once, and submits
// it. While a recording is played back they do nothing. With `split`, squadrons first leave the strike groups that they
// share with others.
#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <vector>

class Selection;
class SobID;
class SquadronList;
struct ChatMessage;
enum class AllianceOrderKind : std::int32_t;
enum class BuildTrack : std::int32_t;
enum class TacticsType : std::int32_t;

// Moving

void sendMoveOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, int player,
                   bool attackMove, bool split);
void sendMoveToSobOrder(const SquadronList& squadrons, const SobID& target, const vector3& offset,
                        const vector3& origin, int player, bool split);
void sendMoveWaypointOrder(const SquadronList& squadrons, const vector3& reference, const std::vector<vector3>& path,
                           int startIndex, bool forward, bool looped, int player, bool split);
void sendMoveTempWaypointOrder(const SquadronList& squadrons, const std::vector<vector3>& path,
                               const SobID& finalTarget, int player, bool split);
void sendHyperspaceOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin,
                         bool leaveMap, int player, bool split);
void sendHyperspaceViaGateOrder(const SquadronList& squadrons, const SobID& gate, int player);
void sendFormHyperspaceGateOrder(const SquadronList& squadrons, const SobID& partner, int player);
void sendHaltOrder(const SquadronList& squadrons, int player, bool split);

// With targets. Dead ones are left out; only a resource order is sent without any.

void sendAttackOrder(const SquadronList& squadrons, const Selection& targets, bool special, int player, bool split);
void sendGuardOrder(const SquadronList& squadrons, const Selection& targets, int player, bool split);
void sendRepairOrder(const SquadronList& squadrons, const Selection& targets, int player, bool split);
void sendResourceOrder(const SquadronList& squadrons, const Selection& targets, int player, bool split);
void sendScuttleOrder(const Selection& sobs, int player);
void sendRetireSubSystemsOrder(const Selection& sobs, int player);

// With one target

void sendDockOrder(const SquadronList& squadrons, const SobID& target, int player, bool split);
void sendCaptureOrder(const SquadronList& squadrons, const SobID& target, int player, bool split);
void sendParadeOrder(const SquadronList& squadrons, const SobID& target, int player, bool split);
void sendSalvageOrder(const SquadronList& squadrons, const SobID& target, int player, bool split);
/// Not while the carrier is jumping.
void sendLaunchOrder(const SquadronList& squadrons, const SobID& carrier, int player, bool launchOption, bool split);
void sendSetRallyPointOrder(const SquadronList& squadrons, int player, const SobID& target);
void sendSetRallyPointOrder(const SquadronList& squadrons, int player, const vector3& point);
void sendToggleAutoLaunchOrder(const SobID& carrier, int player);

// Abilities and stances

void sendLayMinesOrder(const SquadronList& squadrons, const vector3& centre, const vector3& directionPoint,
                       const vector3& corner, int player);
void sendRetireOrder(const SquadronList& squadrons, int player);
void sendKamikazeOrder(const SquadronList& squadrons, int player);
void sendSensorPingOrder(const SquadronList& squadrons, int player);
void sendCloakOrder(const SquadronList& squadrons, bool on, int player);
void sendDefenseFieldOrder(const SquadronList& squadrons, bool on, int player);
void sendSetTacticsOrder(const SquadronList& squadrons, TacticsType tactics, int player);
void sendFormStrikeGroupOrder(const SquadronList& squadrons, int formationIndex, int player);
void sendAddToStrikeGroupOrder(const SquadronList& squadrons, int strikeGroupId, int player);
void sendLeaveStrikeGroupOrder(const SquadronList& squadrons, int player);

// Production. Each shows in the queue that the player sees at once.

/// False, with nothing sent, for an item that cannot be queued.
bool sendBuildOrder(const SobID& builder, int player, std::int32_t itemId, const SobID& replaced);
void sendCancelBuildOrder(const SobID& builder, int player, std::int32_t entryId);
void sendMoveToTopOfBuildQueueOrder(const SobID& builder, int player, std::uint32_t jobId);
void sendPauseQueueOrder(const SobID& builder, int player, BuildTrack track);
void sendResearchOrder(std::int32_t researchId, int player);
void sendCancelResearchOrder(std::int32_t researchId, int player);
void sendMoveToTopOfResearchQueueOrder(int player, std::int32_t researchId);
void sendPauseResearchOrder(int player);

// Players

void sendAllianceOrder(AllianceOrderKind kind, int player, int otherPlayer);
void sendAllianceTransferOrder(int player, int otherPlayer, int amount, const SquadronList* squadrons);
void sendChatOrder(const ChatMessage& message);
void sendPauseOrder(bool pause, int player);
/// For the local player.
void sendSurrenderOrder();
