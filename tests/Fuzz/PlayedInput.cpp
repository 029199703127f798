// Played input files, through the parser that reads one whole before a run: a line that does not parse is refused
// with its number, and what must hold is that no file crashes the parser.

#include "UI/Input/PlayedInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PlayedScript script = parsePlayedInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (script.error.empty())
        PlayedInput played(script);
    return 0;
}
