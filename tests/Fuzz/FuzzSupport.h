// What the fuzzing targets share. Each target is a program of its own that libFuzzer drives: it hands every input to
// the reader that the game uses for that kind of file, and only a crash, a sanitizer's report or a hang is a finding.
// A refusal, whether a warning or a fatal report, is the right answer to a bad file.
#pragma once

#include "Debug/ReportCapture.h"
#include "Support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Bytes = std::span<const std::uint8_t>;

/// The folders that endAtExit() removes, as their destructors do not run there.
inline std::vector<std::filesystem::path>& foldersToRemoveAtExit() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

/// Ends the program at exit without running the destructors, once libFuzzer has given its figures: the modules of a
/// game that is never stopped would stop after the objects that they made on first use have been destroyed. The
/// user folder and the other temporary folders of the run go first.
inline void endAtExit(const std::filesystem::path& userFolder) {
    foldersToRemoveAtExit().push_back(userFolder);
    static const bool registered = [] {
        std::atexit([] {
            for (const std::filesystem::path& path : foldersToRemoveAtExit()) {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
            std::_Exit(0);
        });
        return true;
    }();
    (void)registered;
}

/// The folder of the alias "fuzz:", for the files that the targets write. It is removed when the program ends.
inline TempFolder& folder() {
    static TempFolder files{"fuzz"};
    static const bool listed = (foldersToRemoveAtExit().push_back(files.path()), true);
    (void)listed;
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
