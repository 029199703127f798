/*
 * Checks the two text helpers behind the script console: one turns a typed shorthand into a Lua
 * statement, the other answers a question about a function by describing what is bound under that
 * name. The help test registers a library of its own and takes it out again, because the registry
 * is shared by the whole process.
 */
#include "App/ConsoleInput.h"
#include "App/LuaAppLibs.h"
#include "Scriptory/LuaLibrary.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ConsoleInput, ShorthandsBecomeStatements) {
    // Space and line ends are trimmed and a lone word becomes a call, so an empty line becomes
    // "()". Text that is already a statement passes unchanged.
    const std::pair<const char*, const char*> cases[] = {{" fps \r\n", "fps()"},
                                                         {"+grid", "grid(1)"},
                                                         {"-grid", "grid(0)"},
                                                         {"=1+2", "print(1+2)"},
                                                         {"?Focus", "help(\"Focus\")"},
                                                         {"x = 5", "x = 5"},
                                                         {"", "()"}};
    for (const auto& [line, statement] : cases)
        EXPECT_EQ(consoleTranslateLine(line), statement);
}

// The console's ?Name: a function named exactly, else each whose name begins with the text in any case.
TEST(ConsoleInput, HelpTellsTheTypesAndTheWorkOfTheFunctionsAskedFor) {
    LuaLibrary fleet("testhelpfleet");
    // The types in the help come from the function's signature: a string_view shows as text, an
    // int result as integer, and an optional float as [number].
    fleet.bind("Zq_Count", [](std::string_view) { return 0; }).does("How many ships the group holds.");
    fleet.bind("Zq_CountAll", [] { return 0; }).does("How many ships there are.");
    fleet.bind("Zq_Move", [](std::string_view, std::optional<float>) {});
    // Takes the Lua state itself, so no types can be derived: the help shows the usage text given
    // with it, or "(...)" without one.
    const auto readsItsOwn = [](lua_State*) { return 0; };
    fleet.bindRaw("Zq_Raw", readsItsOwn, "Zq_Raw(group, ...)").does("Reads its own arguments.");
    fleet.bindRaw("Zq_Bare", readsItsOwn);
    LuaLibMan::AddLibrary(std::move(fleet));

    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Zq_Count", {"Zq_Count(text) -> integer: How many ships the group holds."}},
        {"zq_c",
         {"Zq_Count(text) -> integer: How many ships the group holds.",
          "Zq_CountAll() -> integer: How many ships there are."}},
        {"Zq_M", {"Zq_Move(text, [number])"}},
        {"Zq_Raw", {"Zq_Raw(group, ...): Reads its own arguments."}},
        {"Zq_Bare", {"Zq_Bare(...)"}},
    };
    // "Zq_Count" gives one line although Zq_CountAll begins the same, because an exact name ends
    // the search. "zq_c" matches no name exactly and gives both.
    for (const auto& [asked, lines] : cases)
        EXPECT_EQ(scriptHelp(asked), lines) << asked;
    EXPECT_THAT(scriptHelp("Zq_Nothing"),
                ElementsAre(HasSubstr("No script library holds a function called Zq_Nothing")));
    EXPECT_THAT(scriptHelp(""), ElementsAre(HasSubstr("?Name")));

    // What the console's state has bound by itself, outside the registry, is told too.
    LuaLibrary own;
    // This library is never added to the registry, so the function is found when passed along and
    // unknown without it.
    own.bind("Zq_CountOwn", [] { return 0; }).does("How many ships the player has.");
    const LuaLibrary* const others[] = {&own};
    EXPECT_THAT(scriptHelp("zq_counto", others),
                ElementsAre("Zq_CountOwn() -> integer: How many ships the player has."));
    EXPECT_THAT(scriptHelp("zq_counto"), ElementsAre(HasSubstr("No script library holds")));
    LuaLibMan::RemLibrary("testhelpfleet");
}
