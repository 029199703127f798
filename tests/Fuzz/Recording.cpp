// Recordings, played back by the running application for a few dozen steps, which decodes and executes their orders.

#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kStepsPlayed = 40;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    Match& match = fuzz::application();
    try {
        match.replay(fuzz::writeInput("input.rec", {data, size}));
        for (int step = 0; step < kStepsPlayed && match.step(); ++step) {
        }
    } catch (const Match::Error&) {
    }
    return 0;
}
