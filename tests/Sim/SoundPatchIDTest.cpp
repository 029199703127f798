/*
 * Checks that a sound patch name and its ID lead to each other, with the empty name paired with
 * None.
 */
#include "Sim/SoundPatchID.h"

#include <gtest/gtest.h>

TEST(SoundPatchIDs, NameEachPatchOnceAndNothingForNoName) {
    EXPECT_EQ(soundPatchID(""), SoundPatchID::None);
    EXPECT_EQ(soundPatchName(SoundPatchID::None), "");

    const SoundPatchID gun = soundPatchID("data:sound/sfx/etg/test_gun");
    const SoundPatchID hull = soundPatchID("data:sound/sfx/etg/test_hull");
    EXPECT_NE(gun, SoundPatchID::None);
    EXPECT_NE(gun, hull);
    EXPECT_EQ(soundPatchID("data:sound/sfx/etg/test_gun"), gun);
    EXPECT_EQ(soundPatchName(gun), "data:sound/sfx/etg/test_gun");
    // An ID that was never given out yields an empty name.
    EXPECT_EQ(soundPatchName(static_cast<SoundPatchID>(1u << 30)), "");
}
