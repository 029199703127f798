// Saved games, loaded by the running application and played for a few steps. An input is the unpacked stream, which
// the game also loads; it is given the checksum that it needs first, as a crafted file would have, so that the
// fuzzer gets past the check and into the objects.

#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Support/Game/ResealedSave.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kStepsAfterLoad = 3;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    static const std::size_t sealedSize = sealedHeaderSize(SaveEncoding::Binary);
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= sealedSize)
        bytes = resealed(bytes, SaveEncoding::Binary);
    Match& match = fuzz::application();
    try {
        match.load(fuzz::writeInput("input.sav", bytes));
        for (int step = 0; step < kStepsAfterLoad && match.step(); ++step) {
        }
    } catch (const Match::Error&) {
    }
    return 0;
}
