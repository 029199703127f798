// What the fuzzing targets share. Each target is a program of its own that libFuzzer drives: it hands every input to
// the reader that the game uses for that kind of file, and only a crash, a sanitizer's report or a hang is a finding.
// A refusal, whether a warning or a fatal report, is the right answer to a bad file.
#pragma once

#include "Debug/ReportCapture.h"
#include "Support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Bytes = std::span<const std::uint8_t>;

/// The folder of the alias "fuzz:", for the files that the targets write. It is removed when the program ends.
inline TempFolder& folder() {
    static TempFolder files{"fuzz"};
    return files;
}

/// Keeps the reports of a bad input off the terminal, where they would slow the run down; the next input clears them.
inline ReportCapture& quietReports() {
    static ReportCapture reports;
    reports.clear();
    return reports;
}

/// Writes the input as a file of the alias "fuzz:", and gives its full path on the machine.
inline std::string writeInput(std::string_view name, Bytes bytes) {
    return folder().write("fuzz/" + std::string(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace fuzz
