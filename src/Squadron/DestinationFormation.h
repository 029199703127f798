#pragma once

#include "Math/Vector.h"

#include <vector>

class Squadron;
class SquadronList;

/// Spreads squadrons that are sent to one point over a block of slots round it, so that they arrive side by side.
///
/// Each auto-formation family forms walls of up to three rows of five. The walls stand one behind the other along the
/// heading, the family of the highest priority at the rear.
namespace DestinationFormation {

/// Where the block lies along the heading.
enum Alignment { AlignCentred = 0, AlignBehind = 1, AlignAhead = 2 };

struct Destination {
    Squadron* squadron = nullptr;
    vector3 position{};
};

/// One for each squadron that has ships: wall by wall, from the lowest row up, from left to right.
/// `heading` is of unit length and not along `up`.
std::vector<Destination> computeDestinations(const SquadronList& squadrons, const vector3& destination,
                                             const vector3& heading, const vector3& up, Alignment alignment);

}  // namespace DestinationFormation
