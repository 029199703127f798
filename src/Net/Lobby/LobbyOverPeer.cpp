/*
 * Looks up the localised name for a player without one, cut to 255 characters.
 */
#include "Net/Lobby/LobbyOverPeer.h"

#include "Localizer/Localizer.h"

namespace {

constexpr int kTextUnnamedPlayer = 2564;
constexpr std::size_t kLongestUnnamedPlayer = 255;

}  // namespace

std::u16string unnamedLobbyPlayer() {
    return Localizer::ConvertLocIDToLocalized(Localizer::LocID(kTextUnnamedPlayer)).substr(0, kLongestUnnamedPlayer);
}
