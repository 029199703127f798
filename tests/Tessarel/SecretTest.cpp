#include "Tessarel/Secret.h"

#include <gtest/gtest.h>

#include <set>

using namespace Tessarel;

// A newcomer shows each member a token of that member's own, which the host tells that member alone: what one member
// was told opens no other member's door, and no other newcomer's.
TEST(Secret, TheTokenThatOneMemberHearsOfANewcomerLetsNobodyElseIn) {
    const std::array<std::uint8_t, 8> newcomer{1, 2, 3, 4, 5, 6, 7, 8};
    const std::array<std::uint8_t, 8> another{1, 2, 3, 4, 5, 6, 7, 9};
    const PlayerId members[] = {1, 2, 257, 258, 0x01000000, 0xFFFFFFFF};
    std::set<std::array<std::uint8_t, 8>> shown;
    for (const PlayerId member : members) {
        EXPECT_EQ(meetingToken(newcomer, member), meetingToken(newcomer, member)) << member;
        EXPECT_NE(meetingToken(newcomer, member), newcomer) << member;
        shown.insert(meetingToken(newcomer, member));
        shown.insert(meetingToken(another, member));
    }
    EXPECT_EQ(shown.size(), 2 * std::size(members));
}
