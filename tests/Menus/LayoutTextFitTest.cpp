// The texts that the layouts give their labels and buttons, measured in the faces of the window's size: each fits its
// box, at the smallest window the options offer and at a wide one, so that no word of a screen is cut off. A window
// dragged smaller than the options' smallest, down to 640 by 480, has smaller faces of its own and fits them too.
#include "Scriptory/Scriptory.h"
#include "Support/Game/TestApp.h"
#include "UI/Draw/UIBox.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/ScreenEntry.h"
#include "UI/StyleSheet.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

/// A text of a layout that takes more room than its element leaves it.
struct Overflow {
    std::string where;  ///< screen and element
    std::string text;
    int size = 0;  ///< canvas units: the width of a text on one line, the height of a wrapped one
    int room = 0;
};

/// The room the element's box leaves its text, in canvas units: the box less its margins and the text's own shift.
UIBox room(const UI::InterfaceElement& element, const UI::ElementText& text) {
    const UIBox box = element.getRect();
    return {0, 0, box.w - 2 * element.m_marginWidth - text.m_offset.x,
            box.h - 2 * element.m_marginHeight - text.m_offset.y};
}

/// A text on one line must be no wider than its room; a wrapped one, whose lines keep within the width, no taller.
void collect(const std::string& screen, const UI::InterfaceElement& element, std::vector<Overflow>& out) {
    const UI::ElementText* text = nullptr;
    if (const auto* label = dynamic_cast<const UI::NewTextLabel*>(&element))
        text = &label->text();
    else if (const auto* button = dynamic_cast<const UI::TextButton*>(&element))
        text = &button->text();
    if (text && !text->text().empty()) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        text->measure(width, height);
        const UIBox box = room(element, *text);
        const bool wrapped = text->getWrapWidth() != 0;
        if (wrapped ? height > box.h : width > box.w)
            out.push_back({screen + "." + element.name(), wideToMultibyte(text->text()), wrapped ? height : width,
                           wrapped ? box.h : box.w});
    }
    for (const auto& child : element.children())
        collect(screen, *child, out);
}

class LayoutTexts : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        const auto [width, height] = GetParam();
        ASSERT_TRUE(game.start({"-noMenus", "-w", std::to_string(width), "-h", std::to_string(height)}))
            << game.error();
        manager = UIScreenManager::instance();
        ASSERT_TRUE(manager);
    }

    /// Every screen of the list of the interface's settings, loaded.
    std::vector<ScreenEntry> load(const char* list) {
        Scriptory settings("UISettings");
        std::vector<ScreenEntry> entries;
        EXPECT_TRUE(settings.LoadFile(StyleSheet::kSettingsFile));
        EXPECT_TRUE(UIScreenManager::readScreenList(settings, list, entries)) << list;
        for (const ScreenEntry& entry : entries)
            if (!manager->findScreen(entry.name, false))
                EXPECT_TRUE(manager->loadScreen(entry.filename, entry.name, entry.type, true)) << entry.name;
        game.runFrames(1);
        return entries;
    }

    TestApp game;
    UIScreenManager* manager = nullptr;
};

TEST_P(LayoutTexts, EveryTextOfTheMenusAndTheGameScreensFitsItsBox) {
    std::vector<Overflow> overflows;
    for (const char* list : {"FrontEndScreens", "GameScreens", "TransientScreens", "NetworkScreens"})
        for (const ScreenEntry& entry : load(list))
            if (UI::NewUIScreen* screen = manager->findScreen(entry.name, false))
                collect(entry.name, *screen->rootElement(), overflows);
    for (const Overflow& o : overflows)
        ADD_FAILURE() << o.where << ": \"" << o.text << "\" takes " << o.size << " units of a room of " << o.room;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutTexts,
                         testing::Values(std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768},
                                         std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
