#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/GraphicRegistry.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr UIPoint kAt{0, 0};

}  // namespace

TEST(GraphicRegistry, DropsWhatOnlyItHoldsAndAnimatesASharedGraphicOncePerUpdate) {
    UI::GraphicRegistry::startup();
    UI::GraphicRegistry* registry = UI::GraphicRegistry::instance();
    ASSERT_NE(registry, nullptr);
    std::weak_ptr<UI::Graphic> dropped = registry->create();
    std::shared_ptr<UI::Graphic> shared = registry->create();
    std::shared_ptr<UI::Graphic> alsoShown = shared;  // a second element holding the same graphic
    EXPECT_EQ(registry->create(static_cast<const UI::Graphic*>(nullptr)), nullptr);

    registry->update(16);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(shared.use_count(), 3);  // two holders and the registry: kept
    shared.reset();
    alsoShown.reset();
    UI::GraphicRegistry::shutdown();
}

TEST(ElementText, TheSameTextKeepsItsLayoutAndAnyChangeMarksItForANewOne) {
    UI::ElementText text(u"Hull");
    text.m_dirty = false;
    text.setText(u"Hull", true);
    EXPECT_FALSE(text.m_dirty) << "the same text and flag must not lay out again";
    text.setText(u"Hull", false);
    EXPECT_TRUE(text.m_dirty) << "the other markup flag lays out again";

    text.m_dirty = false;
    text.setText(static_cast<const char16_t*>(nullptr), false);
    EXPECT_TRUE(text.m_dirty);
    EXPECT_TRUE(text.text().empty());
    text.m_dirty = false;
    text.setText(static_cast<const char16_t*>(nullptr), false);
    EXPECT_FALSE(text.m_dirty) << "emptying an empty text is no change";

    text.setText(u"a\\nb", false);
    text.expandLineBreaks(u"\\n");
    EXPECT_EQ(text.text(), u"a\nb");
    text.setWrapWidth(-3);
    EXPECT_EQ(text.getWrapWidth(), 0);
    EXPECT_EQ(text.displayText(), text.text());

    UI::ElementText copy(text);
    EXPECT_EQ(copy.text(), u"a\nb");
    EXPECT_EQ(copy.m_label, kNoLabel) << "a copy never shares the label";
}

TEST(ProgressBar, ClampsNotifiesAndKeepsFractionsFiniteOnAnEmptyRange) {
    UI::ProgressBar bar;
    std::vector<std::int32_t> heard;
    bar.progressListeners().add([&](UI::ProgressBar*, std::int32_t value) { heard.push_back(value); });
    bar.setProgress(150);
    bar.setProgress(-5);
    bar.setProgress(0);
    EXPECT_EQ(heard, (std::vector<std::int32_t>{100, 0, 0})) << "clamped, and heard also when unchanged";

    bar.setFraction(0.5f);
    EXPECT_EQ(bar.progress(), 50);
    EXPECT_FLOAT_EQ(bar.getFraction(), 0.5f);

    bar.m_min = bar.m_max = 0;
    bar.setProgress(7);
    EXPECT_EQ(bar.progress(), 0);
    EXPECT_TRUE(std::isfinite(bar.getFraction()));
    EXPECT_EQ(bar.getFraction(), 0.0f);
    bar.setFraction(0.75f);
    EXPECT_EQ(bar.progress(), 0);

    UI::ProgressBar copy(bar);
    copy.setProgress(0);
    EXPECT_EQ(heard.size(), 7u) << "a copy keeps the listeners";
}

TEST(NewButton, TogglesFlashesAndCallsItsClickListenersAfterEveryClick) {
    UI::NewButton button;
    int clicks = 0;
    button.clickListeners().add([&](UI::NewButton* source) {
        EXPECT_EQ(source, &button);
        ++clicks;
    });
    button.onMousePressed(kAt, UIMouseButton::Right);
    EXPECT_FALSE(button.m_mouseDown) << "only the left button holds a button down";
    button.onMousePressed(kAt, UIMouseButton::Left);
    EXPECT_TRUE(button.m_mouseDown);
    button.onMouseExit(kAt, 0);
    EXPECT_FALSE(button.m_mouseDown) << "the held look leaves with the mouse";
    button.onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_FALSE(button.isPressed()) << "a plain button does not stay pressed";

    button.m_toggleButton = true;
    button.onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_TRUE(button.isPressed());
    button.onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks, 3);

    // Three flashes at the default speed: one phase per update however long the update is.
    button.setFlash(3);
    std::vector<bool> phases;
    for (int i = 0; i < 8; ++i) {
        button.onUpdate(1000);
        phases.push_back(button.m_flashOn);
    }
    EXPECT_EQ(phases, (std::vector<bool>{true, false, true, false, true, false, false, false}));
    EXPECT_EQ(button.m_flashesLeft, 0u);

    button.setFlash(2);
    button.onUpdate(1);
    const std::uint32_t timer = button.m_flashTimer;
    button.setFlash(5);
    EXPECT_EQ(button.m_flashTimer, timer) << "a running flash keeps its phase";
    button.stopFlash();
    EXPECT_FALSE(button.m_flashOn);
}

TEST(NewTextLabel, AnUnchangedTextIsNotLaidOutAgain) {
    UI::NewTextLabel label;
    label.setText(u"Shields", false);
    label.text().m_dirty = false;
    label.setText(u"Shields", false);
    EXPECT_FALSE(label.text().m_dirty);
    label.setText(u"Armour", false);
    EXPECT_TRUE(label.text().m_dirty);
    EXPECT_EQ(label.text().text(), u"Armour");
}
