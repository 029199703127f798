/*
 * Draws a panel through the direct UI renderer in colours taken from the style sheet, then checks
 * the resulting pixels at several window sizes. The fixture hands its font name map and renderer
 * to shared systems before drawing, and withdraws both when it goes. Drawing is laid out in canvas
 * units, 800 by 600 with y growing downwards, while pixels are read back in window units with row
 * 0 at the bottom, so the checks convert between the two. The test must draw before it saves or
 * measures, since both read the finished frame.
 */
#include "App/Render/Fonts.h"
#include "Debug/ReportCapture.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Support/BuildPaths.h"
#include "Support/Render/RenderTest.h"
#include "UI/Draw/UIDirectRenderer.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/StyleSheet.h"
#include "UI/Widgets/ElementText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

/// A panel in the game's own palette, drawn at a real window size: a frame with a title, buttons at rest, under the
/// pointer, pressed and disabled, a list with a chosen row and a scroll bar, and a text input with its cursor. With
/// VKR_UI_SNAPSHOTS naming a folder, the frame is also written there as a picture.
class StyledPanel : public RenderTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    StyledPanel() : RenderTest(kOpenGLDeviceName, GetParam().first, GetParam().second) {
        const auto [width, height] = GetParam();
        files.mount("locale", builtDataFolder() / "locale" / "english", 0);
        startShaders();
        // The width passed is that of the 4:3 area, not of the window: 1280x720 gives min(1280,
        // 960) = 960, and 800x600 gives 800.
        m_names = readFontNameMap(std::min(width, height * 4 / 3));
        fonts.setResolution(width, height);
        // Only the address is handed over, so m_names has to stay alive until the destructor sets
        // the pointer back to null.
        fonts.setFontNameMap(&m_names);
        fonts.loadBitmapFont("default");
        StyleSheet::startup();
        UIDraw::setCurrentRenderer(&m_renderer);
    }
    // The font system and the current renderer outlive the fixture, so labels and pointers are
    // given back here, while the members they refer to still exist.
    ~StyledPanel() override {
        for (const UIFontLabel label : m_labels) {
            fonts.labelDestroy(label);
        }
        UIDraw::setCurrentRenderer(nullptr);
        StyleSheet::shutdown();
        fonts.setFontNameMap(nullptr);
    }

    // A name the style sheet lacks gives opaque magenta, which stands out in a snapshot. A value
    // of three numbers, such as "10,20,30", keeps the alpha of 255 set beforehand.
    UIColor colour(const char* name) const {
        const std::string* value = StyleSheet::instance()->getAttribute(name);
        UIColor result{255, 0, 255, 255};
        if (value) {
            int r = 0, g = 0, b = 0, a = 255;
            std::sscanf(value->c_str(), "%d,%d,%d,%d", &r, &g, &b, &a);
            result = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
        }
        return result;
    }

    // Takes canvas units and style sheet names. A null border leaves the border colour at its
    // default; callers that pass null also pass a width of 0.
    void box(const UIBox& b, const char* fill, const char* border, float width = 1, float outer = 0) {
        UIRectDesc rect;
        rect.left = float(b.x);
        rect.top = float(b.y);
        rect.right = float(b.right());
        rect.bottom = float(b.bottom());
        rect.fill = colour(fill);
        rect.border = border ? colour(border) : UIColor{};
        rect.borderWidth = width;
        rect.outerBorderWidth = outer;
        UIDraw::drawRect(rect, kCanvasBox);
    }

    // Text is centred vertically in its box; hAlign is 0 for the left, 1 for the centre and 2 for
    // the right. The shadow is off unless asked for.
    void text(const UIBox& b, std::u16string_view words, const char* colourName, std::int32_t hAlign = 0,
              bool shadow = false) {
        UI::ElementText block;
        block.m_text = words;
        block.m_colour = colour(colourName);
        block.m_hAlign = hAlign;
        block.m_vAlign = 1;
        block.m_dropShadow = shadow;
        // Each call makes a label of its own, which is kept in m_labels so that the destructor can
        // release it.
        const UIFontLabel label = fonts.labelCreate();
        m_labels.push_back(label);
        UIDraw::compileElementText(label, b, b, block);
        UIDraw::printLabel(block, label);
    }

    // Later calls paint over earlier ones, so backgrounds come first: backdrop, panel, then what
    // lies on the panel.
    void drawPanel() {
        gl.clear(ClearFlag::All);
        m_renderer.beginFrame();
        box({0, 0, 800, 600}, "Abyss", nullptr, 0);
        box({150, 90, 500, 420}, "Hull", "Brass", 1, 1);
        text({166, 100, 468, 28}, u"Fleet Command", "Amber", 0, true);
        box({166, 130, 468, 1}, "BrassDim", nullptr, 0);

        const char* states[][4] = {{"HullRaised", "Brass", "Signal", "Launch"},
                                   {"Amber", "Flare", "Ink", "Hover"},
                                   {"AmberDeep", "Amber", "Signal", "Pressed"},
                                   {"Hull", "BrassDim", "SignalDim", "Locked"}};
        // Buttons are 108 wide and 118 apart, so the last spans 520 to 628 and stays inside the
        // panel's content edge at 634.
        for (int i = 0; i < 4; ++i) {
            const UIBox button{166 + i * 118, 146, 108, 30};
            box(button, states[i][0], states[i][1]);
            // Widening char by char is correct only because these labels are plain ASCII.
            const std::string label = states[i][3];
            text(button, std::u16string(label.begin(), label.end()), states[i][2], 1);
        }

        box({166, 192, 300, 226}, "HullSunk", "BrassDim");
        const char16_t* rows[] = {u"Corvette Ashfall", u"Frigate Tern", u"Carrier Longwatch",
                                  u"Tug Patience",     u"Scout Wisp",   u"Tender Meridian"};
        for (int i = 0; i < 6; ++i) {
            // Rows are 22 high at a pitch of 24, and end at x = 448, just short of the scroll bar
            // at 450. The chosen row, i = 2, starts at y = 242.
            const UIBox row{168, 194 + i * 24, 280, 22};
            if (i == 2) {
                box(row, "Amber", nullptr, 0);
            }
            text({row.x + 6, row.y, row.w - 6, row.h}, rows[i], i == 2 ? "Ink" : "Signal");
        }
        box({450, 194, 14, 222}, "HullSunk", "BrassDim");
        box({450, 194, 14, 14}, "HullRaised", "Brass");
        box({450, 402, 14, 14}, "HullRaised", "Brass");
        box({451, 240, 12, 60}, "BrassDim", "Brass");

        text({482, 192, 152, 22}, u"Captain", "SignalDim");
        const UIBox input{482, 216, 152, 26};
        box(input, "HullSunk", "Brass");
        text({input.x + 4, input.y, input.w - 4, input.h}, u"Ilse Varrow", "Signal");
        UIThickLineDesc cursor;
        cursor.colour = colour("Seafoam");
        cursor.x0 = cursor.x1 = 570;
        cursor.y0 = 220;
        cursor.y1 = 238;
        cursor.thickness = 2;
        UIDraw::drawThickLine(cursor, kCanvasBox);
        text({482, 380, 152, 30}, u"Readable at any size", "Signal", 2);
        m_renderer.endFrame();
    }

    // Does nothing unless the environment variable is set, so ordinary runs write no files.
    void save(const std::string& name) const {
        const char* folder = std::getenv("VKR_UI_SNAPSHOTS");
        if (!folder) {
            return;
        }
        const auto [width, height] = GetParam();
        const std::vector<Pixel> all = frame();
        std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        // The picture format starts with the top row, whereas the frame's row 0 is the bottom one,
        // so rows are written from the last to the first.
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const Pixel& p = all[std::size_t(y) * width + x];
                out.put(char(p.r)).put(char(p.g)).put(char(p.b));
            }
        }
    }

    FontSystem& fonts = *FontSystem::instance();
    FontSystem::FontNameMap m_names;
    UIDirectRenderer m_renderer;
    std::vector<UIFontLabel> m_labels;
    // Built before the constructor's body runs, so warnings raised while fonts and styles load are
    // captured too.
    ReportCapture reports;
};

TEST_P(StyledPanel, FitsTheWindowKeepsItsShapeAndItsTextStaysCrisp) {
    const auto [width, height] = GetParam();
    drawPanel();
    save("panel-" + std::to_string(width) + "x" + std::to_string(height));

    // The canvas is the 4:3 area in the middle: bars beside it, the backdrop reaching its edges, nothing cut.
    const UIDraw::UICanvasMap& map = UIDraw::canvasMap();
    EXPECT_EQ(map.canvasHeight, height);
    EXPECT_EQ(map.canvasWidth, height * 4 / 3);
    const int left = (width - map.canvasWidth) / 2;
    // At 1280x720 the canvas is 960 wide and left is 160, so columns 159 and 1120 are the bar
    // pixels nearest to it. At 800x600 left is 0 and there are no bars to check.
    if (left > 0) {
        EXPECT_EQ(pixel(left - 1, height / 2), (Pixel{0, 0, 0}));
        EXPECT_EQ(pixel(left + map.canvasWidth, height / 2), (Pixel{0, 0, 0}));
    }
    EXPECT_NE(pixel(left, height / 2), (Pixel{0, 0, 0}));
    EXPECT_NE(pixel(left + map.canvasWidth - 1, height / 2), (Pixel{0, 0, 0}));

    // The panel keeps its proportions: its brass frame, 500 units wide, is 500 units of the canvas's height wide.
    const int belowList = height - 1 - 450 * height / 600;
    int first = -1;
    int last = -1;
    // The scanned row is canvas y = 450, row 179 in a 720 high window. It lies under the list and
    // above the panel's lower edge, so the brass found there is the frame's two sides.
    for (int x = 0; x < width; ++x) {
        const Pixel p = pixel(x, belowList);
        if (p.r > 150 && p.g > 110 && p.b < 110) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    // Turns pixels into canvas units: at 720 high it is 0.833, so a frame 600 pixels wide measures
    // 500.
    const float unitsPerPixel = 600.0f / float(height);
    EXPECT_NEAR((last - first + 1) * unitsPerPixel, 500, 4);
    EXPECT_NEAR((first - left) * unitsPerPixel, 150, 3);

    // The title is drawn at the font's own pixel size: its ink is as tall as the face, not scaled from another.
    int top = height;
    // Both start outside the possible range, so a bottom still at -1 means no ink was found. As
    // rows count upwards, top ends as the lowest inked row on screen; the height is the same
    // either way.
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const float canvasY = float(height - 1 - y) * unitsPerPixel;
        // Only the title's own box is searched, which keeps out the amber of the hovered button
        // and the chosen row further down.
        if (canvasY < 100 || canvasY > 128) {
            continue;
        }
        for (int x = left + int(166 / unitsPerPixel); x < left + int(400 / unitsPerPixel); ++x) {
            const Pixel p = pixel(x, y);
            if (p.r > 200 && p.g > 130 && p.b < 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "no amber title ink";
    const float glyphPixels = float(bottom - top + 1);
    // The font height is a fraction of the window height, hence the product. Ink may be well short
    // of the full face, as these words have no descenders, so the lower bound is loose; the upper
    // allows one pixel of rounding.
    EXPECT_GT(glyphPixels, fonts.getFontHeight() * float(height) * 0.4f);
    EXPECT_LE(glyphPixels, fonts.getFontHeight() * float(height) + 1);
    EXPECT_TRUE(reports.warnings.empty()) << testing::PrintToString(reports.warnings);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, StyledPanel,
                         testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 600}),
                         [](const auto& info) {
                             // Names each case after its size, such as 1280x720, so a failure
                             // shows which window it came from.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
