#include "Assets/Sound/Movie.h"
#include "Debug/ReportCapture.h"
#include "Orvask/FilePath.h"
#include "Sound/SoundManager.h"
#include "Sound/WebMVideoInterface.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kOpening = "data:movies/opening.webm";

class MovieTest : public testing::Test {
protected:
    MovieTest() {
        m_files.mount("data", builtDataFolder(), 100);
        setenv("ALSOFT_DRIVERS", "null", 0);
        SoundManager::startup(".");
        WebMVideoInterface::startup();
    }
    ~MovieTest() override {
        WebMVideoInterface::shutdown();
        SoundManager::shutdown();
    }

    static std::vector<std::uint8_t> opening() {
        return FilePath::ReadFile(kOpening).value_or(std::vector<std::uint8_t>{});
    }

    /// Plays the whole movie into a picture; the index of the last frame shown.
    static int playThrough(Video& video, std::vector<std::uint8_t>& picture) {
        picture.assign(static_cast<std::size_t>(video.width() * video.height() * 3), 0);
        video.prepare(picture);
        int shown = -1;
        for (std::uint32_t time = 0; time <= video.duration() + 100; time += 40)
            shown = video.decodeUntil(time);
        return shown;
    }

private:
    TempFolder m_files;
};

}  // namespace

TEST_F(MovieTest, TheOpeningPlaysItsPicturesAndItsSound) {
    std::unique_ptr<Video> video = WebMVideoInterface::instance()->open(kOpening);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width(), 320);
    EXPECT_EQ(video->height(), 180);
    EXPECT_EQ(video->frameCount(), 96);  // four seconds at 24 a second
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(320 * 180 * 3));
    video->prepare(picture);
    EXPECT_EQ(video->decodeUntil(0), 0);
    EXPECT_NE(video->soundChannel(), kNoSoundChannel);  // the first decoding starts the sound
    EXPECT_EQ(video->decodeUntil(1000), 24);
    // The sun burns at the upper right, and the sky at the lower left is dark.
    const auto pixel = [&](int x, int y) { return &picture[static_cast<std::size_t>((y * 320 + x) * 3)]; };
    EXPECT_GT(pixel(250, 60)[0], 150);
    EXPECT_GT(pixel(250, 60)[0], pixel(250, 60)[2]);  // warm: more red than blue
    EXPECT_LT(pixel(5, 175)[0] + pixel(5, 175)[1] + pixel(5, 175)[2], 90);
    EXPECT_EQ(video->decodeUntil(1000), 24);  // no time passed, nothing new
    EXPECT_EQ(video->decodeUntil(60000), 95);
    video->stop();
    EXPECT_EQ(video->soundChannel(), kNoSoundChannel);
    std::vector<std::uint8_t> again;
    EXPECT_EQ(playThrough(*video, again), 95);  // prepare() rewinds
    EXPECT_EQ(again, picture);

    // The movie screen hands over the file's place on the machine rather than its alias.
    std::string path = kOpening;
    ASSERT_TRUE(FilePath::ConvertFromAlias(path, StreamMode::Read));
    ASSERT_TRUE(WebMVideoInterface::instance()->open(path));
}

TEST_F(MovieTest, AMovieWithOpusSoundPlaysItsSoundWholeAndInTime) {
    std::vector<std::uint8_t> bytes = Assets::openingMovie(Assets::MovieSound::Opus);
    const std::string head = "OpusHead";
    const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
    ASSERT_NE(at, bytes.end());
    const int preSkip = *(at + 10) | (*(at + 11) << 8);
    ASSERT_GT(preSkip, 0);
    ReportCapture reports;
    std::unique_ptr<Video> video = WebMVideoInterface::instance()->openBytes(bytes, "opus.webm");
    ASSERT_TRUE(video);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(video->width() * video->height() * 3));
    video->prepare(picture);
    EXPECT_EQ(video->decodeUntil(0), 0);
    const SoundChannel track = video->soundChannel();
    ASSERT_NE(track, kNoSoundChannel);
    // Four seconds and the silence to the end of the last frame of 20 ms, less the run-up that the header skips.
    constexpr int Rate = 48000, Frame = 960, Sound = 4 * Rate;
    const int frames = (Sound + preSkip + Frame - 1) / Frame;
    EXPECT_NEAR(SoundManager::instance()->soundLength(track), static_cast<float>(frames * Frame - preSkip) / Rate,
                1.0e-4f);
    EXPECT_EQ(video->decodeUntil(60000), 95);
    EXPECT_THAT(reports.traces, testing::IsEmpty());  // no "cannot be decoded"
    video->stop();
    EXPECT_EQ(video->soundChannel(), kNoSoundChannel);

    // A header that maps more channels than a plain decoder serves: the pictures play, silent, with one trace.
    *(at + 9) = 6;
    *(at + 18) = 1;
    ReportCapture damaged;
    std::unique_ptr<Video> silent = WebMVideoInterface::instance()->openBytes(bytes, "surround.webm");
    ASSERT_TRUE(silent);
    silent->prepare(picture);
    EXPECT_EQ(silent->decodeUntil(60000), 95);
    EXPECT_EQ(silent->soundChannel(), kNoSoundChannel);
    EXPECT_EQ(damaged.traces.size(), 1u);
}

TEST_F(MovieTest, ACutOrDamagedFileGivesOneTraceAndPlaysWhatItCan) {
    const std::vector<std::uint8_t> whole = opening();
    ASSERT_GT(whole.size(), 10000u);
    {
        ReportCapture reports;
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
        std::unique_ptr<Video> video = WebMVideoInterface::instance()->openBytes(cut, "cut.webm");
        ASSERT_TRUE(video);
        EXPECT_GT(video->frameCount(), 10);
        EXPECT_LT(video->frameCount(), 96);
        std::vector<std::uint8_t> picture;
        EXPECT_EQ(playThrough(*video, picture), video->frameCount() - 1);
        EXPECT_EQ(reports.traces.size(), 1u);
    }
    {
        // Noise in the middle of the pictures: the decoder refuses a frame, or shows garbage, and nothing breaks.
        ReportCapture reports;
        std::vector<std::uint8_t> damaged = whole;
        for (std::size_t at = damaged.size() / 3; at < damaged.size() / 3 + 4000; ++at)
            damaged[at] = static_cast<std::uint8_t>(at * 131);
        if (std::unique_ptr<Video> video = WebMVideoInterface::instance()->openBytes(damaged, "damaged.webm")) {
            std::vector<std::uint8_t> picture;
            EXPECT_LE(playThrough(*video, picture), 95);
        }
        EXPECT_LE(reports.traces.size(), 2u);  // the file, and perhaps the frame that the decoder refused
        EXPECT_FALSE(reports.traces.empty());
    }
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(whole.begin(), whole.begin() + 40),
          std::vector<std::uint8_t>(1000, 0x1A), std::vector<std::uint8_t>{'O', 'g', 'g', 'S'}}) {
        ReportCapture reports;
        EXPECT_FALSE(WebMVideoInterface::instance()->openBytes(bytes, "bad.webm"));
        EXPECT_EQ(reports.traces.size(), 1u);
    }
    ReportCapture reports;
    EXPECT_FALSE(WebMVideoInterface::instance()->open("data:movies/no_such_movie.webm"));
    EXPECT_EQ(reports.traces.size(), 1u);
}
