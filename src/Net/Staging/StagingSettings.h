#pragma once

#include "Net/Staging/StagingArea.h"
#include "Orvask/MD5Digest.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class GameSettings;
struct GamePlayerInfo;

/// How the bytes of a staging area become the game's settings, in one table (docs/multiplayer.md): every machine
/// derives the same settings from the same bytes, and bytes that name what cannot be played are refused as a whole.
namespace StagingSettings {

/// The kind of a slot, in the first six option bytes.
enum class SlotKind : std::uint8_t { Open = 0, Network = 1, Computer = 2, Closed = 3 };

using Slots = std::array<StagingSlot, StagingArea::kSlots>;
/// The name that the session knows for a machine's player.
using NameOf = std::function<std::u16string(std::uint32_t machine)>;

/// The options and slots that stand for these settings. `machineOf` names the machine of each slot (that of the
/// computer players included).
void fromSettings(const GameSettings& settings, const std::array<std::uint32_t, StagingArea::kSlots>& machineOf,
                  StagingOptions& options, Slots& slots);

/// The level and the rules that the option bytes name, by their digests, and the choice of one of the rules' options.
MD5Digest levelOf(const StagingOptions& options);
MD5Digest rulesOf(const StagingOptions& options);
int choiceOf(const StagingOptions& options, int option);

/// The record of one slot's player: its race, team, computer level, colours and badge, and its machine.
StagingSlot slotOf(const GamePlayerInfo& player, int index, std::uint32_t machine);
/// What a slot record says of its player (race, team, computer level, colours and badge); nothing when it names a race
/// that does not exist, a team beyond the slots or a level beyond the computer's. The type, name and machine are left
/// for the option bytes and the session to say.
std::optional<GamePlayerInfo> playerOf(const StagingSlot& slot);

/// Makes what the bytes describe the game's settings (selecting their rules when others are selected), or says what
/// is wrong and changes nothing. Computer players run on `host`. The start token seeds the game.
std::optional<std::string> apply(const StagingOptions& options, const Slots& slots, std::uint32_t host,
                                 const NameOf& nameOf);

}  // namespace StagingSettings
