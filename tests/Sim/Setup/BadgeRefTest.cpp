/*
 * Feeds paths to a badge reference and checks that a plain name in a badges folder is kept in one
 * normal spelling, while other paths and malformed bytes give the stock badge.
 */
#include "Sim/Setup/BadgeRef.h"

#include <gmock/gmock.h>

TEST(Badges, OnlyPlainNamesInTheThreeFoldersAreTaken) {
    const std::string stock = "builtin:badges\\default.tga";
    // Folder, name and ending take 12 + 28 + 4 = 44 characters, the longest path accepted here.
    const std::string longest = "data:badges\\" + std::string(28, 'x') + ".tga";
    const std::pair<std::string, std::string> cases[] = {
        {"profiles:badges\\crest.tga", "profiles:badges\\crest.tga"},
        {"DATA:BADGES/crest.tga", "data:badges\\crest.tga"},
        {longest, longest},
        {longest + "x", stock},
        {"data:ships\\crest.tga", stock},
        {"", stock},
    };
    for (const auto& [path, expected] : cases) {
        BadgeRef badge;
        badge.setFromPath(path);
        EXPECT_EQ(badge.getPath(), expected);
        EXPECT_EQ(BadgeRef::fromBytes(badge.toBytes()), badge);
    }
    EXPECT_EQ(BadgeRef::fromBytes({3, 'a'}).getPath(), stock);
    EXPECT_EQ(BadgeRef::fromBytes({1, '.', '.', '\\', 'a'}).getPath(), stock);
}
