// The move disc as a person sees it in the real program: it grows when it opens and shrinks away once its order is
// given, over the times its tweak file gives, whatever the length of a frame.
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

// The light blue of the disc's range circle on the outpost level.
bool rangeBlue(int r, int g, int b) {
    return b > 180 && r < 150 && g > 130;
}

}  // namespace

// On the outpost level, seen almost edge on from behind the fleet, the two frigates are sent toward the camera. The
// disc's range circle reaches past x 330 on screen while it is up; after the order only the feedback lines remain,
// and they never come that far out to the sides.
TEST(PlayedMoveDisc, TheRangeCircleShowsWhileTheDiscIsUpAndIsGoneSoonAfterTheOrder) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 1\n"
                                "3 drag 326 312 460 348\n"  // a band box round the two frigates
                                "3.5 key MKEY\n"
                                "3.8 screenshot disc.ppm\n"
                                "4 click 300 360\n"
                                "4.5 screenshot moved.ppm\n"
                                "6 screenshot later.ppm\n"
                                "6.2 quit\n");
    const ProgramResult run = ProgramRun::game(files / "run")
                                  .arguments("-windowed -w 1280 -h 720 -noWarnings -load outpost")
                                  .played("play.txt")
                                  .run();
    ASSERT_TRUE(run.succeeded()) << run;
    EXPECT_GT(run.screenshot("disc.ppm").count(330, 385, 470, 440, rangeBlue), 100) << "the disc has grown";
    for (const char* name : {"moved.ppm", "later.ppm"}) {
        const Screenshot shot = run.screenshot(name);
        EXPECT_LT(shot.count(180, 385, 470, 440, rangeBlue) + shot.count(930, 385, 1070, 440, rangeBlue), 10)
            << name << ": the disc has shrunk away with its order";
    }
}
