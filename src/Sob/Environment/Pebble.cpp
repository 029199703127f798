/*
 * Creates pebbles and can lay a number of them out on a flat grid after a pattern. distribute does
 * nothing until enableDistribution has been given the matching key. Both spawning and laying out
 * go through setPosition, which keeps the bounding sphere with the pebble and announces its place.
 */
#include "Sob/Environment/Pebble.h"

#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Environment/EnvironmentStatics.h"

#include <algorithm>

namespace {

constexpr int kDistributionKey = 4096;
constexpr std::size_t kDistributedCount = 97;
constexpr float kDistributionSpacing = 10.0f;

// clang-format off
constexpr std::string_view kDistributionPattern[] = {
    "#   # #### #    #  #  ##  ###  ###  ###  #####",
    "#   # #    #    # #  #  # #  #  #  #         #",
    " # #  ###  #    ##   #### ###   #   ##     ##",
    " # #  #    #    # #  #  # # #   #     #   #",
    "  #   #### #### #  # #  # #  # ### ###   #####"};
// clang-format on

bool s_distributionEnabled = false;

}  // namespace

Pebble* Pebble::spawn(std::string_view type, const vector3& position) {
    auto pebble = std::make_unique<Pebble>(type);
    pebble->setPosition(position);
    return SobFactory::add(std::move(pebble));
}

// The comparison is made first and then or-ed in, so once enabled it stays so, even after a wrong
// key.
bool Pebble::enableDistribution(int key) {
    return s_distributionEnabled |= key == kDistributionKey;
}

// Moves nothing unless there are more than 97 awake pebbles. Marks are filled in list order and
// the remaining pebbles stay put. A mark in row 2, column 5 lands at (50, 0, -20).
void Pebble::distribute() {
    const Selection& pebbles = Universe::instance().getAwakeTypeList(SobType::Pebble);
    if (!s_distributionEnabled || pebbles.size() <= kDistributedCount)
        return;
    std::size_t placed = 0;
    for (std::size_t row = 0; row < std::size(kDistributionPattern); ++row)
        for (std::size_t column = 0; column < kDistributionPattern[row].size(); ++column)
            if (kDistributionPattern[row][column] != ' ' && placed < kDistributedCount)
                pebbles[placed++]->setPosition(vector3(float(column), 0.0f, -float(row)) * kDistributionSpacing);
}

Pebble::Pebble(std::string_view type) : Sob(SobType::Pebble, type, false) {
    setAlwaysInRenderList(true);
}

const PebbleStatic& Pebble::getPebbleStatic() const {
    return static_cast<const PebbleStatic&>(getSobStatic());
}

// Moves the sphere's centre and keeps its radius.
void Pebble::setPosition(const vector3& position) {
    m_position = position;
    setBoundingSphere(position, getBoundingRadius());
    raiseGameEvent(GameEvent_SobPlaced{*this, position, matrix3{}});
}
