// Definitions and levels written by strangers: a ship, a weapon or a level file in place of the starter game's own, in
// the running application, followed by a short game that uses it. The first byte of an input picks the file and the
// rest is its text. A refusal (a script error, a number out of range, a script past its budget, a fatal report) is
// the right answer; a crash, a sanitizer's report or a hang is a finding.

#include "App/Match.h"
#include "Debug/Debug.h"
#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr int kSteps = 3;

enum class Kind : std::uint8_t { Level = 0, Ship = 1, Weapon = 2 };
const std::array<std::string, 3> kFiles{fuzz::kLevelFile, "ship/kor_fighter/kor_fighter.ship",
                                        "weapon/autogun/autogun.wepn"};

std::string overlayFile(Kind kind) {
    return fuzz::modUserFolder() / (fuzz::kOverlay + "/" + kFiles[static_cast<std::size_t>(kind)]);
}

/// A definition is read again when its file's time changes, which the clock's seconds are too coarse to show.
void touch(const std::string& path) {
    static auto time = std::filesystem::file_time_type::clock::now();
    time += std::chrono::seconds(2);
    std::filesystem::last_write_time(path, time);
}

}  // namespace

// Every input plays the fighters level, two armed fighters of each side in sight of each other.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::modApplication(fuzz::kFightersLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    const auto input = fuzz::pickFile(data, size, kFiles.size());
    if (!input)
        return 0;
    const auto kind = static_cast<Kind>(input->kind);
    const std::string_view text = input->text;
    Match& match = fuzz::modApplication(fuzz::kFightersLevel);
    try {
        fuzz::modUserFolder().write(fuzz::kOverlay + "/" + kFiles[static_cast<std::size_t>(kind)], text);
        if (kind != Kind::Level) {
            touch(overlayFile(kind));
            solReloadChangedDefinitions();
        }
        match.start("fuzz");
        for (int step = 0; step < kSteps && match.step(); ++step) {
        }
        match.end();
    } catch (const Match::Error&) {
    } catch (const FatalError&) {
    }
    fuzz::modUserFolder().write(fuzz::kOverlay + "/" + fuzz::kLevelFile, fuzz::kFightersLevel);
    return 0;
}
