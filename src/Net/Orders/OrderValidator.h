// What an order is allowed to do. Every order is judged as it is executed, wherever it came from, and by the state of
// the simulation alone, so that all machines and every playback come to the same verdict.
#pragma once

#include "Math/Vector.h"

#include <cstddef>
#include <span>

class Order;
class Selection;
class Sob;
class Squadron;
class SquadronList;

namespace OrderValidator {

/// Far outside any level, and far from where the square of a distance overflows.
inline constexpr float kMaxCoordinate = 1.0e7f;
inline constexpr std::size_t kMaxPathPoints = 1024;

/// Executes the order, or drops it with a trace when its values are out of range.
void execute(Order& order);

bool isPoint(const vector3& point);
bool isPath(std::span<const vector3> points);

// Whether it belongs to the player of an order. An order leaves out what does not.
bool obeys(const Sob& sob, int orderPlayer);
bool obeys(const Squadron& squadron, int orderPlayer);
SquadronList keepOwn(const SquadronList& squadrons, int orderPlayer);

}  // namespace OrderValidator

// For those who are about to give an order. Both are false for none at all.

/// Living ships and subsystems of the player's; with the index -1, of anyone's, beside any dust clouds and missiles.
bool canPlayerOrderSobs(const Selection& sobs, int playerIndex);
bool canPlayerOrderSquadrons(const SquadronList& squadrons, int playerIndex);
