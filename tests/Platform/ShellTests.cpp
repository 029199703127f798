/*
 * Runs the platform layer the way an application would: starting, failing, pumping until told to
 * quit, keeping time, reading options, opening windows and finding services by name. The fixture
 * is itself the application: runApplication() stores a lambda, and PlatWinMain gets to it through
 * run(). Platform, clock and command line are global state, so the destructor puts all three back
 * before another test begins.
 */
#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Orvask/FilePath.h"
#include "Platform/App.h"
#include "Platform/CmdLine.h"
#include "Platform/MainInterface.h"
#include "Platform/NamedInterface.h"
#include "Platform/SharedLibraryInterface.h"
#include "Platform/SysUtilInterface.h"
#include "Platform/SystemDialog.h"
#include "Platform/SystemInput.h"
#include "Platform/Timer.h"
#include "Platform/WindowInterface.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// AppInterface is a private base, so a test cannot pass the fixture on as one and goes through
// runApplication() instead.
class Shell : public testing::Test, AppInterface {
protected:
    // Set before a test can open a window, so that SDL needs no display.
    Shell() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    ~Shell() override {
        Plat::App::reset();
        Plat::Clock::useRealTime();
        CmdLine::Parse("");
    }

    // Gives back the exit code: 1 when life returns a message or fails on the way, 0 when it
    // returns nothing. The first argument is the program's name; the second can be found as an
    // option while life runs.
    int runApplication(std::function<std::optional<std::string>()> life) {
        m_life = std::move(life);
        const char* arguments[] = {"Velkaris2", "-windowed"};
        return Plat::App::PlatWinMain(2, arguments, *this);
    }

    ReportCapture reports;

private:
    std::optional<std::string> run() override { return m_life(); }

    std::function<std::optional<std::string>()> m_life;
};

}  // namespace

TEST_F(Shell, AFailureIsShownAndLeavesThePlatformFresh) {
    EXPECT_EQ(runApplication([] { return "Error starting up Data path. "; }), 1);
    EXPECT_EQ(SystemDialog::i()->getLastMessage(), "Error starting up Data path. ");

    // The return type is spelled out because the body has no return statement; a deduced void
    // would not convert to the optional string that life gives.
    EXPECT_EQ(runApplication([]() -> std::string {
                  WindowInterface::i()->createWindow({"test", 64, 64});
                  SysUtilInterface::i()->quit();
                  dbFatalf("broken");
              }),
              1);
    EXPECT_EQ(SystemDialog::i()->getLastMessage(), "broken");
    // The run ended with a window open and a quit pending. Neither may be left over, or the next
    // run would stop at its first pump.
    EXPECT_FALSE(WindowInterface::i()->isOpen());
    EXPECT_TRUE(MainInterface::i()->pumpMessages());
}

TEST_F(Shell, ATestDrivesTheFrameLoopAndTheClock) {
    Plat::Clock::driveByHand(250ms);
    // Made after the clock is taken over, so that its start is read from the same clock as its
    // end.
    Timer timer(Timer::Resolution::Seconds);
    MainInterface::i()->setPumpHook([pumps = 0]() mutable {
        // The sixth pump quits and ends the loop below, and with 250 ms a pump the timer reads 6 *
        // 0.25 = 1.5 seconds.
        if (++pumps == 6) {
            SysUtilInterface::i()->quit();
        }
    });
    const int exitCode = runApplication([] {
        while (CmdLine::Exist("windowed") && MainInterface::i()->pumpMessages()) {
        }
        return std::nullopt;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(timer.getElapsedTimeReal(), 1.5f);

    timer.stop();
    // On a clock driven by hand this moves the time on instead of waiting. The timer is stopped
    // meanwhile, so it ends at 1500 + 1 = 1501 ms.
    Plat::Clock::sleep(1h);
    timer.resume();
    Plat::Clock::advance(1ms);
    timer.setResolution(Timer::Resolution::Milliseconds);
    EXPECT_EQ(timer.getElapsedTime(), 1501);

    // What a seed may be taken from: the time since the take-over, which a new step per pump does not restart.
    Plat::Clock::driveByHand(10ms);
    // Unlike the timer, this counts the hour slept: 1500 ms of pumps, the hour and 1 ms.
    EXPECT_EQ(Plat::Clock::drivenByHandFor(), 1h + 1501ms);
    Plat::Clock::useRealTime();
    EXPECT_EQ(Plat::Clock::drivenByHandFor(), 0us);
}

TEST_F(Shell, OptionsAreFoundWithOrWithoutTheirDash) {
    // Covers two dashes, an equals sign, a quoted value, a negative number that must not be taken
    // for an option, and -w given twice, where the last one wins.
    CmdLine::Parse(R"(-bgNoSim -w 640 --H=480 -datapath "my data" -bias -0.5 -sound off -w 1024 -d deep)");
    EXPECT_TRUE(CmdLine::Exist("-bgnosim") && CmdLine::Exist("bgNoSim"));
    // The first is the value of another option and the second only the beginning of one.
    EXPECT_FALSE(CmdLine::Exist("off") || CmdLine::Exist("bg"));

    int width = 0, height = 0, depth = 32;
    float bias = 0.0f;
    bool sound = true;
    std::string text;
    EXPECT_TRUE(CmdLine::Get("w", width) && CmdLine::Get("h", height) && CmdLine::Get("bias", bias) &&
                CmdLine::Get("sound", sound) && CmdLine::Get("datapath", text));
    // "deep" is no number and bgNoSim has no value, so both calls fail and must leave their
    // variables alone: depth stays 32 and text stays "my data".
    EXPECT_FALSE(CmdLine::Get("d", depth) || CmdLine::Get("bgNoSim", text));
    EXPECT_EQ(std::tie(width, height, depth, bias, sound, text), std::tuple(1024, 480, 32, -0.5f, false, "my data"));
    EXPECT_NE(CmdLine::GetEntireString().find(R"(-datapath "my data" -bias)"), std::string::npos);
}

TEST_F(Shell, AWindowGetsAnOpenGLContextWithoutADisplay) {
    WindowInterface& window = *WindowInterface::i();
    // A width of zero is refused, and without a window there is nothing to make a context for.
    EXPECT_FALSE(window.createWindow({"test", 0, 600}));
    EXPECT_FALSE(window.createGLContext());
    ASSERT_TRUE(window.createWindow({"test", 320, 160, 32, true}) && window.showWindow());
    EXPECT_EQ(window.getAspectRatio(), 2.0f);
    EXPECT_TRUE(window.createGLContext());
    EXPECT_TRUE(window.destroyWindow());
}

TEST_F(Shell, ServicesAndLibrariesAreFoundByName) {
    EXPECT_EQ(NamedInterface::i()->find<SystemInput>("SysIn"), SystemInput::i());
    // The name is known but belongs to another type, so the answer is null and not a pointer of
    // the wrong type.
    EXPECT_EQ(NamedInterface::i()->find<SystemDialog>("SysIn"), nullptr);

    auto& libraries = *NamedInterface::i()->find<SharedLibraryInterface>("SharedLibrary");
    EXPECT_EQ(libraries.load("Missing"), LibraryHandle::None);
    EXPECT_TRUE(reports.contains("libMissing.so"));
    const LibraryHandle library = libraries.load("Util");
    EXPECT_TRUE(libraries.unload(library));
    // The handle was used up by the first unload, so a second one fails.
    EXPECT_FALSE(libraries.unload(library));
}

TEST_F(Shell, AFileStampChangesWithItsFile) {
    TempFolder files{"data"};
    const SysUtilInterface& system = *SysUtilInterface::i();
    EXPECT_EQ(system.getFileStamp("data:scout.ship"), 0u);
    FilePath::WriteFile("data:scout.ship", "a");
    // The name differs only in case and must lead to the same file and stamp.
    const std::uint32_t stamp = system.getFileStamp("data:Scout.ship");
    EXPECT_EQ(system.getFileStamp("data:scout.ship"), stamp);
    // The new content is as long as the old, so the file's size alone would not give the change
    // away.
    FilePath::WriteFile("data:scout.ship", "b");
    EXPECT_NE(system.getFileStamp("data:scout.ship"), stamp);
    // None of these folders exists yet, and the space is still found.
    EXPECT_GT(system.getFreeDiskSpace("data:not/there/yet"), 0u);
}
