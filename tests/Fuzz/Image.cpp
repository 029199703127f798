// Pictures: every input goes to each of the readers of the texture files (TGA, DDS and the chunked ROT), and to the
// functions that peek at their sizes.

#include "Objects/Texture/Image.h"
#include "Orvask/RamStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

template <class Reader>
void readWith(Reader reader, const std::uint8_t* data, std::size_t size) {
    RamStream stream(std::vector<std::uint8_t>(data, data + size));
    static_cast<void>(reader(stream));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readWith(imageReadTarga, data, size);
    readWith(imageReadDDS, data, size);
    readWith(imageReadROT, data, size);
    int width = 0;
    int height = 0;
    bool supported = false;
    readWith([&](ByteStream& stream) { return imageGetTargaInfo(stream, width, height, supported); }, data, size);
    readWith([&](ByteStream& stream) { return imageGetDDSSize(stream, width, height); }, data, size);
    readWith([&](ByteStream& stream) { return imageGetROTSize(stream, width, height); }, data, size);
    return 0;
}
