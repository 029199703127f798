/*
 * Checks that "abc" fed in two pieces gives its known digest, that only finishing makes a digest
 * valid, and that it survives a copy through raw bytes.
 */
#include "Orvask/MD5Digest.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(MD5Digest, IdentifiesContentHoweverItWasFed) {
    MD5Digest digest;
    digest.add("a", 1);
    digest.add("bc", 2);
    EXPECT_FALSE(digest.isValid());
    digest.finish();
    EXPECT_TRUE(digest.isValid());

    std::ostringstream text;
    digest.print(text);
    EXPECT_EQ(text.str(), "900150983cd24fb0d6963f7d28e17f72");

    MD5Hash bytes{};
    EXPECT_EQ(MD5Digest::fromBytes(bytes), MD5Digest());  // validity is not compared
    digest.copyTo(bytes);
    EXPECT_EQ(MD5Digest::fromBytes(bytes), digest);
    EXPECT_NE(MD5Digest(), digest);
}
