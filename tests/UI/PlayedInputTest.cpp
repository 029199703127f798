#include "UI/Input/PlayedInput.h"
#include "Platform/InputInterface.h"
#include "Support/BuildPaths.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace {

using Kind = PlayedEvent::Kind;

TEST(PlayedInput, ReadsEveryVerbWithCommentsAndBlankLines) {
    const PlayedScript script = parsePlayedInput("# opening\n"
                                                 "\n"
                                                 "0.5 click 400 300   # the middle\n"
                                                 "0.5 click btnStart\n"
                                                 "1 rclick 1 2\n"
                                                 "1 dblclick 3 4\r\n"
                                                 "1.25 drag 10 20 30 40\n"
                                                 "1.25 rdrag 1 1 2 2\n"
                                                 "2 wheel -3\n"
                                                 "2 key CTRL+SHIFT+ENTERKEY\n"
                                                 "2 type Fleet 7, ready   # trailing comment\n"
                                                 "3 hover lstShips\n"
                                                 "3 hover 120 340\n"
                                                 "3 screenshot shot.ppm\n"
                                                 "3.5 resize 1280 720\n"
                                                 "4 quit\n");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.events.size(), 14u);
    const auto& e = script.events;
    EXPECT_EQ(e[0].kind, Kind::Click);
    EXPECT_EQ(std::pair(e[0].x1, e[0].y1), std::pair(400, 300));
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].element, "btnStart");
    EXPECT_EQ(e[2].kind, Kind::RightClick);
    EXPECT_EQ(e[3].kind, Kind::DoubleClick);
    EXPECT_EQ(e[4].kind, Kind::Drag);
    EXPECT_EQ(std::pair(e[4].x2, e[4].y2), std::pair(30, 40));
    EXPECT_EQ(e[5].kind, Kind::RightDrag);
    EXPECT_EQ(e[6].count, -3);
    EXPECT_EQ(e[7].text, "CTRL+SHIFT+ENTERKEY");
    EXPECT_EQ(e[8].text, "Fleet 7, ready");
    EXPECT_EQ(e[9].kind, Kind::Hover);
    EXPECT_EQ(e[9].element, "lstShips");
    EXPECT_EQ(e[10].kind, Kind::Hover);
    EXPECT_EQ(e[10].element, "");
    EXPECT_EQ(std::pair(e[10].x1, e[10].y1), std::pair(120, 340));
    EXPECT_EQ(e[11].text, "shot.ppm");
    EXPECT_EQ(e[12].kind, Kind::Resize);
    EXPECT_EQ(std::pair(e[12].x1, e[12].y1), std::pair(1280, 720));
    EXPECT_EQ(e[13].kind, Kind::Quit);
    EXPECT_DOUBLE_EQ(e[13].seconds, 4.0);
}

TEST(PlayedInput, AFaultyLineIsNamedAndNothingIsPlayed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"soon click 1 2", "line 1: \"soon\" is not a time in seconds"},
        {"1 click 1 2\n0.5 quit", "line 2: the time goes backwards"},
        {"# c\n1 jump", "line 2: unknown event \"jump\""},
        {"1 drag 1 2 3", "line 1: wrong arguments for \"drag\""},
        {"1 wheel up", "line 1: wrong arguments for \"wheel\""},
        {"1 quit now", "line 1: wrong arguments for \"quit\""},
        {"1 resize 1280", "line 1: wrong arguments for \"resize\""},
        {"1 hover 10", "line 1: wrong arguments for \"hover\""},
        {"1 key ENTER", "line 1: no key is named \"ENTER\""},
        {"1 type caf\xc3\xa9", "line 1: no key types '\xc3'"},
        {"-1 quit", "line 1: \"-1\" is not a time in seconds"},
        {"1", "line 1: no event after the time"},
        {"1 keydown SHIFT", "line 1: no key is named \"SHIFT\""},
        {"1 keyup SHIFTKEY", "line 1: \"SHIFTKEY\" is not held"},
        {"1 keydown AKEY\n2 keydown AKEY", "line 2: \"AKEY\" is held already"},
        {"1 keydown AKEY\n2 keyup AKEY\n3 keyup AKEY", "line 3: \"AKEY\" is not held"},
        {"1 keydown", "line 1: wrong arguments for \"keydown\""},
    };
    for (const auto& c : cases) {
        const PlayedScript script = parsePlayedInput(c.text);
        EXPECT_EQ(script.error, c.error) << c.text;
        EXPECT_TRUE(script.events.empty()) << c.text;
        PlayedInput input(script);
        EXPECT_EQ(input.advance(100), PlayedInput::Status::Failed);
        EXPECT_EQ(input.failure(), c.error);
    }
}

class PlayedInputEvents : public testing::Test {
protected:
    void SetUp() override {
        InputInterface::i()->reset();
        InputInterface::i()->addEveryKeyCallback(this, [this](KeyCode key, KeyEventType type) {
            seen.emplace_back(key, type == KeyEventType::Down ? 'd' : 'u');
        });
    }
    void TearDown() override { InputInterface::i()->reset(); }

    /// Applies the queue one update at a time until it is empty.
    void drain() {
        for (int i = 0; i < 100 && InputInterface::i()->hasQueuedEvents(); ++i)
            InputInterface::i()->update();
    }

    std::vector<std::pair<KeyCode, char>> seen;
};

TEST_F(PlayedInputEvents, ClicksAndKeysArriveAsAPersonsWouldWhenTheirTimeComes) {
    PlayedInput input(parsePlayedInput("0 click 200 150\n"
                                       "0.5 key SHIFT+TABKEY\n"
                                       "1 type aB\n"
                                       "2 quit\n"));
    EXPECT_EQ(input.advance(0), PlayedInput::Status::Running);
    drain();
    EXPECT_THAT(seen, ElementsAre(Pair(Key::LeftMouse, 'd'), Pair(Key::LeftMouse, 'u')));
    // Canvas units, y down, to window units, y up: the middle of the unit, which is the pixel's in an 800 by 600
    // window.
    EXPECT_FLOAT_EQ(InputInterface::i()->getMousePosition().x, 200.5f / 800.0f);
    EXPECT_FLOAT_EQ(InputInterface::i()->getMousePosition().y, 1.0f - 150.5f / 600.0f);

    seen.clear();
    EXPECT_EQ(input.advance(0.4), PlayedInput::Status::Running);
    EXPECT_FALSE(InputInterface::i()->hasQueuedEvents()) << "nothing is due before its time";
    EXPECT_EQ(input.advance(1.5), PlayedInput::Status::Running);
    drain();
    EXPECT_THAT(seen, ElementsAre(Pair(Key::Shift, 'd'), Pair(Key::Tab, 'd'), Pair(Key::Tab, 'u'),
                                  Pair(Key::Shift, 'u'), Pair('A', 'd'), Pair('A', 'u'), Pair(Key::Shift, 'd'),
                                  Pair('B', 'd'), Pair('B', 'u'), Pair(Key::Shift, 'u')));
    EXPECT_EQ(input.advance(2), PlayedInput::Status::Quit);
}

// A key held across other events, as Shift is while the pointer lifts the move disc: keys and text between leave it
// down, and it goes up only at its keyup.
TEST_F(PlayedInputEvents, AKeyHeldDownStaysDownUntilItsKeyUp) {
    PlayedInput input(parsePlayedInput("0 keydown SHIFTKEY\n"
                                       "0 hover 100 100\n"
                                       "0 key SHIFT+TABKEY\n"
                                       "0 type B\n"
                                       "1 keyup SHIFTKEY\n"));
    EXPECT_EQ(input.advance(0), PlayedInput::Status::Running);
    drain();
    EXPECT_TRUE(InputInterface::i()->isKeyDown(Key::Shift));
    EXPECT_THAT(seen, ElementsAre(Pair(Key::Shift, 'd'), Pair(Key::Tab, 'd'), Pair(Key::Tab, 'u'), Pair('B', 'd'),
                                  Pair('B', 'u')));
    seen.clear();
    EXPECT_EQ(input.advance(1), PlayedInput::Status::Running);
    drain();
    EXPECT_THAT(seen, ElementsAre(Pair(Key::Shift, 'u')));
    EXPECT_FALSE(InputInterface::i()->isKeyDown(Key::Shift));
}

// A left drag draws its band box within the frame. A right drag, which turns the camera, holds the button over frames
// of its own while the pointer moves a step a frame, and what comes after it waits until the button is let go.
TEST_F(PlayedInputEvents, ALeftDragEndsInItsFrameAndARightDragMovesAStepAFrameWithTheButtonHeld) {
    PlayedInput left(parsePlayedInput("0 drag 0 0 400 300\n"));
    EXPECT_EQ(left.advance(0), PlayedInput::Status::Running);
    drain();
    EXPECT_THAT(seen, ElementsAre(Pair(Key::LeftMouse, 'd'), Pair(Key::LeftMouse, 'u')));
    EXPECT_FLOAT_EQ(InputInterface::i()->getMousePosition().x, 400.5f / 800.0f);

    seen.clear();
    PlayedInput right(parsePlayedInput("1 rdrag 80 300 720 300\n1 key AKEY\n"));
    std::vector<float> xs;
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_EQ(right.advance(1 + frame * 0.1), PlayedInput::Status::Running);
        InputInterface::i()->update();
        EXPECT_TRUE(InputInterface::i()->isKeyDown(Key::RightMouse)) << "frame " << frame;
        xs.push_back(InputInterface::i()->getMousePosition().x);
    }
    EXPECT_THAT(seen, ElementsAre(Pair(Key::RightMouse, 'd'))) << "the key waits for the drag";
    EXPECT_FLOAT_EQ(xs.front(), 80.5f / 800.0f);
    EXPECT_FLOAT_EQ(xs.back(), 720.5f / 800.0f);
    EXPECT_TRUE(std::ranges::is_sorted(xs) && std::ranges::adjacent_find(xs) == xs.end()) << "a step each frame";
    EXPECT_EQ(right.advance(2), PlayedInput::Status::Running);
    drain();
    EXPECT_THAT(seen,
                ElementsAre(Pair(Key::RightMouse, 'd'), Pair(Key::RightMouse, 'u'), Pair('A', 'd'), Pair('A', 'u')));
    EXPECT_FALSE(InputInterface::i()->isKeyDown(Key::RightMouse));
}

// Two right drags due at once, as a file turns the camera twice: the first is let go in a frame of its own, and the
// second is pressed in the next, so that every frame's input arrives within its frame and the view sees the button
// up in between.
TEST_F(PlayedInputEvents, TwoRightDragsInARowAreLetGoAndPressedInFramesOfTheirOwn) {
    PlayedInput input(parsePlayedInput("1 rdrag 80 300 400 300\n1 rdrag 400 200 720 200\n"));
    std::string held;
    std::vector<float> ys;  // up from the bottom
    for (int frame = 0; frame < 21; ++frame) {
        EXPECT_EQ(input.advance(1 + frame * 0.1), PlayedInput::Status::Running);
        InputInterface::i()->update();
        EXPECT_FALSE(InputInterface::i()->hasQueuedEvents()) << "frame " << frame << " left input for the next";
        held += InputInterface::i()->isKeyDown(Key::RightMouse) ? 'd' : '-';
        ys.push_back(InputInterface::i()->getMousePosition().y);
    }
    EXPECT_EQ(held, "ddddddddd-ddddddddd--");
    EXPECT_FLOAT_EQ(ys[9], 1.0f - 300.5f / 600.0f) << "let go where the first drag ends";
    EXPECT_FLOAT_EQ(ys[10], 1.0f - 200.5f / 600.0f) << "pressed where the second begins";
    EXPECT_THAT(seen, ElementsAre(Pair(Key::RightMouse, 'd'), Pair(Key::RightMouse, 'u'), Pair(Key::RightMouse, 'd'),
                                  Pair(Key::RightMouse, 'u')));
}

TEST_F(PlayedInputEvents, ADoubleClickAndTheWheelUseTheirOwnKeys) {
    PlayedInput input(parsePlayedInput("0 dblclick 0 600\n0 wheel -2\n"));
    EXPECT_EQ(input.advance(0), PlayedInput::Status::Running);
    drain();
    // The second press is the double key's; the button's own release then finds it up already.
    EXPECT_THAT(seen, ElementsAre(Pair(Key::LeftMouse, 'd'), Pair(Key::LeftMouse, 'u'), Pair(Key::LeftDouble, 'd'),
                                  Pair(Key::LeftDouble, 'u'), Pair(Key::WheelDown, 'd'), Pair(Key::WheelDown, 'd')));
}

TEST_F(PlayedInputEvents, AnElementNoShownScreenHasOrAScreenshotThatCannotBeWrittenEndsTheRun) {
    PlayedInput byName(parsePlayedInput("0 click 1 1\n0.1 click btnMissing\n1 quit\n"));
    EXPECT_EQ(byName.advance(1), PlayedInput::Status::Failed);
    EXPECT_EQ(byName.failure(), "line 2: no shown screen has an element named \"btnMissing\"");

    PlayedInput shot(parsePlayedInput("0 screenshot a.ppm\n"));
    shot.setScreenshotWriter([](const std::string&) { return false; });
    EXPECT_EQ(shot.advance(0), PlayedInput::Status::Failed);
    EXPECT_EQ(shot.failure(), "line 1: the screenshot \"a.ppm\" could not be written");
}

// The program keeps its profiles, and the recording it is making, beside its working folder: each test's runs
// work one folder down, so that programs run at the same time never write each other's recording.
int runProgram(const TempFolder& files, const std::string& options) {
    return ProgramRun::game(files / "run").arguments("-windowed -noWarnings").arguments(options).run().exitCode;
}

TEST(PlayedInputProgram, AFixedFrameGivesTheSameScreenshotOnEveryRunAndAnUnplayableLineExitsWithOne) {
    TempFolder files;
    files.write("run/play.txt", "0.2 click 400 300\n"
                                "0.3 type Vanguard\n"
                                "0.4 key ENTERKEY\n"
                                "0.5 screenshot first.ppm\n"
                                "0.6 quit\n");
    ASSERT_EQ(runProgram(files, "-noMenus -playInput play.txt -fixedFrame 30"), 0) << files.read("run/errors.txt");
    files.write("run/play.txt",
                files.read("run/play.txt").replace(files.read("run/play.txt").find("first"), 5, "again"));
    ASSERT_EQ(runProgram(files, "-noMenus -playInput play.txt -fixedFrame 30"), 0) << files.read("run/errors.txt");
    const std::string first = files.read("run/first.ppm");
    EXPECT_THAT(first, testing::StartsWith("P6\n"));
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(first, files.read("run/again.ppm"));

    files.write("run/bad.txt", "0 click 1 1\n# the next cannot be played\n0.1 click btnNowhere\n1 quit\n");
    EXPECT_EQ(runProgram(files, "-playInput bad.txt -fixedFrame 30"), 1);
    EXPECT_THAT(files.read("run/errors.txt"), HasSubstr("bad.txt, line 3: no shown screen has an element named"));
}

/// Where the 800 by 600 canvas lies in a screenshot: drawn in the largest 4:3 part of the window.
struct CanvasPlace {
    double scale = 1.0;
    int left = 0;
    int top = 0;

    explicit CanvasPlace(const Screenshot& shot) {
        const int canvasHeight = std::min(shot.height, shot.width * 3 / 4);
        scale = canvasHeight / 600.0;
        left = (shot.width - static_cast<int>(800 * scale)) / 2;
        top = (shot.height - canvasHeight) / 2;
    }
};

/// The distinct colours within a box of the canvas.
std::size_t coloursIn(const Screenshot& shot, int x, int y, int w, int h) {
    const CanvasPlace place(shot);
    std::set<std::string> colours;
    for (int row = static_cast<int>(y * place.scale); row < static_cast<int>((y + h) * place.scale); ++row)
        for (int column = static_cast<int>(x * place.scale); column < static_cast<int>((x + w) * place.scale); ++column)
            colours.emplace(shot.rgb(place.left + column, place.top + row));
    return colours.size();
}

/// Whether two pictures differ within a canvas box.
bool differsIn(const Screenshot& one, const Screenshot& other, int x, int y, int w, int h) {
    const CanvasPlace place(one);
    for (int row = static_cast<int>(y * place.scale); row < static_cast<int>((y + h) * place.scale); ++row) {
        const auto at = static_cast<std::size_t>(
            ((place.top + row) * one.width + place.left + static_cast<int>(x * place.scale)) * 3);
        const auto length = static_cast<std::size_t>(static_cast<int>(w * place.scale) * 3);
        if (one.pixels.compare(at, length, other.pixels, at, length) != 0)
            return true;
    }
    return false;
}

/// The toolkit's showcase played as a person would: a screen of every kind of element loads from its layout and the
/// stylesheet; typed text, a backspace and Enter reach the call-sign field while the screen's hot key T stays quiet (or
/// the screen would vanish and the next click by name fail); a button's handler puts the hangar in the showcase's place
/// with a transition and back; a notice over a saved state gives the screens back when it goes; a hail completes to
/// the ship it names and is sent; the ledger's rows sort by the clicked title and scroll; the briefing's movie plays.
/// Each click by name fails the run when no shown screen has the element. Two runs draw the same bytes, at two window
/// sizes.
TEST(PlayedInputProgram, TheShowcaseIsPlayedThroughItsScreensAndDrawsTheSameOnEveryRun) {
    TempFolder files;
    std::ifstream played(sourceFolder() / "tests/UI/Played/showcase.txt");
    ASSERT_TRUE(played) << "the played file is in the checkout";
    files.write("run/showcase.txt", std::string(std::istreambuf_iterator<char>(played), {}));
    const char* shots[] = {"registry.ppm", "typed.ppm",     "hangar.ppm",  "notice.ppm",
                           "restored.ppm", "completed.ppm", "hailed.ppm",  "sorted.ppm",
                           "reversed.ppm", "scrolled.ppm",  "selected.ppm"};
    for (const char* size : {"-w 1280 -h 720", "-w 1920 -h 1080"}) {
        std::vector<std::string> first;
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(runProgram(files, std::string(size) +
                                            " -showScreens ToolkitShowcase -playInput showcase.txt -fixedFrame 30"),
                      0)
                << size << ": " << files.read("run/errors.txt");
            for (std::size_t shot = 0; shot < std::size(shots); ++shot) {
                const std::string picture = files.read("run/" + std::string(shots[shot]));
                if (run == 0)
                    first.push_back(picture);
                else
                    EXPECT_EQ(picture, first[shot]) << size << ": " << shots[shot] << " differs between two runs";
            }
        }
        EXPECT_NE(first[0], first[1]) << "the typed text shows";
        EXPECT_NE(first[1], first[2]) << "the hangar is another screen";
        EXPECT_NE(first[2], first[3]) << "the notice stands alone";
        EXPECT_NE(first[3], first[4]) << "the showcase is back";

        // Canvas boxes of the showcase's parts, its panel at 40, 30 with a margin of 8.
        constexpr int kHail[] = {48, 502, 220, 24}, kStatus[] = {48, 538, 700, 20},
                      kLedgerRows[] = {536, 140, 196, 170}, kMovie[] = {536, 354, 212, 120};
        const Screenshot registry(first[0]), typed(first[1]), restored(first[4]), completed(first[5]), hailed(first[6]),
            sorted(first[7]), reversed(first[8]), scrolled(first[9]), selected(first[10]);
        const auto differ = [](const Screenshot& a, const Screenshot& b, const int(&box)[4]) {
            return differsIn(a, b, box[0], box[1], box[2], box[3]);
        };
        EXPECT_GT(coloursIn(registry, kLedgerRows[0], kLedgerRows[1], kLedgerRows[2], kLedgerRows[3]), 8u)
            << size << ": the ledger's rows show their texts";
        EXPECT_GT(coloursIn(typed, kMovie[0], kMovie[1], kMovie[2], kMovie[3]), 30u)
            << size << ": the briefing shows the movie's pictures";
        EXPECT_TRUE(differ(registry, typed, kMovie)) << size << ": the movie moves on";
        EXPECT_TRUE(differ(restored, completed, kHail)) << size << ": the hail is completed";
        EXPECT_TRUE(differ(completed, hailed, kHail)) << size << ": the header is gone once the hail is sent";
        EXPECT_TRUE(differ(completed, hailed, kStatus)) << size << ": the screen hears of the hail";
        EXPECT_TRUE(differ(hailed, sorted, kLedgerRows)) << size << ": a title click sorts";
        EXPECT_TRUE(differ(sorted, reversed, kLedgerRows)) << size << ": a second click reverses";
        EXPECT_TRUE(differ(reversed, scrolled, kLedgerRows)) << size << ": the arrow scrolls the rows";
        EXPECT_TRUE(differ(scrolled, selected, kLedgerRows)) << size << ": a clicked row is marked";
    }
}

/// A window that changes size while the showcase is shown: the canvas fills the new window's height, keeps its shape
/// between even bars, its texts are drawn in the faces of the new size and wrapped again, and a click by name still
/// lands on its button. A size no window can have ends the run with its line.
TEST(PlayedInputProgram, AWindowThatChangesSizeDrawsTheShowcaseAtItsNewSizeAndClicksStillLand) {
    TempFolder files;
    files.write("run/resize.txt", "0.3 screenshot before.ppm\n"
                                  "0.4 resize 1280 720\n"
                                  "0.6 screenshot after.ppm\n"
                                  "0.7 click btnOpen\n"
                                  "1.0 screenshot hangar.ppm\n"
                                  "1.1 resize 0 720\n"
                                  "1.2 quit\n");
    EXPECT_EQ(runProgram(files, "-w 800 -h 600 -showScreens ToolkitShowcase -playInput resize.txt -fixedFrame 30"), 1);
    EXPECT_THAT(files.read("run/errors.txt"), HasSubstr("resize.txt, line 6: the window cannot be 0 by 720 pixels"));
    const Screenshot before(files.read("run/before.ppm")), after(files.read("run/after.ppm")),
        hangar(files.read("run/hangar.ppm"));
    ASSERT_EQ(std::pair(before.width, before.height), std::pair(800, 600));
    ASSERT_EQ(std::pair(after.width, after.height), std::pair(1280, 720));
    // The bars, 160 pixels at each side of the 960 by 720 canvas, hold no part of the showcase.
    const auto barColours = [&](int left) {
        std::set<std::string> colours;
        for (int row = 0; row < after.height; ++row)
            for (int column = left; column < left + 150; ++column)
                colours.insert(after.pixels.substr(std::size_t((row * after.width + column) * 3), 3));
        return colours.size();
    };
    EXPECT_LE(barColours(5), 4u) << "nothing of the canvas spills into the left bar";
    EXPECT_LE(barColours(1125), 4u) << "nor into the right bar";
    constexpr int kLedgerRows[] = {536, 140, 196, 170};
    EXPECT_GT(coloursIn(after, kLedgerRows[0], kLedgerRows[1], kLedgerRows[2], kLedgerRows[3]), 8u)
        << "the ledger's rows still show their texts";
    EXPECT_TRUE(differsIn(after, hangar, 40, 30, 720, 540)) << "the click by name reached the hangar's button";
}

/// On a window wider than 4:3 a point of the played file is the canvas's, as drawn between the bars: the pointer lights
/// the button drawn under it, and a click there runs that button's handler.
TEST(PlayedInputProgram, OnAWideWindowAPointOfTheCanvasLandsOnTheButtonDrawnThere) {
    TempFolder files;
    files.write("run/wide.txt",
                "0.3 screenshot before.ppm\n"
                "0.4 click 211 205\n"  // the middle of "Standby", a quiet button that lights under the pointer
                "0.6 screenshot lit.ppm\n"
                "0.7 click 158 138\n"  // the middle of "Open the hangar"
                "1.0 screenshot hangar.ppm\n"
                "1.1 quit\n");
    ASSERT_EQ(runProgram(files, "-w 1280 -h 720 -showScreens ToolkitShowcase -playInput wide.txt -fixedFrame 30"), 0)
        << files.read("run/errors.txt");
    const Screenshot before(files.read("run/before.ppm")), lit(files.read("run/lit.ppm")),
        hangar(files.read("run/hangar.ppm"));
    ASSERT_EQ(std::pair(before.width, before.height), std::pair(1280, 720));
    // Window pixels, 160 + 1.2 x across and 1.2 y down: inside "Standby" right of its text, and inside "Convoy" left of
    // it, where a canvas stretched over the whole window would have put the click.
    const auto pixelAt = [](const Screenshot& shot, int x, int y) {
        return shot.pixels.substr(std::size_t((y * shot.width + x) * 3), 3);
    };
    EXPECT_NE(pixelAt(before, 470, 240), pixelAt(lit, 470, 240)) << "the button drawn under the point lights";
    EXPECT_EQ(pixelAt(before, 240, 255), pixelAt(lit, 240, 255)) << "its neighbour does not";
    EXPECT_TRUE(differsIn(lit, hangar, 40, 30, 720, 540)) << "the hangar's button ran its handler";
}

// A right drag across the game view turns the camera: the view drawn after it is not the one drawn when the pointer
// only moves the same way.
TEST(PlayedInputProgram, ARightDragAcrossTheGameViewTurnsTheCamera) {
    TempFolder files;
    std::string views[2];
    for (const char* gesture : {"hover 600 300", "rdrag 200 300 600 300"}) {
        files.write("run/play.txt",
                    std::string("1 hover 200 300\n1.2 ") + gesture + "\n2.5 screenshot view.ppm\n3 quit\n");
        ASSERT_EQ(runProgram(files, "-w 800 -h 600 -load duel -playInput play.txt -fixedFrame 30"), 0)
            << files.read("run/errors.txt");
        views[gesture[0] == 'r'] = files.read("run/view.ppm");
    }
    const Screenshot moved(views[0]), turned(views[1]);
    ASSERT_EQ(moved.width, 800);
    EXPECT_TRUE(differsIn(moved, turned, 0, 40, 800, 220)) << "above where either pointer is drawn";
}

TEST(PlayedInputProgram, AGameStartedFromTheCommandLineIsRecordedToTheNamedFileAndReplays) {
    TempFolder files;
    files.write("run/quit.txt", "2 quit\n");
    ASSERT_EQ(runProgram(files, "-load duel -playInput quit.txt -fixedFrame 30 -recordTo duel.rec"), 0)
        << files.read("run/errors.txt");
    const ProgramResult replay = ProgramRun("vkr-match").workIn(files / "run").arguments("--replay duel.rec").run();
    EXPECT_TRUE(replay.succeeded()) << replay;
    EXPECT_THAT(replay.output, HasSubstr("steps="));
}

}  // namespace
