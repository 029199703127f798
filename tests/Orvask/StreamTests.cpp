/*
 * Covers checksums fed in pieces, a memory stream that owns or borrows its bytes, a settings file
 * changed by key, and a log that is written through at once.
 */
#include "Orvask/CRC.h"
#include "Orvask/ConfigFile.h"
#include "Orvask/LogFile.h"
#include "Orvask/MD5.h"
#include "Orvask/RamStream.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

TEST(Checksums, MatchThePublishedValuesHoweverTheInputIsSplit) {
    CRC crc;
    CRCStream stream(crc);
    stream.WriteText("1234");
    // An empty write, even with a null pointer, must leave the checksum alone.
    stream.Write(nullptr, 0);
    stream.WriteText("56789");
    EXPECT_EQ(crc.GetCRC(), 0xCBF43926);

    MD5 digest;
    digest.AddValues("a", 1);
    // Asking for the hash must not end the calculation: "bc" is still added to the same "a"
    // afterwards.
    EXPECT_EQ(MD5::ToText(digest.GetMD5Hash()), "0cc175b9c0f1b6a831c399e269772661");
    digest.AddValues("bc", 2);
    EXPECT_EQ(MD5::ToText(digest.GetMD5Hash()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(RamStream, GrowsWhenWrittenButNeverChangesAttachedBytes) {
    RamStream stream;
    // Position 2 is the "c", so "CD" replaces it and grows the buffer by one.
    EXPECT_TRUE(stream.WriteText("abc") && stream.SetPos(2) && stream.WriteText("CD"));
    EXPECT_THAT(stream.GetBuffer(), testing::ElementsAre('a', 'b', 'C', 'D'));

    stream.Attach("xy", 2);
    EXPECT_FALSE(stream.WriteText("z"));
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "xy");
}

TEST(ConfigFile, ChangesOneKeyAndKeepsTheRest) {
    TempFolder files;
    files.write("local.ini", "[game]\r\n; CurrentProfile = no\r\ncurrentprofile =  Profile 1 \r\n");
    files.enter("run");
    ConfigFile ini("..\\Local.ini");
    std::string value;
    EXPECT_TRUE(ini.GetString("CurrentProfile", value));
    // A missing key leaves the value from the call before untouched.
    EXPECT_FALSE(ini.GetString("Other", value));
    EXPECT_EQ(value, "Profile 1");

    // The value ends at the line break, so it cannot add a second key.
    ini.SetString("CurrentProfile", "Profile2\nOther = smuggled");
    // The file was named relative to "run", so Save must not depend on the current folder.
    files.enter("else/where");
    EXPECT_TRUE(ini.Save());
    EXPECT_EQ(files.read("local.ini"), "[game]\n; CurrentProfile = no\nCurrentProfile = Profile2\n");
}

TEST(LogFile, WritesAtOnceUnderAHarmlessName) {
    TempFolder files{"log"};
    LogFile log;
    log.puts("dropped");
    // The slash and the colon become underscores, which keeps the file inside the log folder.
    ASSERT_TRUE(log.Create("../stats 12:30", ".csv"));
    log.printf("%d,%s\n", 1, "a");
    EXPECT_EQ(files.read("log/.._stats 12_30.csv"), "1,a\n");
}
