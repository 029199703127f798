#pragma once

/// The fog of war: works out what each player sees or senses, from the lead ships of its own formations and of those
/// who share their vision with it. The results are each object's Visibility.
namespace SensorVisibility {

/// The step's pass, in which each player has its turn once in eight frames. A forced pass takes every player if
/// requestUpdateAll() was called since the last pass, and otherwise none.
void update(bool forced);
void requestUpdateAll();
void updatePlayer(int playerIndex);

}  // namespace SensorVisibility
