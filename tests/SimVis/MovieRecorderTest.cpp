/*
 * Records movies from drawn games and checks the numbered frame files that result: their
 * numbering, the game's frame time meanwhile, the names and rates accepted, the output folder,
 * long exposure and writes that fail. The recorder is one shared instance, driven both directly
 * and by script commands, so a setting made one way is seen the other way. Frames are written as
 * the game steps between start and stop, and nextFrame tells the number that the next file will
 * take. Each recording is stopped before another is expected to start.
 */
#include "SimVis/MovieRecorder.h"
#include "App/Render/Display.h"
#include "Lumenor/rndTable.h"
#include "Objects/Texture/Image.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Task/Task.h"
#include "SimVis/GameRender.h"
#include "Support/FileSizeLimit.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <cmath>
#include <filesystem>

namespace {

// Each test begins in a drawn level with a background, which the long exposure test needs as a sky
// to switch off.
class MovieRecording : public testing::Test {
protected:
    void SetUp() override {
        game.setup.renderDevice = kOpenGLDeviceName;
        game.writeData("leveldata/multiplayer/deathmatch/view.level",
                       TestGame::makeLevel("") + "\nfunction NonDetermChunk() loadBackground('duel') end");
        game.startLevel("view");
    }

    void run(std::string_view lua) { game.match().app().getScriptory().RunString(std::string(lua)); }
    static MovieRecorder& recorder() { return MovieRecorder::instance(); }
    // A string_view need not end in a null, so `%.*s` is given each length as an int before the
    // pointer. Frame 7 of "clip" becomes "screen:clip/frame00007.jpg".
    static bool frameExists(std::string_view movie, int number, std::string_view extension = "jpg") {
        return FilePath::FileExists(strFormat("screen:%.*s/frame%05d.%.*s", int(movie.size()), movie.data(), number,
                                              int(extension.size()), extension.data()));
    }

    TestGame game;
};

TEST_F(MovieRecording, EachDrawnFrameIsAFileAndTheGameStepsByTheMoviesFrameTime) {
    // Measured before any recording, to compare with the period after the stop.
    const float playedPeriod = [&] {
        game.step();
        return Task::getCurrentPeriod();
    }();
    run("movieRecorderStart('clip', 10)");
    ASSERT_TRUE(recorder().isRecording());
    game.step(3);
    EXPECT_FLOAT_EQ(Task::getCurrentPeriod(), 0.1f) << "a tenth of a game second each frame, however long it takes";
    run("movieRecorderStop()");
    game.step();
    EXPECT_FLOAT_EQ(Task::getCurrentPeriod(), playedPeriod) << "the frame time that ran before comes back";

    // Numbering began at 0, so the next number is also the count of files written.
    const int written = recorder().nextFrame();
    EXPECT_GE(written, 3);
    for (int frame = 0; frame < written; ++frame)
        EXPECT_TRUE(frameExists("clip", frame)) << frame;
    EXPECT_FALSE(frameExists("clip", written)) << "nothing after the stop";
    // Kept whole, to compare byte for byte after the second recording.
    const auto first = FilePath::ReadFile("screen:clip/frame00000.jpg");
    ASSERT_TRUE(first && first->size() > 2);
    EXPECT_EQ((*first)[0], 0xFF) << "a JPEG file";
    EXPECT_EQ((*first)[1], 0xD8);

    // A second recording of the same name goes on after the first and leaves its frames as they were.
    run("movieRecorderStart('clip', 10)");
    EXPECT_EQ(recorder().nextFrame(), written);
    game.step(2);
    run("movieRecorderStop()");
    EXPECT_TRUE(frameExists("clip", written + 1));
    EXPECT_EQ(FilePath::ReadFile("screen:clip/frame00000.jpg"), first);
}

TEST_F(MovieRecording, AMovieNameIsOnePlainNameAndTheFrameRateMustBeAboveNothing) {
    struct Case {
        const char* name;
        float fps;
    };
    // The first seven rows pair a bad name with a good rate, and the last three a good name with a
    // bad rate. NaN has its own row because every ordering comparison with it is false, so a check
    // for `fps <= 0` alone would let it pass.
    for (const auto& [name, fps] :
         {Case{"..", 24}, Case{"../outside", 24}, Case{"a/b", 24}, Case{"a\\b", 24}, Case{"/outside/movie", 24},
          Case{"screen:x", 24}, Case{"", 24}, Case{"fine", 0}, Case{"fine", -24}, Case{"fine", std::nanf("")}}) {
        EXPECT_FALSE(recorder().start(name, fps)) << '"' << name << "\" at " << fps;
        EXPECT_FALSE(recorder().isRecording());
    }
    EXPECT_TRUE(recorder().start("fine", 24));
    // The refused start must not disturb the running movie: the next frame still goes to "fine".
    EXPECT_FALSE(recorder().start("other", 24)) << "one recording at a time";
    game.step();
    recorder().stop();
    EXPECT_TRUE(frameExists("fine", 0));
    EXPECT_FALSE(FilePath::FileExists("screen:other/frame00000.jpg"));
}

TEST_F(MovieRecording, AScriptSendsTheMoviesToAnotherOfTheGamesFoldersButNotToOneOfTheMachine) {
    // The refused folder leaves the earlier one in force, so the name still begins with "screen:".
    run("movieOutputDirectory('/outside')");
    ASSERT_TRUE(recorder().start("plain", 30));
    EXPECT_EQ(recorder().frameFileName(0), "screen:plain/frame00000.jpg");
    recorder().stop();

    run("movieOutputDirectory('screen:movies')");
    ASSERT_TRUE(recorder().start("elsewhere", 30));
    game.step();
    recorder().stop();
    // The name goes through the "recorder:" alias, and the next check finds the same file by its
    // real place under "screen:movies".
    EXPECT_EQ(recorder().frameFileName(0), "recorder:elsewhere/frame00000.jpg");
    EXPECT_TRUE(FilePath::FileExists("screen:movies/elsewhere/frame00000.jpg"));
}

TEST_F(MovieRecording, ALongExposureKeepsTheBrightestValueOfEachPixel) {
    // Targa frames, so that the pixels can be read back exactly.
    run("movieFileType(1) movieOverExpose(1)");
    ASSERT_TRUE(recorder().start("exposed", 30));
    game.step(3);
    GameRender::settings().showBackground = false;  // the sky goes dark: a long exposure keeps it
    game.step(3);
    recorder().stop();
    run("movieOverExpose(0)");
    // A movie without the exposure shows what the scene looks like now, with the sky gone.
    ASSERT_TRUE(recorder().start("plain", 30));
    game.step(1);
    recorder().stop();
    GameRender::settings().showBackground = true;

    // Adds up the three colour values of each four-byte pixel and leaves out the fourth. A file
    // that cannot be read gives an empty list, which the size checks below catch.
    const auto sums = [](std::string_view path) {
        const std::optional<Image> image = imageReadTargaFile(path);
        std::vector<int> sums;
        for (std::size_t i = 0; image && i + 2 < image->pixels().size(); i += 4)
            sums.push_back(image->pixels()[i] + image->pixels()[i + 1] + image->pixels()[i + 2]);
        return sums;
    };
    // With a frame for each step, 0 to 2 have the sky and 3 to 5 do not, so these are the last of
    // each kind.
    const std::vector<int> lit = sums("screen:exposed/frame00002.tga");
    const std::vector<int> exposed = sums("screen:exposed/frame00005.tga");
    const std::vector<int> dark = sums("screen:plain/frame00000.tga");
    ASSERT_FALSE(lit.empty());
    ASSERT_EQ(exposed.size(), lit.size());
    ASSERT_EQ(dark.size(), lit.size());
    int darker = 0;
    int brighterThanNow = 0;
    // Keeping the larger of two values can never lower a pixel's sum, so one darker pixel is a
    // failure. Brighter pixels are only counted, as much of the picture may be the same with and
    // without the sky.
    for (std::size_t i = 0; i < lit.size(); ++i) {
        darker += exposed[i] < lit[i];
        brighterThanNow += exposed[i] > dark[i];
    }
    EXPECT_EQ(darker, 0) << "no pixel of a long exposure grows darker";
    EXPECT_GT(brighterThanNow, int(lit.size() / 4)) << "the sky that has gone stays in it";
}

// The frames of a small window fit in the file's buffer, so that a disk that takes no more refuses them only as
// their file is closed.
TEST(MovieRecordingOnAFullDisk, AFrameThatTheDiskWillNotTakeLeavesNoFileAndItsNumberGoesToTheNext) {
    // Both types are run, as each reports a failed write in its own words.
    for (const auto type : {MovieRecorder::FileType::Jpeg, MovieRecorder::FileType::Targa}) {
        SCOPED_TRACE(type == MovieRecorder::FileType::Jpeg ? "JPEG" : "TGA");
        TestGame game;
        game.setup.renderDevice = kOpenGLDeviceName;
        game.setup.commandLine = {"-w", "32", "-h", "24"};
        game.start();
        MovieRecorder::instance().setFileType(static_cast<int>(type));
        ASSERT_TRUE(MovieRecorder::instance().start("full", 10));
        game.step();
        const int written = MovieRecorder::instance().nextFrame();
        ASSERT_GE(written, 1);
        {
            // The limit lasts only to the closing brace, so the step after the block can write
            // again.
            const FileSizeLimit full(64);
            game.step(2);
        }
        EXPECT_EQ(MovieRecorder::instance().nextFrame(), written) << "no frame counts that is not on the disk";
        EXPECT_TRUE(game.reports.contains(type == MovieRecorder::FileType::Jpeg ? "Could not save the screenshot"
                                                                                : "cannot be written"));
        game.step();
        MovieRecorder::instance().stop();
        // The first frame written after the limit takes the number that the refused ones did not
        // use up.
        EXPECT_TRUE(FilePath::FileExists(MovieRecorder::instance().frameFileName(written)));

        std::string folder = "screen:full";
        // directory_iterator needs a real path, so the alias is converted first.
        ASSERT_TRUE(FilePath::ConvertFromAlias(folder, StreamMode::Read));
        // Any other name here would be something that a failed write left behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_TRUE(entry.path().filename().string().starts_with("frame")) << entry.path() << " is left";
    }
}

}  // namespace
