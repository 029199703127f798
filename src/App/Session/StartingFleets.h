#pragma once

#include "Sim/Setup/GameSettings.h"

#include <array>

/// Which start position each player gets. A shuffle goes by the settings' seed, so all peers come to the same one.
std::array<int, GameSettings::kMaxPlayers> chooseStartPositions(const GameSettings& settings);

/// Gives the players of a new game their fleets: the one carried over in a campaign, else that of each one's race.
void placeStartingFleets();
