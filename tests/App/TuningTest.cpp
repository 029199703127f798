/*
 * Tests how the tuning file is read: what stands in for missing fields, how values are limited and
 * converted on the way in, and what counts towards the checksum. Each test passes the text of a
 * file to load(), which writes it to a temporary folder and hands back the finished ITweak. What
 * the loader reports meanwhile is collected in the fixture.
 */
#include "Sim/Tuning/ITweak.h"

#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Tuning : testing::Test {
    // The file has the same name each time, so a second load in one test replaces the text of the
    // first.
    ITweak load(const std::string& text) {
        ITweak tweak;
        tweak.load(files.write("tuning.lua", text));
        return tweak;
    }

    TempFolder files;
    ReportCapture reports;
};

}  // namespace

TEST_F(Tuning, AnEmptyFileGivesDefaultsAndLowerBounds) {
    const ITweak tweak = load("");
    EXPECT_EQ(tweak.resource.flyingToResourceGoalToleranceSqr, 10000.0f);
    EXPECT_EQ(tweak.dustCloud.dissipationRate, 0.2f);
    EXPECT_EQ(tweak.docking.minDockingTime, 0.2f);
    EXPECT_EQ(tweak.docking.reChooseDockShipTiming, 10);
    EXPECT_EQ(tweak.launching.familyDontAvoidOnLaunch, "SmallRock");
    // A missing field is reported in one of two ways, depending on whether its default or its
    // lower bound is used.
    EXPECT_TRUE(reports.contains("ResourceCommand field 'similarDistance' is missing, setting to default"));
    EXPECT_TRUE(reports.contains("DustCloud field 'maxCharge' is missing, setting to min"));
}

TEST_F(Tuning, ValuesAreStoredInTheFormThatTheirUsersNeed) {
    const ITweak tweak = load(R"(
        Docking = {minDockingTime = 500, timeForReChoosingDockShip = 0.25, QueueSpacingDirection = {0, 0, 0},
                   QueueHeightDirection = {0, 5, 0}}
        EngineTrailInfo = {TotalFadeStartDistance = 900, TotalFadeEndDistance = 300}
        StrikeGroupInfo = {mirrorAngle = 60}
        TimingInfo = {modifierTiming = 0}
        MultiplierCap = {default = 2, maxspeed = 3, nonsense = 9})");
    // 500 is above the upper limit and is cut to 100.
    EXPECT_EQ(tweak.docking.minDockingTime, 100.0f);
    EXPECT_EQ(tweak.docking.reChooseDockShipTiming, 2);
    // A direction of no length cannot be brought to length 1 and is replaced by (0, 0, 1), while
    // (0, 5, 0) is shortened to (0, 1, 0).
    EXPECT_EQ(tweak.docking.queueSpacingDirection, vector3(0, 0, 1));
    EXPECT_EQ(tweak.docking.queueHeightDirection, vector3(0, 1, 0));
    // The two distances were given the wrong way round, and are stored with the smaller as the
    // start.
    EXPECT_EQ(tweak.engineTrailInfo.totalFadeStartDistance, 300.0f);
    EXPECT_EQ(tweak.engineTrailInfo.totalFadeEndDistance, 900.0f);
    // The angle is kept as its cosine, and the cosine of 60 degrees is 0.5.
    EXPECT_NEAR(tweak.strikeGroupInfo.cosMirrorAngle, 0.5f, 1e-6f);
    EXPECT_EQ(tweak.timingInfo.modifierTiming, 1);
    EXPECT_EQ(tweak.multiplierCap[toIndex(MultiplierType::MaxSpeed)], 3.0f);
    // `default` fills the 28 multipliers not named. The unknown name changes none, and small
    // letters are enough to find MaxSpeed.
    EXPECT_EQ(std::ranges::count(tweak.multiplierCap, 2.0f), 28);
}

TEST_F(Tuning, AFamilyNameMayHave255Characters) {
    const auto withName = [](std::size_t length) {
        return "Launching = {familyDontAvoidOnLaunch = '" + std::string(length, 'x') + "'}";
    };
    EXPECT_NO_THROW(load(withName(255)));
    EXPECT_THROW(load(withName(256)), FatalError);
}

TEST_F(Tuning, EverythingButAvoidanceChangesTheChecksum) {
    // An empty file gives the checksum to compare with; each text below differs from it in one
    // field only.
    const std::uint32_t standard = load("").checksum();
    EXPECT_EQ(load("Avoidance = {extraAvoidanceDistance = 1}").checksum(), standard);
    for (const char* change : {"Nebula = {radiusScale = 1}", "Ship = {subSystemMouseClickSound = 'a'}",
                               "EngineTrailInfo = {UseHueShift = 1}", "FXInfo = {windStrength = {0, 0, 1}}",
                               "MultiplierCap = {DefenseFieldTime = 9}"})
        EXPECT_NE(load(change).checksum(), standard) << change;
}
