/*
 * Checks bitmap and installed fonts from file to pixels: loading, choosing a size, markup,
 * measuring, wrapping, labels and drawing. A small font file is built in memory with blocks for
 * glyphs, whose widths differ by style, so a width in pixels tells which typeface was used. Most
 * tests only measure and run on the null device; those that read pixels use a real OpenGL one.
 * Fonts are loaded before they are selected, and printing to the screen is done between
 * setAll(true) and setAll(false).
 */
#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Objects/Texture/Font/BitmapFont.h"
#include "Objects/Texture/Font/FontFile.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/Font/TypefaceExtended.h"
#include "Orvask/IFFWriter.h"
#include "Support/Render/RenderTest.h"

namespace {

// Font coordinates are fractions of the screen, and the test frame is 64 pixels wide and high.
// Multiplying by this turns pixels into those fractions.
constexpr float kPx = 1.0f / 64;
// Clip rectangles are given as left, top, right, bottom with y pointing up, so the top is the
// larger number.
constexpr vector4 kWholeScreen{0, 1, 1, 0};
constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel White{255, 255, 255};
constexpr Pixel Red{255, 0, 0};

/// Every glyph is 8 pixels high with ink in its upper half. "A" is on page 0, and the others on page 1.
void writeTypeface(IFFWriter& file, const char* name, unsigned glyphWidth, unsigned otherPage = 1) {
    // The form is closed at the end of the function, so several typefaces can follow each other
    // inside one font.
    file.beginForm("TYPE");
    file.writeChunk("NAME", name);
    file.writeChunk("ATTR", "");
    for (int page = 0; page < 2; ++page) {
        // A page is 8 by 8 with one byte per pixel, top row first; filling the first 32 bytes inks
        // the upper four rows.
        std::array<std::uint8_t, 64> alpha{};
        std::fill_n(alpha.begin(), 32, 255);
        file.beginForm("IMAG");
        file.writeChunk("NAME", "page");
        file.writeChunk("ATTR", 1u, 8u, 8u, 64u);
        file.writeChunk("DATA", alpha);
        file.end();
    }
    // Only these four characters have glyphs. The question mark is needed because it stands in for
    // every character that has none.
    for (const char16_t character : std::u16string_view(u"AB ?")) {
        file.writeChunk("GLPH", character, character == u'A' ? 0u : otherPage, 0u, 0u, glyphWidth, 8u,
                        std::array<unsigned, 6>{}, false);
    }
    file.end();
}

// The FONT form is still open on return, so that the caller can add typefaces before finishing the
// file.
IFFWriter beginFont() {
    IFFWriter file;
    file.beginForm("FONT");
    file.writeChunk("NAME", "blocks");
    file.writeChunk("ATTR", std::uint16_t{0}, true, true, true);
    return file;
}

/// At 800 by 600, glyphs are 4 pixels wide; bold ones 6 and italic ones 5. There is no underline.
std::vector<std::uint8_t> blockFont() {
    IFFWriter file = beginFont();
    // The number after the underscore is the size class. This face comes first on purpose: the
    // first in the file is the one used when no size is small enough.
    writeTypeface(file, "Normal_1600", 8);
    writeTypeface(file, "Normal_800", 4);
    writeTypeface(file, "Bold_640", 6);
    writeTypeface(file, "Italic_800", 5);
    return file.finish();
}

class Fonts : public RenderTest {
protected:
    explicit Fonts(const char* device = kNullDeviceName) : RenderTest(device) {
        // The file has to exist before loadBitmapFont looks up the name in the map and reads it.
        files.write("data/blocks.rcf", blockFont());
        fonts.setFontNameMap(&m_names);
        fonts.loadBitmapFont("blocks");
    }

    void use(const char* name) {
        fonts.loadBitmapFont(name);
        fonts.setFont(name);
    }

    // The frame is cleared first, so anything that row or pixel reads afterwards comes from this
    // printing alone.
    void draw(const std::function<void()>& printing) {
        gl.clear(ClearFlag::All);
        fonts.setAll(true);
        printing();
        fonts.setAll(false);
    }

    /// The frame's row as letters: "r" for red ink, "w" for white, "." for none and "?" for anything else.
    std::string row(int y, int width) const {
        // Row 0 is the bottom of the frame. Text printed at y = 0 therefore has its ink in rows 4
        // to 7. Colours must match exactly, so a blended pixel shows as "?".
        std::string letters;
        for (const Pixel& each : pixels({0, y, width, 1})) {
            letters += each == Red ? 'r' : each == White ? 'w' : each == kBlack ? '.' : '?';
        }
        return letters;
    }

    float pixelsWide(const PrintText& text) { return fonts.getPrintFancySize(text).x / kPx; }

    ReportCapture reports;
    FontSystem& fonts = *FontSystem::instance();

private:
    // The entries cover special cases: a path in other letter case, a file that a test writes
    // later, a face that is not installed, and a height of zero.
    FontSystem::FontNameMap m_names{{"blocks", "data:blocks.rcf"},
                                    {"default", "DATA:Blocks.rcf"},
                                    {"other", "data:other.rcf"},
                                    {"system", "No Such Face24"},
                                    {"impossible", "DejaVu Sans0"}};
};

class DrawnFonts : public Fonts {
protected:
    DrawnFonts() : Fonts(kOpenGLDeviceName) {}
};

}  // namespace

TEST_F(DrawnFonts, ALabelShowsItsColoursInsideItsClipRectangle) {
    const FontSystem::Handle label = fonts.labelCreate();
    // A covers columns 1 to 4 and B columns 5 to 8. The clip keeps columns 2 to 7 and the rows
    // below 6, so three columns of each letter are left, and only in rows 4 and 5.
    fonts.compileFancy(label, 1.5f * kPx, 0, {2 * kPx, 6 * kPx, 8 * kPx, 0}, u"<c=FF0000>A</c>B");
    draw([&] { fonts.print(label); });
    EXPECT_EQ(row(3, 10), "..........");
    EXPECT_EQ(row(4, 10), "..rrrwww..");
    EXPECT_EQ(row(6, 10), "..........");
    EXPECT_FALSE(gl.getState(RenderState::Scissor));
}

TEST_F(DrawnFonts, AnInstalledFontDrawsTheSameLabel) {
    use("system");
    EXPECT_EQ(fonts.getFontHeight(), 24 * kPx);
    const int widthOfA = static_cast<int>(pixelsWide("A"));
    // Installed fonts have soft edges, so a pixel counts when its three channels differ from the
    // colour by less than 60 in total.
    const auto count = [&](const PixelRect& rect, const Pixel& colour) {
        return std::ranges::count_if(pixels(rect), [&](const Pixel& each) {
            return std::abs(each.r - colour.r) + std::abs(each.g - colour.g) + std::abs(each.b - colour.b) < 60;
        });
    };

    const FontSystem::Handle label = fonts.labelCreate();
    fonts.compileFancy(label, 0, 0, kWholeScreen, u"<c=FF0000>A</c>B");
    draw([&] { fonts.print(label); });
    EXPECT_GT(count({0, 0, widthOfA, 12}, Red), count({0, 12, widthOfA, 12}, Red)) << "an A is heavier below";
    EXPECT_GT(count({0, 12, widthOfA, 12}, Red), 5);
    EXPECT_GT(count({widthOfA, 0, 20, 24}, White), 20);
    EXPECT_EQ(count({widthOfA, 0, 20, 24}, Red), 0);

    // The clip's top is now 12 pixels up. The lower half of the text must stay, and the 52 rows
    // above must be wholly black.
    fonts.compileFancy(label, 0, 0, {0, 12 * kPx, 1, 0}, u"<c=FF0000>A</c>B");
    draw([&] { fonts.print(label); });
    EXPECT_GT(count({0, 0, widthOfA, 12}, Red), 5);
    EXPECT_EQ(count({0, 12, 64, 52}, kBlack), 64 * 52);
}

TEST_F(DrawnFonts, PlainTextIsJustifiedOverItsShadowAndLeavesTheRendererAlone) {
    const RenderStateSet before = gl.getAttributes();
    fonts.setDropShadow(true);
    fonts.setShadowColour(1, 0, 0, 1);
    fonts.setDropShadowOffset(kPx, 0);
    fonts.setJustification(TextJustification::Right);
    draw([&] { fonts.print(10 * kPx, 0, "AB"); });
    // Right-justified at 10, the 8 pixels of text fill columns 2 to 9. The shadow, one pixel
    // further right, shows only in column 10.
    EXPECT_EQ(row(7, 12), "..wwwwwwwwr.");

    fonts.setJustification(TextJustification::Centre);
    fonts.setColour(1, 1, 1, 0.5f);
    // The last argument limits printing to one character. Centred on 4, it fills columns 2 to 5
    // and its shadow 3 to 6, so column 6 holds shadow alone.
    draw([&] { fonts.printSubString(4 * kPx, 0, u"ABAB", 1); });
    EXPECT_EQ(pixel(6, 7).g, 0);
    EXPECT_NEAR(pixel(6, 7).r, 128, 2) << "the shadow fades with the text";
    EXPECT_EQ(gl.getAttributes(), before);
    EXPECT_EQ(gl.getColour(), vector4(1, 1, 1, 1));
}

TEST_F(DrawnFonts, AnOpenColourTagOutlastsItsLineAndItsCall) {
    draw([&] {
        // Tags work in either letter case. The second colour tag is never closed, so it reddens
        // the next line and even the later plain print. The bold tag does not carry over: that
        // last A is 4 wide again.
        fonts.printFancy(0, 16 * kPx, "<c=FF0000>A</C>B<C=ff0000>\n<b>A");
        fonts.print(0, 0, "A");
    });
    EXPECT_EQ(row(20, 9), "rrrrwwww.");
    EXPECT_EQ(row(12, 9), "rrrrrr...");
    EXPECT_EQ(row(4, 9), "rrrr.....");
}

TEST_F(Fonts, MarkupIsMeasured) {
    EXPECT_EQ(pixelsWide("<u>A</u>A"), 4 + 4) << "a missing style is dropped";
    // The final A is 5 wide, the italic width, so the second closing tag leads back to italic and
    // not to the normal style.
    EXPECT_EQ(pixelsWide("<b><i>A</i>A</b>A"), 5 + 6 + 5) << "tags do not nest";
    EXPECT_EQ(pixelsWide("<c=FF00>"), 8 * 4) << "a malformed tag is text, in the glyph of the question mark";
    EXPECT_EQ(pixelsWide("A<c=FF0000"), 10 * 4);
    // The newline at the end opens a third, empty line, which counts towards the height. An empty
    // text is still one line high.
    EXPECT_EQ(fonts.getPrintFancySize("A\nABA\n"), vector2(12 * kPx, 24 * kPx));
    EXPECT_EQ(fonts.getPrintFancySize(""), vector2(0, 8 * kPx));
    // Plain measuring doesn't read markup, so the tag's three characters are counted as glyphs: 4
    // * 4 = 16.
    EXPECT_EQ(fonts.getPrintSize("<b>A"), vector2(16 * kPx, 8 * kPx));
    // Indices count the characters of tags as well. Index 4 is the B after a bold A; index 7 is
    // the end of the text, one line down, with bold still on.
    EXPECT_EQ(fonts.getPrintFancyCharOffset("<b>AB\nA", 4), vector2(6 * kPx, 0));
    EXPECT_EQ(fonts.getPrintFancyCharOffset("<b>AB\nA", 7), vector2(6 * kPx, -8 * kPx));
}

TEST_F(Fonts, LinesBreakAfterSpacesOrInsideLongWords) {
    // "AAA " is 16 wide and one B would still fit in 20, but the whole word wouldn't, so the break
    // goes back to the space.
    EXPECT_EQ(fonts.wrapStringFancy("AAA BBB", 20 * kPx), u"AAA \nBBB");
    EXPECT_EQ(fonts.wrapStringFancy("AAAAAAA", 12 * kPx), u"AAA\nAAA\nA");
    EXPECT_EQ(fonts.wrapStringFancy("AA\nAAA", 12 * kPx), u"AA\nAAA");
    // Tags have no width and stay with the text that follows them. Two bold letters take 12 and a
    // third would make 18, over the limit of 16.
    EXPECT_EQ(fonts.wrapStringFancy("A <b>AAA</b>", 16 * kPx), u"A \n<b>AA\nA</b>");
    // A line takes at least one character even when the limit is narrower than any glyph;
    // otherwise wrapping could not advance.
    EXPECT_EQ(fonts.wrapStringFancy("AB", kPx), u"A\nB");
    // Stripping follows looser rules than measuring: a malformed or unclosed lower-case colour tag
    // goes, while the upper-case opening one stays.
    EXPECT_EQ(FontSystem::makeNotFancy("<c=F0>a</C><B>b<C=FF0000></x>< c<c=12 open"), u"ab<C=FF0000></x>< c");
}

TEST_F(Fonts, FontsAreSelectedSavedAndReloaded) {
    EXPECT_TRUE(fonts.setStyle(FontStyle::Bold));
    // The calls are joined with ||, so all three are reached only while each returns false.
    EXPECT_FALSE(fonts.setStyle(FontStyle::Underline) || fonts.setFont("blocks") || fonts.setFont("not loaded"));
    fonts.stateSaver(true);
    use("unmapped");
    EXPECT_TRUE(reports.contains("No mapping for font 'unmapped' - using 'default'"));
    EXPECT_EQ(pixelsWide("A"), 4);
    fonts.stateSaver(false);
    // Width 6 shows that the saved state holds the style as well as the font.
    EXPECT_EQ(pixelsWide("A"), 6);

    const FontSystem::Handle label = fonts.labelCreate();
    fonts.compile(label, 0, 0, kWholeScreen, "A");
    // At this size the 1600 face is chosen on reload, which makes A 8 wide. The second restore
    // after it no longer brings back bold, which would give 6.
    fonts.setResolution(1920, 1200);
    fonts.reloadAllBitmapFonts();
    fonts.stateSaver(false);
    EXPECT_EQ(pixelsWide("A"), 8);
    // A label compiled before the reload must not draw, since its glyphs belonged to the typeface
    // that was replaced.
    EXPECT_THAT(callsOf([&] { fonts.print(label); }), testing::Each(testing::Not(testing::StartsWith("draw"))));

    fonts.setFontNameMap(nullptr);
    draw([&] { fonts.printFancy(0, 0, "A"); });
    EXPECT_EQ(fonts.getPrintSize("A"), vector2(0, 0));
}

TEST_F(Fonts, LabelHandlesAreReusedOnce) {
    const FontSystem::Handle first = fonts.labelCreate();
    const FontSystem::Handle second = fonts.labelCreate();
    // The second handle is destroyed twice. It must go on the free list once, or two later labels
    // would share it; freed handles come back last first.
    for (const FontSystem::Handle handle : {first, second, second, FontSystem::INVALID_HANDLE}) {
        fonts.labelDestroy(handle);
    }
    EXPECT_EQ(fonts.labelCreate(), second);
    EXPECT_EQ(fonts.labelCreate(), first);
    EXPECT_EQ(fonts.labelCreate(), second + 1);
}

TEST_F(Fonts, TheSizeClassFollowsTheScreen) {
    EXPECT_EQ(BitmapFont::sizeClassFor(1920, 1080), 1280);
    EXPECT_EQ(BitmapFont::sizeClassFor(320, 240), 640);
    const auto pixelsOfA = [](int width, int height) {
        return BitmapFont("data:blocks.rcf", width, height).getTypeface(FontStyle::Normal).getPrintWidth(u"A") / kPx;
    };
    EXPECT_EQ(pixelsOfA(1920, 1080), 4) << "the next smaller size";
    EXPECT_EQ(pixelsOfA(640, 480), 8) << "none is small enough, so the file's first";
}

TEST_F(Fonts, ADamagedFileIsRefusedByName) {
    IFFWriter strayGlyph = beginFont();
    // Pages are numbered 0 and 1, so glyphs that point to page 2 refer to nothing.
    writeTypeface(strayGlyph, "Normal_800", 4, 2);
    files.write("data/other.rcf", strayGlyph.finish());
    EXPECT_THROW(fonts.loadBitmapFont("other"), FatalError);
    EXPECT_TRUE(reports.contains("Could not create normal font from (data:other.rcf)"));
    EXPECT_FALSE(fonts.setFont("other"));

    IFFWriter sound = beginFont();
    writeTypeface(sound, "Normal_800", 4);
    const std::vector<std::uint8_t> whole = sound.finish();
    for (std::size_t at = 0; at < whole.size(); ++at) {
        EXPECT_TRUE(FontFile::read({whole.begin(), whole.begin() + at}, "cut").faces.empty());

        std::vector<std::uint8_t> corrupted = whole;
        // Flips the highest and lowest bit of one byte, which makes counts and sizes both huge and
        // slightly off.
        corrupted[at] ^= 0x81;
        files.write("data/other.rcf", corrupted);
        try {
            BitmapFont("data:other.rcf", 800, 600).getTypeface(FontStyle::Normal).print(gl, {}, {}, u"AB ?");
        } catch (const FatalError&) {
            // Refused; what is accepted must be safe to draw.
        }
    }
}

TEST_F(Fonts, InstalledFontsFillPagesAndRefuseHugeGlyphs) {
    TypefaceExtended large({64, 64}, SystemFont::create({"DejaVu Sans", 90}, FontStyle::Normal));
    // Glyphs are placed on pages as they are first measured, so this call has to come before the
    // page count.
    large.getPrintWidth(u"ABCDEFGHIJKL\n");
    EXPECT_EQ(large.getPageCount(), 2u);
    EXPECT_EQ(large.getGlyph(u'\uFFFF'), large.getGlyph(u'?'));

    TypefaceExtended huge({64, 64}, SystemFont::create({"DejaVu Sans", 120}, FontStyle::Normal));
    // At this height the glyphs are refused: they add no width and no page is made for them.
    EXPECT_EQ(huge.getPrintWidth(u"AAAA"), 0.0f);
    EXPECT_EQ(huge.getPageCount(), 0u);

    use("impossible");
    // A height of zero in the description is replaced by the default of 12.
    EXPECT_EQ(fonts.getFontHeight(), 12 * kPx);
    EXPECT_GT(pixelsWide("A"), 0);
}

TEST(SystemFontDescription, SplitsFaceHeightAndCharacterSet) {
    const auto parse = [](const char* text) {
        const SystemFontDescription font = SystemFontDescription::parse(text);
        return std::tuple(font.face, font.height, font.language);
    };
    EXPECT_EQ(parse("Tahoma10"), std::tuple("Tahoma", 10, ""));
    EXPECT_EQ(parse("Arial"), std::tuple("Arial", 12, ""));
    EXPECT_EQ(parse("Verdana14greek"), std::tuple("Verdana", 14, "el"));
    // A text of digits alone serves as both the face name and the height.
    EXPECT_EQ(parse("18"), std::tuple("18", 18, ""));
    EXPECT_EQ(parse(""), std::tuple("", 12, ""));
}
