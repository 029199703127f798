// Dictionaries of the player's texts, which mods and campaigns bring: the first byte of an input says which kind (0 the
// UTF-8 one, 1 the one in UTF-16), and the rest is the file. It is loaded over the game's own dictionary, its texts are
// looked up by the numbers that its lines start with and filled as the game fills the "%s" and "%d" of a message, and
// it is unloaded again. A malformed dictionary is refused with a warning; what must hold is that no file crashes the
// reader, the look-up or the filling.

#include "Fuzz/FuzzSupport.h"
#include "Localizer/Localizer.h"
#include "Support/BuildPaths.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<const char*, 2> kFiles = {"fuzz:dictionary.dat", "fuzz:dictionary.ucs"};
constexpr std::size_t kMostLookups = 64;

/// The numbers that the lines of the input start with. The bytes of both kinds are read alike, with the zeros of UTF-16
/// passed over.
std::vector<Localizer::LocID> numbersIn(std::string_view text) {
    std::vector<Localizer::LocID> numbers;
    std::string digits;
    bool lineStart = true;
    for (const char byte : text) {
        if (byte == 0)
            continue;
        if (lineStart && byte >= '0' && byte <= '9') {
            digits += byte;
            continue;
        }
        if (const auto id = Localizer::ParseLocID('$' + digits); id && numbers.size() < kMostLookups)
            numbers.push_back(*id);
        digits.clear();
        lineStart = byte == '\n';
    }
    return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data[0] >= kFiles.size())
        return 0;
    static_cast<void>(fuzz::quietReports());
    static const std::string game = (builtDataFolder() / "locale/english/engine.dat").string();
    Localizer::Initialize();
    Localizer::TxtLoad(game);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::writeInput(std::string_view(kFiles[data[0]]).substr(5), {data + 1, size - 1});
    const bool loaded = data[0] == 0 ? Localizer::TxtLoad(kFiles[0]) : Localizer::UCSLoad(kFiles[1]);
    for (const Localizer::LocID id : numbersIn(text)) {
        static_cast<void>(Localizer::ConvertLocIDToLocalized("$" + std::to_string(id)));
        static_cast<void>(Localizer::FormatText(id, std::string("Tessaly Vorne"), 42, 7));
        static_cast<void>(Localizer::FormatText(id, u"Oduna", 3.25, -1, std::string("Far Shoal")));
    }
    if (loaded)
        Localizer::ResUnload(kFiles[data[0]]);
    Localizer::Shutdown();
    return 0;
}
