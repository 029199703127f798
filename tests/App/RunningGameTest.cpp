// The application's requests and frameworks while a game runs.
#include "App/AppObj.h"
#include "App/Session/GameObj.h"
#include "Lumenor/rndTable.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "Support/Game/TestApp.h"
#include "Support/Game/TestGame.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewTextLabel.h"
#include "Util/WideText.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using testing::HasSubstr;
using testing::IsEmpty;

namespace {

/// Two fleets within range of each other.
void spawnFleets(TestGame& game) {
    // The fighter stands 1500 from the frigate and the carrier 2500, since 2000 and 1500 are the
    // short sides of a right triangle.
    game.spawn("Kor_Fighter", 0, {0, 0, 0});
    game.spawn("Kor_Carrier", 0, {2000, 0, 0});
    game.spawn("Drk_AssaultFrigate", 1, {0, 0, 1500});
}

}  // namespace

// The frame count tells a restarted level from one that merely ran on: it is above 1 after the
// first 20 frames and has to be 0 again once the restart is through.
TEST(RunningGame, TheCommandLineStartsALevelAndARestartStartsItAgain) {
    TestApp game;
    game.writeData("leveldata/multiplayer/deathmatch/void.level", TestGame::makeLevel(""));
    ASSERT_TRUE(game.start({"-load", "void", "-w", "320", "-h", "240"}, kOpenGLDeviceName)) << game.error();
    ASSERT_TRUE(game.runFrames(20));
    ASSERT_EQ(game.app().getMode(), AppObj::Mode::Game);
    EXPECT_GT(Universe::instance().getFrameCount(), 1);

    // A requested state is acted on while frames run, so each request is followed by runFrames()
    // before the mode is checked.
    game.app().requestState(AppRequest::Restart);
    ASSERT_TRUE(game.runFrames(2));
    ASSERT_EQ(game.app().getMode(), AppObj::Mode::Game);
    // Two frames have run since the request, yet the count is 0, so neither of them advanced the
    // old universe further or the new one already.
    EXPECT_EQ(Universe::instance().getFrameCount(), 0);
    ASSERT_TRUE(game.runFrames(10));

    game.app().requestState(AppRequest::EndGame);
    ASSERT_TRUE(game.runFrames(2));
    EXPECT_EQ(game.app().getMode(), AppObj::Mode::FrontEnd);
    // Once the game has ended there is no universe to ask for its frame count, so the test asks
    // exists() and leaves instance() alone.
    EXPECT_FALSE(Universe::exists());
    EXPECT_THAT(game.reports.warnings, IsEmpty());
}

// One second of the timer's three passes before the save, so two remain. After the load, 1.5 s
// brings it to 2.5 s, not yet expired, and one more second to 3.5 s. A timer begun afresh by the
// load would have run only 2.5 s at the last check and would fail it.
TEST(RunningGame, ATimerGoesOnAfterALoadInANewRun) {
    TestGame game;
    game.start();
    game.step();
    // The number is all that is carried over into the new run. The map itself is asked for again
    // after the load, and has to know the timer by the same number.
    const std::uint32_t timer = TimerMap::instance()->startTimer(3.0f);
    game.run(1s);
    game.save();

    game.launch();
    game.load();
    game.run(1.5s);
    EXPECT_FALSE(TimerMap::instance()->isExpired(timer));
    game.run(1s);
    EXPECT_TRUE(TimerMap::instance()->isExpired(timer));
}

TEST(RunningGame, ABattleComesBackFromATextSave) {
    TestGame game;
    game.start();
    spawnFleets(game);
    game.run(5s);
    // The state has to be written down before the match ends below, as it is what the loaded
    // battle is compared with.
    const std::string before = TestGame::stateText();
    SaveGameData out(SaveStreamKind::Memory, SaveEncoding::Text);
    SaveGameIO::saveTo(out, SaveMode::Full);
    game.match().end();

    // The reader gets a copy of the bytes and nothing else of the writer, so whatever the battle
    // needs must be in the text.
    const std::vector<std::uint8_t> text(out.stream().bytes().begin(), out.stream().bytes().end());
    SaveGameData in(text, SaveEncoding::Text);
    // The settings are read from `in` and handed over first; loadFromSave() then goes on with the
    // same object. No value in its result means that no error came up.
    auto settings = std::make_unique<GameSettings>();
    in.restoreObject(*settings);
    GameSettings::restore(std::move(settings));
    ASSERT_EQ(GameObj::loadFromSave(in), std::nullopt);
    EXPECT_TRUE(SameState(before, TestGame::stateText()));
    // The loaded match was not started through `game`, whose own match has already ended, so it is
    // ended here by hand.
    GameObj::end();
}

// Each file prints a text of its own, so the reports show which of them ran.
TEST(RunningGame, ScriptsReachNoFileOutsideAnAlias) {
    TestGame game;
    game.writeData("inside.lua", "print('ran inside')");
    game.start();
    const std::string outside = game.files.write("outside.lua", "print('ran outside')");
    LuaSetPrintFunc(nullptr);  // as traces
    // The three forms are the path that the write returned, a relative path that climbs upwards,
    // and an alias followed by a climb out of its folder.
    for (const std::string& path : {outside, std::string("../../outside.lua"), std::string("bin:../outside.lua")}) {
        Vorn::i()->reloadFile(path);
        // The line has to run to its end: a dofile that is refused must not stop it, or SaveGame
        // would not get its turn.
        ASSERT_TRUE(game.match().app().getScriptory().RunString("dofile('" + path + "') SaveGame('" + path + "')"));
    }
    // This is the counter-check. Without a file that does run and print, the test for the missing
    // text below would also pass if no print reached the reports at all.
    Vorn::i()->reloadFile("data:inside.lua");
    EXPECT_TRUE(game.reports.contains("ran inside"));
    EXPECT_FALSE(game.reports.contains("ran outside"));
    // The unchanged content shows that SaveGame did not write over the file either.
    EXPECT_EQ(game.files.read("outside.lua"), "print('ran outside')");
}

// A machine that the others dropped is told so once, in the message dialog with its OK and its Cancel, and the game
// ends as lost; the notice goes on to the front end that the game leaves for, which outlasts the game's own screens
// (without menus, as here, the front end writes it to the log).
TEST(RunningGame, AMachineDroppedFromTheGameIsToldAndTheNoticeOutlastsTheGame) {
    TestApp game;
    game.writeData("leveldata/multiplayer/deathmatch/void.level", TestGame::makeLevel(""));
    ASSERT_TRUE(game.start({"-load", "void", "-w", "800", "-h", "600"}, kOpenGLDeviceName)) << game.error();
    ASSERT_TRUE(game.runFrames(5));
    ASSERT_EQ(game.app().getMode(), AppObj::Mode::Game);
    UIScreenManager* screens = UIScreenManager::instance();
    ASSERT_TRUE(screens);
    GameObj::i()->onLocalMachineDropped();
    GameObj::i()->onLocalMachineDropped();  // the peers' next frame says it again
    ASSERT_TRUE(game.runFrames(1));
    UI::NewUIScreen* dialog = screens->findScreen("ErrorMessage", false);
    ASSERT_TRUE(dialog && screens->isScreenActive("ErrorMessage"));
    const auto* line = dynamic_cast<const UI::NewTextLabel*>(dialog->getElement("lblMessageLine1"));
    ASSERT_TRUE(line);
    // The text is copied out while the dialog exists, because it is needed again after the game's
    // screens are gone.
    const std::string notice = wideToMultibyte(line->text().text());
    EXPECT_THAT(notice, HasSubstr("dropped"));
    for (const char* button : {"btnOk", "btnCancel"}) {
        const UI::InterfaceElement* element = dialog->getElement(button);
        EXPECT_TRUE(element && element->isVisible()) << button;
    }

    // The loop stops at the first frame that is out of the game, and gives up after 300; the check
    // after it then tells a game that did not end.
    for (int frame = 0; frame < 300 && game.app().getMode() == AppObj::Mode::Game; ++frame)
        ASSERT_TRUE(game.runFrames(1));
    ASSERT_EQ(game.app().getMode(), AppObj::Mode::FrontEnd) << "the game ended";
    const std::string told = "The front end's message: " + notice;
    // The whole notice is looked for, with the words that the front end puts before it. One trace
    // must have it, although the machine was reported dropped twice.
    EXPECT_EQ(std::ranges::count_if(game.reports.traces,
                                    [&](const std::string& trace) { return trace.find(told) != std::string::npos; }),
              1)
        << "told once in the front end";
}

// Back on the main menu after a game, the front end tells why in the message dialog with the OK and the Cancel of every
// other notice: the message that a game ended with, as a machine dropped from it has, and a saved game that would not
// load.
TEST(RunningGame, TheFrontEndTellsWhyAGameEndedWithTheNoticesOkAndCancel) {
    // `options` go to the command line, `end` brings about what the front end has to tell, and
    // `told` is a part of the message expected.
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::function<void(TestApp&)> end;
        const char* told;
    };
    const Case cases[] = {
        {"a machine dropped",
         {"-load", "void"},
         [](TestApp& game) {
             // A failed ASSERT leaves only this lambda, not the test, which would go on with the
             // frames below.
             ASSERT_EQ(game.app().getMode(), AppObj::Mode::Game);
             GameObj::i()->onLocalMachineDropped();
         },
         "dropped you from the game"},
        {"a load that failed",
         {},
         [](TestApp& game) {
             // The request itself is accepted, so requestLoad() returns true; that the file holds
             // no saved game comes out only in the frames that follow.
             game.files.write("bin/broken.sav", "junk");
             ASSERT_TRUE(game.app().requestLoad("bin:broken.sav"));
         },
         "could not be loaded"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets an application of its own, so no dialog of the case before can satisfy
        // the checks.
        TestApp game;
        game.menus = true;
        game.writeData("leveldata/multiplayer/deathmatch/void.level", TestGame::makeLevel(""));
        std::vector<std::string> options = test.options;
        // The case with a level thus starts with "-load void -w 800 -h 600", the other with the
        // window size alone.
        options.insert(options.end(), {"-w", "800", "-h", "600"});
        ASSERT_TRUE(game.start(options, kOpenGLDeviceName)) << game.error();
        ASSERT_TRUE(game.runFrames(5));
        test.end(game);
        // A case that is in the front end already runs no frame here, which is why two more are
        // run after the loop in either case.
        for (int frame = 0; frame < 300 && game.app().getMode() != AppObj::Mode::FrontEnd; ++frame)
            ASSERT_TRUE(game.runFrames(1));
        ASSERT_TRUE(game.runFrames(2));
        ASSERT_EQ(game.app().getMode(), AppObj::Mode::FrontEnd);

        UIScreenManager* screens = UIScreenManager::instance();
        // The menu and the dialog have to be active together: the notice does not take the menu's
        // place.
        ASSERT_TRUE(screens && screens->isScreenActive("NewMainMenu"));
        UI::NewUIScreen* dialog = screens->findScreen("ErrorMessage", false);
        ASSERT_TRUE(dialog && screens->isScreenActive("ErrorMessage"));
        // The cast gives null for an element of another kind as well as for a missing one, so the
        // next check covers both.
        const auto* line = dynamic_cast<const UI::NewTextLabel*>(dialog->getElement("lblMessageLine1"));
        ASSERT_TRUE(line);
        EXPECT_THAT(wideToMultibyte(line->text().text()), HasSubstr(test.told));
        for (const char* button : {"btnOk", "btnCancel"}) {
            const UI::InterfaceElement* element = dialog->getElement(button);
            EXPECT_TRUE(element && element->isVisible()) << button;
        }
    }
}
