// One frame of orders from a peer, as the wire carries it (the sync word, then the orders), decoded, judged and
// executed in a duel between two players, followed by a step of the game. The game goes on from input to input, so
// that orders meet ships in many states; a game that is over is started again.

#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Net/FrameOrders.h"
#include "Orvask/ByteReader.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* kLevel = "duel";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application().start(kLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    Match& match = fuzz::application();
    ByteReader reader(std::span(data, size));
    if (const std::optional<FrameOrders> frame = FrameOrders::read(reader))
        frame->execute();
    if (!match.step())
        match.start(kLevel);
    return 0;
}
