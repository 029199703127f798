/*
 * Runs the match tool on a recording and cuts text into lines. Only the tool's standard output is
 * handed back; its exit code and error output are dropped.
 */
#include "Support/Replay.h"

#include "Support/BuildPaths.h"
#include "Support/ProgramRun.h"

#include <algorithm>

std::string replayWithMatchTool(const std::filesystem::path& folder, const std::filesystem::path& recording,
                                std::string_view options) {
    return ProgramRun("vkr-match")
        .workIn(folder)
        .argument("--data")
        .argument(builtDataFolder().string())
        .argument("--replay")
        .argument(recording.string())
        .arguments(options)
        .run()
        .output;
}

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> result;
    // "a\nb" gives "a" and "b"; "a\n" gives just "a", since the next start equals the size. An
    // empty text gives no lines.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        result.push_back(text.substr(start, end - start));
    }
    return result;
}
