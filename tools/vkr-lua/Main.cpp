// Runs one Lua 4.0 script as the game would, with the standard libraries alone.
#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "usage: vkr-lua [--no-limit] FILE\n"
    "Runs a Lua 4.0 script. For dofile, \"data:\" is the script's folder. The script may run as many\n"
    "instructions as one from the game's data, unless --no-limit (before or after FILE) lifts the limit. What the\n"
    "game would write to its log (a file that dofile does not find, say) goes to the standard error stream, as\n"
    "warnings and errors do.\n";

/// Warnings and fatal errors are on the standard error stream already; the log's other lines are not.
void showLogLine(const char* line) {
    const std::string_view text = line;
    if (!text.starts_with(kWarningPrefix) && !text.starts_with(kFatalPrefix)) {
        std::fflush(stdout);
        std::fputs(line, stderr);
    }
}

int run(const char* path, std::uint64_t budget) {
    const std::optional<std::string> source = FilePath::ReadTextFile(path);
    if (!source) {
        std::fprintf(stderr, "vkr-lua: cannot read %s\n", path);
        return kFailure;
    }
    const std::string folder = std::filesystem::absolute(path).parent_path().string();
    FilePath::AddAlias("data", "script", 0, FilePathHD::Create(folder, StreamMode::Read));

    LuaSetPrintFunc([](const char* text) { std::puts(text); });
    LuaSetErrorFunc([](const char* text) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", text);
    });
    dbOutputHandlerAdd(showLogLine);
    Scriptory lua;
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    lua.SetInstructionBudget(budget);
    return lua.RunBuffer(*source, path) ? 0 : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span arguments(argv + 1, argc - 1);
    // Asked among the other options too, as `vkr-lua --no-limit --help`; a script whose name begins with "-" is
    // named with its folder, "./-x.lua".
    if (std::ranges::any_of(arguments, [](std::string_view argument) { return argument == "--help"; })) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Options stand before or after the script's name, "vkr-lua mod/ship.lua --no-limit" as "vkr-lua --no-limit
    // mod/ship.lua"; one they do not know is named wherever it stands: "vkr-lua mod/ship.lua --limit" is no script of
    // two names.
    const auto isOption = [](std::string_view argument) { return argument.starts_with('-'); };
    const bool trusted =
        std::ranges::any_of(arguments, [](std::string_view argument) { return argument == "--no-limit"; });
    const auto unknownOption = std::ranges::find_if(
        arguments, [&](std::string_view argument) { return isOption(argument) && argument != "--no-limit"; });
    if (unknownOption != arguments.end())
        std::fprintf(stderr, "vkr-lua: no such option: %s\n", *unknownOption);
    const auto script = std::ranges::find_if_not(arguments, isOption);
    if (unknownOption != arguments.end() || std::ranges::count_if(arguments, std::not_fn(isOption)) != 1) {
        std::fputs(kUsage, stderr);
        return kBadUsage;
    }
    try {
        return run(*script, trusted ? Scriptory::kNoBudget : Scriptory::kDataBudget);
    } catch (const FatalError&) {  // already on the standard error stream
        return kFailure;
    }
}
