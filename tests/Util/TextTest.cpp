/*
 * Pins down the edge cases of the text helpers: case folding, splitting, number parsing, UTF-8 and
 * UTF-16 conversion, printf-like formatting and the name dictionary. The tests share no state, so
 * their order does not matter. Some set a strict function beside a lenient one, such as
 * tryParseInt beside parseLeadingInt, to show where their answers part.
 */
#include "Util/Text.h"

#include "Util/CheckedFormat.h"
#include "Util/Dictionary.h"
#include "Util/WideText.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Text, OnlyLettersHaveCase) {
    EXPECT_TRUE(strEqualNoCase("Locale", "LOCALE"));
    EXPECT_FALSE(strEqualNoCase("a", "ab"));
    // These two characters differ by the same single bit as 'A' and 'a', so folding case by that
    // bit alone would wrongly match them.
    EXPECT_FALSE(strEqualNoCase("[", "{"));
    EXPECT_TRUE(endsWithNoCase("hull.TGA", ".tga"));
    EXPECT_FALSE(endsWithNoCase("a", ".tga"));
    EXPECT_TRUE(containsNoCase("ui.DAT.old", ".dat"));
    // "B" equals the "b" inserted before it and is dropped, so the first spelling stays.
    EXPECT_THAT((std::set<std::string, LessNoCase>{"b", "A", "B", "ab"}), ElementsAre("A", "ab", "b"));
    EXPECT_TRUE(wideEqualNoCase(u"Éclair", u"éCLAIR"));
}

TEST(Text, SplittingDropsEmptyPieces) {
    EXPECT_THAT(splitText(";one, two;;three", " ,;"), ElementsAre("one", "two", "three"));
    EXPECT_EQ(trim(" \t a b\r\n"), "a b");
}

TEST(Numbers, MustFillTheirTextAndBeFinite) {
    // Refused text reads as 0. "1e60" would fit a double but not a float, and one leading sign is
    // the limit.
    for (const auto& [text, value] : std::vector<std::pair<const char*, float>>{{"1.5", 1.5f},
                                                                                {" +2e3", 2000},
                                                                                {"-.5", -0.5f},
                                                                                {"1.5x", 0},
                                                                                {"1,5", 0},
                                                                                {"", 0},
                                                                                {"+-1", 0},
                                                                                {"1e999", 0},
                                                                                {"1e60", 0},
                                                                                {"nan", 0}})
        EXPECT_EQ(parseFloat(text), value) << text;
    // Underflow is accepted as zero, unlike overflow, which is refused.
    EXPECT_EQ(tryParseDouble("1e-999"), 0.0);
    EXPECT_EQ(tryParseInt("99999999999"), std::nullopt);
    EXPECT_EQ(tryParseInt("ff", 16), 255);
    EXPECT_EQ(parseLeadingInt(" -12abc"), -12);
    // The lenient parser clamps the number that tryParseInt refuses above.
    EXPECT_EQ(parseLeadingInt("99999999999"), INT32_MAX);
}

TEST(Numbers, ReadBackAsTheyWerePrinted) {
    EXPECT_EQ(formatNumber(0.1, 16), "0.1");
    EXPECT_EQ(formatNumber(0.1, 17), "0.10000000000000001");
    for (float value : {0.1f, -1.17549435e-38f, 3.4028235e38f, -123456.79f})
        EXPECT_EQ(parseFloat(formatNumber(value)), value);
}

TEST(WideText, MalformedUtf8IsRefusedOrReadAsLatin1) {
    EXPECT_EQ(utf8ToWide("a\xC3\xA9\xE2\x82\xAC"), u"aé€");
    // The four-byte sequence is valid but needs more than 16 bits, so it becomes one replacement
    // character instead of failing the whole text.
    EXPECT_EQ(utf8ToWide("\xF0\x9F\x9A\x80!"), u"\uFFFD!");
    EXPECT_EQ(utf8ToWide("abc\xFF", 2), u"ab");
    // In turn: two overlong encodings, a sequence cut short, a lone continuation byte, a lead byte
    // followed by a letter, and a five-byte form.
    for (const char* malformed : {"\xC0\x81", "\xE0\x80\x80", "a\xE2\x82", "\x80", "\xC3z", "\xF8\x88\x80\x80\x80"})
        EXPECT_EQ(utf8ToWide(malformed), std::nullopt);
    // The stray \xE9 alone is read as Latin-1; the valid pair after it still decodes as UTF-8.
    EXPECT_EQ(toWide("caf\xE9 \xC3\xA9"), u"café é");
}

TEST(WideText, NarrowsToValidUtf8) {
    EXPECT_EQ(wideToMultibyte(u"aé€\U0001F680"), "aé€\U0001F680");
    // A lone surrogate has no UTF-8 encoding, so it is replaced.
    EXPECT_EQ(wideToMultibyte(std::u16string(1, 0xD800) + u"x"), "\uFFFDx");
}

TEST(CheckedFormat, FormatsAsPrintfDoes) {
    EXPECT_EQ(formatChecked("%02d:%-4s|%5.1f%% %x %c %lu", 7, "ab", 12.34f, -1, 'z', 9u),
              "07:ab  | 12.3% ffffffff z 9");
    // The precision counts characters, not bytes: "é" takes two bytes in UTF-8 but uses up one of
    // the two places.
    EXPECT_EQ(formatChecked(u"%2$s, %1$.2S", "émile", std::u16string(u"Å")), u"Å, ém");
}

TEST(CheckedFormat, NoFormatIsDangerous) {
    // The argument's own type wins over the conversion letter, so a mismatch still prints a
    // sensible value.
    EXPECT_EQ(formatChecked("%s %d %d", 5, "text", 2.9), "5 text 2");
    // Refused conversions are copied as text and use up no argument, which is why the 1 reaches
    // the plain %d.
    EXPECT_EQ(formatChecked("%n %*d %d %s %9$s 100%", 1), "%n %*d 1 %s %9$s 100%");
    EXPECT_EQ(formatChecked("%s"), "%s");
    EXPECT_LT(formatChecked("%99999999999999d", 1).size(), 1000u);
}

TEST(Dictionary, ANameKeepsItsKeyAndItsFirstSpelling) {
    Dictionary exact(true), relaxed(false);
    EXPECT_NE(exact.GetKey("$Glow"), exact.GetKey("$glow"));
    const Dictionary::Key key = relaxed.GetKey("$Glow");
    // The reference is held across a thousand insertions, so stored names must not move when the
    // dictionary grows.
    const std::string& spelling = relaxed.GetString(key);
    for (int i = 0; i < 1000; ++i)
        relaxed.GetKey(std::to_string(i));
    EXPECT_EQ(relaxed.GetKey("$GLOW"), key);
    EXPECT_EQ(spelling, "$Glow");
    EXPECT_EQ(relaxed.FindKey("other"), std::nullopt);
    EXPECT_EQ(relaxed.GetString(5000), "");
}
