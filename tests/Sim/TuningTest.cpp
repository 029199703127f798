/*
 * Loads short Lua texts into the tuning values and checks what is stored: fallbacks for missing
 * fields, converted and limited values, and the checksum. The fixture writes each text to a
 * temporary file and loads it into a fresh object, so loads within one test do not affect each
 * other. Its report capture lets a test look for the messages that a load leaves.
 */
#include "Sim/Tuning/ITweak.h"

#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Tuning : testing::Test {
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
    // A missing field falls back in one of two ways, to a default of its own or to its lower
    // bound, and the report says which.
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
    // 500 is above the upper bound and is cut to 100.
    EXPECT_EQ(tweak.docking.minDockingTime, 100.0f);
    EXPECT_EQ(tweak.docking.reChooseDockShipTiming, 2);
    // A zero vector has no direction to normalise, so a fixed one takes its place, while {0, 5, 0}
    // is scaled to unit length.
    EXPECT_EQ(tweak.docking.queueSpacingDirection, vector3(0, 0, 1));
    EXPECT_EQ(tweak.docking.queueHeightDirection, vector3(0, 1, 0));
    // The two distances were given the wrong way round and are swapped, so that the start stays
    // below the end.
    EXPECT_EQ(tweak.engineTrailInfo.totalFadeStartDistance, 300.0f);
    EXPECT_EQ(tweak.engineTrailInfo.totalFadeEndDistance, 900.0f);
    // The angle is given in degrees and kept as its cosine: 60 becomes 0.5.
    EXPECT_NEAR(tweak.strikeGroupInfo.cosMirrorAngle, 0.5f, 1e-6f);
    EXPECT_EQ(tweak.timingInfo.modifierTiming, 1);
    EXPECT_EQ(tweak.multiplierCap[toIndex(MultiplierType::MaxSpeed)], 3.0f);
    // The default fills the entries that the table does not name, and the unknown key changes none
    // of these 28.
    EXPECT_EQ(std::ranges::count(tweak.multiplierCap, 2.0f), 28);
}

TEST_F(Tuning, AFamilyNameMayHave255Characters) {
    const auto withName = [](std::size_t length) {
        return "Launching = {familyDontAvoidOnLaunch = '" + std::string(length, 'x') + "'}";
    };
    EXPECT_NO_THROW(load(withName(255)));
    // A name that is too long is a fatal error; it is not shortened to fit.
    EXPECT_THROW(load(withName(256)), FatalError);
}

TEST_F(Tuning, EverythingButAvoidanceChangesTheChecksum) {
    const std::uint32_t standard = load("").checksum();
    // Avoidance values stay out of the sum, so a difference in them alone does not show in it.
    EXPECT_EQ(load("Avoidance = {extraAvoidanceDistance = 1}").checksum(), standard);
    // Each change is loaded alone, so a value left out of the sum cannot hide behind another that
    // is in it. Numbers, a string, a vector and a multiplier are covered.
    for (const char* change : {"Nebula = {radiusScale = 1}", "Ship = {subSystemMouseClickSound = 'a'}",
                               "EngineTrailInfo = {UseHueShift = 1}", "FXInfo = {windStrength = {0, 0, 1}}",
                               "MultiplierCap = {DefenseFieldTime = 9}"})
        EXPECT_NE(load(change).checksum(), standard) << change;
}

TEST_F(Tuning, AValueThatIsNeverReadHoldsWhatAMissingOneWouldGet) {
    // This object never goes through a load, so its values come from construction alone. They must
    // agree with the fallbacks of a load, also where the stored form is derived, as with the
    // cosine or the inverse.
    const ITweak unread;
    const ITweak empty = load("");
    EXPECT_EQ(unread.resource.similarDistance, empty.resource.similarDistance);
    EXPECT_EQ(unread.resource.flyingToResourceGoalToleranceSqr, empty.resource.flyingToResourceGoalToleranceSqr);
    EXPECT_EQ(unread.resource.inverseStartFadeResources, empty.resource.inverseStartFadeResources);
    EXPECT_EQ(unread.dustCloud.maxCharge, empty.dustCloud.maxCharge);
    EXPECT_EQ(unread.dustCloud.dissipationRate, empty.dustCloud.dissipationRate);
    EXPECT_EQ(unread.docking.queueSpacingDirection, empty.docking.queueSpacingDirection);
    EXPECT_EQ(unread.docking.reChooseDockShipTiming, empty.docking.reChooseDockShipTiming);
    EXPECT_EQ(unread.docking.latchInterpolationStep, empty.docking.latchInterpolationStep);
    EXPECT_EQ(unread.engineTrailInfo.baseToTrailTime, empty.engineTrailInfo.baseToTrailTime);
    EXPECT_EQ(unread.engineTrailInfo.totalFadeEndDistance, empty.engineTrailInfo.totalFadeEndDistance);
    EXPECT_EQ(unread.strikeGroupInfo.cosMirrorAngle, empty.strikeGroupInfo.cosMirrorAngle);
    EXPECT_EQ(unread.avoidance.familyAvoidanceBoxPriority, empty.avoidance.familyAvoidanceBoxPriority);
    EXPECT_EQ(unread.multiplierCap, empty.multiplierCap);
}

/// The sum depends on the order in which the values are read; peers compare it.
TEST_F(Tuning, TheChecksumOfTheDefaultsIsWhatPeersExpect) {
    // Changing a default that enters the sum changes this number too, and peers with the old
    // default would no longer match.
    EXPECT_EQ(load("").checksum(), 454035865u);
}
