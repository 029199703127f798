// What the fuzzing targets share. Each target is a program of its own that libFuzzer drives: it hands every input to
// the reader that the game uses for that kind of file, and only a crash, a sanitizer's report or a hang is a finding.
// A refusal, whether a warning or a fatal report, is the right answer to a bad file.
#pragma once

#include "Debug/ReportCapture.h"
#include "Support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

/// An input whose first byte picks one of several kinds of file and whose rest is the file's text.
struct PickedFile {
    std::size_t kind;
    std::string_view text;
};

/// The kind, below `kinds`, and the text of an input; none for an empty input.
inline std::optional<PickedFile> pickFile(const std::uint8_t* data, std::size_t size, std::size_t kinds) {
    if (size == 0)
        return std::nullopt;
    return PickedFile{data[0] % kinds, {reinterpret_cast<const char*>(data + 1), size - 1}};
}

}  // namespace fuzz
