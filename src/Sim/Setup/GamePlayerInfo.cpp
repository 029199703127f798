/*
 * Packs a player slot into a fixed block of bytes and unpacks it again; saving and loading go
 * through the same block. Unpacking accepts any numbers, and isValid() is the separate test of
 * them.
 */
#include "Sim/Setup/GamePlayerInfo.h"

#include "Orvask/ByteWriter.h"
#include "Sim/Save/SaveGameData.h"

#include <algorithm>

namespace {

constexpr std::int32_t kHighestCpuLevel = 3;

using NameField = std::array<char16_t, GamePlayerInfo::kMaxNameLength + 1>;

}  // namespace

GamePlayerInfo::Bytes GamePlayerInfo::toBytes() const {
    NameField nameField{};
    // Copies at most 31 characters and no terminator; the zeroed last element serves as one.
    name.copy(nameField.data(), kMaxNameLength);
    ByteWriter writer;
    // fromBytes() must read in this same order. The fields take 20 bytes of numbers, 64 of name, 6
    // of colours and 33 of badge, 123 in all; what the writer leaves over stays zero.
    writer.writeAll(type, race, team, cpuLevel, machineId, nameField, baseColour, stripeColour, badge.toBytes());
    Bytes bytes{};
    std::ranges::copy(writer.bytes(), bytes.begin());
    return bytes;
}

GamePlayerInfo GamePlayerInfo::fromBytes(const Bytes& bytes) {
    GamePlayerInfo info;
    NameField nameField{};
    BadgeRef::Bytes badge{};
    ByteReader(bytes).readAll(info.type, info.race, info.team, info.cpuLevel, info.machineId, nameField,
                              info.baseColour, info.stripeColour, badge);
    // The name is read up to its first zero, so a field filled to the end would be read past it.
    nameField.back() = 0;
    info.name = nameField.data();
    info.badge = BadgeRef::fromBytes(badge);
    return info;
}

bool GamePlayerInfo::isValid() const {
    return type >= PlayerType::Human && type <= PlayerType::Closed && race >= 0 && team >= kNoTeam && cpuLevel >= 0 &&
           cpuLevel <= kHighestCpuLevel;
}

void GamePlayerInfo::saveValue(SaveGameData& data) const {
    const Bytes bytes = toBytes();
    data.stream().writeBytes(bytes.data(), bytes.size());
}

void GamePlayerInfo::loadValue(SaveGameData& data) {
    Bytes bytes{};
    data.stream().readBytes(bytes.data(), bytes.size());
    *this = fromBytes(bytes);
}
