#pragma once

#include <cstdint>

namespace Tessarel {

/// A slow and lossy network played on a good one, to try a game under it: every datagram that arrives is lost with the
/// given chance, and every message that arrives, the transport's own as well as the owner's, is held back by the delay
/// plus or minus the jitter. The messages of one link keep their order, and those of a link that goes are handed on
/// before its leave or not at all, never as another's. Lost datagrams are sent again by the transport, so nothing is
/// lost for good.
struct LinkSimulation {
    std::uint32_t delayMs = 0;
    std::uint32_t jitterMs = 0;
    std::uint32_t lossPercent = 0;
    std::uint32_t seed = 1;

    bool active() const { return delayMs != 0 || jitterMs != 0 || lossPercent != 0; }
};

/// What the simulation switch of the command line turns on.
inline constexpr LinkSimulation kSimulatedInternet{.delayMs = 100, .jitterMs = 50, .lossPercent = 5, .seed = 1};

}  // namespace Tessarel
