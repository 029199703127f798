#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Support/Render/RenderTest.h"
#include "UI/Draw/UIDirectRenderer.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UILine.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/StyleSheet.h"
#include "UI/UIEvent.h"
#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"

#include <gtest/gtest.h>

namespace {

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel Red{255, 0, 0};
constexpr Pixel White{255, 255, 255};

/// A window of the given size with the toolkit's renderer current; each test draws one frame.
class ToolkitDrawing : public RenderTest {
protected:
    explicit ToolkitDrawing(int width = 160, int height = 120) : RenderTest(kOpenGLDeviceName, width, height) {
        startShaders();
        m_renderer = std::make_unique<UIDirectRenderer>();
        UIDraw::setCurrentRenderer(m_renderer.get());
    }
    ~ToolkitDrawing() override {
        UIDraw::setCurrentRenderer(nullptr);
        m_renderer.reset();
    }

    void frame(const std::function<void()>& drawing) {
        gl.clear(ClearFlag::All);
        m_renderer->beginFrame();
        drawing();
        m_renderer->endFrame();
    }

    static UIRectDesc rect(float left, float top, float right, float bottom, UIColor fill, UIColor border = {},
                           float borderWidth = 0) {
        UIRectDesc desc;
        desc.left = left;
        desc.top = top;
        desc.right = right;
        desc.bottom = bottom;
        desc.fill = fill;
        desc.border = border;
        desc.borderWidth = borderWidth;
        return desc;
    }

    /// y from the top, as the canvas counts.
    Pixel at(int x, int yFromTop) const { return pixel(x, height() - 1 - yFromTop); }
    int height() const { return gl.getViewport().height; }

    std::unique_ptr<UIDirectRenderer> m_renderer;
};

const UIColor kRed{255, 0, 0, 255};
const UIColor kWhite{255, 255, 255, 255};

TEST_F(ToolkitDrawing, ABorderedBoxIsOnePixelAtLeastAndItsFillSitsInsideTheBorder) {
    // 160 x 120: five canvas units to a pixel, so a border of 1 unit still takes one whole pixel.
    frame([&] { UIDraw::drawRect(rect(100, 100, 300, 200, kRed, kWhite, 1), kCanvasBox); });
    EXPECT_EQ(at(30, 20), White);  // the top edge row
    EXPECT_EQ(at(30, 21), Red);
    EXPECT_EQ(at(30, 39), White);  // the bottom edge
    EXPECT_EQ(at(30, 38), Red);
    EXPECT_EQ(at(30, 40), kBlack);
    EXPECT_EQ(at(19, 30), kBlack);  // outside
    EXPECT_EQ(at(20, 30), White);

    // A border with alpha 0 leaves the fill inset by the border's thickness.
    frame([&] { UIDraw::drawRect(rect(100, 100, 300, 200, kRed, {255, 255, 255, 0}, 1), kCanvasBox); });
    EXPECT_EQ(at(30, 20), kBlack);
    EXPECT_EQ(at(20, 30), kBlack);
    EXPECT_EQ(at(21, 30), Red);
}

TEST_F(ToolkitDrawing, BoxesAndLinesAreClippedAndLeaveClippingOff) {
    frame([&] {
        UIDraw::drawRect(rect(0, 0, 800, 600, kRed), {0, 0, 400, 600});
        // Clipping is off again: the next quad covers the whole right half.
        UIPolygonDesc polygon;
        polygon.colour = kWhite;
        polygon.corners[0] = {600, 0};
        polygon.corners[1] = {800, 0};
        polygon.corners[2] = {800, 600};
        polygon.corners[3] = {600, 600};
        UIDraw::drawPolygon(polygon);
    });
    EXPECT_EQ(at(10, 60), Red);
    EXPECT_EQ(at(100, 60), kBlack);
    EXPECT_EQ(at(150, 60), White);

    UILine line;
    line.p1 = {0, 50};
    line.p2 = {700, 50};
    line.lineWidth = 5;
    line.color = kWhite;
    frame([&] { line.draw({0, 0}, {0, 0, 400, 600}); });
    EXPECT_EQ(at(10, 9), White);  // grows upwards from its points by one pixel
    EXPECT_EQ(at(10, 10), kBlack);
    EXPECT_EQ(at(100, 9), kBlack);  // clipped
}

TEST_F(ToolkitDrawing, ImagesWithoutATextureDrawPlainAndGreyscaleToo) {
    for (const bool greyscale : {false, true}) {
        UIImageDesc image;
        image.colour = kRed;
        image.greyscale = greyscale;
        image.corners[0] = {0, 0};
        image.corners[1] = {400, 0};
        image.corners[2] = {400, 300};
        image.corners[3] = {0, 300};
        frame([&] { UIDraw::drawImage(image, true); });
        EXPECT_EQ(at(10, 10), Red) << greyscale;
        EXPECT_EQ(at(100, 10), kBlack) << greyscale;
    }
}

TEST_F(ToolkitDrawing, AGreyscaleImageLosesItsColourAndKeepsItsBrightness) {
    Texture* texture = TextureRegistry::i()->createBlank("red", TextureTarget::Texture2D);
    const std::array<std::uint8_t, 4> red{255, 0, 0, 255};
    texture->setTexture(TextureFormat::RGBA8888, 0, 1, 1, 0, red.data(), TextureFilter::Nearest, 0, TextureWrap::Clamp);
    for (const bool greyscale : {false, true}) {
        UIImageDesc image;
        image.colour = kWhite;
        image.texture = texture;
        image.greyscale = greyscale;
        image.corners[0] = {0, 0};
        image.corners[1] = {800, 0};
        image.corners[2] = {800, 600};
        image.corners[3] = {0, 600};
        frame([&] { UIDraw::drawImage(image, false); });
        const Pixel p = at(80, 60);
        if (greyscale) {
            EXPECT_NEAR(p.r, p.g, 3);
            EXPECT_NEAR(p.g, p.b, 3);
            EXPECT_GT(p.r, 20);
            EXPECT_LT(p.r, 200);
        } else {
            EXPECT_EQ(p, Red);
        }
    }
    EXPECT_EQ(UIDraw::getRenderStats()[1].count, 1);
    TextureRegistry::i()->releaseTexture(texture);
}

TEST_F(ToolkitDrawing, EachKindOfPrimitiveIsCountedAndAFrameStartsTheCountsAgain) {
    frame([&] {
        UIDraw::drawRect(rect(0, 0, 10, 10, kRed, kWhite, 1), kCanvasBox);  // a fill and four border quads
        UIGradientDesc gradient;
        UIDraw::drawGradientQuad(gradient);  // drawn whatever its alphas
        UISegmentDesc segment;
        UIDraw::drawSegment(segment);
        int called = 0;
        UIDraw::drawCustom({[](void* data) { ++*static_cast<int*>(data); }, &called});
        EXPECT_EQ(called, 1);
    });
    const auto stats = UIDraw::getRenderStats();
    ASSERT_EQ(stats.size(), 7u);
    std::map<std::string, int> counts;
    for (const UIRenderStat& stat : stats) {
        counts[stat.name] = stat.count;
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{"untex quad", 6},
                                                  {"tex quad", 0},
                                                  {"wchar text", 0},
                                                  {"wchar text fancy", 0},
                                                  {"char text", 0},
                                                  {"line", 1},
                                                  {"custom", 1}}));
    m_renderer->beginFrame();
    EXPECT_EQ(UIDraw::getRenderStats()[0].count, 0);
    m_renderer->endFrame();
}

/// A window wider than 4:3.
class WideToolkitDrawing : public ToolkitDrawing {
protected:
    WideToolkitDrawing() : ToolkitDrawing(320, 120) {}
};

TEST_F(WideToolkitDrawing, TheCanvasKeepsItsShapeBetweenBarsOnAWideWindow) {
    frame([&] { UIDraw::drawRect(rect(0, 0, 800, 600, kRed, kWhite, 1), kCanvasBox); });
    // 120 pixels high: the canvas is 160 wide, centred.
    EXPECT_EQ(at(79, 60), kBlack);
    EXPECT_EQ(at(80, 60), White);
    EXPECT_EQ(at(81, 60), Red);
    EXPECT_EQ(at(239, 60), White);
    EXPECT_EQ(at(240, 60), kBlack);
    EXPECT_EQ(at(160, 0), White);
    EXPECT_EQ(at(160, 119), White);
    EXPECT_EQ(UIDraw::canvasMap().canvasWidth, 160);
}

/// Text in an installed face, laid out at the window's own pixel size.
class ToolkitText : public ToolkitDrawing {
protected:
    explicit ToolkitText(int width = 400, int height = 300) : ToolkitDrawing(width, height) {
        fonts.setResolution(width, height);
        fonts.setFontNameMap(&m_names);
        fonts.loadBitmapFont("default");
    }
    ~ToolkitText() override { fonts.setFontNameMap(nullptr); }

    FontSystem& fonts = *FontSystem::instance();
    FontSystem::FontNameMap m_names{{"default", "DejaVu Sans12"}};
};

TEST_F(ToolkitText, TextIsMeasuredAlignedAndDrawnInsideItsBox) {
    UI::ElementText text;
    text.m_text = u"Hello";
    text.m_colour = kWhite;
    std::int32_t width = 0;
    std::int32_t height = 0;
    UIDraw::measureElementText(text, width, height);
    // 400 x 300: two canvas units to a pixel, and the face is 12 pixels high.
    EXPECT_GT(width, 20);
    EXPECT_LT(width, 140);
    EXPECT_GE(height, 24);
    EXPECT_LE(height, 36);

    // Right-aligned text wider than its box starts at the box's left edge; centred text in a wide box is centred.
    std::int32_t x = -1;
    std::int32_t y = -1;
    text.m_hAlign = 2;
    UIDraw::computeTextAlignOffset(text, false, width / 2, 100, x, y);
    EXPECT_EQ(x, 0);
    text.m_hAlign = 1;
    text.m_vAlign = 2;
    UIDraw::computeTextAlignOffset(text, false, 400, 100, x, y);
    EXPECT_EQ(x, (400 - width) / 2);
    EXPECT_EQ(y, 100 - height);

    const UIFontLabel label = fonts.labelCreate();
    const UIBox box{0, 0, 400, 100};
    UIDraw::compileElementText(label, box, {0, 0, 0, 100}, text);  // an empty clip compiles nothing
    frame([&] { UIDraw::printLabel(text, label); });
    EXPECT_EQ(countPixels(IsColour(kBlack, 0)), 400 * 300);

    UIDraw::compileElementText(label, box, kCanvasBox, text);
    frame([&] { UIDraw::printLabel(text, label); });
    const int inked = countPixels(testing::Not(IsColour(kBlack, 0)));
    EXPECT_GT(inked, 20);
    // All of the ink lies in the box's bottom rows and its middle columns.
    int outside = 0;
    for (int row = 0; row < 300; ++row) {
        for (int column = 0; column < 400; ++column) {
            if (at(column, row) != kBlack) {
                const int cx = column * 2;
                const int cy = row * 2;
                outside +=
                    cx < (400 - width) / 2 - 2 || cx > (400 + width) / 2 + 2 || cy < 100 - height - 2 || cy > 100;
            }
        }
    }
    EXPECT_EQ(outside, 0);
    fonts.labelDestroy(label);
    EXPECT_EQ(UIDraw::getRenderStats()[2].count, 1);

    // Wrapping breaks the text at the width in canvas units.
    std::u16string wrapped;
    UIDraw::wrapElementText(u"one two three four five six", width, wrapped, text);
    EXPECT_NE(wrapped.find(u'\n'), std::u16string::npos);
    std::erase(wrapped, u'\n');
    EXPECT_EQ(wrapped, u"one two three four five six");
}

TEST_F(ToolkitText, NarrowTextTakesItsFormatAndRightTextEndsAtTheBoxEdge) {
    UITextFormat format;
    format.flags = UITextFormatFlag::Colour | UITextFormatFlag::Justification;
    format.justification = UITextFormat::Justification::Right;
    format.boxWidth = 400;
    format.colour[1] = 0;
    format.colour[2] = 0;
    frame([&] { UIDraw::drawFormattedText(0, 0, "Right", format); });
    int left = 400;
    int right = 0;
    int redInk = 0;
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 400; ++column) {
            const Pixel p = at(column, row);
            if (p != kBlack) {
                left = std::min(left, column);
                right = std::max(right, column);
                redInk += p.g == 0 && p.b == 0;
            }
        }
    }
    EXPECT_GT(redInk, 10);
    EXPECT_LE(right, 200);  // the box's right edge, canvas 400
    EXPECT_GT(right, 190);
    EXPECT_GT(left, 150);
    EXPECT_EQ(UIDraw::getRenderStats()[4].count, 1);
}

TEST_F(ToolkitText, ATextButtonShowsTheTextColourOfEachStateItPassesThrough) {
    // A button asks for the stylesheet, which reads one if there is none: the interface of a later test reads its own.
    struct NoStyleSheetLeft {
        ~NoStyleSheetLeft() { StyleSheet::shutdown(); }
    } noStyleSheetLeft;
    UI::TextButton button(nullptr, "btnState");
    button.setPosition(0, 0);
    button.setSize(400, 100);
    button.m_backgroundColor = {};
    button.m_borderWidth = 0;
    button.text().setText(u"Engage", false);
    button.text().m_colour = kWhite;
    button.m_overTextColor = kRed;
    button.m_disabledTextColor = UIColor{0, 0, 255, 255};
    const auto inkOf = [&](const Pixel& colour) {
        frame([&] { button.draw({0, 0}, kCanvasBox); });
        return countPixels(IsColour(colour, 40));
    };
    EXPECT_GT(inkOf(White), 20) << "at rest";
    UIEvent event;
    button.handleEvent(UIEventType::MouseEnter, event);
    EXPECT_GT(inkOf(Red), 20) << "under the pointer";
    EXPECT_EQ(inkOf(White), 0);
    button.handleEvent(UIEventType::MouseExit, event);
    EXPECT_GT(inkOf(White), 20) << "the pointer gone, the text is at rest again";
    button.setEnabled(false);
    EXPECT_GT(inkOf(Pixel{0, 0, 255}), 20) << "disabled";
}

TEST_F(ToolkitText, AWrappedTextIsWrappedAgainWhenTheWindowChangesItsSize) {
    UI::ElementText text;
    text.m_colour = kWhite;
    text.setText(u"one two three four five six seven eight", false);
    text.setWrapWidth(300);
    const auto lines = [&] { return std::count(text.m_wrappedText.begin(), text.m_wrappedText.end(), u'\n') + 1; };
    const auto before = lines();
    // The window grows twice as wide while the faces keep their measures: the canvas keeps its shape between side
    // bars and its 300 units are a smaller share of the window, so the line breaks must be found again.
    UIDraw::setDisplaySize(800, 300);
    text.draw({0, 0, 300, 200}, kCanvasBox);
    EXPECT_GT(lines(), before);
    UIDraw::setDisplaySize(400, 300);
    text.draw({0, 0, 300, 200}, kCanvasBox);
    EXPECT_EQ(lines(), before) << "and back";
}

// A wrapping label given a plain text, as screens set theirs from code, shows every word on lines that fit its box,
// whatever the alignment, and one that sizes itself to its text grows in height for its lines.
TEST_F(ToolkitText, AWrappingLabelShowsAPlainTextOnLinesThatFitItsBox) {
    struct NoStyleSheetLeft {
        ~NoStyleSheetLeft() { StyleSheet::shutdown(); }
    } noStyleSheetLeft;
    // 400 x 300: two canvas units to a pixel; the box is 170 pixels wide and high enough for several lines.
    constexpr int kBoxLeft = 100;
    constexpr int kBoxWidth = 340;
    const std::u16string line =
        u"Reserve wing, this is the flagship. Take station on our flank and keep your guns cold.";
    for (const std::int32_t align : {0, 1, 2}) {
        UI::NewTextLabel label(nullptr, "lblSubtitle");
        label.setWrapping(true);
        label.setPosition(kBoxLeft, 0);
        label.setSize(kBoxWidth, 200);
        label.text().m_colour = kWhite;
        label.text().m_hAlign = align;
        label.setText(line, false);
        frame([&] { label.draw({kBoxLeft, 0}, kCanvasBox); });
        int top = 300, bottom = -1, left = 400, right = -1;
        for (int row = 0; row < 300; ++row)
            for (int column = 0; column < 400; ++column)
                if (at(column, row) != kBlack) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                    left = std::min(left, column);
                    right = std::max(right, column);
                }
        ASSERT_GE(bottom, 0) << "alignment " << align;
        EXPECT_GE(bottom - top, 2 * 12) << "alignment " << align << ": three lines at least, not one";
        EXPECT_GE(left, kBoxLeft / 2) << "alignment " << align;
        EXPECT_LE(right, (kBoxLeft + kBoxWidth) / 2) << "alignment " << align;
    }

    UI::NewTextLabel sized(nullptr, "lblSized");
    sized.setWrapping(true);
    sized.setSize(kBoxWidth, 10);
    sized.setAutosize(true);
    sized.setText(line, false);
    EXPECT_EQ(sized.width(), kBoxWidth);
    EXPECT_GE(sized.height(), 3 * 24) << "a line of the 12-pixel face is 24 units high";
}

// Fonts loaded again (for a window of another size, or another font map) empty every compiled label. Whoever owns a
// text, and whether or not it sets the same text again meanwhile, the next draw shows it in the new faces.
TEST_F(ToolkitText, ATextShowsAtOnceAfterTheFontsLoadAgainWhoeverSetsIt) {
    struct NoStyleSheetLeft {
        ~NoStyleSheetLeft() { StyleSheet::shutdown(); }
    } noStyleSheetLeft;
    UI::NewTextLabel label(nullptr, "lblWrapped");
    label.setWrapping(true);
    label.setSize(400, 200);
    label.text().m_colour = kWhite;
    label.setText(u"Hold station by the outer buoys", false);
    const auto ink = [&] {
        frame([&] { label.draw({0, 0}, kCanvasBox); });
        return countPixels(testing::Not(IsColour(kBlack, 0)));
    };
    ASSERT_GT(ink(), 20);
    fonts.reloadAllBitmapFonts();
    EXPECT_GT(ink(), 20) << "a label that nobody touched";
    fonts.reloadAllBitmapFonts();
    label.setText(u"Hold station by the outer buoys", false);  // as a screen that sets its texts every frame
    EXPECT_GT(ink(), 20) << "a label whose text was set again, the same";
}

}  // namespace
