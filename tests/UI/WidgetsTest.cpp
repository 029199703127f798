/*
 * Tests single widgets by calling their mouse, key, wheel and update handlers directly and then
 * reading their state, with no event loop in between. Most tests run on a fixture that starts a
 * fresh game first. Listeners that count or record what they hear show not only that a notice was
 * sent, but how often and in what order. Where a parent takes ownership of a widget, the test
 * keeps a raw pointer to it, which holds only as long as the owner does.
 */
#include "Debug/Debug.h"
#include "Support/Game/TestApp.h"
#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/GraphicRegistry.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/NewScrollBar.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/ProgressBar.h"
#include "UI/Widgets/RadioButton.h"
#include "UI/Widgets/ScrollBarTrackButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Handlers are called on the widget itself, with no hit test before them, so one fixed position
// serves all calls.
constexpr UIPoint kAt{0, 0};

}  // namespace

/// Widgets take their defaults from the stylesheet of a running interface.
class RunningInterface : public testing::Test {
protected:
    // Done here and not in a constructor because ASSERT macros need a function returning void. If
    // the start fails, GoogleTest skips the test body.
    void SetUp() override { ASSERT_TRUE(game.start()) << game.error(); }

    TestApp game;
};
// These empty classes exist for the suite names, since TEST_F uses its fixture's class name.
// Inside a test the bare name means the fixture, so the widget of the same name has to be written
// with UI::.
class ElementText : public RunningInterface {};
class NewScrollBar : public RunningInterface {};
class RadioButton : public RunningInterface {};
class NewTextInput : public RunningInterface {};
class GraphicRegistry : public RunningInterface {};
class NewButton : public RunningInterface {};
class NewTextLabel : public RunningInterface {};
class ProgressBar : public RunningInterface {};

TEST_F(GraphicRegistry, DropsWhatOnlyItHoldsAndAnimatesASharedGraphicOncePerUpdate) {
    UI::GraphicRegistry::startup();
    UI::GraphicRegistry* registry = UI::GraphicRegistry::instance();
    ASSERT_NE(registry, nullptr);
    // Only a weak pointer is kept, so the registry is the sole owner and the next update may drop
    // the graphic.
    std::weak_ptr<UI::Graphic> dropped = registry->create();
    std::shared_ptr<UI::Graphic> shared = registry->create();
    std::shared_ptr<UI::Graphic> alsoShown = shared;  // a second element holding the same graphic
    // The cast selects the overload that copies from a graphic; copying from null gives null.
    EXPECT_EQ(registry->create(static_cast<const UI::Graphic*>(nullptr)), nullptr);

    registry->update(16);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(shared.use_count(), 3);  // two holders and the registry: kept
    shared.reset();
    alsoShown.reset();
    UI::GraphicRegistry::shutdown();
}

TEST(Graphic, AnAnimationWithNoFrameToShowStopsTheGameAsItLoadsAndNamesTheFile) {
    // A plain TEST, because the files are written before the game starts, which a fixture that
    // starts it in SetUp leaves no room for.
    TestApp game;
    game.writeData("ui/gone.anim", R"(fps = 4 texture = {"ui/nothere.tga"})");
    game.writeData("ui/bare.anim", "fps = 4");
    ASSERT_TRUE(game.start()) << game.error();
    // Two ways to have no frame: one file names a texture that does not exist, the other names
    // none at all.
    for (const std::string name : {"data:ui/gone.anim", "data:ui/bare.anim"}) {
        // Caught by hand and not with a throw macro, because the message must be searched for the
        // file's name.
        try {
            UI::Graphic graphic{std::string_view(name)};
            ADD_FAILURE() << name << " loaded";
        } catch (const FatalError& error) {
            EXPECT_NE(std::string_view(error.what()).find(name), std::string_view::npos) << error.what();
        }
    }
}

TEST_F(ElementText, TheSameTextKeepsItsLayoutAndAnyChangeMarksItForANewOne) {
    UI::ElementText text(u"Hull");
    // Cleared by hand, as no layout runs between these calls. The next setText then shows by
    // itself whether it asks for one.
    text.m_dirty = false;
    text.setText(u"Hull", true);
    EXPECT_FALSE(text.m_dirty) << "the same text and flag must not lay out again";
    text.setText(u"Hull", false);
    EXPECT_TRUE(text.m_dirty) << "the other markup flag lays out again";

    text.m_dirty = false;
    // A null pointer counts as empty text. Here that is a change from "Hull", so the layout is
    // marked; the same call further down changes nothing.
    text.setText(static_cast<const char16_t*>(nullptr), false);
    EXPECT_TRUE(text.m_dirty);
    EXPECT_TRUE(text.text().empty());
    text.m_dirty = false;
    text.setText(static_cast<const char16_t*>(nullptr), false);
    EXPECT_FALSE(text.m_dirty) << "emptying an empty text is no change";

    // In C++ this is four characters: a, a backslash, n and b. The call below turns the two in the
    // middle into one real line break.
    text.setText(u"a\\nb", false);
    text.expandLineBreaks(u"\\n");
    EXPECT_EQ(text.text(), u"a\nb");
    // A negative width is raised to 0.
    text.setWrapWidth(-3);
    EXPECT_EQ(text.getWrapWidth(), 0);
    EXPECT_EQ(text.displayText(), text.text());

    UI::ElementText copy(text);
    EXPECT_EQ(copy.text(), u"a\nb");
    EXPECT_EQ(copy.m_label, kNoLabel) << "a copy never shares the label";
}

TEST_F(ProgressBar, ClampsNotifiesAndKeepsFractionsFiniteOnAnEmptyRange) {
    UI::ProgressBar bar;
    std::vector<std::int32_t> heard;
    bar.progressListeners().add([&](UI::ProgressBar*, std::int32_t value) { heard.push_back(value); });
    // With the default range of 0 to 100, 150 is heard as 100 and -5 as 0. The third call changes
    // nothing and is heard all the same.
    bar.setProgress(150);
    bar.setProgress(-5);
    bar.setProgress(0);
    EXPECT_EQ(heard, (std::vector<std::int32_t>{100, 0, 0})) << "clamped, and heard also when unchanged";

    bar.setFraction(0.5f);
    EXPECT_EQ(bar.progress(), 50);
    EXPECT_FLOAT_EQ(bar.getFraction(), 0.5f);

    // Written straight to the fields, so no listener hears it. With both bounds at 0 a plain
    // division would be 0 / 0, yet the fraction must come out as 0.
    bar.m_min = bar.m_max = 0;
    bar.setProgress(7);
    EXPECT_EQ(bar.progress(), 0);
    EXPECT_TRUE(std::isfinite(bar.getFraction()));
    EXPECT_EQ(bar.getFraction(), 0.0f);
    bar.setFraction(0.75f);
    EXPECT_EQ(bar.progress(), 0);

    UI::ProgressBar copy(bar);
    copy.setProgress(0);
    // Three calls at the start, then setFraction(0.5), setProgress(7), setFraction(0.75) and the
    // copy's setProgress make 7, so setFraction notifies as well.
    EXPECT_EQ(heard.size(), 7u) << "a copy keeps the listeners";

    // Fractions that no progress can be take the nearest bound.
    UI::ProgressBar any;
    // Converting NaN or a float beyond the integer's range to an integer is undefined in C++, so
    // such values have to be settled before the conversion. The last pair is an ordinary one for
    // comparison.
    const std::pair<float, std::int32_t> fractions[] = {{std::nanf(""), 0}, {INFINITY, 100}, {-INFINITY, 0},
                                                        {1e30f, 100},       {-1e30f, 0},     {0.25f, 25}};
    for (const auto& [fraction, progress] : fractions) {
        any.setFraction(fraction);
        EXPECT_EQ(any.progress(), progress) << fraction;
    }
}

TEST_F(NewButton, TogglesFlashesAndCallsItsClickListenersAfterEveryClick) {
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
    // Leaving clears the held look without counting as a click, which is why the total below is
    // three.
    button.onMouseExit(kAt, 0);
    EXPECT_FALSE(button.m_mouseDown) << "the held look leaves with the mouse";
    button.onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_FALSE(button.isPressed()) << "a plain button does not stay pressed";

    button.m_toggleButton = true;
    button.onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_TRUE(button.isPressed());
    button.onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_FALSE(button.isPressed());
    // One click as a plain button and two as a toggle; the presses are not counted.
    EXPECT_EQ(clicks, 3);

    // Three flashes at the default speed: one phase per update however long the update is.
    button.setFlash(3);
    std::vector<bool> phases;
    // Three flashes take six updates, on and off in turn. The last two updates show that the
    // button then stays off.
    for (int i = 0; i < 8; ++i) {
        button.onUpdate(1000);
        phases.push_back(button.m_flashOn);
    }
    EXPECT_EQ(phases, (std::vector<bool>{true, false, true, false, true, false, false, false}));
    EXPECT_EQ(button.m_flashesLeft, 0u);

    button.setFlash(2);
    // A short update gets the flash going and leaves a timer value that a restart would disturb.
    button.onUpdate(1);
    const std::uint32_t timer = button.m_flashTimer;
    button.setFlash(5);
    EXPECT_EQ(button.m_flashTimer, timer) << "a running flash keeps its phase";
    button.stopFlash();
    EXPECT_FALSE(button.m_flashOn);
}

TEST_F(NewTextLabel, AnUnchangedTextIsNotLaidOutAgain) {
    UI::NewTextLabel label;
    label.setText(u"Shields", false);
    // Reset on the label's inner text, which is where the need for a new layout is recorded.
    label.text().m_dirty = false;
    label.setText(u"Shields", false);
    EXPECT_FALSE(label.text().m_dirty);
    label.setText(u"Armour", false);
    EXPECT_TRUE(label.text().m_dirty);
    EXPECT_EQ(label.text().text(), u"Armour");
}

TEST_F(NewScrollBar, EachArrowClickStepsExactlyOnceAndAnEmptyRangeStaysFinite) {
    UI::NewScrollBar bar;
    bar.resize(16, 140);
    bar.m_stepSize = 5;
    bar.m_pageSize = 20;
    UI::NewScrollBar styled;
    styled.copyScrollBarFrom(bar);
    styled.copyScrollBarFrom(bar);  // settings copied twice must not double the step
    ASSERT_NE(styled.incrementButton(), nullptr);
    styled.incrementButton()->onMouseClicked(kAt, UIMouseButton::Left);
    // A step listener registered twice by the repeated copy would have moved this to 10.
    EXPECT_EQ(styled.getPosition(), 5);
    styled.decrementButton()->onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_EQ(styled.getPosition(), 0);
    bar.incrementButton()->onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_EQ(bar.getPosition(), 5) << "a bar that was never styled still steps";

    bar.onWheelDown();
    EXPECT_EQ(bar.getPosition(), 10);
    // One page is 20, so 10 - 20 would be -10 and is held at the minimum.
    bar.page(-1);
    EXPECT_EQ(bar.getPosition(), 0);

    // A maximum below the minimum is raised to it, which leaves the empty range 50 to 50, so every
    // position asked for becomes 50.
    bar.setRange(50, 10);
    std::int32_t min = 0, max = 0;
    bar.getRange(min, max);
    EXPECT_EQ(min, 50);
    EXPECT_EQ(max, 50);
    bar.setPosition(7);
    EXPECT_EQ(bar.getPosition(), 50);
    EXPECT_TRUE(std::isfinite(bar.getFraction()));
    // With nothing to scroll the thumb is hidden and the arrow is disabled.
    EXPECT_FALSE(bar.thumb()->isVisible());
    EXPECT_FALSE(bar.incrementButton()->isEnabled());
    bar.dragTo(0, 70);
    EXPECT_EQ(bar.getPosition(), 50);
}

TEST_F(NewScrollBar, TheThumbIsToTheTrackAsTheViewIsToTheWhole) {
    UI::NewScrollBar bar;
    bar.resize(16, 140);
    ASSERT_NE(bar.thumb(), nullptr);
    const std::int32_t track = bar.trackLength();
    ASSERT_GT(track, 40);
    // The range is what can be scrolled past, so the whole is range plus view and the thumb is
    // track * view / (range + view). A range of 300 with 100 in view gives 100 / 400, a quarter.
    // The last row would come out near zero, so the bar's thickness of 16 takes over as the
    // minimum.
    const struct {
        std::int32_t range;
        std::int32_t visible;  ///< 0: a page stands for the view
        std::int32_t pageSize;
        std::int32_t length;
    } cases[] = {
        {100, 100, 20, track / 2},           // twice as long as its view: half the track
        {300, 100, 20, track / 4},           // four times: a quarter
        {1, 1000, 20, track * 1000 / 1001},  // nearly all in view
        {10, 0, 2, track * 2 / 12},          // a bar on its own: a page of a range of ten
        {100000, 10, 20, 16},                // far too long: as long as the bar is thick
    };
    for (const auto& c : cases) {
        bar.m_pageSize = c.pageSize;
        bar.setVisibleLength(c.visible);
        bar.setRange(0, c.range);
        EXPECT_EQ(bar.thumb()->height(), c.length) << "range " << c.range << ", in view " << c.visible;
        bar.setPosition(c.range);
        // Positions are measured from the top of the bar, so the track's end is one arrow's height
        // plus the track's length.
        EXPECT_EQ(bar.thumb()->getRect().y + bar.thumb()->height(), bar.incrementButton()->height() + track)
            << "at the end of the range the thumb ends at the track's end";
        bar.setPosition(0);
    }
}

TEST_F(RadioButton, SelectingOneDeselectsTheOthersAndEveryClickIsHeard) {
    UI::NewFrame group;
    auto first = std::make_unique<UI::RadioButton>();
    auto second = std::make_unique<UI::RadioButton>();
    // The group takes ownership further down, so raw pointers are kept for the clicks and checks.
    UI::RadioButton* a = first.get();
    UI::RadioButton* b = second.get();
    a->setGroup(&group);
    b->setGroup(&group);
    group.addRadioItem(a);
    group.addRadioItem(b);
    group.addChild(std::move(first));
    group.addChild(std::move(second));
    int heard = 0;
    b->selectionListeners().add([&](UI::InterfaceElement*) { ++heard; });

    a->onMouseClicked(kAt, UIMouseButton::Left);
    b->onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(a->isPressed());
    EXPECT_TRUE(b->isSelected());
    // An ordinary toggle would switch off here. The click on the already selected button is still
    // heard, which makes the count two.
    b->onMouseClicked(kAt, UIMouseButton::Left);
    EXPECT_TRUE(b->isSelected());
    EXPECT_TRUE(b->isPressed()) << "a selected radio button stays on";
    EXPECT_EQ(heard, 2);
    b->setSelected(false);
    EXPECT_EQ(heard, 2) << "deselecting is not heard";
}

// A radio button moved to another panel, copied, or outliving the panel it was taken out of, is known by one group
// at a time and never reaches a group that is gone.
TEST_F(RadioButton, AButtonMovedCopiedOrOutlivingItsGroupIsListedByOneLivingGroup) {
    auto oldPanel = std::make_unique<UI::NewFrame>();
    UI::NewFrame newPanel;
    // No setGroup or addRadioItem here: adding a radio button to a frame is enough to make that
    // frame its group.
    oldPanel->addChild(std::make_unique<UI::RadioButton>(nullptr, "rbMoved"));
    oldPanel->addChild(std::make_unique<UI::RadioButton>(nullptr, "rbStays"));
    auto* stays = static_cast<UI::RadioButton*>(oldPanel->findChild("rbStays"));
    std::unique_ptr<UI::InterfaceElement> taken = oldPanel->removeChild(oldPanel->findChild("rbMoved"));
    auto* moved = static_cast<UI::RadioButton*>(taken.get());
    newPanel.addChild(std::move(taken));
    EXPECT_EQ(moved->group(), &newPanel);
    // The order matters: were moved still listed by the old panel, selecting stays afterwards
    // would deselect it.
    moved->setSelected(true);
    stays->setSelected(true);
    EXPECT_TRUE(moved->isSelected()) << "the old panel no longer reaches the moved button";

    // The copy joins the group of its source although it is nobody's child, so the panel cannot
    // reach it through its children when it goes.
    const std::unique_ptr<UI::InterfaceElement> copy = stays->clone();
    auto* copied = static_cast<UI::RadioButton*>(copy.get());
    EXPECT_EQ(copied->group(), oldPanel.get());
    // Taken out first, so that this button survives the panel's destruction and its group can be
    // asked for afterwards.
    std::unique_ptr<UI::InterfaceElement> outliving = oldPanel->removeChild(stays);
    oldPanel.reset();
    EXPECT_EQ(copied->group(), nullptr) << "a copy forgets the panel that is gone";
    EXPECT_EQ(static_cast<UI::RadioButton*>(outliving.get())->group(), nullptr);
    copied->setSelected(true);  // reaches no freed group
    EXPECT_TRUE(copied->isSelected());
}

TEST_F(NewTextInput, TakesTypedCharactersHonoursTheLimitAndConsumesEveryEditingKey) {
    UI::NewFrame parent;
    auto owned = std::make_unique<UI::NewTextInput>();
    UI::NewTextInput* input = owned.get();
    parent.addChild(std::move(owned));
    std::vector<std::string> heard;
    // Each listener records a word, so the order of the notices is checked as well as their
    // number.
    input->addAcceptListener([&](UI::InterfaceElement*, std::uint8_t, std::int32_t) { heard.push_back("accept"); });
    input->addCancelListener([&](UI::InterfaceElement*, std::uint8_t, std::int32_t) { heard.push_back("cancel"); });
    input->addEditListener([&](UI::InterfaceElement*, std::uint8_t, std::int32_t) { heard.push_back("edit"); });
    input->addAnyKeyListener([&](UI::InterfaceElement*, std::uint8_t, std::int32_t) { heard.push_back("any"); });

    // Letters arrive as capital key codes and the shift flag decides the case, so the first gives
    // "H" and the second "i".
    input->onKeyPressed('H', 0x10);
    input->onKeyPressed('I', 0);
    input->onKeyPressed(49, 0x10);  // shift+1
    input->onKeyPressed(97, 0x10);  // the number pad has no shifted character
    EXPECT_EQ(input->realText(), u"Hi!");
    EXPECT_EQ(input->cursor(), 3);
    // The cursor goes from 3 to 2, so backspace removes the "i" before it and not the "!" at the
    // end.
    input->onKeyPressed(37, 0);  // left
    input->onKeyPressed(8, 0);   // backspace
    EXPECT_EQ(input->realText(), u"H!");

    // Completion sets the text; Enter accepts.
    input->setText(u"Kestrel Reach", false);
    input->moveCursorToEnd();
    heard.clear();
    input->onKeyPressed(13, 0);
    // Enter raises three notices in this fixed order, whereas key 27 below raises the cancel
    // notice alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"accept", "edit", "any"}));
    heard.clear();
    input->onKeyPressed(27, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"cancel"}));

    // The limit cuts a text that is set and refuses a typed character once full, but deleting
    // still works.
    input->m_maxTextLength = 3;
    input->setText(u"abcdef", false);
    EXPECT_EQ(input->realText(), u"abc");
    input->moveCursorToEnd();
    input->onKeyPressed('X', 0);
    EXPECT_EQ(input->realText(), u"abc");
    input->onKeyPressed(8, 0);
    EXPECT_EQ(input->realText(), u"ab");

    input->m_password = true;
    // The limit of 3 is still in force and would cut the long text. With it lifted, the password's
    // shown text stops at 255 of the 300 characters.
    input->m_maxTextLength = UI::NewTextInput::kNoLimit;
    input->setText(std::u16string(300, u'x'), false);
    EXPECT_EQ(input->text().text().size(), 255u);

    heard.clear();
    const std::u16string before = input->realText();
    input->onKeyPressed(9, 0);  // Tab is the parent's and the screen's, never the text's
    EXPECT_EQ(input->realText(), before);
    EXPECT_TRUE(heard.empty());

    // Enter, which was accepted earlier, now raises nothing, and Q leaves the text as it was
    // before.
    input->setReadOnly(true);
    input->onKeyPressed(13, 0);
    input->onKeyPressed('Q', 0);
    EXPECT_TRUE(heard.empty()) << "a read-only input ignores every key, Enter included";
    EXPECT_EQ(input->realText(), before);
}
