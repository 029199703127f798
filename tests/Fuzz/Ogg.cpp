// Ogg Vorbis sound files, through the decoder that both the held effects and the streamed music and speech use.

#include "Fuzz/FuzzSupport.h"
#include "Sound/Engine/OggDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    std::string error;
    if (std::unique_ptr<OggDecoder> decoder = OggDecoder::open({data, data + size}, error))
        static_cast<void>(OggDecoder::decodeAll(*decoder));
    return 0;
}
