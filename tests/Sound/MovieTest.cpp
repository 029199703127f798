#include "Debug/ReportCapture.h"
#include "Orvask/FilePath.h"
#include "Sound/SoundManager.h"
#include "Sound/WebMVideoInterface.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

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
