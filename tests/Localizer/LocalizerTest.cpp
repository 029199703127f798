/*
 * Loads small dictionaries written byte by byte and looks up their texts by identifier. TxtLoad
 * takes UTF-8 files and UCSLoad 16-bit ones; a later dictionary covers an earlier one until it is
 * unloaded. The tests also fix which faults refuse a file, which merely give a warning, and what
 * that warning says.
 */
#include "Localizer/Localizer.h"

#include "Debug/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

using Localizer::ConvertLocIDToLocalized;

namespace {

// Every test starts with no dictionary loaded, since the Localizer's state is global and would
// otherwise carry over. The folder is a member, so it exists before SetUp and is removed only
// after TearDown.
class Dictionaries : public testing::Test {
protected:
    void SetUp() override { Localizer::Initialize(); }
    void TearDown() override { Localizer::Shutdown(); }

    TempFolder files{"locale"};
};

}  // namespace

TEST_F(Dictionaries, IdentifiersBecomeTheirTextsAndAnythingElseStays) {
    // One file with the forms a line may take: a byte order mark in front, a tab or spaces after
    // the number, either line end, a comment, an empty line, a number without text, and a last
    // line that is not ended.
    files.write("locale/ui.dat", "\uFEFF1\tÉclaireur\r\n// a comment\n\n2  Two\\nlines in a\\\\b\\c\n3\n4 %2$s:%1$02d");
    ASSERT_TRUE(Localizer::TxtLoad("LOCALE:UI.dat"));

    EXPECT_EQ(ConvertLocIDToLocalized("$1"), u"Éclaireur");
    // In the file, backslash n becomes a line break and a doubled backslash a single one, while
    // the unknown backslash c stays as it is written.
    EXPECT_EQ(ConvertLocIDToLocalized(2), u"Two\nlines in a\\b\\c");
    EXPECT_EQ(ConvertLocIDToLocalized("$3"), u"");
    // The text names its arguments by position, so the second comes first, and the 7 is filled up
    // to two digits.
    EXPECT_EQ(Localizer::FormatText(4, 7, u"min"), u"min:07");
    // Each of these misses the form of a known identifier: an unknown number, no dollar sign, no
    // digits, text after the number, a negative number, and one too large for 32 bits.
    for (const char* plain : {"$99", "1", "$", "$1 each", "$-1", "$99999999999"})
        EXPECT_EQ(Localizer::LocString2String(ConvertLocIDToLocalized(plain)), plain);
}

TEST_F(Dictionaries, ALaterOneRewordsAnEarlierUntilItIsUnloaded) {
    files.write("locale/base.dat", "1 Scout\n2 Carrier\n");
    // Little-endian UTF-16 with its mark: the digit 1, a tab and 0x20AC, the euro sign.
    files.write("locale/mod/words.ucs", std::vector<std::uint8_t>{0xFF, 0xFE, '1', 0, '\t', 0, 0xAC, 0x20});
    ASSERT_TRUE(Localizer::TxtLoad("locale:base.dat"));
    ASSERT_TRUE(Localizer::UCSLoad("locale:mod/words.ucs"));
    // Loaded twice on purpose: the loads are counted, so the first unload below succeeds but
    // leaves the euro sign in place, the second brings back "Scout", and a third finds nothing.
    ASSERT_TRUE(Localizer::UCSLoad("locale:mod/words.ucs"));
    EXPECT_EQ(ConvertLocIDToLocalized(2), u"Carrier");

    // The name matches whatever its case and whichever slash it uses.
    EXPECT_TRUE(Localizer::ResUnload("LOCALE:Mod\\Words.ucs"));
    EXPECT_EQ(ConvertLocIDToLocalized(1), u"€");
    EXPECT_TRUE(Localizer::ResUnload("locale:mod/words.ucs"));
    EXPECT_EQ(ConvertLocIDToLocalized(1), u"Scout");
    EXPECT_FALSE(Localizer::ResUnload("locale:mod/words.ucs"));
}

TEST_F(Dictionaries, AMalformedOneIsNamedAndChangesNothing) {
    ReportCapture reports;
    // The first line is sound and the second is not. Identifier 1 must still be unknown at the
    // end, so a file is taken whole or not at all.
    files.write("locale/bad.dat", "1 Scout\n2x Carrier\n");
    // Five bytes, so the last 16-bit character is cut in half.
    files.write("locale/cut.ucs", std::vector<std::uint8_t>{'1', 0, ' ', 0, 'a'});
    EXPECT_FALSE(Localizer::TxtLoad("locale:missing.dat"));
    EXPECT_FALSE(Localizer::TxtLoad("locale:bad.dat"));
    EXPECT_FALSE(Localizer::UCSLoad("locale:cut.ucs"));
    // A text file saved as UTF-16 under the name of a UTF-8 one would otherwise give no text and no word.
    files.write("locale/wide.dat", std::vector<std::uint8_t>{0xFF, 0xFE, '1', 0, ' ', 0, 'a', 0});
    EXPECT_FALSE(Localizer::TxtLoad("locale:wide.dat"));
    // Exactly three warnings for four failures: a file that does not exist is refused without one.
    EXPECT_THAT(reports.warnings, testing::ElementsAre(testing::HasSubstr("bad.dat"), testing::HasSubstr("cut.ucs"),
                                                       testing::HasSubstr("'locale:wide.dat' is UTF-16 text")));
    EXPECT_EQ(Localizer::FindText(1), nullptr);
}

// A dictionary saved in an 8-bit code page still gives its texts, and is named with the first line that is no UTF-8.
TEST_F(Dictionaries, OneThatIsNotUtf8IsNamedWithItsLineAndStillReads) {
    ReportCapture reports;
    files.write("locale/plain.dat", "1 Scout\n\n2 Caf\xC3\xA9\n");
    files.write("locale/latin.dat", "1 Scout\n\n2 Caf\xE9\n3 \xC9pave\n");
    // Joined at run time and not written into the literals below, where the digit that follows
    // would be read as part of the last hex escape.
    const std::string mark = "\xEF\xBB\xBF";  // that an editor may put first
    files.write("locale/marked.dat", mark + "4 Br\xC3\xBBl\xC3\xA9\n");
    files.write("locale/marked-latin.dat", mark + "5 \xC9pave\n");
    ASSERT_TRUE(Localizer::TxtLoad("locale:plain.dat"));
    ASSERT_TRUE(Localizer::TxtLoad("locale:marked.dat"));
    EXPECT_THAT(reports.warnings, testing::IsEmpty());
    ASSERT_TRUE(Localizer::TxtLoad("locale:latin.dat"));
    ASSERT_TRUE(Localizer::TxtLoad("locale:marked-latin.dat"));
    EXPECT_THAT(reports.warnings,
                testing::ElementsAre(
                    testing::HasSubstr("'locale:latin.dat' has a line that is not UTF-8 text, line 3"),
                    testing::HasSubstr("'locale:marked-latin.dat' has a line that is not UTF-8 text, line 1")));
    EXPECT_EQ(ConvertLocIDToLocalized(4), u"Brûlé");
    EXPECT_EQ(ConvertLocIDToLocalized(5), u"Épave");
    // Both the plain and the Latin file have this text; the later one answers, so its single byte
    // was read as the same letter.
    EXPECT_EQ(ConvertLocIDToLocalized(2), u"Café");
    EXPECT_EQ(ConvertLocIDToLocalized(3), u"Épave");
}

// Whatever the editor ends its lines with, the line told is the one that holds the fault.
TEST_F(Dictionaries, OneThatIsNotUtf8IsNamedWithItsLineWhateverEndsItsLines) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        ReportCapture reports;
        files.write("locale/ends.dat", "1 Scout" + end + end + "2 Caf\xE9" + end + "3 \xC9pave" + end);
        ASSERT_TRUE(Localizer::TxtLoad("locale:ends.dat"));
        EXPECT_THAT(reports.warnings, testing::ElementsAre(testing::HasSubstr(
                                          "'locale:ends.dat' has a line that is not UTF-8 text, line 3")));
        EXPECT_EQ(ConvertLocIDToLocalized(2), u"Café");
        EXPECT_EQ(ConvertLocIDToLocalized(3), u"Épave");
        // Unloaded so that the next round's texts can come only from its own file.
        EXPECT_TRUE(Localizer::ResUnload("locale:ends.dat"));
    }
}
