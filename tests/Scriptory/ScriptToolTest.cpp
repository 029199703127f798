// The program vkr-lua, run as a modder runs it on a script of a mod.
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <sys/wait.h>

using testing::HasSubstr;

// Starts the built program through the shell, once per row, and checks its exit code and both
// output streams.
TEST(ScriptTool, SaysWhatItDoesAndTellsWhatTheGameWouldLog) {
    TempFolder files;
    files.write("mod/beside.lua", "print('beside')\n");
    files.write("mod/good.lua", "dofilepath('data:beside.lua')\nprint('done')\n");
    files.write("mod/missing.lua", "dofilepath('data:scripts/nothere.lua')\nprint('done')\n");
    files.write("mod/broken.lua", "x = = 1\n");
    // Twenty million rounds exceed the budget of ten million instructions, so this script finishes
    // only with --no-limit.
    files.write("mod/long.lua", "local n = 0\nfor i = 1, 20000000 do n = n + 1 end\nprint('counted')\n");
    files.write("mod/noalias.lua", "dofilepath('scripts/levelbasics.lua')\nprint('done')\n");
    // Exit code 2 stands for arguments that do not fit, 1 for a script that cannot be read,
    // compiled or run to its end, and 0 for help or a finished script, even one whose dofilepath
    // found nothing. `output` and `errors` are parts to look for.
    const struct {
        const char* arguments;
        int exitCode;
        const char* output;
        const char* errors;
    } cases[] = {
        {"--help", 0, "usage: vkr-lua [--no-limit] FILE", ""},
        {"--no-limit --help", 0, "usage: vkr-lua [--no-limit] FILE", ""},
        {"mod/good.lua --help", 0, "usage: vkr-lua [--no-limit] FILE", ""},
        {"", 2, "", "usage: vkr-lua [--no-limit] FILE"},
        {"--no-limit --limit", 2, "", "vkr-lua: no such option: --limit\nusage: vkr-lua [--no-limit] FILE"},
        {"mod/good.lua --limit", 2, "", "vkr-lua: no such option: --limit\nusage: vkr-lua [--no-limit] FILE"},
        {"--no-limit", 2, "", "usage: vkr-lua [--no-limit] FILE"},
        {"--no-limit mod/good.lua", 0, "beside\ndone\n", ""},
        {"mod/long.lua --no-limit", 0, "counted\n", ""},  // after the script's name as before it
        {"--no-limit mod/long.lua", 0, "counted\n", ""},
        {"mod/long.lua", 1, "", "long.lua:2: ran past its budget of 10000000 instructions"},
        {"mod/good.lua mod/beside.lua", 2, "", "usage: vkr-lua [--no-limit] FILE"},
        {"mod/good.lua", 0, "beside\ndone\n", ""},
        // Lua 4.0's dofile gives nil for a file that it cannot run, and the script goes on, but the modder is told.
        {"mod/missing.lua", 0, "done\n", "Script file 'data:scripts/nothere.lua' not found: data: holds no such file"},
        {"mod/noalias.lua", 0, "done\n",
         "Script file 'scripts/levelbasics.lua' not run: its path must start with an alias of the data"},
        {"mod/broken.lua", 1, "", "broken.lua:1: <expression> expected"},
        {"mod/nothere.lua", 1, "", "vkr-lua: cannot read mod/nothere.lua"},
    };
    // Makes the temporary folder the working directory, so the relative script paths and the two
    // redirected files resolve inside it.
    files.enter("");
    for (const auto& each : cases) {
        // The program's path is quoted against spaces; the arguments are not, so that the shell
        // splits them into words.
        const std::string command =
            "'" + (programFolder() / "vkr-lua").string() + "' " + each.arguments + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        // The exit code has a meaning only if the program ended by itself and was not killed by a
        // signal.
        ASSERT_TRUE(WIFEXITED(status)) << each.arguments;
        EXPECT_EQ(WEXITSTATUS(status), each.exitCode) << each.arguments;
        const std::string output = files.read("out.txt");
        const std::string errors = files.read("err.txt");
        EXPECT_THAT(output, HasSubstr(each.output)) << each.arguments;
        EXPECT_THAT(errors, HasSubstr(each.errors)) << each.arguments;
        // An empty text is part of any text, so the check above would pass whatever was written;
        // silence needs its own comparison.
        if (*each.errors == '\0')
            EXPECT_EQ(errors, "") << each.arguments;
    }
}

// A level's first line, run where the level lies: "data:" is the level's folder there, and the modder is told so.
TEST(ScriptTool, AFileThatItsAliasLacksIsNamedWithWhereTheAliasPoints) {
    TempFolder files;
    const std::string level = files.write("mod/leveldata/campaign/beacons/m01_light/m01_light.level",
                                          "dofilepath(\"data:scripts/levelbasics.lua\")\n");
    files.enter("");
    const std::string command = "'" + (programFolder() / "vkr-lua").string() + "' '" + level + "' 2>err.txt";
    // Zero although the file is missing: dofilepath gives nil and the level's script runs on to
    // its end.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string errors = files.read("err.txt");
    EXPECT_THAT(errors, HasSubstr("Script file 'data:scripts/levelbasics.lua' not found: data: holds no such file "
                                  "(the first folder data: looks in is " +
                                  (files / "mod/leveldata/campaign/beacons/m01_light/") + ")"));
    // The path does have an alias, so the advice meant for paths without one would mislead here.
    EXPECT_THAT(errors, testing::Not(HasSubstr("must start with an alias")));
}
