/*
 * Checks the whole program from start to shut-down: in-process through TestApp, and as a separate
 * process through ProgramRun where the exit code, signals or the log matter. TestApp tests follow
 * one path: write files, start with options, run a number of frames, then look at state, captured
 * reports and files. The Display tests at the end cover window size, full screen, error boxes,
 * multisampling and font choice, some of them by parsing a command line without starting a game.
 * Options and the silence of errors are shared by the process, so tests that change them directly
 * put them back.
 */
#include "App/AppModules.h"
#include "App/FrontEndReason.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Render/Display.h"
#include "App/Render/Fonts.h"
#include "App/Render/Renderer.h"
#include "App/VersionInfo.h"
#include "Debug/Console.h"
#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Objects/StateBlock/FragmentProgramManager.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Platform/MainInterface.h"
#include "Platform/WindowInterface.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Task/Task.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/VkrIdentify.h"
#include "Support/BuildPaths.h"
#include "Support/FileSizeLimit.h"
#include "Support/Game/TestApp.h"
#include "Support/ProgramRun.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include <cfenv>

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

TEST(Application, StartsRunsAndQuitsWithoutAComplaint) {
    TestApp game;
    // Gives the start a distribution number to read, checked as 7 below.
    game.files.write("bin/region.lua", "distributionID = 7");
    ASSERT_TRUE(game.start()) << game.error();
    // Pins the size of the module list, so adding or removing a module means changing this number
    // too.
    EXPECT_EQ(appModules().size(), 78u);
    EXPECT_TRUE(game.runFrames(3));
    EXPECT_EQ(game.app().getMode(), AppObj::Mode::FrontEnd);
    EXPECT_EQ(game.app().getVersionInfo().getDistributionID(), 7);
    EXPECT_EQ(VersionInfo::getVersionText(), "1.2.65538");

    game.app().quit();
    // The request to quit shows in the result of the next run, which is false.
    EXPECT_FALSE(game.runFrames());
    // Stopping before the checks lets them cover the warnings and log lines of the shut-down as
    // well.
    game.stop();
    EXPECT_THAT(game.reports.warnings, IsEmpty());
    EXPECT_FALSE(game.reports.contains("is missing, setting to")) << "the game's own data leaves no value out";
    std::string log = game.files.read("bin/LogFiles/Velkaris2.log");
    EXPECT_THAT(log, HasSubstr("CmdLine: "));
    // Every start tells which profiles folder serves, and the usual one is no complaint.
    const std::string usualProfiles = "Could not find VKR_Root\\, using ..profiles\\\n";
    // An assertion, because the erase below would throw if the line were not found.
    ASSERT_THAT(log, HasSubstr(usualProfiles));
    // This expected line holds "Could not", which the search for complaints below would otherwise
    // trip over.
    log.erase(log.find(usualProfiles), usualProfiles.size());
    // The folders of the machine that the log names may hold any word.
    for (const std::string& folder : {builtDataFolder().string(), game.files.path().string()})
        for (std::size_t at = log.find(folder); at != std::string::npos; at = log.find(folder))
            log.erase(at, folder.size());
    for (const char* complaint : {"Fail", "fail", "Could not", "Error"})
        EXPECT_THAT(log, Not(HasSubstr(complaint))) << "a normal start logs no line that reads as an error";
    // The shut-down has to take the path aliases down too, or the next start in this process would
    // inherit them.
    EXPECT_FALSE(FilePath::ContainsAlias("data:"));
}

TEST(Application, TheProgramExitsWithOneWhenItFindsNoData) {
    TempFolder files;
    // VKR_Root is removed and the user's data folder points into the temporary one, so an
    // installation on the machine can neither supply the data nor be written to. The offscreen
    // driver lets it run without a display.
    const ProgramResult result = ProgramRun("Velkaris2")
                                     .workIn(files / "bin/run")
                                     .withoutEnvironment("VKR_Root")
                                     .environment("XDG_DATA_HOME", files.path().string())
                                     .environment("SDL_VIDEODRIVER", "offscreen")
                                     .arguments("-datapath nothing-here")
                                     .run();
    // Checks an ordinary exit with a code, along with the message on the error stream that names
    // the failed step.
    EXPECT_EQ(result.exitCode, 1) << result;
    EXPECT_THAT(result.errors, HasSubstr("Error starting up Data path. "));
}

// A start by script ends with 0 when the script says there is no game to follow, and with 1, its reason on the log,
// when the script is missing, does not load or fails.
TEST(Application, AStartByScriptThatFailsEndsTheProgramWithOneAndTheReasonOnTheLog) {
    // The rows go from no file, through one that does not parse and one that fails while loading,
    // to a function that fails when called. The last returns 0 and so ends without an error.
    const struct {
        const char* script;  // null: no file
        int exitCode;
        const char* logged;
    } cases[] = {
        {nullptr, 1, "init.lua does not load: there is no such file"},
        {"function SCRIPT_Before( return 1 end", 1, "init.lua does not load: "},
        {"error('broken at the start')", 1, "broken at the start"},
        {"function SCRIPT_Before() return nothing.here end", 1, "'SCRIPT_Before' failure"},
        {"function SCRIPT_Before() return 0 end", 0, "GAME -- Beginning FE"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each row keeps the log of one run from satisfying the search of the
        // next.
        TempFolder files;
        if (c.script)
            files.write("init.lua", c.script);
        const ProgramResult result = ProgramRun::game(files / "run").arguments("-windowed -Init init.lua").run();
        const std::string log = files.read("LogFiles/Velkaris2.log");
        // The row without a file has a null script, so the message puts words in its place.
        EXPECT_EQ(result.exitCode, c.exitCode) << (c.script ? c.script : "no script") << "\n" << result;
        EXPECT_THAT(log, HasSubstr(c.logged)) << (c.script ? c.script : "no script");
    }
}

TEST(Application, AnInterruptOrATerminationEndsTheProgramAsClosingItsWindowDoes) {
    for (const int signal : {SIGINT, SIGTERM}) {
        TempFolder files;
        // The folder is not called run, so the player's files, the log among them, go to velkaris2
        // under XDG_DATA_HOME. Its name also holds spaces and an apostrophe.
        RunningProgram program = ProgramRun::game(files / "a folder of nobody's choosing")
                                     .withoutEnvironment("VKR_Root")
                                     .environment("XDG_DATA_HOME", files.path().string())
                                     .argument("-windowed")
                                     .start();
        // Polls for the log's line for at most 300 waits of 100 ms, which is 30 seconds. If it
        // never comes the signal is sent anyway and the checks below decide.
        for (int wait = 0;
             wait < 300 && files.read("velkaris2/LogFiles/Velkaris2.log").find("CmdLine: ") == std::string::npos;
             ++wait)
            usleep(100'000);
        // The awaited line is written during the start, so half a second more lets the program get
        // further before the signal.
        usleep(500'000);
        program.send(signal);
        const ProgramResult result = program.wait();
        // A signal left to its default action would kill the process instead of letting it exit
        // with 0 and save its settings.
        EXPECT_EQ(result.exitCode, 0) << strsignal(signal) << ": " << result;
        EXPECT_TRUE(files.exists("velkaris2/local.ini")) << "the shut-down saves the settings";
    }
}

TEST(Application, AFailedStartNamesTheModuleAndTheFileAndLeavesNothingRunning) {
    // Each row spoils one data file and names the module that reads it, together with a piece of
    // the cause that the error has to carry.
    const struct {
        const char* file;
        const char* module;
        const char* cause;
    } cases[] = {
        {"locale/localedat.lua", "LocalizerData", "LocaleDat.lua"},
        {"scripts/tuning.lua", "ITweak", "MOD -- Failed to load tuning file data:scripts/tuning.lua"},
    };
    for (const auto& c : cases) {
        TestApp game;
        game.writeData(c.file, "not Lua");
        ASSERT_FALSE(game.start());
        EXPECT_THAT(game.error(), StartsWith(std::string("Error starting up ") + c.module + ". "));
        EXPECT_THAT(game.error(), HasSubstr(c.cause));
        // After a failed start no frame runs, and the renderer and the profile manager are gone,
        // so what had started before the failing module was taken down again.
        EXPECT_FALSE(game.runFrames());
        EXPECT_FALSE(isRendererLoaded());
        EXPECT_EQ(PlayerProfileManager::i(), nullptr);
    }

    TestApp game;
    // Here the data is whole and the device's name is unknown, so the failure comes from the
    // renderer instead of from a file.
    ASSERT_FALSE(game.start({}, "NoSuchDevice"));
    EXPECT_THAT(game.error(), StartsWith("Error starting up Renderer. "));
}

TEST(Application, ARestartStartsEveryModuleAfresh) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    // Taken before the restart, so that the check below can tell whether the old table of names
    // was emptied.
    const VkrIdentify::Id scout = VkrIdentify::getSobId("scout");
    // Written while the game runs: the value 3 can reach ITweak only if the restart reads the file
    // again.
    game.writeData("scripts/tuning.lua", "Nebula = {radiusScale = 3}");

    game.app().requestState(AppRequest::StartGame);
    // Replaces the StartGame request made just before, which is why the mode is still the front
    // end afterwards.
    game.app().requestState(AppRequest::Restart);  // only the last request counts
    ASSERT_TRUE(game.runFrames(2));
    EXPECT_FALSE(VkrIdentify::hasSobId(scout));
    EXPECT_EQ(ITweak::i()->nebula.radiusScale, 3.0f);
    EXPECT_EQ(game.app().getMode(), AppObj::Mode::FrontEnd);
    EXPECT_THAT(game.reports.warnings, IsEmpty());
}

TEST(Application, AGameThatCannotBeHadLeadsToTheFrontEnd) {
    TestApp game;
    // A level that does not exist fails no start: the game comes up, warns once and shows the
    // front end.
    ASSERT_TRUE(game.start({"-load", "no_such_level"})) << game.error();
    ASSERT_TRUE(game.runFrames());
    EXPECT_EQ(game.app().getMode(), AppObj::Mode::FrontEnd);
    EXPECT_EQ(game.reports.warnings.size(), 1u);
    EXPECT_TRUE(PlayerProfileManager::i()->profileExists(u"CmdLineFE"));

    // A missing file is refused at the request itself, whereas one that exists is accepted and its
    // contents are judged when the frame runs. The broken one therefore gives true here and
    // LoadFailed afterwards.
    EXPECT_FALSE(game.app().requestLoad("bin:missing.sav"));
    game.files.write("bin/broken.sav", "junk");
    ASSERT_TRUE(game.app().requestLoad("bin:broken.sav"));
    ASSERT_TRUE(game.runFrames());
    EXPECT_EQ(game.app().getMode(), AppObj::Mode::FrontEnd);
    EXPECT_EQ(game.app().getFrontEndReason().reason, FrontEndReason::Kind::LoadFailed);
}

TEST(Application, RulesCountATenthOfASecondPerFrameUnlessPausedInTheBackground) {
    TestApp game;
    ASSERT_TRUE(game.start({"-bgNoSim"})) << game.error();
    Scriptory& lua = game.app().getScriptory();
    // The rule is due once a second. At a tenth of a second per frame, 25 frames make 2.5 seconds,
    // so it has run twice.
    ASSERT_TRUE(lua.RunString("runs = 0 function tick() runs = runs + 1 end Rule_AddInterval('tick', 1)"));
    game.runFrames(25);
    EXPECT_EQ(lua.GetOr("runs", 0), 2);

    // With -bgNoSim the 30 frames in the background add no time. The 10 after them bring the total
    // to 3.5 seconds and the third run; had the background counted, it would be 6.5 seconds and
    // six runs.
    MainInterface::i()->setActive(false);
    game.runFrames(30);
    EXPECT_EQ(lua.GetOr("runs", 0), 2);
    MainInterface::i()->setActive(true);
    game.runFrames(10);
    EXPECT_EQ(lua.GetOr("runs", 0), 3);
}

TEST(Application, EachFramePutsTheRoundingModeBack) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    game.runFrames();
    // A frame that finds the rounding mode as it should be reports nothing, so the report below
    // comes from the change made here.
    EXPECT_FALSE(game.reports.contains("Resetting fp control word."));
    // Stands in for a library that leaves the rounding mode changed; the next frame has to restore
    // it and say so.
    std::fesetround(FE_UPWARD);
    game.runFrames();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_TRUE(game.reports.contains("Resetting fp control word."));
}

// A played file's pictures are taken after the frame is drawn: the file is tried at once, so that a line whose picture
// cannot be written fails where it stands, but a picture already of that name stays until the new one is whole.
TEST(Application, APlayedPictureKeepsAnEarlierOneOfItsNameUntilTheNewOneIsWritten) {
    TestApp game;
    const std::string picture = game.files.write("shot.ppm", "earlier");
    // At 30 frames a second, the first ten frames cover a third of a second and reach the line at
    // 0.1. The next ten go past 0.5 and reach the second.
    const std::string played =
        game.files.write("play.txt", "0.1 screenshot " + picture + "\n" + "0.5 screenshot " + picture + "\n");
    ASSERT_TRUE(game.start({"-playInput", played, "-fixedFrame", "30", "-w", "32", "-h", "24"}, kOpenGLDeviceName))
        << game.error();
    {
        // A picture of 32 by 24 with three bytes a pixel takes 2304 bytes, far over the 64
        // allowed, so writing it fails partway. The limit ends with this block, which lets the
        // second picture through.
        const FileSizeLimit full(64);
        ASSERT_TRUE(game.runFrames(10));
    }
    EXPECT_TRUE(game.reports.contains("The picture " + picture + " could not be written"));
    EXPECT_EQ(game.files.read("shot.ppm"), "earlier");
    // The new picture is built under a name that starts with ".writing-", and a failed one must
    // not stay behind.
    for (const auto& entry : std::filesystem::directory_iterator(game.files.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".writing-")) << entry.path() << " is left";

    ASSERT_TRUE(game.runFrames(10));
    // The header of a binary PPM file with the width and height from the command line shows that
    // the earlier text was replaced.
    EXPECT_THAT(game.files.read("shot.ppm"), testing::StartsWith("P6\n32 24\n255\n"));
}

// Lines due in the same frame all ask for its picture.
TEST(Application, PlayedPicturesOfOneFrameAreEachWritten) {
    TestApp game;
    const std::string first = game.files / "first.ppm";
    const std::string second = game.files / "second.ppm";
    // Both lines carry the time 0.1, so they fall due together and one must not displace the
    // other's request.
    const std::string played =
        game.files.write("play.txt", "0.1 screenshot " + first + "\n" + "0.1 screenshot " + second + "\n");
    ASSERT_TRUE(game.start({"-playInput", played, "-fixedFrame", "30", "-w", "32", "-h", "24"}, kOpenGLDeviceName))
        << game.error();
    ASSERT_TRUE(game.runFrames(10));
    const std::string drawn = game.files.read("second.ppm");
    EXPECT_THAT(drawn, testing::StartsWith("P6\n32 24\n255\n"));
    // Compared inside EXPECT_TRUE so that a failure does not print two binary pictures.
    EXPECT_TRUE(game.files.read("first.ppm") == drawn) << "the earlier line's picture is the same frame's";
}

TEST(Application, LinesTypedIntoTheConsoleRunAsScript) {
    // The console reads from ends[0] while the test types into ends[1]; the temporary file takes
    // what the console prints.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* output = std::tmpfile();
    {
        // The inner scope ends the game before the pipe and the output file that its console uses
        // are closed.
        TestApp game;
        ASSERT_TRUE(game.start()) << game.error();
        dbgConsoleAttach(ends[0], output);
        dbgConsoleKeypress();
        // The middle line is no valid Lua and must not stop the one after it. The last is the
        // shorthand for grid(1), which sets shown to 1.
        const std::string_view typed = "function grid(on) shown = on end\nnot a statement\n+grid\n";
        ASSERT_EQ(write(ends[1], typed.data(), typed.size()), std::ssize(typed));
        ASSERT_TRUE(game.runFrames(2));
        EXPECT_EQ(game.app().getScriptory().GetOr("shown", 0), 1);
    }
    std::fclose(output);
    close(ends[0]);
    close(ends[1]);
}

TEST(Display, TheFirstStartTakesTheDefaultProfilesSizeAndTheCommandLineWinsOverTheProfile) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    ASSERT_EQ(PlayerProfileManager::i()->getCurrentProfile(), nullptr) << "an empty user folder has no profile";
    EXPECT_EQ(WindowInterface::i()->getWidth(), 1280);
    EXPECT_EQ(WindowInterface::i()->getHeight(), 720);
    // The new profile starts with the default display settings, and the second start below, in the
    // same user folder, takes them up.
    PlayerProfileManager::i()->createProfile(u"Ada");
    PlayerProfileManager::i()->selectProfile(u"Ada");

    // Gives a width without a height, so 1920 comes from the command line while 720 still comes
    // from the profile.
    ASSERT_TRUE(game.start({"-w", "1920", "-fullscreen", "-fragment_program", "0"})) << game.error();
    EXPECT_EQ(WindowInterface::i()->getWidth(), 1920);
    EXPECT_EQ(WindowInterface::i()->getHeight(), 720);
    EXPECT_EQ(getGameResolution(), 960);
    EXPECT_FALSE(WindowInterface::i()->isFullScreen());
    EXPECT_EQ(FragmentProgramManager::i(), nullptr);
}

TEST(Display, TheCommandLinesChoiceOfFullScreenOrAWindowWinsOverTheProfiles) {
    // Settling the display options also changes whether errors are silent, a setting of the whole
    // process, so it is kept here and put back at the end.
    const bool silentErrors = dbErrorsAreSilent();
    const struct {
        const char* options;
        bool profileFullScreen;
        bool fullScreen;
    } cases[] = {
        {"", false, false},
        {"", true, true},
        {"-fullscreen", false, true},
        {"-windowed", true, false},
        {"-fullscreen -windowed", true, false},
    };
    for (const auto& each : cases) {
        CmdLine::Parse(each.options);
        readDisplayOptions();
        // The result tells whether the command line had made the choice: false for the two rows
        // without options, where the profile's value counts, and true for the others.
        EXPECT_EQ(setDefaultFullScreen(each.profileFullScreen), *each.options != '\0') << each.options;
        EXPECT_EQ(isFullScreenChosen(), each.fullScreen) << each.options;
    }
    // Later tests would otherwise see the options of the last row.
    CmdLine::Parse("");
    dbSilentErrors(silentErrors);
}

// An error box would hide behind a full screen, so there an error is told only in the log; in a window, the profile's
// as much as the command line's, the player is shown it unless -silentErrors asks for quiet.
TEST(Display, ErrorsAreShownInAWindowWhicheverChoseItAndOnlyLoggedInFullScreen) {
    const bool silentErrors = dbErrorsAreSilent();
    const struct {
        const char* options;
        bool profileFullScreen;
        bool silent;
    } cases[] = {
        {"", false, false},              // the profile's window
        {"", true, true},                // the profile's full screen
        {"-silentErrors", false, true},  // quiet asked for
        {"-windowed", true, false},      // the command line's window
        {"-fullscreen", false, true},    // the command line's full screen
    };
    for (const auto& each : cases) {
        CmdLine::Parse(each.options);
        readDisplayOptions();
        // The profile's choice is known only from here on, so a profile in full screen can silence
        // errors no earlier than this call.
        setDefaultFullScreen(each.profileFullScreen);
        EXPECT_EQ(dbErrorsAreSilent(), each.silent)
            << "\"" << each.options << "\", profile in full screen " << each.profileFullScreen;
    }
    CmdLine::Parse("");
    dbSilentErrors(silentErrors);
}

// Mesa's software driver offers multisampling: the first start smooths edges with the default profile's four samples
// a pixel, and -multisample 0 turns it off. A count beyond what the driver offers still draws, with what it offers.
TEST(Display, EdgesAreSmoothedWithTheDefaultProfilesSamplesAndTheCommandLinePicksOthers) {
    TestApp game;
    ASSERT_TRUE(game.start({}, kOpenGLDeviceName)) << game.error();
    EXPECT_EQ(WindowInterface::i()->getMultisamples(), 4);
    ASSERT_TRUE(game.start({"-multisample", "0"}, kOpenGLDeviceName)) << game.error();
    EXPECT_EQ(WindowInterface::i()->getMultisamples(), 0);
    ASSERT_TRUE(game.start({"-multisample", "16"}, kOpenGLDeviceName)) << game.error();
    // Has just an upper bound, because the number of samples granted depends on the driver.
    EXPECT_LE(WindowInterface::i()->getMultisamples(), 16);
    EXPECT_EQ(getRendererTable().takeErrors(), "");
}

TEST(Display, AFrameIsClearedAndShownAndAfterDrawFunctionsRunInOrder) {
    TestApp game;
    ASSERT_TRUE(game.start({}, kOpenGLDeviceName)) << game.error();
    // The functions added below capture nothing, so what they write to has to be static.
    static std::string calls;
    static std::array<std::uint8_t, 4> pixel;
    // The string outlives one run of the test, so a repeated run would start with the letters of
    // the last.
    calls.clear();
    const AfterDrawFunction a = [] { calls += 'a'; };
    addAfterDrawFunction(a);
    addAfterDrawFunction([] {
        calls += 'b';
        getRendererTable().readPixels({10, 10, 1, 1}, ReadFormat::RGBA, pixel.data());
    });
    // Adding a function again moves it to the end instead of running it twice, hence "ba" and
    // neither "ab" nor "aba".
    addAfterDrawFunction(a);

    // Opaque red, so the pixel read back while the functions run has to be 255, 0, 0, 255.
    getRendererTable().setClearColour(vector4(1, 0, 0, 1));
    beforeRegionDraw();
    afterRegionDraw();
    EXPECT_EQ(calls, "ba");
    EXPECT_THAT(pixel, testing::ElementsAre(255, 0, 0, 255));
    EXPECT_EQ(getRendererTable().takeErrors(), "");
}

TEST(Display, TheFontMapIsTheLargestThatFits) {
    TempFolder files{"locale"};
    // The maps stand out of order, so the choice has to go by the number in the name and not by
    // the place in the file.
    files.write("locale/fontmap.lua",
                "FontMap1600 = {a = 'large'} FontMap800 = {a = 'small'} FontMap1024 = {a = 'medium'}");
    // Nothing fits 640, so the smallest map serves. 1599 is one short of the 1600 map and gets the
    // 1024 one, and 4000 takes the largest there is.
    for (const auto& [resolution, font] :
         {std::pair{640, "small"}, {1024, "medium"}, {1599, "medium"}, {4000, "large"}})
        EXPECT_EQ(readFontNameMap(resolution)["a"], font) << resolution;
}
