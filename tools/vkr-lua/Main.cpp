// Runs one Lua 4.0 script as the game would, with the standard libraries alone.
#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

int run(const char* path) {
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
    Scriptory lua;
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    return lua.RunBuffer(*source, path) ? 0 : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vkr-lua FILE\nRuns a Lua 4.0 script. For dofile, \"data:\" is the script's folder.\n",
                   stderr);
        return kBadUsage;
    }
    try {
        return run(argv[1]);
    } catch (const FatalError&) {  // already on the standard error stream
        return kFailure;
    }
}
