/*
 * Writes a small cinematic to bytes, reads it back into an NIS and checks the linked records. One
 * sound set of data serves as the base: a test changes a single field, cuts the bytes short or
 * alters one of them, then counts the traces the reader leaves. A record that makes no sense costs
 * that record and one trace, while a file cut short is refused whole. Records refer to each other
 * by name, so a dropped one can leave another without its partner.
 */
#include "NIS/NISFile.h"
#include "Assets/Formats/CinematicData.h"
#include "Debug/ReportCapture.h"
#include "Math/AnimCurve.h"
#include "NIS/Curve/NURBSCurve.h"
#include "NIS/Motion/MotionCamera.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/Motion/MotionPath.h"
#include "NIS/NIS.h"

#include <gtest/gtest.h>

namespace {

using Assets::CinematicData;

/// A leader on a path, a ship and a camera's eye and target in its frame.
CinematicData smallCinematic() {
    CinematicData data;
    data.frameRate = 24;
    data.startFrame = 0;
    // The last frame counts too: 0 to 47 are 48 frames, which at 24 a second make the 2 seconds
    // expected as the duration.
    data.endFrame = 47;
    data.curves.push_back({"route", 1, {{0, 0, 0}, {0, 0, 1000}}, {0, 0, 1, 1}});
    // Three points of degree 2 take 3 + 2 + 1 = 6 knots. No path names this curve, so spoiling it
    // touches no other record.
    data.curves.push_back({"bent", 2, {{0, 0, 0}, {500, 0, 0}, {500, 0, 500}}, {0, 0, 0, 1, 1, 1}});
    data.anims.push_back({"progress", {{0, 0, 1, 1, 1, 1}, {2, 1, 1, 0, 1, 0}}});
    data.anims.push_back({"lens", {{0, 10}, {2, 20}}});
    data.anims.push_back({"unused", {{0, 1}}});
    data.paths.push_back({.name = "flight", .uValue = "progress", .end = 2, .curve = "route"});
    data.leaders.push_back({.name = "Lead", .path = "flight"});
    CinematicData::Node ship{.name = "Frigate", .leader = "Lead", .type = "SHIP", .definition = "Kor_AssaultFrigate"};
    ship.rotationOrder = "ZYX ";
    data.followers.push_back(ship);
    data.followers.push_back({.name = "Eye", .type = "camera", .rotationOrder = "QQQ "});
    data.followers.push_back({.name = "Look", .leader = "Lead", .type = "camera_target"});
    data.cameras.push_back({"Shot", "Eye", "Look", "lens", 10, 5});
    return data;
}

// The data passes through the writer, so these tests hold only while writer and reader agree on
// the format. The last argument is the name that a trace quotes.
bool read(NIS& nis, const CinematicData& data) {
    return NisFile::read(nis, Assets::writeCinematic(data), "test.nis");
}

TEST(NISFile, ReadsEveryChunkAndLinksTheRecordsByName) {
    NIS nis;
    ASSERT_TRUE(read(nis, smallCinematic()));
    EXPECT_EQ(nis.getFrameRate(), 24.0f);
    EXPECT_EQ(nis.getDuration(), 2.0f);

    const NURBSCurve* route = nis.findCurve("route");
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->knotCount(), 4);  // the file holds 0 and 1, and the reader repeats the ends
    EXPECT_EQ(route->knot(0), 0.0f);
    EXPECT_EQ(route->knot(3), 1.0f);
    EXPECT_NEAR(route->length(), 1000.0f, 0.1f);

    const MotionPath* path = nis.findPath("flight");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->curve(), route);
    ASSERT_NE(path->uValue(), nullptr);
    EXPECT_EQ(nis.findLeader("Lead")->path(), path);

    const MotionFollower* frigate = nis.findFollower("Frigate");
    ASSERT_NE(frigate, nullptr);
    EXPECT_EQ(frigate->sobType(), SobType::Ship);
    EXPECT_EQ(frigate->rotationOrder(), RotationOrder::ZYX);
    EXPECT_EQ(frigate->leader(), nis.findLeader("Lead"));
    // "QQQ " is no order of axes: the follower is kept and its order falls back to None.
    EXPECT_EQ(nis.findFollower("Eye")->rotationOrder(), RotationOrder::None);
    EXPECT_EQ(nis.findFollowerNoCase("frigate"), frigate);

    const MotionCamera* shot = nis.findCamera("Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->eye(), nis.findFollower("Eye"));
    // The follower came in as type "camera"; its type name here is the one it bears as the eye of
    // a camera.
    EXPECT_EQ(shot->eye()->sobTypeName(), "MotionCamera::eye");
    EXPECT_NE(shot->lensCurve(), nullptr);
}

TEST(NISFile, DropsRecordsThatMakeNoSenseAndKeepsTheRest) {
    struct Case {
        const char* what;
        void (*spoil)(CinematicData&);
        const char* trace;
    };
    // Each entry spoils one thing in a fresh copy of the data and names the text its trace must
    // hold. The lambdas capture nothing, which is what lets them convert to the plain function
    // pointer in Case.
    const Case cases[] = {
        {"a degree of 0", [](CinematicData& d) { d.curves[0].degree = 0; }, "NURB record 'route' dropped"},
        {"too few knots",
         [](CinematicData& d) {
             // Two knots are given where the three points of degree 2 need six.
             d.curves[1].knots = {0, 1};
         },
         "NURB record 'bent' dropped"},
        {"a path without its curve", [](CinematicData& d) { d.paths[0].curve = "nothing"; }, "PATH record 'flight'"},
        {"a twist about no axis", [](CinematicData& d) { d.paths[0].twistAxis = 3; }, "PATH record 'flight'"},
        {"a camera without an eye", [](CinematicData& d) { d.cameras[0].eye = "nobody"; }, "CMRA record 'Shot'"},
        {"a frame rate of 0", [](CinematicData& d) { d.frameRate = 0; }, "INFO record"},
        {"keys out of order", [](CinematicData& d) { d.anims[0].keys[1].time = -1; }, "ANIM record 'progress'"},
        {"a position that is not finite",
         [](CinematicData& d) { d.followers[0].translation.x = std::numeric_limits<float>::infinity(); },
         "FOLW record 'Frigate'"},
        {"an unknown kind of object", [](CinematicData& d) { d.followers[0].type = "starbase"; },
         "Error: NIS tried to load unknown SobType 'starbase'; NIS Error: sob 'Kor_AssaultFrigate' of type 'starbase' "
         "has an error"},
    };
    // The read succeeds in each case and leaves exactly one trace, even where the loss spreads:
    // with "route" dropped, the path "flight" has no curve either, yet adds no trace of its own.
    // "Look" is spoilt by none of the cases, so it must still be found.
    for (const Case& c : cases) {
        CinematicData data = smallCinematic();
        c.spoil(data);
        ReportCapture reports;
        NIS nis;
        EXPECT_TRUE(read(nis, data)) << c.what;
        EXPECT_EQ(reports.traces.size(), 1u) << c.what << (reports.traces.empty() ? "" : reports.traces.front());
        EXPECT_TRUE(reports.contains(c.trace)) << c.what;
        EXPECT_NE(nis.findFollower("Look"), nullptr) << c.what;
    }
}

TEST(NISFile, ACutOrGarbledFileIsRefusedOrReadWithAtMostOneTraceEach) {
    const std::vector<std::uint8_t> whole = Assets::writeCinematic(smallCinematic());
    // The loop stops one byte short of the whole file, so each length is a true cut, beginning
    // with no bytes at all. Losing just the last byte is enough for a refusal.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        ReportCapture reports;
        NIS nis;
        EXPECT_FALSE(
            NisFile::read(nis, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)}, "cut.nis"))
            << length;
        ASSERT_EQ(reports.traces.size(), 1u) << length;
        EXPECT_TRUE(reports.contains("NIS file 'cut.nis' is refused")) << length;
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (const std::uint8_t junk : {std::uint8_t{0xFF}, std::uint8_t{0x00}, std::uint8_t{0x80}}) {
            std::vector<std::uint8_t> garbled = whole;
            // XOR with 0xFF flips all bits of the byte and 0x80 its highest one.
            garbled[at] ^= junk;
            ReportCapture reports;
            NIS nis;
            // The result is not checked, because a changed byte may still leave a readable file,
            // for instance one with another letter in a name. What counts is that the read returns
            // and leaves at most one trace.
            NisFile::read(nis, garbled, "garbled.nis");
            EXPECT_LE(reports.traces.size(), 1u)
                << at << ": " << (reports.traces.empty() ? "" : reports.traces.front() + " | " + reports.traces.back());
        }
    }
}

TEST(NISFile, ACurveNamedByTwoUsersGivesEachItsOwnCopy) {
    CinematicData data = smallCinematic();
    data.anims.push_back({"progress", {{0, 5}}});  // a second curve of one name is dropped
    // Entry 0 is the curve that translateCurve(0) gives back below. The path "flight" names the
    // same curve, so it now has two users.
    data.leaders[0].curves[0] = "progress";
    NIS nis;
    ASSERT_TRUE(read(nis, data));
    const AnimCurve* onPath = nis.findPath("flight")->uValue();
    const AnimCurve* onLeader = nis.findLeader("Lead")->translateCurve(0);
    ASSERT_NE(onPath, nullptr);
    ASSERT_NE(onLeader, nullptr);
    EXPECT_NE(onPath, onLeader);
    // Two keys mean the first "progress" was kept, as the dropped one has a single key.
    EXPECT_EQ(onLeader->keyCount(), 2);
}

}  // namespace
