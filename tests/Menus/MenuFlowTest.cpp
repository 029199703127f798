// The menus played as a person plays them, on the real program from an empty user folder.
#include "Support/BuildPaths.h"
#include "Support/Game/RecordedOrders.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

using testing::HasSubstr;
using testing::Not;

namespace {

std::string playedFile(const std::string& name) {
    std::ifstream file(sourceFolder() / "tests/Menus/Played" / name);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

/// Whether the command line asks for a window, or leaves the mode to the program and its profile.
enum class Window { Asked, LeftToTheProgram };

/// The program works one folder down from the user folder, as `make run` has it; the log lands beside it. The
/// environment may add to the program's, as "NAME=VALUE " words before it.
int runProgram(const TempFolder& files, const std::string& played, const std::string& options = "",
               Window window = Window::Asked, const std::string& environment = "") {
    ProgramRun run = ProgramRun::game(files / "run");
    for (std::size_t start = 0, end; start < environment.size(); start = end + 1) {
        end = std::min(environment.find(' ', start), environment.size());
        const std::string word = environment.substr(start, end - start);
        if (const std::size_t equals = word.find('='); equals != word.npos)
            run.environment(word.substr(0, equals), word.substr(equals + 1));
    }
    if (window == Window::Asked)
        run.argument("-windowed");
    return run.arguments("-noWarnings").arguments(options).played(played).run().exitCode;
}

class PlayedMenus : public testing::Test {
protected:
    /// Copies a played file of tests/Menus/Played into the run folder.
    void play(const std::string& name) {
        const std::string text = playedFile(name);
        ASSERT_FALSE(text.empty()) << name << " is in the checkout";
        files.write("run/" + name, text);
    }
    int run(const std::string& name, const std::string& options = "", Window window = Window::Asked,
            const std::string& environment = "") {
        return runProgram(files, name, options, window, environment);
    }
    std::string log() { return files.read("LogFiles/Velkaris2.log"); }
    std::string errors() { return files.read("run/errors.txt"); }
    /// A game-rules file or mission of the run's own, in a data folder laid over the game's.
    void overlay(const std::string& path, const std::string& text) {
        files.write("overlay/keeper.txt", "");
        files.write("overlay/" + path, text);
    }
    std::string overlayOption() { return "-moddatapath '" + (files / "overlay") + "'"; }
    /// Plays the duel twice, once without and once with the wheel line given to `played`, each ending in a screenshot
    /// game.ppm: back in the game the camera stands where it stood, so the two pictures are alike.
    void expectTheCameraWhereItWas(const std::function<std::string(const std::string&)>& played,
                                   const std::string& wheel) {
        TempFolder still;
        still.write("run/play.txt", played(""));
        files.write("run/play.txt", played(wheel));
        ASSERT_EQ(runProgram(still, "play.txt", "-load duel -w 1280 -h 720"), 0) << still.read("run/errors.txt");
        ASSERT_EQ(run("play.txt", "-load duel -w 1280 -h 720"), 0) << errors();
        const Screenshot without(still.read("run/game.ppm"));
        const Screenshot with(files.read("run/game.ppm"));
        ASSERT_EQ(without.width, 1280);
        ASSERT_EQ(with.width, 1280);
        // Above the line of speech that the launch gives, which the two games time alike only to a frame.
        int differing = 0;
        for (int y = 0; y < 540; ++y)
            for (int x = 0; x < with.width; ++x)
                differing += with.rgb(x, y) != without.rgb(x, y);
        EXPECT_EQ(differing, 0);
    }
    /// A commander signed in whose profile, saved before the game bound the spearhead and screen strike groups to Z
    /// and X, has Move on Z and Guard on X: both strike groups are left without a key.
    void signInWithMoveOnZAndGuardOnX() {
        files.write("run/name.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 quit\n");
        ASSERT_EQ(run("name.txt"), 0) << errors();
        const std::string profile = "Profiles/Profile1/playercfg.lua";
        std::string kept = files.read(profile);
        const std::string noKeys = "keys = {},";
        ASSERT_NE(kept.find(noKeys), kept.npos) << kept;
        kept.replace(kept.find(noKeys), noKeys.size(),
                     "keys = { [1] = { [1] = 2, [2] = 9, [3] = 0, [4] = 0, [5] = \"Move\", [6] = { [1] = 90 } }, "
                     "[2] = { [1] = 5, [2] = 11, [3] = 0, [4] = 0, [5] = \"Guard\", [6] = { [1] = 88 } } },");
        files.write(profile, kept);
    }

    static int count(const std::string& text, const std::string& part) {
        int found = 0;
        for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
            ++found;
        return found;
    }

    TempFolder files;
};

TEST_F(PlayedMenus, TheFirstStartAsksForANameAndTheSecondSignsTheSameCommanderIn) {
    play("first-start.txt");
    ASSERT_EQ(run("first-start.txt"), 0) << errors();
    EXPECT_THAT(log(), HasSubstr("Creating new profile name:Corvan"));
    EXPECT_THAT(files.read("run/main-menu.ppm"), testing::StartsWith("P6\n"));

    play("second-start.txt");
    ASSERT_EQ(run("second-start.txt"), 0) << errors() << "\nthe main menu comes first, without a name asked";
    EXPECT_EQ(count(log(), "Creating new profile"), 0) << log();
    EXPECT_THAT(log(), HasSubstr("Using player profile Corvan"));
}

// The effects set on the options screen are kept in the profile's effects table; the screen shows them again at the
// next start, so that turning one back on keeps the others as they were.
TEST_F(PlayedMenus, TheEffectsOfTheOptionsScreenAreKeptInTheProfile) {
    play("effects-options.txt");
    ASSERT_EQ(run("effects-options.txt"), 0) << errors();
    const auto effects = [&] {
        const std::string kept = files.read("Profiles/Profile1/playercfg.lua");
        const std::size_t table = kept.find("FXOptions");
        return table == kept.npos ? std::string() : kept.substr(table, kept.find('}', table) - table);
    };
    for (const char* value :
         {"shadows = 0", "lightLOD = 3", "hyperspaceQuality = 0", "damageFX = 0", "goblins = 0", "autoLOD = 0"})
        EXPECT_THAT(effects(), HasSubstr(value)) << effects();

    files.write("run/again.txt", "0.5 click btnOptions\n0.8 click btnShadows\n1 click btnApply\n1.3 click btnBack\n"
                                 "1.5 quit\n");
    ASSERT_EQ(run("again.txt"), 0) << errors();
    for (const char* value :
         {"shadows = 1", "lightLOD = 3", "hyperspaceQuality = 0", "damageFX = 0", "goblins = 0", "autoLOD = 0"})
        EXPECT_THAT(effects(), HasSubstr(value)) << effects();
}

// A binding given new keys on the options screen is kept in the profile, and the next game runs it from them: with the
// two frigates of the outpost in a band box, O brings up the move disc that M did, and a click gives the move.
TEST_F(PlayedMenus, AKeyChangedOnTheOptionsScreenIsKeptAndRunsItsCommandInTheNextGame) {
    play("rekey.txt");
    ASSERT_EQ(run("rekey.txt"), 0) << errors();
    EXPECT_NE(files.read("run/taken.ppm"), files.read("run/changed.ppm"));
    const std::string kept = files.read("Profiles/Profile1/playercfg.lua");
    const std::size_t controls = kept.find("ControlsOptions");
    ASSERT_NE(controls, kept.npos) << kept;
    EXPECT_THAT(kept.substr(controls, kept.find("FXOptions") - controls),
                testing::ContainsRegex("\\[5\\] = \"Move\",\\s*\\[6\\] = \\{\\s*\\[1\\] = 79,"));

    files.write("run/game.txt", "1 wheel 1\n"
                                "3 drag 326 312 460 348\n"  // a band box round the two frigates
                                "3.5 key OKEY\n"
                                "4 click 300 360\n"
                                "5 quit\n");
    ASSERT_EQ(run("game.txt", "-w 1280 -h 720 -load outpost -recordTo game.rec"), 0) << errors();
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0), testing::ElementsAre(OrderType::Move));
}

// A profile saved before the game bound the spearhead and screen strike groups to Z and X, with Move on Z and Guard on
// X, leaves both without a key. The options screen still lists them, with no key, and gives one of them a key like any
// other row, the other keeping none: the profile keeps it, Move keeps Z, and the next game forms the strike group from
// the new key.
TEST_F(PlayedMenus, ABindingLeftWithoutAKeyIsListedAndTakesOneThatTheNextGameRuns) {
    ASSERT_NO_FATAL_FAILURE(signInWithMoveOnZAndGuardOnX());
    play("keyless.txt");
    ASSERT_EQ(run("keyless.txt", "-w 800 -h 600"), 0) << errors();
    EXPECT_NE(files.read("run/keyless.ppm"), files.read("run/given.ppm"));
    const std::string kept = files.read("Profiles/Profile1/playercfg.lua");
    const std::size_t controls = kept.find("ControlsOptions");
    ASSERT_NE(controls, kept.npos) << kept;
    const std::string keys = kept.substr(controls, kept.find("FXOptions") - controls);
    EXPECT_THAT(keys, testing::ContainsRegex("\\[1\\] = 46,[^}]*\\[6\\] = \\{\\s*\\[1\\] = 79,")) << keys;
    EXPECT_THAT(keys, testing::ContainsRegex("\\[5\\] = \"Move\",\\s*\\[6\\] = \\{\\s*\\[1\\] = 90,")) << keys;
    EXPECT_THAT(keys, testing::ContainsRegex("\\[1\\] = 47,[^}]*\\[6\\] = \\{\\},")) << "the screen group has none";

    files.write("run/game.txt", "1 wheel 1\n"
                                "3 drag 326 312 460 348\n"  // a band box round the two frigates
                                "3.5 key OKEY\n"
                                "5 quit\n");
    ASSERT_EQ(run("game.txt", "-w 1280 -h 720 -load outpost -recordTo game.rec"), 0) << errors();
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0), testing::ElementsAre(OrderType::FormStrikeGroup));
}

// Move gives up Z and the keyless spearhead row takes it, both in one Apply: the changes run in the order they were
// made, so Move is kept on U and the spearhead is back on its own Z, which no other binding keeps.
TEST_F(PlayedMenus, AKeylessBindingTakesTheKeyAnotherRowGaveUpInTheSameApply) {
    ASSERT_NO_FATAL_FAILURE(signInWithMoveOnZAndGuardOnX());
    play("handed.txt");
    ASSERT_EQ(run("handed.txt", "-w 800 -h 600"), 0) << errors();
    const std::string kept = files.read("Profiles/Profile1/playercfg.lua");
    const std::size_t controls = kept.find("ControlsOptions");
    ASSERT_NE(controls, kept.npos) << kept;
    const std::string keys = kept.substr(controls, kept.find("FXOptions") - controls);
    EXPECT_THAT(keys, testing::ContainsRegex("\\[5\\] = \"Move\",\\s*\\[6\\] = \\{\\s*\\[1\\] = 85,")) << keys;
    // The profile keeps only what differs from the game's own keys: the spearhead back on Z is not among them, as a
    // spearhead left without a key would be.
    EXPECT_EQ(keys.find("[1] = 46,"), keys.npos) << keys;
    const std::regex onZ("\\[6\\] = \\{\\s*\\[1\\] = 90,");
    EXPECT_EQ(std::distance(std::sregex_iterator(keys.begin(), keys.end(), onZ), std::sregex_iterator()), 0)
        << "no other binding keeps Z; " << keys;
}

// The options screen opened again asks for a fresh choice of binding: "Change key" then changes none, and O given
// after it is kept for nothing, whereas the row chosen in the screen's last opening would have taken it.
TEST_F(PlayedMenus, TheOptionsScreenOpenedAgainChangesNoKeyUntilABindingIsChosenAfresh) {
    files.write("run/again.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 click btnOptions\n1.5 click key2\n"
                                 "1.8 click btnBack\n2.1 click btnOptions\n2.4 click btnRekey\n2.6 key OKEY\n"
                                 "2.9 click btnApply\n3.2 click btnBack\n3.5 quit\n");
    ASSERT_EQ(run("again.txt"), 0) << errors();
    const std::string kept = files.read("Profiles/Profile1/playercfg.lua");
    EXPECT_THAT(kept, testing::Not(testing::ContainsRegex("\\[6\\] = \\{\\s*\\[1\\] = 79,"))) << kept;
}

// The key list scrolls with the wheel under the pointer, and only there: the rows that the clicks pick after it are
// the ones the wheel brought under the pointer, as the profile's keys tell, and it stays scrolled while a binding
// changes.
TEST_F(PlayedMenus, TheOptionsKeyListScrollsWithTheWheelUnderThePointer) {
    play("options-wheel.txt");
    ASSERT_EQ(run("options-wheel.txt", "-w 800 -h 600"), 0) << errors();
    const std::string kept = files.read("Profiles/Profile1/playercfg.lua");
    const std::size_t controls = kept.find("ControlsOptions");
    ASSERT_NE(controls, kept.npos) << kept;
    const std::string keys = kept.substr(controls, kept.find("FXOptions") - controls);
    EXPECT_THAT(keys, testing::ContainsRegex("\\[5\\] = \"Harvest\",\\s*\\[6\\] = \\{\\s*\\[1\\] = 79,"));
    EXPECT_THAT(keys, testing::ContainsRegex("\\[5\\] = \"Dock\",\\s*\\[6\\] = \\{\\s*\\[1\\] = 85,"));

    EXPECT_NE(files.read("run/top.ppm"), files.read("run/scrolled.ppm"));
    EXPECT_EQ(files.read("run/rekeyed.ppm"), files.read("run/beside.ppm")) << "the wheel over the button moved nothing";
    // The first three rows, the one under the pointer among them, read as before once the wheel brought them back.
    const Screenshot top(files.read("run/top.ppm"));
    const Screenshot again(files.read("run/top-again.ppm"));
    ASSERT_FALSE(top.empty());
    ASSERT_EQ(again.width, top.width);
    int differing = 0;
    for (int y = 162; y < 222; ++y)
        for (int x = 572; x < 730; ++x)
            differing += top.rgb(x, y) != again.rgb(x, y);
    EXPECT_EQ(differing, 0);
}

// The key list reads in two straight columns, what each binding does against the left edge of the list and its keys
// against the right, whatever their widths ("Escape", "M", "Ctrl+A"): in each row of text the first lit pixel and the
// last stand where those of the other rows stand, give or take the sides of the letters.
TEST_F(PlayedMenus, TheOptionsKeyListShowsItsActionsAndKeysInStraightColumns) {
    files.write("run/play.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 click btnOptions\n1.5 hover 100 560\n"
                                "2 screenshot keys.ppm\n2.1 quit\n");
    ASSERT_EQ(run("play.txt", "-w 800 -h 600"), 0) << errors();
    const Screenshot shot(files.read("run/keys.ppm"));
    ASSERT_EQ(shot.width, 800);
    // The list's rows, short of its scroll bar, from its top to its bottom.
    constexpr int kLeft = 566, kRight = 725, kTop = 160, kBottom = 405;
    const auto lit = [&](int x, int y) { return shot.channel(x, y, 0) + shot.channel(x, y, 1) > 300; };
    struct Band {
        int top = 0, bottom = 0, first = kRight, last = kLeft;
    };
    std::vector<Band> bands;
    bool inText = false;
    for (int y = kTop; y < kBottom; ++y) {
        bool any = false;
        for (int x = kLeft; x < kRight; ++x)
            if (lit(x, y)) {
                if (!inText && !any)
                    bands.push_back({y, y});
                any = true;
                bands.back().first = std::min(bands.back().first, x);
                bands.back().last = std::max(bands.back().last, x);
            }
        if (any)
            bands.back().bottom = y;
        inText = any;
    }
    std::erase_if(bands, [](const Band& band) { return band.bottom - band.top < 7; });  // a row cut at the bottom
    ASSERT_GE(bands.size(), 8u);
    const auto [lowestFirst, highestFirst] = std::ranges::minmax(bands, {}, &Band::first);
    const auto [lowestLast, highestLast] = std::ranges::minmax(bands, {}, &Band::last);
    EXPECT_LE(highestFirst.first - lowestFirst.first, 2) << "the actions start at the row at " << highestFirst.top;
    EXPECT_LE(highestLast.last - lowestLast.last, 2) << "the keys end at the row at " << lowestLast.top;
}

// A key changed, and then the restart that a new display offers declined: Escape still leaves the options screen, the
// keys' frame, done with its key, does not take the keyboard back when the question goes.
TEST_F(PlayedMenus, EscapeLeavesTheOptionsAfterAKeyIsChangedAndTheRestartDeclined) {
    files.write("run/play.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 click btnOptions\n1.5 click key1\n"
                                "1.7 click btnRekey\n1.9 key OKEY\n2.2 click btnWindowMode\n2.5 click btnApply\n"
                                "3 click btnNo\n3.4 screenshot answered.ppm\n3.6 key ESCKEY\n4 screenshot escaped.ppm\n"
                                "4.2 quit\n");
    ASSERT_EQ(run("play.txt", "", Window::LeftToTheProgram), 0) << errors();
    ASSERT_FALSE(files.read("run/answered.ppm").empty());
    EXPECT_NE(files.read("run/answered.ppm"), files.read("run/escaped.ppm")) << "Escape left the options";
}

// Keys too long for their row at the smallest size leave the row its action: given Shift+Ctrl+Alt+PageDown, the
// first row still shows what it does in its left half as it did, and the keys' end, PageDown, beside the scroll bar.
TEST_F(PlayedMenus, AKeyListRowWithLongKeysStillShowsItsAction) {
    files.write("run/play.txt",
                "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 click btnOptions\n1.5 click key1\n"
                "1.6 hover 100 560\n1.8 screenshot before.ppm\n2 click btnRekey\n"
                "2.2 keydown CONTROLKEY\n2.3 keydown SHIFTKEY\n2.4 keydown ALTKEY\n2.5 key PAGEDOWNKEY\n"
                "2.7 keyup ALTKEY\n2.8 keyup SHIFTKEY\n2.9 keyup CONTROLKEY\n3 hover 100 560\n"
                "3.2 screenshot after.ppm\n3.3 quit\n");
    ASSERT_EQ(run("play.txt", "-w 800 -h 600"), 0) << errors();
    const Screenshot before(files.read("run/before.ppm"));
    const Screenshot after(files.read("run/after.ppm"));
    ASSERT_EQ(before.width, 800);
    ASSERT_EQ(after.width, 800);
    // The first row, between the list's left edge and the middle of its rows.
    constexpr int kLeft = 566, kMiddle = 640, kTop = 160, kBottom = 178;
    const auto lit = [](const Screenshot& shot, int x, int y) {
        return shot.channel(x, y, 0) + shot.channel(x, y, 1) > 300;
    };
    int litBefore = 0, differing = 0;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kMiddle; ++x) {
            litBefore += lit(before, x, y);
            differing += lit(before, x, y) != lit(after, x, y);
        }
    EXPECT_GT(litBefore, 20) << "the action shows in the first row";
    EXPECT_EQ(differing, 0) << "and still shows with the long keys";
    EXPECT_NE(files.read("run/before.ppm"), files.read("run/after.ppm")) << "the keys changed";
}

// The wheel that the options' key list takes, over a game, is that list's alone: back in the game the camera stands
// where it stood before, as in the same game played without the wheel, and does not zoom in to the mothership.
TEST_F(PlayedMenus, TheWheelOverTheKeyListOfTheOptionsInAGameLeavesTheCameraWhereItWas) {
    const auto played = [](const std::string& wheel) {
        return "0.5 hover 10 590\n2 key F10KEY\n2.5 click btnOptions\n3 hover 650 211\n" + wheel +
               "3.5 click btnBack\n4 click btnResume\n4.5 hover 400 300\n7 screenshot game.ppm\n7.1 quit\n";
    };
    expectTheCameraWhereItWas(played, "3.2 wheel 5\n");
}

// The wheel over the build and the research windows, where no list of theirs lies (beside the title), stays with the
// window as it does over its lists: closed again, the camera stands where it stood, as in the game played without it.
TEST_F(PlayedMenus, TheWheelOverAnEmptyPartOfTheBuildOrResearchWindowLeavesTheCameraWhereItWas) {
    for (const std::string window : {"btnBuild", "btnResearch"}) {
        SCOPED_TRACE(window);
        const auto played = [&](const std::string& wheel) {
            return "0.5 hover 10 590\n2 click " + window + "\n2.5 hover 350 50\n" + wheel +
                   "3.5 click btnClose\n4 hover 400 300\n6.5 screenshot game.ppm\n6.6 quit\n";
        };
        expectTheCameraWhereItWas(played, "3 wheel 5\n");
    }
}

// The in-game menu holds the game still behind it: the wheel beside the menu zooms the camera no more than the pan keys
// move it, and once the menu is closed the camera stands where it stood, as in the game played without the wheel.
TEST_F(PlayedMenus, TheWheelBesideTheInGameMenuLeavesTheCameraWhereItWas) {
    const auto played = [](const std::string& wheel) {
        return "0.5 hover 10 590\n2 key F10KEY\n2.5 hover 100 300\n" + wheel +
               "3.5 key ESCKEY\n4 hover 400 300\n6.5 screenshot game.ppm\n6.6 quit\n";
    };
    expectTheCameraWhereItWas(played, "3 wheel 5\n");
}

// While "Change key" waits for a key over a game, the keys' frame holds the keyboard focus and hears the wheel: back in
// the game the camera stands where it stood, as in the same game played without the wheel.
TEST_F(PlayedMenus, TheWheelWhileTheOptionsWaitForAKeyInAGameLeavesTheCameraWhereItWas) {
    const auto played = [](const std::string& wheel) {
        return "0.5 hover 10 590\n2 key F10KEY\n2.5 click btnOptions\n3 click 650 211\n3.2 click btnRekey\n"
               "3.4 hover 400 300\n" +
               wheel + "3.8 key ESCKEY\n4 click btnBack\n4.5 click btnResume\n5 hover 400 300\n" +
               "7.5 screenshot game.ppm\n7.6 quit\n";
    };
    expectTheCameraWhereItWas(played, "3.5 wheel 5\n");
}

// A click elsewhere after "Change key" ends the wait for a key: the screen asks for none, as before the button was
// pressed, and Escape leaves it as its Back button does.
TEST_F(PlayedMenus, TheOptionsScreenStopsAskingForAKeyOnceAClickTakesTheFocusElsewhere) {
    files.write("run/elsewhere.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 click btnOptions\n"
                                     "1.5 click key4\n1.8 screenshot asked-none.ppm\n"
                                     "2 click btnRekey\n2.2 click key2\n2.4 click key4\n2.7 screenshot cancelled.ppm\n"
                                     "2.9 key ESCKEY\n3.2 screenshot left.ppm\n3.4 quit\n");
    ASSERT_EQ(run("elsewhere.txt"), 0) << errors();
    EXPECT_TRUE(files.read("run/asked-none.ppm") == files.read("run/cancelled.ppm")) << "no key is asked for any more";
    EXPECT_NE(files.read("run/cancelled.ppm"), files.read("run/left.ppm")) << "Escape left the options";
}

// Of two commanders, the one chosen in the list is deleted with its folder once the question is answered yes; the one
// signed in stays, and is the one the next start signs in. Deleting the one signed in, the last, asks for a new one.
TEST_F(PlayedMenus, TheProfileChooserDeletesTheChosenCommanderAfterAskingYes) {
    play("delete-profile.txt");
    ASSERT_EQ(run("delete-profile.txt"), 0) << errors();
    EXPECT_FALSE(std::filesystem::exists(files / "Profiles/Profile1")) << "Corvan's folder is gone";
    EXPECT_TRUE(std::filesystem::exists(files / "Profiles/Profile2/name.dat"));
    EXPECT_NE(files.read("run/question.ppm"), files.read("run/after.ppm")) << "the question closed on Yes";

    files.write("run/again.txt", "0.5 click btnProfile\n1 click profile1\n1.2 click btnLogIn\n1.5 quit\n");
    ASSERT_EQ(run("again.txt"), 0) << errors();
    EXPECT_THAT(log(), HasSubstr("Using player profile Brannoc"));
    EXPECT_THAT(log(), Not(HasSubstr("Corvan")));

    // The last commander, signed in, deleted: a game needs one, so a new name is asked for, as at the first start.
    files.write("run/last.txt", "0.5 click btnProfile\n0.8 click profile1\n1 click btnDeleteProfile\n"
                                "1.3 click btnYes\n1.6 type Tamsin\n2 key ENTERKEY\n2.4 click btnCampaign\n"
                                "2.6 quit\n");
    ASSERT_EQ(run("last.txt"), 0) << errors();
    EXPECT_FALSE(std::filesystem::exists(files / "Profiles/Profile2"));
    EXPECT_THAT(log(), HasSubstr("Creating new profile name:Tamsin"));
}

// Escape answers a question as its No does and closes only the question: the commander asked about is kept, and the
// chooser under the question is still there for its Back; the main menu's quit question goes the same way.
TEST_F(PlayedMenus, EscapeAnswersAQuestionNoAndLeavesTheScreenUnderIt) {
    play("escape-question.txt");
    ASSERT_EQ(run("escape-question.txt"), 0) << errors();
    EXPECT_TRUE(std::filesystem::exists(files / "Profiles/Profile1/name.dat")) << "Corvan is kept";
    EXPECT_TRUE(std::filesystem::exists(files / "Profiles/Profile2/name.dat"));
    EXPECT_NE(files.read("run/question.ppm"), files.read("run/kept.ppm")) << "the question closed";
    EXPECT_NE(files.read("run/quit-question.ppm"), files.read("run/main-menu.ppm")) << "the quit question closed";
}

// Escape over the opening movie cuts it short, as the movie's own keys do, and the mission selection under it does not
// take the press as well: the mission loads within a second, long before the movie would have ended.
TEST_F(PlayedMenus, EscapeCutsTheOpeningMovieShortAndNothingUnderIt) {
    play("escape-movie.txt");
    ASSERT_EQ(run("escape-movie.txt"), 0) << errors();
    EXPECT_THAT(log(), HasSubstr("Starting Level: m01_picket"));
}

// The set-up's chat lies along the right edge of its panel, its list's scroll bar above the Send button: at every size
// both keep the brass line of their right border, which a clip rounded apart from the drawing cut off at some sizes.
TEST(PlayedSetupChat, TheScrollBarAndTheSendButtonKeepTheirRightBordersAtEverySize) {
    struct Size {
        int width, height;
        int borderColumn;  // the last pixel inside the panel's content, at canvas x 752
        double scale;      // pixels to a canvas unit
    };
    const auto brass = [](int r, int g, int b) { return r > 150 && g > 120 && b < 100; };
    for (const Size size : {Size{1280, 720, 1061, 1.2}, Size{1920, 1080, 1593, 1.8}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        TempFolder files;
        files.write("run/play.txt", playedFile("setup-chat.txt"));
        const ProgramResult result = ProgramRun::game(files / "run")
                                         .arguments("-windowed -noWarnings -w " + std::to_string(size.width) + " -h " +
                                                    std::to_string(size.height))
                                         .played("play.txt")
                                         .run();
        ASSERT_TRUE(result.succeeded()) << name << ": " << result;
        const Screenshot shot = result.screenshot("chat.ppm");
        ASSERT_EQ(shot.width, size.width) << name;
        const auto rows = [&](int top, int bottom) {
            return std::pair{static_cast<int>(top * size.scale), static_cast<int>(bottom * size.scale)};
        };
        // The list from canvas y 12 to 46, the button from 52 to 76, a little inside their ends.
        for (const auto& [what, band] : {std::pair{"the scroll bar", rows(14, 44)}, std::pair{"Send", rows(54, 74)}}) {
            const int lit = shot.count(size.borderColumn, band.first, size.borderColumn + 1, band.second, brass);
            EXPECT_EQ(lit, band.second - band.first) << name << ": the right border of " << what;
        }
    }
}

// A line of the set-up's chat too long for its list's width is shown whole, over two rows of text: the newest line's
// row, selected, is that much taller than a row of one line (20 canvas units). A window made larger lays the rows out
// again in the fonts of its size: a line that filled one row takes two there, and the list looks as that of a window
// opened at that size.
TEST(PlayedSetupChat, ALongLineTakesTheRowsItNeedsAtEverySize) {
    const std::string chat = playedFile("setup-chat-long.txt");
    ASSERT_FALSE(chat.empty());
    TempFolder resized;
    TempFolder opened;
    resized.write("run/play.txt", chat + "22.5 resize 1920 1080\n23.5 screenshot large.ppm\n23.6 quit\n");
    opened.write("run/play.txt", chat + "23.5 screenshot large.ppm\n23.6 quit\n");
    const auto play = [](const TempFolder& files, const std::string& size) {
        return ProgramRun::game(files / "run").arguments("-windowed -noWarnings " + size).played("play.txt").run();
    };
    const ProgramResult first = play(resized, "-w 1280 -h 720");
    ASSERT_TRUE(first.succeeded()) << first;
    const ProgramResult second = play(opened, "-w 1920 -h 1080");
    ASSERT_TRUE(second.succeeded()) << second;

    // The selected row's amber down a column of the list (canvas x 700), from the top of the screen to below the list.
    const auto amber = [](int r, int g, int b) { return r > 120 && g > 70 && g < 120 && b < 50; };
    const auto rowHeight = [&](const Screenshot& shot, int bar, double scale) {
        const int column = bar + static_cast<int>(700 * scale);
        return shot.count(column, 0, column + 1, static_cast<int>(50 * scale), amber) / scale;
    };
    const Screenshot longLine = first.screenshot("chat.ppm");
    const Screenshot filled = first.screenshot("filled.ppm");
    ASSERT_EQ(longLine.width, 1280);
    EXPECT_GT(rowHeight(longLine, 160, 1.2), 26) << "two rows of text";
    EXPECT_LT(rowHeight(filled, 160, 1.2), 21) << "one row of text";

    const Screenshot large = first.screenshot("large.ppm");
    const Screenshot fresh = second.screenshot("large.ppm");
    ASSERT_EQ(large.width, 1920);
    ASSERT_EQ(fresh.width, 1920);
    EXPECT_GT(rowHeight(fresh, 240, 1.8), 26) << "the filled line takes two rows in the larger fonts";
    EXPECT_GT(rowHeight(large, 240, 1.8), 26) << "and so it does once the window is made larger";
    // The list, canvas x 424 to 744 and y 12 to 46, at 1.8 pixels a unit beside a bar of 240.
    int differing = 0;
    for (int y = 12 * 18 / 10; y < 46 * 18 / 10; ++y)
        for (int x = 240 + 424 * 18 / 10; x < 240 + 744 * 18 / 10; ++x)
            differing += large.rgb(x, y) != fresh.rgb(x, y);
    EXPECT_EQ(differing, 0);
}

// No two fleets of the set-up wear one colour: the player's colour steps past the one that the computer wears, and a
// computer that takes a place whose colour the player chose meanwhile wears one that nobody wears. The swatches of the
// three fleets, at canvas x 577 and y 197, 229 and 261.
TEST_F(PlayedMenus, EachFleetOfTheSetUpWearsAColourOfItsOwn) {
    play("setup-colours.txt");
    ASSERT_EQ(run("setup-colours.txt", "-w 800 -h 600"), 0) << errors();
    const Screenshot setup(files.read("run/colours.ppm"));
    ASSERT_EQ(setup.width, 800);
    std::vector<std::string> swatches;
    for (const int y : {197, 229, 261})
        swatches.emplace_back(setup.rgb(577, y));
    const auto reefGreen = std::string{char(51), char(153), char(71)};
    EXPECT_EQ(swatches[0], reefGreen) << "the player's fleet stepped past the computer's red";
    EXPECT_NE(swatches[0], swatches[1]);
    EXPECT_NE(swatches[0], swatches[2]);
    EXPECT_NE(swatches[1], swatches[2]);
}

// The shipyard's and the research menu's buttons at the foot of their panel lie inside it whole: at 1920 by 1080 the
// Close button's bottom border shows under it, along its width (canvas x 654 to 770, y 530 to 536).
TEST(PlayedGameMenus, TheShipyardAndTheResearchMenuShowTheirButtonsWhole) {
    TempFolder files;
    files.write("run/play.txt", "1 click btnBuild\n2 screenshot build.ppm\n2.2 click btnClose\n2.5 click btnResearch\n"
                                "3.5 screenshot research.ppm\n3.6 quit\n");
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -noWarnings -w 1920 -h 1080 -load outpost")
                                     .played("play.txt")
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    const auto brass = [](int r, int g, int b) { return r > 120 && g > 100 && b < 90; };
    for (const char* shot : {"build.ppm", "research.ppm"}) {
        const Screenshot screen = result.screenshot(shot);
        ASSERT_EQ(screen.width, 1920) << shot;
        EXPECT_GT(screen.count(240 + 654 * 18 / 10, 530 * 18 / 10, 240 + 770 * 18 / 10, 536 * 18 / 10, brass), 150)
            << shot << ": the Close button's bottom border";
    }
}

// The events screen of a skirmish, which no script writes to, lists the fighter built: its first row, empty while
// nothing had happened, holds a line of white text once the fighter is out.
TEST_F(PlayedMenus, TheEventsScreenOfASkirmishListsWhatTheGameDid) {
    play("events.txt");
    ASSERT_EQ(run("events.txt", "-load duel -w 1280 -h 720"), 0) << errors();
    const auto white = [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; };
    const Screenshot before(files.read("run/before.ppm"));
    const Screenshot after(files.read("run/after.ppm"));
    ASSERT_EQ(before.width, 1280);
    ASSERT_EQ(after.width, 1280);
    // The first row of the list, from canvas y 244 to 260 over the screen's width, at 1.2 pixels a unit.
    EXPECT_EQ(before.count(752, 292, 1090, 312, white), 0);
    EXPECT_GT(after.count(752, 292, 1090, 312, white), 100);
}

// The in-game menu's panel runs from canvas y 124 to 468, edges that fall inside a pixel row at 1920 by 1080: its brass
// top and bottom lines are one whole row each at every size, along the panel's width, as the clip keeps them.
TEST(PlayedInGameMenu, ThePanelKeepsItsTopAndBottomBordersWholeAtEverySize) {
    struct Size {
        int width, height;
        int topRow, bottomRow;  // the rows of the brass lines
        int left, right;        // the columns between the side borders
    };
    const auto brass = [](int r, int g, int b) { return r > 150 && g > 120 && b < 100; };
    for (const Size size : {Size{1280, 720, 149, 561, 486, 794}, Size{1920, 1080, 223, 841, 728, 1192}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        TempFolder files;
        files.write("run/play.txt", "0.5 hover 10 590\n8 key F10KEY\n9 screenshot menu.ppm\n9.1 quit\n");
        const ProgramResult result = ProgramRun::game(files / "run")
                                         .arguments("-windowed -noWarnings -load duel -w " +
                                                    std::to_string(size.width) + " -h " + std::to_string(size.height))
                                         .played("play.txt")
                                         .run();
        ASSERT_TRUE(result.succeeded()) << name << ": " << result;
        const Screenshot shot = result.screenshot("menu.ppm");
        ASSERT_EQ(shot.width, size.width) << name;
        const int across = size.right - size.left;
        for (const auto& [what, row] : {std::pair{"top", size.topRow}, std::pair{"bottom", size.bottomRow}}) {
            EXPECT_EQ(shot.count(size.left, row, size.right, row + 1, brass), across) << name << ": the " << what;
            EXPECT_EQ(shot.count(size.left, row + 1, size.right, row + 2, brass), 0) << name << ": one row " << what;
        }
    }
}

/// Computers fight a duel from a script, as `make watch` starts one.
constexpr const char* kWatchScript = "function SCRIPT_Before() SetGameType(\"Deathmatch\") SetSkirmishLevel(\"duel\") "
                                     "return 1 end\n"
                                     "function SCRIPT_Connect() for slot = 0, 1 do SetPlayerToAI(slot) "
                                     "SetPlayerTeam(slot, slot) end end\n"
                                     "function SCRIPT_GameStart() end\n"
                                     "function SCRIPT_After() return 0 end\n";

// A normal start from an empty user folder and a scripted one: neither logs anything that reads as a fault.
TEST_F(PlayedMenus, AFirstStartAndAScriptedStartLogNoErrorOrWarning) {
    const std::pair<const char*, const char*> starts[] = {{"", "Creating new profile name:Corvan"},
                                                          {"-Init watch.lua", "Starting Level: duel"}};
    for (const auto& [options, reached] : starts) {
        TempFolder fresh;
        fresh.write("watch.lua", kWatchScript);
        fresh.write("run/start.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n3 quit\n");
        ASSERT_EQ(runProgram(fresh, "start.txt", options), 0) << options << ": " << fresh.read("run/errors.txt");
        const std::string traces = fresh.read("LogFiles/Velkaris2.log");
        EXPECT_THAT(traces, HasSubstr(reached)) << options;
        for (const char* fault : {"WARNING", "Error", "error", "Failed", "failed", "Unknown", "not played"})
            EXPECT_THAT(traces, Not(HasSubstr(fault))) << options << "\n" << traces;
    }
}

/// The first mission of the campaign, started by a script rather than from the menus; its mission opens with a movie.
constexpr const char* kCampaignScript = "function SCRIPT_Before() SetCampaignLevel(\"longwatch\", \"m01_picket\") "
                                        "return 1 end\n"
                                        "function SCRIPT_Connect() end\n"
                                        "function SCRIPT_GameStart() end\n"
                                        "function SCRIPT_After() return 0 end\n";

// A front end run by script loads the same screens and services as the menus: its game shows the loading screen,
// and its campaign's movies play (the opening movie is a deep blue, where the mission's first view is a violet haze).
TEST_F(PlayedMenus, AGameStartedByScriptShowsTheLoadingScreenAndItsCampaignPlaysItsMovies) {
    std::ifstream campaign(builtDataFolder() / "leveldata/campaign/longwatch.campaign");
    std::string text(std::istreambuf_iterator<char>(campaign), {});
    const std::string kept = "postlevel = leaveMission,";
    ASSERT_NE(text.find(kept), text.npos);
    text.insert(text.find(kept) + kept.size(),
                "\n        postload = function() playAnimatic(\"data:movies/opening.webm\", 0, 0) end,");
    overlay("leveldata/campaign/longwatch.campaign", text);
    files.write("campaign.lua", kCampaignScript);
    files.write("run/script.txt", "3 screenshot movie.ppm\n3.1 quit\n");
    ASSERT_EQ(run("script.txt", overlayOption() + " -w 800 -h 600 -Init campaign.lua"), 0) << errors();
    EXPECT_THAT(log(), HasSubstr("Starting Level: m01_picket"));
    EXPECT_THAT(log(), Not(HasSubstr("LoadingScreen screen does not exist")));
    const Screenshot movie(files.read("run/movie.ppm"));
    ASSERT_EQ(movie.width, 800);
    EXPECT_GT(movie.count(500, 100, 780, 500, [](int r, int g, int b) { return b > 150 && r < 40 && g < 130; }), 40000)
        << "the movie is shown";
}

/// A TGA picture of one colour, as a level's picture may be.
std::string onePictureColour(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::string file(18, '\0');
    file[2] = 2;  // true colour, uncompressed
    file[12] = char(width & 0xFF), file[13] = char(width >> 8);
    file[14] = char(height & 0xFF), file[15] = char(height >> 8);
    file[16] = 32, file[17] = 8;  // bits a pixel, of them alpha
    for (int pixel = 0; pixel < width * height; ++pixel)
        file += {char(blue), char(green), char(red), char(0xFF)};
    return file;
}

// A level with a picture beside it, of its name ending in ".tga": the loading screen shows it behind its texts.
TEST_F(PlayedMenus, TheLoadingScreenShowsTheLevelsPicture) {
    std::ifstream duel(builtDataFolder() / "leveldata/multiplayer/deathmatch/duel.level");
    std::string level(std::istreambuf_iterator<char>(duel), {});
    ASSERT_NE(level.find("levelDesc = \"Duel\""), level.npos);
    level.replace(level.find("levelDesc = \"Duel\""), 18, "levelDesc = \"Vista\"");
    overlay("leveldata/multiplayer/deathmatch/vista.level", level);
    overlay("leveldata/multiplayer/deathmatch/vista.tga", onePictureColour(64, 64, 255, 0, 255));
    files.write("run/vista.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 click btnSkirmish\n1.6 click level_vista\n"
                                 "2.2 click btnStart\n3.5 screenshot loading.ppm\n4 quit\n");
    ASSERT_EQ(run("vista.txt", overlayOption() + " -w 800 -h 600"), 0) << errors();
    EXPECT_THAT(log(), HasSubstr("Starting Level: vista"));
    const Screenshot loading(files.read("run/loading.ppm"));
    ASSERT_EQ(loading.width, 800);
    EXPECT_GT(loading.count(0, 0, 800, 140, [](int r, int g, int b) { return r > 240 && g < 20 && b > 240; }), 100000)
        << "the picture fills the screen behind the level's name";
}

// At the smallest window the set-up's seats that the level has no room for say so whole: in a 640 by 480 window their
// words end clear of the right edge of the name's column (near x 262), where a longer text was cut.
TEST_F(PlayedMenus, TheSeatsALevelHasNoRoomForSayItWholeInTheSmallestWindow) {
    files.write("run/setup.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n1.2 click btnSkirmish\n1.6 click level_duel\n"
                                 "2.5 screenshot setup.ppm\n2.6 quit\n");
    ASSERT_EQ(run("setup.txt", "-w 640 -h 480"), 0) << errors();
    const Screenshot setup(files.read("run/setup.ppm"));
    ASSERT_EQ(setup.width, 640);
    // The four seats of the duel's level beyond its two, under the two fleets: their names' bright text.
    for (const int top : {200, 225, 250, 275}) {
        int right = 0;
        for (int y = top; y < top + 15; ++y)
            for (int x = 180; x < 300; ++x)
                if (setup.channel(x, y, 0) > 150 && setup.channel(x, y, 1) > 150 && setup.channel(x, y, 2) > 150)
                    right = std::max(right, x);
        EXPECT_GT(right, 220) << "the seat at " << top << " is named";
        EXPECT_LT(right, 254) << "the seat at " << top << " ends clear of its column's edge";
    }
}

/// The run's rules kill the computer player after a second and declare the game over, so the game is won.
constexpr const char* kQuickRules = "function OnInit()\n"
                                    "    Rule_AddInterval(\"finish\", 1)\n"
                                    "end\n"
                                    "function finish()\n"
                                    "    Rule_Remove(\"finish\")\n"
                                    "    Player_Kill(1)\n"
                                    "    setGameOver()\n"
                                    "end\n";

TEST_F(PlayedMenus, ASkirmishSetUpInTheMenusStartsIsRecordedAndLeadsBackToTheMainMenuForASecondGame) {
    overlay("scripts/quickend.lua", kQuickRules);
    play("skirmish.txt");
    ASSERT_EQ(run("skirmish.txt", overlayOption() + " -scriptFile data:scripts/quickend.lua -recordTo last.rec"), 0)
        << errors();
    // The second Start is clicked on the main menu that the first game led back to.
    EXPECT_EQ(count(log(), "Starting Level: duel"), 2) << log();
    EXPECT_EQ(count(log(), "Killing player 1"), 2) << log();
    // The waits a person sees are logged for the bench: the main menu once after the launch, though it is shown again
    // after the first game, and the first step after each Start.
    EXPECT_EQ(count(log(), "Start-up: the main menu "), 1) << log();
    EXPECT_EQ(count(log(), "Start-up: the first step of the game "), 2) << log();

    const ProgramResult replay = ProgramRun("vkr-match")
                                     .workIn(files / "run")
                                     .arguments("--replay last.rec --")
                                     .arguments(overlayOption())
                                     .run();
    EXPECT_TRUE(replay.succeeded()) << replay;
    EXPECT_THAT(replay.output, HasSubstr("steps="));
}

// The game's screens hold dialogs of the same names as the front end's; going, they must not take those along.
TEST_F(PlayedMenus, AfterAGameTheFrontEndStillAsksTellsAndPlaysItsMovies) {
    overlay("scripts/quickend.lua", kQuickRules);
    play("after-a-game.txt");
    ASSERT_EQ(run("after-a-game.txt", overlayOption() + " -scriptFile data:scripts/quickend.lua"), 0)
        << errors() << "\na dialog was not shown";
    EXPECT_THAT(log(), Not(HasSubstr("screen does not exist")));
    EXPECT_THAT(log(), Not(HasSubstr("is not played")));
    EXPECT_THAT(log(), HasSubstr("Starting Level: m01_picket"));
}

TEST_F(PlayedMenus, EscapeLeavesEachScreenOfTheFrontEndAsItsBackButtonDoes) {
    play("escape.txt");
    ASSERT_EQ(run("escape.txt"), 0) << errors() << "\na click found its screen not shown";
    EXPECT_THAT(files.read("run/main-menu-again.ppm"), testing::StartsWith("P6\n"));
    EXPECT_NE(files.read("run/question.ppm"), files.read("run/question-answered.ppm")) << "Escape answered it";
}

// Both starts leave the window mode to the program: the first opens full screen, as a new player's does.
TEST_F(PlayedMenus, OptionsAreKeptInTheProfileAndTheWindowSizeModeAndSmoothingAreAppliedAtTheNextStart) {
    play("options.txt");
    ASSERT_EQ(run("options.txt", "-w 1280 -h 720", Window::LeftToTheProgram), 0)
        << errors() << "\nthe window's size is shown first";
    EXPECT_THAT(log(), HasSubstr("The window is 1280 by 720 pixels, full screen"));
    const std::string kept = files.read("Profiles/Profile1/playercfg.lua");
    EXPECT_THAT(kept, HasSubstr("screenResolutionW = 1366"));
    EXPECT_THAT(kept, testing::ContainsRegex("musicVolume = 0\\.[34]"));
    EXPECT_THAT(kept, HasSubstr("antiAliasing = 0"));

    files.write("run/look.txt", "0.5 screenshot next-start.ppm\n0.6 quit\n");
    ASSERT_EQ(run("look.txt", "", Window::LeftToTheProgram), 0) << errors();
    EXPECT_THAT(files.read("run/next-start.ppm"), testing::StartsWith("P6\n1366 768\n"));
    EXPECT_THAT(log(), HasSubstr("The window is 1366 by 768 pixels, in a window of the desktop"));
    EXPECT_THAT(log(), HasSubstr("Anti-aliasing: off"));
}

// A size chosen over a game waits for the next start, which opens the window with it. Where the command line sizes
// the window, the front end's options show that size, and the profile's own stays through other options applied.
TEST_F(PlayedMenus, ASizeChosenInAGameComesAtTheNextStartAndTheCommandLinesSizeIsTheOneShown) {
    play("game-options.txt");
    ASSERT_EQ(run("game-options.txt"), 0) << errors();
    EXPECT_THAT(files.read("run/game-options.ppm"), testing::StartsWith("P6\n1280 720\n"))
        << "the window keeps its size within the game";
    EXPECT_THAT(files.read("Profiles/Profile1/playercfg.lua"), HasSubstr("screenResolutionW = 1366"));

    files.write("run/sized.txt", "0.5 click btnOptions\n0.8 click btnMusicLess\n1 click btnApply\n"
                                 "1.3 screenshot sized-options.ppm\n1.5 click btnBack\n1.8 quit\n");
    ASSERT_EQ(run("sized.txt", "-w 1024 -h 768"), 0) << errors();
    EXPECT_THAT(files.read("run/sized-options.ppm"), testing::StartsWith("P6\n1024 768\n"));
    EXPECT_THAT(files.read("Profiles/Profile1/playercfg.lua"), HasSubstr("screenResolutionW = 1366"));

    files.write("run/look.txt", "0.5 screenshot next-start.ppm\n0.6 quit\n");
    ASSERT_EQ(run("look.txt"), 0) << errors();
    EXPECT_THAT(files.read("run/next-start.ppm"), testing::StartsWith("P6\n1366 768\n"));
}

/// Mesa's software driver told to hide one extension: the renderer then finds compressed textures missing.
constexpr const char* kNoCompression = "MESA_EXTENSION_OVERRIDE=-GL_EXT_texture_compression_s3tc ";

TEST_F(PlayedMenus, TheRenderersNoticeAboutTheMachineShowsUntilTheProfileDismissesIt) {
    play("machine-notice.txt");
    ASSERT_EQ(run("machine-notice.txt", "", Window::Asked, kNoCompression), 0) << errors();
    EXPECT_THAT(log(), HasSubstr("Creating new profile name:Corvan")) << "the name was typed once the notice was gone";
    play("machine-notice-again.txt");
    ASSERT_EQ(run("machine-notice-again.txt", "", Window::Asked, kNoCompression), 0) << errors();

    files.write("run/none.txt", "0.5 hover btnOk\n1 quit\n");
    EXPECT_EQ(run("none.txt", "", Window::Asked, kNoCompression), 1) << "dismissed for good";
    EXPECT_THAT(errors(), HasSubstr("no shown screen has an element named \"btnOk\""));
    TempFolder other;
    other.write("run/none.txt", "0.5 hover btnOk\n1 quit\n");
    EXPECT_EQ(runProgram(other, "none.txt", "-noVideoErrors", Window::Asked, kNoCompression), 1)
        << "no notice at all when the command line asks for none";
}

// Escape closes a notice as its OK does, and only the notice: the name field under it still takes the name.
TEST_F(PlayedMenus, EscapeClosesTheRenderersNoticeAndLeavesTheNameFieldUnderIt) {
    play("escape-notice.txt");
    ASSERT_EQ(run("escape-notice.txt", "", Window::Asked, kNoCompression), 0) << errors();
    EXPECT_THAT(log(), HasSubstr("Creating new profile name:Corvan")) << "the name was typed once the notice was gone";
}

/// The campaign's two missions and a third that repeats the first, so that a mission past the second can be played.
constexpr const char* kThreeMissions = "Mission = {\n"
                                       "  {directory = \"m02_reprisal\", level = \"m02_reprisal.level\"},\n"
                                       "  {directory = \"m02_reprisal\", level = \"m02_reprisal.level\"},\n"
                                       "  {directory = \"m01_picket\", level = \"m01_picket.level\"},\n"
                                       "}\n";

// The notice of a preview shows only where the command line asks for it, in a mission past the second. It stands in
// the lower right corner above the task bar, clear of the strip at the top where the mission's countdown and message
// are written.
TEST_F(PlayedMenus, APreviewNoticeMarksTheLaterMissionsOnlyWhenAskedFor) {
    overlay("leveldata/campaign/longwatch.campaign", kThreeMissions);
    // the first mission opens with a cinematic, which hides the game's screens until it is skipped
    files.write("run/look.txt", "0.5 key ESCKEY\n2.9 screenshot notice.ppm\n3 hover lblNotForPublic\n3.5 quit\n");
    EXPECT_EQ(run("look.txt", overlayOption() + " -w 800 -h 600 -startingLevel m01_picket -notForPublic"), 0)
        << errors();
    const Screenshot notice(files.read("run/notice.ppm"));
    ASSERT_EQ(notice.width, 800);
    const auto brass = [](int r, int g, int b) { return r == 176 && g == 142 && b == 74; };  // the panel's border
    EXPECT_GT(notice.count(540, 520, 800, 566, brass), 400) << "the notice's frame in the lower right corner";
    EXPECT_EQ(notice.count(0, 0, 800, 60, brass), 0) << "nothing of it in the strip at the top";
    EXPECT_EQ(run("look.txt", overlayOption() + " -startingLevel m01_picket"), 1);
    EXPECT_EQ(run("look.txt", overlayOption() + " -startingLevel m02_reprisal -notForPublic"), 1);
    EXPECT_THAT(errors(), HasSubstr("lblNotForPublic"));
}

/// The first mission ends at once in a win; the front end goes on to the second, which carries the fleet.
constexpr const char* kQuickMission = "function OnInit()\n"
                                      "    Rule_AddInterval(\"win\", 1)\n"
                                      "end\n"
                                      "function win()\n"
                                      "    Rule_Remove(\"win\")\n"
                                      "    setMissionComplete(1)\n"
                                      "end\n";

TEST_F(PlayedMenus, TheFirstMissionStartsFromTheMissionSelectionAfterTheOpeningMovieAndTheSecondFollowsAWin) {
    overlay("leveldata/campaign/longwatch/m01_picket/m01_picket.lua", kQuickMission);
    play("campaign.txt");
    ASSERT_EQ(run("campaign.txt", overlayOption()), 0) << errors();
    EXPECT_THAT(log(), HasSubstr("Starting Level: m01_picket"));
    EXPECT_THAT(log(), HasSubstr("Starting Level: m02_reprisal"));
    EXPECT_THAT(files.read("Profiles/Profile1/Campaign/longwatch/persist2.lua"), HasSubstr("name = \"Flagship\""))
        << "the second mission starts with the fleet that survived the first";
    EXPECT_THAT(log(), Not(HasSubstr("The movie data:movies/opening.webm is not played")));
}

/// A settings file of the run's own names a layout that is not there, a class that does not exist, and leaves the
/// dialogs out: the program starts, says so once each, and what needs them falls back.
TEST_F(PlayedMenus, AMissingLayoutScreenOrElementIsTracedOnceAndTheMenusGoOn) {
    overlay("ui/newui/uisettings.lua",
            "StyleSheets = {Tidewater = {filename = \"data:ui/newui/styles/tidewater.lua\"}}\n"
            "FrontEndScreens = {\n"
            "  {filename = \"data:ui/newui/frontend/background.lua\", name = \"Background\"},\n"
            "  {filename = \"data:ui/newui/frontend/nowhere.lua\", name = \"NewMainMenu\", type = \"MainMenu\"},\n"
            "  {filename = \"data:ui/newui/frontend/profiles.lua\", name = \"NewProfile\", type = \"NewProfile\"},\n"
            "  {filename = \"data:ui/newui/frontend/dialogs.lua\", name = \"ErrorMessage\", type = \"NoSuchScreen\"},\n"
            "}\nGameScreens = {}\nTransientScreens = {}\n");
    files.write("run/missing.txt", "0.5 type Corvan\n0.8 key ENTERKEY\n1.5 screenshot plain.ppm\n2 quit\n");
    ASSERT_EQ(run("missing.txt", overlayOption()), 0) << errors();
    const std::string traces = log();
    EXPECT_EQ(count(traces, "Unknown UIScreen type NoSuchScreen in screen ErrorMessage"), 1) << traces;
    EXPECT_EQ(count(traces, "The screen NewMainMenu has no element btnQuit"), 1) << traces;
    EXPECT_EQ(count(traces, "The movie data:animatics/logo.webm is not played"), 0)
        << "a logo that the data does not have is not asked for: " << traces;
    EXPECT_THAT(traces, HasSubstr("Creating new profile name:Corvan"));
}

enum class Towards { Right, Bottom };

/// Whether, going right along the window's row (or down its column) from a point inside an element (in the 800 by 600
/// canvas, which a 1280 by 720 window shows at 1.2 times between bars of 160 pixels), the element's fill ends in a
/// border of brass rather than in the panel behind it.
bool endsInABorder(const Screenshot& picture, int canvasX, int canvasY, Towards towards = Towards::Right) {
    const int startX = 160 + canvasX * 6 / 5;
    const int startY = canvasY * 6 / 5;
    const std::string_view fill = picture.rgb(startX, startY);
    const int stepX = towards == Towards::Right ? 1 : 0;
    const int stepY = towards == Towards::Bottom ? 1 : 0;
    for (int x = startX + stepX, y = startY + stepY; x < picture.width && y < picture.height; x += stepX, y += stepY)
        if (picture.rgb(x, y) != fill)
            return picture.channel(x, y, 0) > picture.channel(x, y, 2) + 20;
    return false;
}

// Buttons and fields that reach the right of their panel keep their right border in a scaled window.
TEST_F(PlayedMenus, ButtonsAndFieldsAtThePanelsEdgeKeepTheirRightBorder) {
    play("tour.txt");
    ASSERT_EQ(run("tour.txt", "-w 1280 -h 720"), 0) << errors();
    const struct {
        const char* shot;
        const char* element;
        int x;  // near the element's right, in the canvas
        int y;
    } edges[] = {{"1-new-profile.ppm", "txtProfileName", 580, 283},
                 {"2-main-menu.ppm", "btnCampaign", 300, 210},
                 {"4-options.ppm", "btnResolution", 270, 181}};
    for (const auto& [shot, element, x, y] : edges) {
        const Screenshot picture(files.read("run/" + std::string(shot)));
        ASSERT_EQ(picture.width, 1280) << shot;
        EXPECT_TRUE(endsInABorder(picture, x, y)) << shot << ": " << element;
    }
}

// A text set to the right of its box, at the right of a panel, is drawn whole in a scaled window: the set-up's "For up
// to 4 fleets" ends clear of the panel's inner edge, which cuts off whatever crosses it.
TEST_F(PlayedMenus, RightAlignedTextAtThePanelsEdgeIsDrawnWhole) {
    play("tour.txt");
    ASSERT_EQ(run("tour.txt", "-w 1280 -h 720"), 0) << errors();
    const Screenshot setup(files.read("run/6-setup.ppm"));
    ASSERT_EQ(setup.width, 1280);
    // The panel's inner edge lies at 748 in the canvas, the last column that it shows at 1057 in the window.
    const auto inkInColumn = [&](int x) {
        return setup.count(x, 146, x + 1, 182, [](int r, int g, int b) { return r + g + b > 200; }) > 0;
    };
    int lastInk = 0;
    for (int x = 1000; x < 1065; ++x)
        if (inkInColumn(x))
            lastInk = x;
    EXPECT_GT(lastInk, 1030) << "the text is drawn";
    EXPECT_LT(lastInk, 1056) << "the text runs into the panel's edge";
}

// A game hosted on the local network is set up over the front end's backdrop, its title and bands, with the chat in
// the corner whole: the chat's field keeps its lower border, and the brass rule under the title runs on below it.
TEST_F(PlayedMenus, AGameHostedOnTheLocalNetworkIsSetUpOverTheBackdropWithTheChatWhole) {
    play("lan-host.txt");
    ASSERT_EQ(run("lan-host.txt", "-w 1280 -h 720"), 0) << errors();
    const Screenshot setup(files.read("run/setup.ppm"));
    ASSERT_EQ(setup.width, 1280);
    // The title's amber letters at the top left, and the bands' blue below the panels.
    EXPECT_GT(setup.count(200, 50, 420, 95, [](int r, int g, int b) { return r > 180 && g > 110 && b < 110; }), 200);
    EXPECT_GT(setup.count(160, 650, 700, 720, [](int r, int g, int b) { return b > 35 && b > r + 15; }), 10000);
    EXPECT_TRUE(endsInABorder(setup, 550, 64, Towards::Bottom)) << "txtChat";
    EXPECT_TRUE(endsInABorder(setup, 700, 64, Towards::Bottom)) << "btnSend";
    // The rule at 92 in the canvas, across the chat's corner from 420 to 760: one brass row of the window.
    const auto brassColumns = [&](int left, int right) {
        int columns = 0;
        for (int x = left; x < right; ++x)
            columns +=
                setup.count(x, 108, x + 1, 113, [](int r, int g, int b) { return r > 140 && g > 110 && b < 110; }) > 0;
        return columns;
    };
    EXPECT_GT(brassColumns(666, 1070), 390) << "the chat runs over the title's rule";
}

/// Every screen of the front end drawn at the two sizes that matter, twice each: a fixed frame gives the same picture
/// on every run, and each screen's picture is its own.
TEST_F(PlayedMenus, EveryScreenOfTheFrontEndDrawsTheSameOnEveryRunAtBothSizes) {
    const char* shots[] = {"1-new-profile.ppm", "2-main-menu.ppm", "3-profiles.ppm",   "4-options.ppm",
                           "5-campaign.ppm",    "6-setup.ppm",     "7-connection.ppm", "8-question.ppm"};
    for (const char* size : {"-w 1280 -h 720", "-w 1920 -h 1080"}) {
        std::vector<std::string> first;
        for (int round = 0; round < 2; ++round) {
            TempFolder fresh;
            fresh.write("run/tour.txt", playedFile("tour.txt"));
            ASSERT_EQ(runProgram(fresh, "tour.txt", size), 0) << size << ": " << fresh.read("run/errors.txt");
            for (std::size_t shot = 0; shot < std::size(shots); ++shot) {
                const std::string picture = fresh.read("run/" + std::string(shots[shot]));
                ASSERT_THAT(picture, testing::StartsWith("P6\n")) << shots[shot];
                if (round == 0)
                    first.push_back(picture);
                else
                    EXPECT_EQ(picture, first[shot]) << size << ": " << shots[shot] << " differs between two runs";
            }
        }
        for (std::size_t shot = 1; shot < first.size(); ++shot)
            EXPECT_NE(first[shot], first[shot - 1]) << size << ": " << shots[shot] << " shows nothing new";
    }
}

}  // namespace
