// The script reference is written from the binding tables; a function that a script state is given by other means would
// be missing from it. So the states of a running game are asked what they hold.
#include "App/Session/GameObj.h"
#include "CPUPlayer/VKRCpuPlayer.h"
#include "Rules/Campaign.h"
#include "Scriptory/Scriptory.h"
#include "Support/BuildPaths.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/wait.h>

namespace {

/// What vkr-script-reference prints, given these options.
std::string scriptReference(const std::string& options = {}) {
    const std::string command = "'" + (programFolder() / "vkr-script-reference").string() + "' " + options;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    for (std::size_t read = 0; pipe && (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        text.append(buffer, read);
    return text;
}

bool isNativeFunction(Scriptory& state, const std::string& name) {
    lua_State* lua = state.GetState();
    lua_getglobal(lua, name.c_str());
    const bool native = lua_iscfunction(lua, -1) != 0;
    lua_pop(lua, 1);
    return native;
}

/// The native functions of `state` that a state with only Lua's own libraries of `libraries` does not have.
std::vector<std::string> boundFunctions(Scriptory& state, unsigned libraries) {
    Scriptory bare;
    bare.RegisterDefaultLibs(libraries);
    bare.RegisterLibrary("statlogging");  // a library with a table of its own
    std::vector<std::string> names;
    state.PushGlobalTable();
    for (const Scriptory::Entry& entry : state.Entries())
        if (entry.type == LuaType::Function && isNativeFunction(state, entry.key) && !isNativeFunction(bare, entry.key))
            names.push_back(entry.key);
    state.PopTable();
    return names;
}

/// A row of the reference's tables: "| `Name(" or "| `Name`".
bool listed(const std::string& reference, const std::string& name) {
    const std::string row = "| `" + name;
    for (std::size_t at = reference.find(row); at != std::string::npos; at = reference.find(row, at + 1))
        if (const char next = reference[at + row.size()]; next == '(' || next == '`')
            return true;
    return false;
}

}  // namespace

TEST(ScriptReference, ListsEveryFunctionOfAComputerPlayerAndOfACampaignFile) {
    const std::string reference = scriptReference();
    ASSERT_TRUE(listed(reference, "SobGroup_Count")) << reference.substr(0, 500);

    TestGame game;
    game.setup.humans = 1;
    game.start("");
    auto& computer = static_cast<VKRCpuPlayer&>(*GameObj::i()->findCpuPlayer(1));
    const std::vector<std::string> computerFunctions =
        boundFunctions(computer.common().lua, Scriptory::BaseLib | Scriptory::MathLib);
    EXPECT_GT(computerFunctions.size(), 100u);
    for (const std::string& name : computerFunctions)
        EXPECT_TRUE(listed(reference, name)) << "a computer player's " << name;

    Campaign campaign;
    campaign.beginCampaign("longwatch");
    const std::vector<std::string> campaignFunctions = boundFunctions(campaign.getScriptory(), Scriptory::AllLibs);
    EXPECT_EQ(campaignFunctions.size(), 5u);
    for (const std::string& name : campaignFunctions)
        EXPECT_TRUE(listed(reference, name)) << "a campaign file's " << name;
    campaign.endCampaign();
}

// The README's controls are those of the key files that the game loads: a binding that changes there and not in the
// README fails here, until make docs writes the README again.
TEST(ScriptReference, TheReadmesControlsAreTheKeyBindingsOfTheGameAndOfTheMenus) {
    const std::string controls = scriptReference("--controls '" + (sourceFolder() / "data").string() + "'");
    for (const char* row : {"| Right mouse button, dragged |", "| M | Move |", "| Ctrl+A | Attack-move |",
                            "| Alt+F4 | Leave the game |", "| Escape | Back |"})
        EXPECT_NE(controls.find(row), std::string::npos) << row;
    std::ifstream file(sourceFolder() / "README.md");
    const std::string readme{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(readme.find(controls), std::string::npos) << "make docs writes the README's controls again";
}

// Sections are named for what their functions do, not after the tables that hold them, and each lists something.
TEST(ScriptReference, EachSectionIsNamedForWhatItDoesAndListsSomething) {
    const std::string reference = scriptReference();
    std::vector<std::string> titles;
    for (std::size_t at = reference.find("\n## "); at != std::string::npos; at = reference.find("\n## ", at + 1)) {
        const std::size_t end = reference.find('\n', at + 1);
        const std::string title = reference.substr(at + 4, end - at - 4);
        const std::string body = reference.substr(end, reference.find("\n## ", end) - end);
        EXPECT_FALSE(title.starts_with("lua") || title.starts_with("Lua")) << title;
        EXPECT_TRUE(body.find("| `") != std::string::npos || body.find("Constants:") != std::string::npos) << title;
        titles.push_back(title);
    }
    EXPECT_GT(titles.size(), 30u);
    std::ifstream file(sourceFolder() / "docs/scripting.md");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), reference) << "make docs writes it again";
}

// A row is "| `Name(...)` | `types` | what it does |"; the last cell comes from the line that binds the function.
TEST(ScriptReference, EveryFunctionSaysWhatItDoes) {
    const std::string reference = scriptReference();
    std::size_t rows = 0;
    for (std::size_t at = reference.find("\n| `"); at != std::string::npos; at = reference.find("\n| `", at + 1)) {
        const std::string row = reference.substr(at + 1, reference.find('\n', at + 1) - at - 1);
        const std::size_t types = row.find(" | ", 2);
        const std::size_t does = types == std::string::npos ? types : row.find(" | ", types + 3);
        const std::string summary = does == std::string::npos ? "" : row.substr(does + 3, row.size() - does - 5);
        ASSERT_NE(summary.find_first_not_of(' '), std::string::npos) << "no line of what it does: " << row;
        ++rows;
    }
    EXPECT_GT(rows, 700u);
}

// A modder who asks the program what it does is told, and a mistyped option prints no reference in place of its answer.
TEST(ScriptReference, HelpSaysWhatItPrintsAndAMistypedOptionPrintsNoReference) {
    const std::string help = scriptReference("--help");
    EXPECT_NE(help.find("usage: vkr-script-reference [--controls DATA]"), std::string::npos) << help;
    EXPECT_EQ(help.find("# Script functions"), std::string::npos);
    EXPECT_EQ(scriptReference("--control data 2>/dev/null"), "");
    const int status = std::system(
        ("'" + (programFolder() / "vkr-script-reference").string() + "' --control data >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}
