// Where orders come into being. Each function makes one, may show its effect to the local player at once, and submits it.
#pragma once

#include <cstdint>

class SquadronList;
enum class AllianceOrderKind : std::int32_t;

// PENDING(Net): all the builders
inline void sendAllianceOrder(AllianceOrderKind kind, int player, int otherPlayer) {}
inline void sendAllianceTransferOrder(int player, int otherPlayer, int amount, const SquadronList* squadrons) {}
