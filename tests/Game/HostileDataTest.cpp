// Data written by strangers: levels, rules, missions and definitions that try to hang the game, read the player's
// files or make it build more than it can hold. Each stops the start with one message that names the file.

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/Scriptory.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

constexpr const char* kEndlessLoop = "while 1 do end\n";

/// The message with which the start failed, or "" if it did not.
std::string startFailure(TestGame& game) {
    try {
        game.start();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(HostileData, AnEndlessLoopInAScriptOfTheDataFailsTheStartNamingTheFile) {
    struct Case {
        const char* file;
        std::string contents;
    };
    const Case cases[] = {
        {"leveldata/multiplayer/deathmatch/endless.level", kEndlessLoop + TestGame::makeLevel("")},
        {"leveldata/multiplayer/endless.lua", std::string(kEndlessLoop) + "GameRulesName = 'Endless'"},
        {"testscript.lua", "function OnInit() while 1 do end end"},
        {"ship/kor_fighter/kor_fighter.ship", kEndlessLoop},
    };
    for (const Case& test : cases) {
        TestGame game;
        game.expectReport("");
        if (std::string_view(test.file) == "testscript.lua")
            game.writeScript(test.contents);
        else
            game.writeData(test.file, test.contents);
        const std::string failure = startFailure(game);
        EXPECT_THAT(toLower(failure), HasSubstr(toLower(FilePath::SplitPath(test.file).name))) << test.file;
    }
}

TEST(HostileData, ScriptsOfTheDataOpenNoFileOutsideIt) {
    TestGame game;
    game.setup.humans = 1;  // the other player is a computer, for CPU_DoFile
    game.expectReport("no file of the data");
    game.start();
    ASSERT_TRUE(FilePath::WriteFile("bin:secret.lua", "secret = 1"));
    ASSERT_TRUE(FilePath::WriteFile("log:secret.lua", "secret = 1"));
    const std::string absolute = game.files.write("secret.lua", "secret = 1");
    const std::string paths[] = {
        absolute,         "secret.lua",       "data:scripts/../../secret.lua", "data:..\\secret.lua", "bin:secret.lua",
        "log:secret.lua", "player:secret.lua"};
    // The function and what it says when it refuses.
    const std::pair<const char*, const char*> calls[] = {
        {"dofilepath('%s')", "must start with an alias of the data"},
        {"ATI_LoadTemplates('%s')", "no file of the data"},
        {"CPU_DoFile(1, '%s')", "no file of the data"},  // into the computer player's state
    };
    Scriptory& mission = Vorn::i()->getState();
    for (const auto& [call, refusal] : calls) {
        for (const std::string& path : paths) {
            std::string escaped = path;
            std::ranges::replace(escaped, '\\', '/');
            game.reports.clear();
            mission.RunString(strFormat(call, escaped.c_str()));
            EXPECT_FALSE(mission.DoesExist("secret")) << call << " " << path;
            EXPECT_TRUE(game.reports.contains(refusal)) << call << " " << path;
            mission.RunString("secret = nil");
        }
    }
    EXPECT_TRUE(mission.RunString("dofilepath('data:scripts/levelbasics.lua')")) << "the data itself stays open";
}
