/*
 * Translates between the game settings and the option and slot bytes that the staging area shares.
 * fromSettings() packs the settings; apply() goes the other way on bytes that may come from a
 * peer. It decodes and checks everything into local records before it resets and fills the
 * settings, though it must select the rules first to know which choices they offer. It returns
 * nothing on success and otherwise the reason for the refusal.
 */
#include "Net/Staging/StagingSettings.h"

#include "Rules/GameRulesLibrary.h"
#include "Rules/Players/Race.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SyncChecker.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>

namespace StagingSettings {

namespace {

// The option bytes. Offsets are those of the wire.
constexpr std::size_t kLevelDigest = 6;
// Each digest takes 16 bytes: the level's fills 6 to 21 and the rules' 22 to 37. The six bytes
// before them are the slot kinds.
constexpr std::size_t kRulesDigest = 22;
constexpr std::size_t kPlayerCount = 38;
constexpr std::size_t kSyncLevel = 39;
constexpr std::size_t kFlags = 40;
// Bytes 41 to 75 leave room for 35 options; the loops below stop there, so further ones do not
// travel.
constexpr std::size_t kRuleOptions = 41;  // one byte for each of the rules' options
constexpr std::uint8_t kAlliedVictory = 0x01;
constexpr std::uint8_t kColoursFromSlots = 0x02;

// The first word of a slot: bits 0 to 2 the index, 3 to 6 the race, 7 to 10 the team plus one, 11 to 13 the
// computer's level. Then the base and the stripe colour.
constexpr int kRaceShift = 3;
constexpr int kTeamShift = 7;
constexpr int kCpuShift = 11;
constexpr std::uint16_t kRaceMask = 0x0F;
constexpr std::uint16_t kTeamMask = 0x0F;
constexpr std::uint16_t kCpuMask = 0x07;
constexpr std::size_t kBaseColour = 2;
constexpr std::size_t kStripeColour = 5;
constexpr int kHighestCpuLevel = 3;

std::uint16_t wordOf(const StagingSlot& slot) {
    return std::uint16_t(slot.bytes[0] | slot.bytes[1] << 8);
}

// The offset must leave a whole digest inside the options, since neither subspan() nor first()
// reports an overrun.
MD5Digest digestAt(const StagingOptions& options, std::size_t offset) {
    return MD5Digest::fromBytes(std::span(options.bytes).subspan(offset).first<MD5Digest::kSize>());
}

}  // namespace

MD5Digest levelOf(const StagingOptions& options) {
    return digestAt(options, kLevelDigest);
}

MD5Digest rulesOf(const StagingOptions& options) {
    return digestAt(options, kRulesDigest);
}

// An index below 0 or above 34 has no byte and reads as 0, the first choice.
int choiceOf(const StagingOptions& options, int option) {
    return option >= 0 && kRuleOptions + std::size_t(option) < StagingOptions::kBytes
               ? options.bytes[kRuleOptions + std::size_t(option)]
               : 0;
}

StagingSlot slotOf(const GamePlayerInfo& player, int index, std::uint32_t machine) {
    StagingSlot slot;
    slot.reset(index);
    // Index 2, race 1, team 0 and computer level 3 give 2 + 8 + 128 + 6144 = 0x188A, stored as 8A
    // 18. The team is shifted up by one so that -1, no team, fits as 0.
    const auto word =
        std::uint16_t((index & 0x07) | (player.race & kRaceMask) << kRaceShift |
                      ((player.team + 1) & kTeamMask) << kTeamShift | (player.cpuLevel & kCpuMask) << kCpuShift);
    slot.bytes[0] = std::uint8_t(word);
    slot.bytes[1] = std::uint8_t(word >> 8);
    std::ranges::copy(player.baseColour, slot.bytes.begin() + kBaseColour);
    std::ranges::copy(player.stripeColour, slot.bytes.begin() + kStripeColour);
    std::ranges::copy(player.badge.toBytes(), slot.bytes.begin() + StagingSlot::kBadgeOffset);
    slot.setMachine(machine);
    return slot;
}

// Fills in only what the record holds; type, name and machine id are left to the caller.
std::optional<GamePlayerInfo> playerOf(const StagingSlot& slot) {
    GamePlayerInfo info;
    const std::uint16_t word = wordOf(slot);
    info.race = word >> kRaceShift & kRaceMask;
    // For 0x188A the field is 1, so the team is 0; a field of 0 gives -1.
    info.team = (word >> kTeamShift & kTeamMask) - 1;
    info.cpuLevel = word >> kCpuShift & kCpuMask;
    // The fields can hold more than the game allows, for example computer level 7 where 3 is the
    // highest, so each is checked before use.
    if (!Race::get(info.race) || info.team >= GameSettings::kMaxPlayers || info.cpuLevel > kHighestCpuLevel)
        return std::nullopt;
    std::copy_n(slot.bytes.begin() + kBaseColour, 3, info.baseColour.begin());
    std::copy_n(slot.bytes.begin() + kStripeColour, 3, info.stripeColour.begin());
    BadgeRef::Bytes badge{};
    std::copy_n(slot.bytes.begin() + StagingSlot::kBadgeOffset, badge.size(), badge.begin());
    info.badge = BadgeRef::fromBytes(badge);
    return info;
}

void fromSettings(const GameSettings& settings, const std::array<std::uint32_t, StagingArea::kSlots>& machineOf,
                  StagingOptions& options, Slots& slots) {
    options = StagingOptions{};
    for (std::size_t slot = 0; slot < StagingArea::kSlots; ++slot) {
        slots[slot].reset(int(slot));
        const GamePlayerInfo* info = settings.getPlayerInfo(int(slot));
        // A slot without player info travels as Open, one marked Missing or Closed as Closed. Its
        // record stays as reset: right index, no machine.
        if (!info || info->type == PlayerType::Missing || info->type == PlayerType::Closed) {
            options.bytes[slot] = std::uint8_t(info ? SlotKind::Closed : SlotKind::Open);
            continue;
        }
        options.bytes[slot] = std::uint8_t(info->type == PlayerType::Human ? SlotKind::Network : SlotKind::Computer);
        slots[slot] = slotOf(*info, int(slot), machineOf[slot]);
    }
    settings.getLevel().copyTo(std::span(options.bytes).subspan(kLevelDigest).first<MD5Digest::kSize>());
    settings.getGameRules().copyTo(std::span(options.bytes).subspan(kRulesDigest).first<MD5Digest::kSize>());
    options.bytes[kPlayerCount] = std::uint8_t(settings.getPlayerCount());
    options.bytes[kSyncLevel] = std::uint8_t(settings.getSyncCheckingLevel());
    options.bytes[kFlags] = std::uint8_t((settings.getAlliedVictory() ? kAlliedVictory : 0) |
                                         (settings.getOverrideColors() ? kColoursFromSlots : 0));
    const auto offered = GameOptions::i() ? GameOptions::i()->getOptions() : std::span<const GameSetupOption>();
    for (std::size_t option = 0; option < offered.size() && kRuleOptions + option < StagingOptions::kBytes; ++option) {
        const std::string choice = settings.getOptionChoice(offered[option].name);
        // A choice that is not found yields the number of choices, one past the last index; while
        // that fits in the byte, apply() refuses it.
        const auto found = std::ranges::find(offered[option].choices, choice, &GameSetupChoice::name);
        options.bytes[kRuleOptions + option] = std::uint8_t(found - offered[option].choices.begin());
    }
    // Only the low 16 bits of the seed fit: 0x12345678 becomes 0x5678. StagingArea::startGame()
    // draws a new token in any case.
    options.token = std::uint16_t(settings.getRandomSeed());
    options.flag = std::uint8_t(settings.getMultiplayerType());
}

std::optional<std::string> apply(const StagingOptions& options, const Slots& slots, std::uint32_t host,
                                 const NameOf& nameOf) {
    const MD5Digest rules = digestAt(options, kRulesDigest);
    // Looked up before selecting, so that rules this machine lacks leave the current selection
    // alone.
    if (!GameRulesLibrary::instance() || !GameRulesLibrary::instance()->findById(rules))
        return "The game's rules are not installed.";
    GameSettings::selectRules(rules);  // the options below are those of these rules
    if (!GameSettings::exists())
        return "The game's rules cannot be selected.";
    GameSettings& settings = *GameSettings::i();
    // The count bounds every index into the players array below, so it is checked before the slots
    // are read.
    const int count = options.bytes[kPlayerCount];
    if (count < 1 || count > GameSettings::kMaxPlayers)
        return strFormat("A game cannot have %d players.", count);
    if (!SyncChecker::isValidLevel(options.bytes[kSyncLevel]))
        return "There is no such sync-checking level.";
    const auto offered = GameOptions::i() ? GameOptions::i()->getOptions() : std::span<const GameSetupOption>();
    // With three choices the bytes 0 to 2 pass and 3 is refused.
    for (std::size_t option = 0; option < offered.size() && kRuleOptions + option < StagingOptions::kBytes; ++option)
        if (options.bytes[kRuleOptions + option] >= offered[option].choices.size())
            return strFormat("The option '%s' has no such choice.", offered[option].name.c_str());

    GamePlayerInfo players[GameSettings::kMaxPlayers];
    // Only the first `count` slots are read; whatever the later ones hold is neither checked nor
    // used.
    for (int slot = 0; slot < count; ++slot) {
        const StagingSlot& record = slots[std::size_t(slot)];
        const auto kind = static_cast<SlotKind>(options.bytes[std::size_t(slot)]);
        GamePlayerInfo& info = players[slot];
        // A record must stand at its own index, even for an empty slot, which reset() ensures when
        // the records are packed.
        if (record.index() != slot)
            return strFormat("The record of slot %d names slot %d.", slot, record.index());
        // A kind byte above 3 is treated like Open: the slot becomes Missing and its record is not
        // decoded.
        if (kind == SlotKind::Open || kind == SlotKind::Closed || options.bytes[std::size_t(slot)] > 3) {
            info.type = kind == SlotKind::Closed ? PlayerType::Closed : PlayerType::Missing;
            continue;
        }
        const std::optional<GamePlayerInfo> player = playerOf(record);
        if (!player) {
            // playerOf() gives no reason, so the race is tested again just to choose the message.
            const std::uint16_t word = wordOf(record);
            return Race::get(word >> kRaceShift & kRaceMask) ? strFormat("Player %d has no such team or level.", slot)
                                                             : strFormat("Player %d is of an unknown race.", slot);
        }
        info = *player;
        if (kind == SlotKind::Network) {
            if (record.machine() == 0)
                return strFormat("Player %d has no machine.", slot);
            info.type = PlayerType::Human;
            info.machineId = int(record.machine());
            // Slot records carry no name, so it is looked up by machine and cut to the longest the
            // settings take.
            info.name = nameOf(record.machine()).substr(0, GamePlayerInfo::kMaxNameLength);
        } else {
            info.type = PlayerType::Computer;
            // Computer players are assigned to the host's machine. Their names count from one, so
            // slot 2 is "Computer 3".
            info.machineId = int(host);
            info.name = toWide(strFormat("Computer %d", slot + 1));
        }
    }

    // Nothing below refuses the bytes, so the old settings are given up only once the new ones
    // have passed every check.
    settings.reset();
    settings.setGameRubric(GameRubric::Multiplayer);
    settings.setMultiplayerType(options.flag);
    settings.setLevel(digestAt(options, kLevelDigest), count);
    for (int slot = 0; slot < count; ++slot) {
        const GamePlayerInfo& info = players[slot];
        if (info.type == PlayerType::Human || info.type == PlayerType::Computer) {
            info.type == PlayerType::Human
                ? settings.setHumanSlot(slot, info.race, info.team, info.name, info.machineId)
                : settings.setComputerSlot(slot, info.race, info.team, info.name, info.machineId, info.cpuLevel);
            // The setters take no colours or badge, so these are written into the stored player
            // afterwards, along with the record's team.
            GamePlayerInfo& stored = *settings.getPlayerInfo(slot);
            stored.team = info.team;
            stored.baseColour = info.baseColour;
            stored.stripeColour = info.stripeColour;
            stored.badge = info.badge;
        } else {
            settings.setSlot(slot, 0, info.type);
        }
    }
    for (std::size_t option = 0; option < offered.size() && kRuleOptions + option < StagingOptions::kBytes; ++option)
        settings.setOptionIndex(int(option), options.bytes[kRuleOptions + option]);
    settings.setSyncCheckingLevel(options.bytes[kSyncLevel]);
    settings.setAlliedVictory((options.bytes[kFlags] & kAlliedVictory) != 0);
    settings.setOverrideColors((options.bytes[kFlags] & kColoursFromSlots) != 0);
    // Machines that apply the same start message get the same seed here.
    settings.setRandomSeed(options.token);
    return std::nullopt;
}

}  // namespace StagingSettings
