// Prints docs/scripting.md from the tables that bind the script functions; with --controls DATA, the README's
// controls from the key bindings.
#include "Controls.h"

#include "CPUPlayer/CpuCommon.h"
#include "Rules/Campaign.h"
#include "Rules/Players/Player.h"
#include "ScriptAPI/ScriptLibraries.h"
#include "ScriptAPI/SimProxy.h"
#include "ScriptAPI/Vorn.h"
#include "ScriptView/ScriptLibraryTable.h"
#include "Scriptory/FunctionText.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/VkrIdentify.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kIntroduction = R"(# Script functions

`make docs` writes this file from the game's binding tables; do not edit it by hand.

Scripts are written in Lua 4.0. Some things hold for every function:

- A call whose arguments are not of the types shown is a script error.
- A name that nothing in the game bears is not: the function writes a line to the log and returns 0 or nothing; a
  group that nothing bears counts as an empty one, unless the function's line says what a bad name gives.
- A `bool` is the number 1 or 0. Lua takes 0 for true, so compare: `if SobGroup_Empty("raiders") == 1 then`.
- Players count from 0; the `Player_` functions take -1 for the neutral player.
- Names of groups and volumes match exactly; names of ship types ignore case.
- The group `Player_Ships0` (and so on) always holds that player's squadrons. It can be read but not changed.
- Selections and the screen differ between machines. The rules of a multiplayer game must not ask about them. `Wait_`
  timers run on the game's steps, so they end in the same step on every machine and are kept in a saved game.
- A recording holds the orders alone. So while a game is recorded or played back, what changes the game at once changes
  it only from its mission's script: the orders and other actions on groups, the filling of groups, the speed of
  squadrons and of the game's time, what is set of players, volumes, alliances, hyperspace and the game's end, and the
  draw of random numbers.
  From the console or the interface each does nothing but write a warning, as the cheats do. Questions, looks, this
  machine's interface and its selection are not the game's.
)";

struct Host {
    const char* name;
    std::span<const std::string_view> libraries;
};

constexpr std::string_view kComputerLibraryNames[] = {"statlogging"};

constexpr Host kHosts[] = {{"missions and game rules", VornLuaLibraryNames},
                           {"computer players", kComputerLibraryNames},
                           {"levels", LevelLuaLibraryNames},
                           {"the console", AppLuaLibraryNames},
                           {"the console during a game", LuaLibraryNameTable}};

/// Each library's section is named for what its functions do, and the sections stand in this order.
struct Section {
    std::string_view library;
    const char* title;
};

constexpr Section kSections[] = {
    {"luateamactions", "Orders to groups"},
    {"luateamquery", "Questions about groups"},
    {"luaplayer", "Players"},
    {"luaplayer_console", "Players, from the console"},
    {"luauniverse", "The game as a whole"},
    {"luaobjectives", "Objectives"},
    {"luacampaign", "A campaign's progress"},
    {"luahyperspace", "Hyperspace"},
    {"luacpu", "Computer players, from a mission"},
    {"lualoadlevel", "Building a level"},
    {"lualight", "Lights"},
    {"luafog", "Distance fog"},
    {"luashadow", "Shadows"},
    {"luacamera", "The camera"},
    {"luafx", "Effects"},
    {"luasound", "Music and sound"},
    {"luasubtitle", "Subtitles and location cards"},
    {"luanis", "Cinematics"},
    {"luasensor", "The sensors manager"},
    {"luaping", "Pings"},
    {"luaATI", "Overlays drawn from templates"},
    {"luauserinterface", "Screens of the interface"},
    {"luaappmainui", "Commands of the interface"},
    {"luagamemainui", "Commands of the interface, in a game"},
    {"LuaMenuSupport", "The game's screens, from the menus"},
    {"luagamesettings", "The game's settings"},
    {"luagameio", "Saving, loading and recording"},
    {"luaappmisc", "Version and screenshots"},
    {"statlogging", "Statistics of a game"},
    {"luarender", "Drawing, for debugging"},
    {"debugrender", "Debug text and shapes"},
    {"luanisdebug", "Cinematics, for debugging"},
    {"luasywatcher", "Watching a script's values"},
    {"luagamemisc", "Cheats, tuning and debugging"},
};

/// Its place in kSections; libraries that it does not name come last, in name order.
std::size_t sectionPlace(const LuaLibrary& library) {
    return static_cast<std::size_t>(std::ranges::find(kSections, library.name(), &Section::library) -
                                    std::begin(kSections));
}

std::string titleOf(const LuaLibrary& library) {
    const std::size_t place = sectionPlace(library);
    return place < std::size(kSections) ? kSections[place].title : library.name();
}

std::string hostsOf(const LuaLibrary& library) {
    std::string names;
    for (const Host& host : kHosts)
        if (std::ranges::count(host.libraries, library.name()) > 0)
            names += (names.empty() ? "" : "; ") + std::string(host.name);
    return names;
}

void printFunction(const LuaBinding::Function& function) {
    const std::string types = function.raw ? "" : '`' + LuaBinding::types(function) + '`';
    std::printf("| `%s` | %s | %s |\n", LuaBinding::heading(function).c_str(), types.c_str(), function.summary.c_str());
}

/// A library with neither functions nor constants has no section.
void printLibrary(const std::string& title, const std::string& hosts, const LuaLibrary& library) {
    if (library.functions().empty() && library.constants().empty())
        return;
    std::printf("\n## %s\n", title.c_str());
    if (!hosts.empty())
        std::printf("\nFor %s.\n", hosts.c_str());
    if (!library.functions().empty())
        std::puts("\n| Function | Types | Does |\n|---|---|---|");
    for (const auto& function : library.functions())
        printFunction(*function);
    if (!library.constants().empty())
        std::puts("\nConstants:");
    for (const LuaLibrary::Constant& constant : library.constants())
        std::printf("`%s` (%.10g)\n", constant.name.c_str(), constant.value);
}

void printHostFunctions() {
    const Vorn mission;
    printLibrary("Rules that run again and again", "missions and game rules; computer players",
                 mission.getRules().functions());
    printLibrary("Scripted events", kHosts[0].name, mission.getEvents().functions());
    printLibrary("Keys that run script functions", kHosts[0].name, mission.functions());

    Player player;
    SimProxy proxy(player);
    LuaLibrary queries;
    proxy.registerLuaFunctions(queries);
    printLibrary("A player's own side", "computer players; the console during a game", queries);

    VkrIdentify::startup();  // empty: the data's names are no functions
    const CpuCommon computer(player);
    printLibrary("Computer players", "computer players", computer.functions());
    VkrIdentify::shutdown();
    printLibrary("Movies and cinematics of a campaign", "campaign files", Campaign::makeScriptFunctions());
}

}  // namespace

constexpr const char* kUsage =
    "usage: vkr-script-reference [--controls DATA]\n"
    "Prints the reference of every script function, from the tables that bind them, as docs/scripting.md holds it.\n"
    "With --controls DATA, the README's list of controls instead, from the key bindings of the data folder DATA.\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 1 && !(argc == 3 && std::string_view(argv[1]) == "--controls")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (argc == 3) {
        const std::string section = controlsSection(argv[2]);
        std::fputs(section.c_str(), stdout);
        return section.empty() ? 1 : 0;
    }
    std::fputs(kIntroduction, stdout);
    addScriptLibraries();
    printHostFunctions();
    std::vector<const LuaLibrary*> libraries = LuaLibMan::Libraries();
    std::ranges::stable_sort(libraries, {}, [](const LuaLibrary* library) { return sectionPlace(*library); });
    for (const LuaLibrary* library : libraries)
        printLibrary(titleOf(*library), hostsOf(*library), *library);
    removeScriptLibraries();
}
