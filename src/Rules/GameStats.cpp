/*
 * Stores a game's statistics in saved games and writes them out as a comma-separated log.
 * GameStats holds the players and each player its ship types, and at every level saveValue() and
 * loadValue() must go through the same members in the same order. The numbers of a record are
 * listed once, in functions that return references for both directions, while texts take fields of
 * fixed width. On a deterministic pass, values that belong to one machine are written as blanks,
 * not skipped, so that they keep their place.
 */
#include "Rules/GameStats.h"

#include "Debug/Debug.h"
#include "Orvask/LogFile.h"
#include "Sim/Save/SaveValue.h"
#include "Sim/VkrIdentify.h"
#include "Util/WideText.h"

#include <algorithm>
#include <array>

namespace {

// The widths of the texts in a saved game, in characters.
constexpr std::size_t kLevelNameField = 65;
constexpr std::size_t kBadgeField = 260;
constexpr std::size_t kTypeNameField = 1024;

// Takes up Width characters whatever the text's length. A shorter text is padded with zeros; one
// of Width characters or more is cut there and gets no closing zero, so a player's name of 32
// UTF-16 characters fills all 64 bytes.
template <std::size_t Width, class Char>
void writeField(SaveGameData& data, const std::basic_string<Char>& text) {
    std::array<Char, Width> field{};
    text.copy(field.data(), Width);
    data.stream().writeBytes(field.data(), sizeof field);
}

template <std::size_t Width, class Char>
void readField(SaveGameData& data, std::basic_string<Char>& text) {
    std::array<Char, Width> field{};
    data.stream().readBytes(field.data(), sizeof field);
    // Without a zero in the field the search ends at its end, and the whole width is taken.
    text.assign(field.begin(), std::ranges::find(field, Char{}));
}

// The runs of numbers in a saved record, for writing and reading alike.

auto countsOf(auto& type) {
    // The order here is the order in the saved game: moving, adding or removing a member makes
    // existing saves read wrongly. The references are const when the record is, so one list serves
    // both writing and reading.
    return std::tie(type.key, type.numProduced, type.numLost, type.timeFirstBuilt, type.capturedCount,
                    type.numSquadActive, type.numSquadQueued, type.squadsMax, type.numProducedInRUs, type.numLostInRUs,
                    type.capturedCountInRUs);
}

// Kept apart from valuesOf() because the badge and the two colours lie between these runs in the
// saved record.
auto leadingCountsOf(auto& player) {
    return std::tie(player.playerIndex, player.state, player.timeKilled, player.kills, player.losses, player.squadKills,
                    player.squadLosses, player.spentRUs, player.gatheredRUs, player.gatheredRUAsteroid,
                    player.gatheredRUDustCloud, player.gatheredRUNebula, player.gatheredRUSalvage,
                    player.tributeDonated, player.tributeReceived, player.researchTotal, player.researchCount,
                    player.researchRUValue, player.enemyShipsCaptured, player.ownShipsCaptured, player.shipsBuilt,
                    player.subsystemsBuilt, player.harvestersBuilt, player.buildShipsBuilt, player.race, player.allies);
}

auto valuesOf(auto& player) {
    return std::tie(player.killsInRUs, player.lossesInRUs, player.squadKillsInRUs, player.squadLossesInRUs,
                    player.enemyShipsCapturedInRUs, player.ownShipsCapturedInRUs, player.shipsBuiltInRUs,
                    player.subsystemsBuiltInRUs, player.harvestersBuiltInRUs, player.buildShipsBuiltInRUs);
}

void writeAll(SaveGameData& data, const auto& members) {
    // A fold over the comma operator runs from left to right, which keeps the tuple's order.
    std::apply([&](const auto&... member) { (data.write(member), ...); }, members);
}

void readAll(SaveGameData& data, const auto& members) {
    std::apply([&](auto&... member) { (data.read(member), ...); }, members);
}

/// A query adds an empty record, and computer players ask on one machine only.
std::vector<ShipTypeStats> sameEverywhere(std::vector<ShipTypeStats> types) {
    // A record with nothing but its key set is dropped. The rest are sorted, since the list's own
    // order depends on which type came up first: keys 9, 4, 7 with 9 untouched come out as 4, 7.
    // The parameter is a copy, so the live list is unchanged.
    std::erase_if(types, [](const ShipTypeStats& type) { return type == ShipTypeStats{type.key}; });
    std::ranges::sort(types, {}, &ShipTypeStats::key);
    return types;
}

std::string typeName(std::uint32_t key) {
    return VkrIdentify::hasSobId(key) ? VkrIdentify::getSobName(key) : "";
}

void dumpRows(LogFile& file, std::initializer_list<std::pair<const char*, int>> rows) {
    for (const auto& [label, value] : rows)
        file.printf("%s,%d\n", label, value);
    file.puts("\n\n");
}

void dumpPlayer(LogFile& file, const PlayerStats& player) {
    file.printf("player #%d (%s),Race(%d)\n\n", player.playerIndex, wideToMultibyte(player.name).c_str(), player.race);
    file.printf("state, %d\n", static_cast<int>(player.state));
    // FixedRU amounts go through toWholeRU(); the members ending in InRUs are plain integers
    // already.
    dumpRows(file, {{"kills", player.kills},
                    {"losses", player.losses},
                    {"timeKilled", player.timeKilled},
                    {"spentRUs", toWholeRU(player.spentRUs)},
                    {"gatheredRUs", toWholeRU(player.gatheredRUs)},
                    {"gatheredRUAsteroid", toWholeRU(player.gatheredRUAsteroid)},
                    {"gatheredRUDustCloud", toWholeRU(player.gatheredRUDustCloud)},
                    {"gatheredRUNebula", toWholeRU(player.gatheredRUNebula)},
                    {"gatheredRUSalvage", toWholeRU(player.gatheredRUSalvage)},
                    {"tributeReceived", toWholeRU(player.tributeReceived)},
                    {"tributeDonated", toWholeRU(player.tributeDonated)},
                    {"researchTotal", player.researchTotal},
                    {"researchCount", player.researchCount},
                    {"researchRUValue", player.researchRUValue},
                    {"enemyShipsCaptured", player.enemyShipsCaptured},
                    {"ownShipsCaptured", player.ownShipsCaptured},
                    {"killsInRUs", player.killsInRUs},
                    {"lossesInRUs", player.lossesInRUs},
                    {"squadKillsInRUs", player.squadKillsInRUs},
                    {"squadLossesInRUs", player.squadLossesInRUs},
                    {"shipsBuilt", player.shipsBuilt},
                    {"subsystemsBuilt", player.subsystemsBuilt},
                    {"harvestersBuilt", player.harvestersBuilt},
                    {"buildShipsBuilt", player.buildShipsBuilt},
                    {"enemyShipsCapturedInRUs", player.enemyShipsCapturedInRUs},
                    {"ownShipsCapturedInRUs", player.ownShipsCapturedInRUs},
                    {"shipsBuiltInRUs", player.shipsBuiltInRUs},
                    {"subsystemsBuiltInRUs", player.subsystemsBuiltInRUs},
                    {"harvestersBuiltInRUs", player.harvestersBuiltInRUs},
                    {"buildShipsBuiltInRUs", player.buildShipsBuiltInRUs}});
}

void dumpType(LogFile& file, int playerIndex, const ShipTypeStats& type) {
    file.printf("player #%d,ship (%s)\n", playerIndex, typeName(type.key).c_str());
    dumpRows(file, {{"numProduced", type.numProduced},
                    {"numLost", type.numLost},
                    {"timeFirstBuilt", type.timeFirstBuilt},
                    {"capturedCount", type.capturedCount},
                    {"numSquadActive", type.numSquadActive},
                    {"numSquadQueued", type.numSquadQueued},
                    {"squadsMax", type.squadsMax},
                    {"numProducedInRUs", type.numProducedInRUs},
                    {"numLostInRUs", type.numLostInRUs},
                    {"capturedCountInRUs", type.capturedCountInRUs}});
}

}  // namespace

void ShipTypeStats::saveValue(SaveGameData& data) const {
    // The name is saved besides the key so that loadValue() can find the type again if its number
    // has changed.
    writeField<kTypeNameField>(data, typeName(key));
    writeAll(data, countsOf(*this));
}

void ShipTypeStats::loadValue(SaveGameData& data) {
    std::string name;
    readField<kTypeNameField>(data, name);
    readAll(data, countsOf(*this));
    // This has to follow the counts, because reading them sets key. The name wins over the number:
    // a record saved with key 12 whose name now maps to 15 goes on as 15. An empty name, written
    // for an unknown key, leaves the key alone.
    if (const std::uint32_t named = VkrIdentify::getSobId(name); !name.empty() && named != key) {
        dbTracef("should never happen, problem in hash creation");
        key = named;
    }
}

// Adding a record may move the vector's storage, so a reference from an earlier call must not be
// used after a call that adds another type.
ShipTypeStats& PlayerStats::ofType(std::uint32_t key) {
    const auto found = std::ranges::find(shipTypes, key, &ShipTypeStats::key);
    return found != shipTypes.end() ? *found : shipTypes.emplace_back(ShipTypeStats{key});
}

void PlayerStats::saveValue(SaveGameData& data) const {
    static const PlayerStats blank;
    // Only the badge, the two colours and the name are taken from here; the counts are always the
    // player's own.
    const PlayerStats& looks = data.isDeterministicPass() ? blank : *this;
    writeAll(data, leadingCountsOf(*this));
    writeField<kBadgeField>(data, looks.badge);
    writeAll(data, std::tie(looks.stripeColour, looks.baseColour));
    writeAll(data, valuesOf(*this));
    writeField<kMaxNameLength>(data, looks.name);
    data.writeCounted(data.isDeterministicPass() ? sameEverywhere(shipTypes) : shipTypes);
}

void PlayerStats::loadValue(SaveGameData& data) {
    readAll(data, leadingCountsOf(*this));
    readField<kBadgeField>(data, badge);
    readAll(data, std::tie(stripeColour, baseColour));
    readAll(data, valuesOf(*this));
    readField<kMaxNameLength>(data, name);
    data.readCounted(shipTypes);
}

// Matches the stored playerIndex, not the position in the vector. The pointer holds only until
// players grows or is replaced.
PlayerStats* GameStats::findPlayer(int playerIndex) {
    const auto found = std::ranges::find(players, playerIndex, &PlayerStats::playerIndex);
    return found == players.end() ? nullptr : &*found;
}

void GameStats::saveValue(SaveGameData& data) const {
    static const GameStats blank;
    // Covers the level's name and the local player's index; state and totalTime are written as
    // they are on either pass.
    const GameStats& local = data.isDeterministicPass() ? blank : *this;
    writeField<kLevelNameField>(data, local.levelName);
    writeAll(data, std::tie(local.localPlayerIndex, state, totalTime));
    data.writeCounted(players);
}

// The first-combat members are not touched and keep what the object held before.
void GameStats::loadValue(SaveGameData& data) {
    readField<kLevelNameField>(data, levelName);
    readAll(data, std::tie(localPlayerIndex, state, totalTime));
    data.readCounted(players);
}

void GameStats::dump(std::string_view label) const {
    LogFile file;
    // The time is padded to five digits: the label "end" at 754 seconds gives
    // "GameStats-end-00754.csv". When the file cannot be created, the dump is dropped without a
    // message from here.
    if (!file.Create(strFormat("GameStats-%s-%05d", std::string(label).c_str(), totalTime), ".csv"))
        return;
    file.printf("frame,%d\nfirst combat,%d\n\n", totalTime, firstCombatTime);
    for (const PlayerStats& player : players)
        dumpPlayer(file, player);
    // A second round over the players, so that the tables of types follow after the last player's
    // own table.
    for (const PlayerStats& player : players)
        for (const ShipTypeStats& type : player.shipTypes)
            dumpType(file, player.playerIndex, type);
}
