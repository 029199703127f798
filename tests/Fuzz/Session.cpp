// What a peer sends to a session before anything else reads it: each input is taken as an enciphered payload and
// opened as the session opens a received message, and as the game-info block of a host found on the local network.
// With VKR_FUZZ_SEEDS set to a folder the program writes sealed payloads and a block there as seeds, and stops.

#include "Net/Session/LanGameInfo.h"
#include "Net/Session/SessionPayload.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const Net::SessionCipher& sender() {
    static const Net::SessionCipher cipher = Net::playerCipher(0x00010203);
    return cipher;
}

void writeSeed(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("VKR_FUZZ_SEEDS")) {
        const std::vector<std::uint8_t> frame = {0x92, 0x01, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00};
        writeSeed(std::string(seeds) + "/frame", Net::sealPayload(frame, sender()));
        writeSeed(std::string(seeds) + "/chat", Net::sealPayload(std::vector<std::uint8_t>(13, 0x5C), sender()));
        Net::LanGameInfo info;
        info.map = u"Lantern Reach";
        info.maxPlayers = 6;
        writeSeed(std::string(seeds) + "/block", info.write());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto payload = Net::openPayload(bytes, sender())) {
        if (payload->empty() || Net::sealPayload(*payload, sender()).size() < payload->size()) {
            std::abort();  // an opened payload is never empty, and seals again into at least its own length
        }
    }
    if (const auto info = Net::LanGameInfo::read(bytes)) {
        if (info->map.size() > Net::LanGameInfo::kMapCharacters || info->write().size() != Net::LanGameInfo::kSize) {
            std::abort();
        }
    }
    return 0;
}
