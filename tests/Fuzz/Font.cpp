// Bitmap font files (".rcf"), through the reader that the font system uses. The game's data has none, so with
// VKR_FUZZ_SEEDS set to a folder the program writes a small font there as a seed, and stops.

#include "Fuzz/FuzzSupport.h"
#include "Objects/Texture/Font/FontFile.h"
#include "Orvask/IFFWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

/// Two styles with one page each, and the glyphs "A" and "B".
std::vector<std::uint8_t> seedFont() {
    IFFWriter file;
    file.beginForm("FONT");
    file.writeChunk("NAME", "seed");
    file.writeChunk("ATTR", std::uint16_t{0}, true, false, false);
    for (const char* style : {"Normal_800", "Bold_1024"}) {
        file.beginForm("TYPE");
        file.writeChunk("NAME", style);
        file.writeChunk("ATTR", "");
        file.beginForm("IMAG");
        file.writeChunk("NAME", "page");
        file.writeChunk("ATTR", 1u, 4u, 4u, 16u);
        file.writeChunk("DATA", std::array<std::uint8_t, 16>{255, 255, 0, 0, 255, 255});
        file.end();
        for (const char16_t character : {u'A', u'B'})
            file.writeChunk("GLPH", character, 0u, 0u, 0u, 2u, 4u, std::array<unsigned, 6>{}, false);
        file.end();
    }
    return file.finish();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("VKR_FUZZ_SEEDS")) {
        const std::vector<std::uint8_t> font = seedFont();
        std::ofstream(std::string(seeds) + "/seed.rcf", std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    static_cast<void>(FontFile::read({data, data + size}, "fuzz.rcf"));
    return 0;
}
