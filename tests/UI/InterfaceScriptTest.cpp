/*
 * Runs the UI_ functions that Lua scripts call against a started application and checks what they
 * do to screens, elements, focus and the trace reports. The fixture writes a layout, starts the
 * application and loads five screens from it; its tests then run one-line scripts in the
 * application's own Lua state. Results come back as the global "answer", as globals set by the
 * layout's handlers, or from the manager and its elements. Clicks and keys enter through the
 * platform's input and take effect as frames run. The front-end key test starts its own
 * application, because its key file must be in place before the start.
 */
#include "App/AppObj.h"
#include "MainUI/KeyBindings.h"
#include "Platform/InputInterface.h"
#include "Scriptory/Scriptory.h"
#include "Support/Game/TestApp.h"
#include "UI/Input/CanvasPointer.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/ScreenEntry.h"
#include "UI/Script/LuaUserInterfaceLib.h"
#include "UI/UIDialog.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// SetUp writes this same file under "ui/test/scripted.lua", without the "data:" alias. The two
// paths have to change together, or the entries point at a layout that was not written.
constexpr const char* kLayoutFile = "data:ui/test/scripted.lua";

// A screen of elements that scripts change, a dialog, two screens that lead to each other and one that blocks.
constexpr const char* kLayout = R"lua(
Hud = {
    size = {0, 0, 400, 200},
    Hotkeys = {
        {1, "hudKeys = (hudKeys or 0) + 1", INKE_KeyDown, 0, "$9001", {F2KEY}},
        {2, "UI_DialogAccept()", INKE_KeyDown, 0, "$9002", {F3KEY}},
        "not a binding",
    };
    { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {200, 20}, text = "start" },
    { type = "TextButton", name = "btnGo", position = {0, 30}, size = {100, 20}, text = "Go",
      onMouseClicked = "hidden = UI_SetElementVisible(\"\", \"lblTitle\", 0)  clickedIn = UI_GetCurrentScreenID()" },
    { type = "TextInput", name = "txtName", position = {0, 60}, size = {200, 20} },
    { type = "Frame", name = "frmA", position = {0, 100}, size = {10, 10} },
    { type = "Frame", name = "frmB", position = {20, 100}, size = {10, 10}, visible = 0 },
}
Ask = {
    size = {300, 200, 200, 100},
    onAccept = "accepted = (accepted or 0) + 1",
    onCancel = "cancelled = (cancelled or 0) + 1";
    { type = "Button", name = "btnYes", position = {0, 0}, size = {50, 20}, onMouseClicked = "inDialog = UI_DialogAccept()" },
}
First = { size = {0, 0, 100, 100}, nextScreen = "Second" }
Second = { size = {0, 0, 100, 100}, previousScreen = "First" }
Blocker = { size = {700, 500, 100, 100} }
)lua";

// gtest builds a new fixture for each test, so each starts its own TestApp. Within one test the
// steps build on each other: screens shown, globals set and texts changed stay so for the lines
// below.
class InterfaceScript : public testing::Test {
protected:
    // The layout is written and the application started before the manager is asked for. A failed
    // ASSERT here ends SetUp, and gtest then skips the test body, so tests may use manager and hud
    // without checking them.
    void SetUp() override {
        game.writeData("ui/test/scripted.lua", kLayout);
        ASSERT_TRUE(game.start()) << game.error();
        manager = UIScreenManager::instance();
        ASSERT_NE(manager, nullptr);
        // Only Ask is loaded as a UIDialog. The dialog test relies on this: accepting, cancelling
        // or showing Hud as a dialog has to fail.
        manager->loadScreens(
            {entry("Hud"), entry("Ask", "UIDialog"), entry("First"), entry("Second"), entry("Blocker")});
        hud = manager->findScreen("Hud", true);
        ASSERT_NE(hud, nullptr);
    }

    // The parameters are the name and then the type, while ScreenEntry takes the type before the
    // name.
    static ScreenEntry entry(const char* name, const char* type = "UIScreen") {
        return {kLayoutFile, false, type, name};
    }

    // The layout's handlers and the dialogs' actions run in this same state, which is why a test
    // can read the globals they set.
    Scriptory& lua() { return game.app().getScriptory(); }
    /// Runs a line in the application's state and gives back the global "answer".
    double run(const std::string& line) {
        // Clears the answer of the call before, so that a line that fails cannot pass with an old
        // 0 or 1. A function that returns nothing leaves "answer" nil, and the fallback of -1
        // comes back.
        lua().SetNumber("answer", -1);
        EXPECT_TRUE(lua().RunString("answer = " + line)) << line;
        return lua().GetOr("answer", -1.0);
    }
    // A global that was never set reads as 0, so a check for 0 also means that the handler did not
    // run.
    double global(const char* name) { return lua().GetOr(name, 0.0); }

    // Keeps the manager's order, in which a newly shown popup comes last. The tests compare the
    // order as well as the names.
    std::vector<std::string> active() {
        std::vector<std::string> names;
        for (const UI::NewUIScreen* screen : manager->activeScreens())
            names.push_back(screen->name());
        return names;
    }

    UI::InterfaceElement* element(const char* name) { return hud->getElement(name); }

    /// A left click at a canvas point, through the platform's input as a player's would come.
    void click(int x, int y) { game.click(CanvasPointer::toWindow(float(x), float(y))); }

    // Injecting a key only hands it to the input; the frames run afterwards let the interface act
    // on it.
    void press(KeyCode key) {
        InputInterface::i()->injectKeyPress(key);
        game.runFrames(2);
    }

    TestApp game;
    // Both pointers are borrowed from the running application and set in SetUp; the fixture does
    // not delete them.
    UIScreenManager* manager = nullptr;
    UI::NewUIScreen* hud = nullptr;
};

TEST_F(InterfaceScript, ScreensAreShownHiddenToggledAndSteppedByName) {
    EXPECT_EQ(run("ePopup"), 0);
    EXPECT_EQ(run("eTransition"), 1);

    run("UI_ShowScreen(\"First\", ePopup)");
    run("UI_ShowScreen(\"Hud\", ePopup)");
    EXPECT_THAT(active(), ElementsAre("First", "Hud"));
    run("UI_ShowScreen(\"Hud\", eTransition)");  // already shown: nothing
    EXPECT_THAT(active(), ElementsAre("First", "Hud"));
    // Hud is on top, so the transition hides it and puts Second in its place: First, Hud becomes
    // First, Second. A popup would have left all three.
    run("UI_ShowScreen(\"Second\", eTransition)");  // the top goes first
    EXPECT_THAT(active(), ElementsAre("First", "Second"));

    EXPECT_EQ(run("UI_ScreenIsActive(\"Second\")"), 1);
    EXPECT_EQ(run("UI_IsScreenActive(\"Hud\")"), 0);
    run("UI_ToggleScreen(\"Second\", 0)");
    // 5 is neither ePopup (0) nor eTransition (1), yet Hud is shown above First and First stays,
    // as with a popup.
    run("UI_ToggleScreen(\"Hud\", 5)");
    EXPECT_THAT(active(), ElementsAre("First", "Hud"));
    EXPECT_EQ(run("UI_SetScreenVisible(\"First\", 0)"), 1);
    EXPECT_EQ(run("UI_SetScreenVisible(\"Nowhere\", 1)"), 0);
    EXPECT_THAT(active(), ElementsAre("Hud"));

    EXPECT_EQ(run("UI_GetScreenID(\"Hud\")"), hud->id());
    // Emptied so that the check for silence sees only what the next call reports.
    game.reports.clear();
    EXPECT_EQ(run("UI_GetScreenID(\"Nowhere\")"), 0);
    EXPECT_TRUE(game.reports.traces.empty()) << "an unknown screen's id is asked for in silence";
    EXPECT_EQ(run("UI_ScreenIsActive(\"Nowhere\")"), 0);
    EXPECT_TRUE(game.reports.contains("Warning, screen with name Nowhere does not exist"));
    run("UI_HideScreen(\"Nowhere\")");
    EXPECT_TRUE(game.reports.contains("Screen with that name was not found in the m_loadedScreens list Nowhere:"));

    // Outside a handler there is no current screen; inside one, it is the handler's.
    EXPECT_EQ(run("UI_GetCurrentScreenID()"), 0);
    EXPECT_TRUE(game.reports.contains("There is no current screen to get an id, returning 0"));
    EXPECT_EQ(run("UI_NextScreen(ePopup)"), 0);
    EXPECT_TRUE(game.reports.contains("Screen with id 0 not found"));
    UI::NewUIScreen* first = manager->findScreen("First", true);
    // First is hidden by now, but being the current screen is enough: its nextScreen names Second,
    // which is shown above Hud.
    manager->runAsScreen(first, "stepped = UI_NextScreen(ePopup)");
    EXPECT_EQ(global("stepped"), 1);
    EXPECT_THAT(active(), ElementsAre("Hud", "Second"));
    manager->runAsScreen(first, "stepped = UI_PreviousScreen(ePopup)");  // it names none: warned, still 1
    EXPECT_EQ(global("stepped"), 1);
    EXPECT_TRUE(game.reports.contains("previous screen has not been set for UIScreen First"));
    EXPECT_EQ(run("UI_SetPreviousScreen(\"First\", \"Hud\")"), 1);
    // The first name is the screen to change. It is unknown here, so the answer is 0 although Hud
    // exists.
    EXPECT_EQ(run("UI_SetNextScreen(\"Nowhere\", \"Hud\")"), 0);

    run("UI_PushState()");
    EXPECT_TRUE(active().empty());
    run("UI_ShowScreen(\"Blocker\", ePopup)");
    run("UI_PopState()");
    // Popping puts the saved screens, Hud and Second, back above Blocker, which was shown in the
    // meantime and stays.
    EXPECT_THAT(active(), ElementsAre("Blocker", "Hud", "Second"));
    run("UI_SetInterfaceVisible(0)");
    EXPECT_TRUE(active().empty());
    run("UI_SetInterfaceVisible(1)");
    // Making the interface visible shows all five loaded screens, not just the three that were
    // active before it was hidden.
    EXPECT_EQ(active().size(), 5u);
}

TEST_F(InterfaceScript, DisablingTheInterfaceLeavesTheSubtitlesTheirInput) {
    UI::setSubtitleScreenName("Blocker");
    EXPECT_EQ(run("UI_SetScreenEnabled(\"Hud\", 0)"), 1);
    EXPECT_FALSE(hud->rootElement()->isEnabled());
    run("UI_SetInterfaceEnabled(0)");
    EXPECT_FALSE(manager->findScreen("First", true)->rootElement()->isEnabled());
    EXPECT_TRUE(manager->findScreen("Blocker", true)->rootElement()->isEnabled());
    // This also enables Hud, which had been disabled by itself before the whole interface was.
    run("UI_SetInterfaceEnabled(1)");
    EXPECT_TRUE(hud->rootElement()->isEnabled());
    // The name is set through a free function and not on the fixture, so it is taken back for
    // later tests. The checks above are EXPECTs, which do not leave the test early, so this line
    // is reached even when one fails.
    UI::setSubtitleScreenName("");
}

TEST_F(InterfaceScript, ElementsTakeTextsSizesPlacesFlagsAndTheFocus) {
    auto* title = dynamic_cast<UI::NewTextLabel*>(element("lblTitle"));
    auto* go = dynamic_cast<UI::TextButton*>(element("btnGo"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(go, nullptr);

    // A text from a script is data: a localised identifier becomes its text, and directives stay as written.
    EXPECT_EQ(run("UI_SetTextLabelText(\"Hud\", \"lblTitle\", \"100%d %s %n\")"), 1);
    EXPECT_EQ(title->text().text(), u"100%d %s %n");
    EXPECT_EQ(run("UI_SetTextLabelText(\"Hud\", \"lblTitle\", \"$9001\")"), 1);
    EXPECT_NE(title->text().text(), u"$9001");
    EXPECT_EQ(run("UI_SetTextLabelText(\"Hud\", \"btnGo\", \"x\")"), 0);  // not a label
    EXPECT_EQ(run("UI_SetTextLabelText(\"Hud\", \"lblNowhere\", \"x\")"), 0);
    // A text that is too long is cut, not refused: of 300 letters the label keeps 255.
    const std::string tooLong(300, 'w');
    run("UI_SetTextLabelText(\"Hud\", \"lblTitle\", \"" + tooLong + "\")");
    EXPECT_EQ(title->text().text().size(), 255u);

    // The key's name fills the one "%s"; key 0 leaves the text alone.
    const KeyBinding* cancel = game.app().getKeyBinding().find(1);
    // With no binding of id 1 the expected name is empty, and the comparisons below still cover
    // the whole text.
    const std::u16string keyName = cancel ? cancel->getKeyText() : u"";
    EXPECT_EQ(run("UI_SetLabelTextHotkey(\"Hud\", \"lblTitle\", \"Press %s, %d\", 1)"), 1);
    EXPECT_EQ(title->text().text(), u"Press " + keyName + u", %d");
    EXPECT_EQ(run("UI_SetLabelTextHotkey(\"Hud\", \"lblTitle\", \"unchanged\", 0)"), 1);
    EXPECT_EQ(title->text().text(), u"Press " + keyName + u", %d");
    EXPECT_EQ(run("UI_SetButtonTextHotkey(\"Hud\", \"btnGo\", \"Go (%s)\", 1)"), 1);
    EXPECT_EQ(go->text().text(), u"Go (" + keyName + u")");
    EXPECT_EQ(run("UI_SetButtonTextHotkey(\"Hud\", \"lblTitle\", \"Go\", 1)"), 0);

    EXPECT_EQ(run("UI_SetElementSize(\"Hud\", \"lblTitle\", 150, 25)"), 1);
    EXPECT_EQ(run("UI_SetElementPosition(\"Hud\", \"lblTitle\", 5, 6)"), 1);
    // The rectangle holds position and then size. As edges, the last two numbers would be 155 and
    // 31.
    EXPECT_EQ(title->getRect(), (UIBox{5, 6, 150, 25}));
    EXPECT_EQ(run("UI_SetElementEnabled(\"Hud\", \"btnGo\", 0)"), 1);
    EXPECT_FALSE(go->isEnabled());
    game.reports.clear();
    EXPECT_EQ(run("UI_SetElementEnabled(\"Hud\", \"btnNowhere\", 0)"), 0);
    EXPECT_TRUE(game.reports.contains("Child element with name btnNowhere does not exist in screen Hud"));

    EXPECT_EQ(run("UI_FlashButton(\"Hud\", \"btnGo\", -1)"), 1);
    EXPECT_EQ(run("UI_StopFlashButton(\"Hud\", \"btnGo\")"), 1);
    EXPECT_EQ(run("UI_FlashButton(\"Hud\", \"lblTitle\", 3)"), 0);  // not a button, and no message for that
    // The button is still disabled from the step above; a script can set it pressed all the same.
    run("UI_SetButtonPressed(\"Hud\", \"btnGo\", 1)");
    EXPECT_TRUE(go->isPressed());

    // The element comes first here and the screen second, the other way round from the UI_Set
    // functions.
    run("UI_GiveFocus(\"txtName\", \"Hud\")");
    EXPECT_EQ(manager->getFocus(), element("txtName"));
    run("UI_GiveFocus(\"txtNowhere\", \"Hud\")");
    run("UI_GiveFocus(\"txtName\", \"Nowhere\")");
    EXPECT_TRUE(game.reports.contains("element with name txtNowhere does not exist"));
    EXPECT_TRUE(game.reports.contains("screen with name Nowhere does not exist"));
    // Neither failed call takes the focus away from the element that had it.
    EXPECT_EQ(manager->getFocus(), element("txtName"));
}

TEST_F(InterfaceScript, AHandlerFindsItsOwnScreenAndElementsSwapOnlyWhileNothingBlocksThem) {
    run("UI_ShowScreen(\"Hud\", ePopup)");
    game.runFrames(1);
    EXPECT_EQ(run("UI_IsNamedElementVisible(\"Hud\", \"lblTitle\")"), 1);
    // In the canvas btnGo spans 0 to 100 across and 30 to 50 down, so this point is its middle.
    click(50, 40);  // btnGo: its handler hides the label of its own screen, named by an empty name
    EXPECT_EQ(global("hidden"), 1);
    EXPECT_EQ(global("clickedIn"), hud->id());
    EXPECT_EQ(run("UI_IsNamedElementVisible(\"Hud\", \"lblTitle\")"), 0);

    // The arguments are the blocking screen, then a screen and element for each of the two to
    // swap.
    const auto swap = [&] { run("UI_ToggleScreenElement(\"Blocker\", \"Hud\", \"frmA\", \"First\", \"frmB\")"); };
    const auto visible = [&] { return std::pair{element("frmA")->isVisible(), element("frmB")->isVisible()}; };
    hud->rootElement()->findChild("frmB")->setVisible(false);
    // frmB is sought in screen First, which has none: nothing changes.
    swap();
    EXPECT_EQ(visible(), std::pair(true, false));
    run("UI_ToggleScreenElement(\"Blocker\", \"Hud\", \"frmA\", \"Hud\", \"frmB\")");
    EXPECT_EQ(visible(), std::pair(false, true));
    run("UI_ShowScreen(\"Blocker\", ePopup)");  // shown, the blocker stops it
    run("UI_ToggleScreenElement(\"Blocker\", \"Hud\", \"frmA\", \"Hud\", \"frmB\")");
    EXPECT_EQ(visible(), std::pair(false, true));
    // The blocker goes first, so that the hidden Hud is the only reason left for the swap to do
    // nothing.
    run("UI_HideScreen(\"Blocker\")");
    run("UI_HideScreen(\"Hud\")");  // both screens hidden: nothing changes
    run("UI_ToggleScreenElement(\"Blocker\", \"Hud\", \"frmA\", \"Hud\", \"frmB\")");
    EXPECT_EQ(visible(), std::pair(false, true));
}

TEST_F(InterfaceScript, ADialogRunsTheActionsItWasShownWithAndOnlyADialogIsAccepted) {
    EXPECT_EQ(run("UI_ShowDialog(\"Ask\", \"accepted = 10\", \"cancelled = 10\", \"unused\", ePopup)"), 1);
    EXPECT_THAT(active(), ElementsAre("Ask"));
    // Ask lies at 300, 200 and btnYes at its corner, 50 by 20, so the point is 10 units inside the
    // button.
    click(310, 210);  // btnYes accepts the dialog its handler runs in
    EXPECT_EQ(global("inDialog"), 1);
    // The action given to UI_ShowDialog ran in place of the layout's onAccept, which would have
    // counted to 1.
    EXPECT_EQ(global("accepted"), 10);
    EXPECT_TRUE(active().empty());

    const UI::NewUIScreen* ask = manager->findScreen("Ask", true);
    // The dialog was already hidden by being accepted, but its id still finds it, and it still has
    // the cancel action it was shown with.
    EXPECT_EQ(run("UI_DialogCancelID(" + std::to_string(ask->id()) + ")"), 1);
    EXPECT_EQ(global("cancelled"), 10);
    game.reports.clear();
    EXPECT_EQ(run("UI_DialogAcceptID(" + std::to_string(hud->id()) + ")"), 0);
    EXPECT_TRUE(game.reports.contains("Dialog with id " + std::to_string(hud->id()) + " not found"));
    EXPECT_EQ(run("UI_ShowDialog(\"Hud\", \"\", \"\", \"\", ePopup)"), 0);
    EXPECT_TRUE(game.reports.contains("Dialog with name Hud not found"));
    EXPECT_EQ(run("UI_DialogCancel()"), 0);  // no current screen: id 0, no dialog
    EXPECT_EQ(global("accepted"), 10);

    // Actions that a mission script hands over run in the application's state, which has every script's sandbox:
    // no operating system, no files but those of the data's aliases, no precompiled chunks.
    run("UI_ShowDialog(\"Ask\", \"if os or io or debug or loadfile then escaped = 1 end  dofile('/etc/passwd')  "
        "dostring('\\27Lua') reached = 1\", \"\", \"\", ePopup)");
    // UI_DialogAccept acts on the current screen, so the line is run as Ask instead of through a
    // click.
    manager->runAsScreen(manager->findScreen("Ask", true), "UI_DialogAccept()");
    EXPECT_EQ(global("escaped"), 0);
    // Setting "reached" is the action's last statement, so 1 shows that dofile and dostring both
    // returned and did not stop the script.
    EXPECT_EQ(global("reached"), 1);

    // Wrong arguments are the script's error; the program goes on.
    EXPECT_FALSE(lua().RunString("UI_ShowScreen()"));
    // Calls RunString directly, because run() counts a failing line as a test failure.
    EXPECT_FALSE(lua().RunString("UI_SetElementVisible(\"Hud\", \"lblTitle\", nil)"));
}

TEST_F(InterfaceScript, HotKeysRunAsTheScreensHandlersAndRestWhileAnElementHasTheFocus) {
    // The layout lists three hot keys; the plain string among them is dropped and the two tables
    // are kept.
    ASSERT_EQ(hud->hotkeys().size(), 2u);
    EXPECT_FALSE(manager->frontEndKeys().empty());
    run("UI_ShowScreen(\"Hud\", ePopup)");
    game.runFrames(1);
    press(Key::F2);
    EXPECT_EQ(global("hudKeys"), 1);

    run("UI_GiveFocus(\"txtName\", \"Hud\")");
    press(Key::F2);
    press('A');
    EXPECT_EQ(global("hudKeys"), 1) << "no hot key fires while the input has the keys";
    EXPECT_EQ(dynamic_cast<UI::NewTextInput*>(element("txtName"))->realText(), u"a");

    manager->setFocus(nullptr);
    press(Key::F2);
    // The count goes from 1 to 2, so the F2 pressed while the input had the focus was dropped, not
    // kept for later.
    EXPECT_EQ(global("hudKeys"), 2);

    // The dialog's key accepts it: a hot key's command knows its screen.
    run("UI_ShowDialog(\"Ask\", \"accepted = 20\", \"\", \"\", ePopup)");
    manager->runAsScreen(manager->findScreen("Ask", true), "UI_DialogAccept()");
    EXPECT_EQ(global("accepted"), 20);
}

TEST(FrontEndKeys, TheKeyFilesFrontEndKeysRunTheirScriptsWhileNoElementHasTheKeys) {
    TestApp game;
    game.writeData("ui/test/scripted.lua", kLayout);
    // This file has to be there before start(), which the fixture's SetUp would already have
    // called. It has no ordinary keys and two front-end keys, one with a script and one with a
    // command id.
    game.writeData("locale/english/scripts/keybindings.lua", R"lua(
keys = {}
fekeys = {
    {101, "feKeys = (feKeys or 0) + 1", INKE_KeyDown, 0, "$9040", {F6KEY}},
    {102, eCancel, INKE_KeyDown, 0, "$9041", {F7KEY}},
}
)lua");
    ASSERT_TRUE(game.start()) << game.error();
    UIScreenManager* manager = UIScreenManager::instance();
    ASSERT_EQ(manager->frontEndKeys().size(), 2u);
    manager->loadScreens({{kLayoutFile, true, "UIScreen", "Hud"}});
    manager->showScreenByName("Hud", ScreenTransition::Popup);
    Scriptory& lua = game.app().getScriptory();
    const auto press = [&](KeyCode key) {
        InputInterface::i()->injectKeyPress(key);
        game.runFrames(2);
    };
    press(Key::F6);
    press(Key::F7);  // a command id goes to the region's owner, and the manager's region has none: nothing breaks
    EXPECT_EQ(lua.GetOr("feKeys", 0.0), 1);
    manager->setFocus(manager->findScreen("Hud", true)->getElement("txtName"));
    press(Key::F6);
    // The count stays at 1 because the text input has the focus; once that is cleared, the same
    // key brings it to 2.
    EXPECT_EQ(lua.GetOr("feKeys", 0.0), 1);
    manager->setFocus(nullptr);
    press(Key::F6);
    EXPECT_EQ(lua.GetOr("feKeys", 0.0), 2);
}

TEST(KeyNames, KeyFilesAndPlayedInputShareOneTableOfNames) {
    EXPECT_EQ(KeyBindings::keyOfName("ESCKEY"), Key::Escape);
    EXPECT_EQ(KeyBindings::keyOfName("COMMA"), Key::Delete);
    // Letter and digit keys have their character as code, the letters in upper case.
    EXPECT_EQ(KeyBindings::keyOfName("H_KEY"), 'H');
    EXPECT_EQ(KeyBindings::keyOfName("NINEKEY"), '9');
    // Counts on the numpad codes following each other from Numpad0.
    EXPECT_EQ(KeyBindings::keyOfName("NUMPAD7"), Key::Numpad0 + 7);
    EXPECT_EQ(KeyBindings::keyOfName("F12KEY"), Key::F12);
    EXPECT_EQ(KeyBindings::keyOfName("LMOUSE_BUTTON"), Key::LeftMouse);
    EXPECT_EQ(KeyBindings::keyOfName("F13KEY"), std::nullopt);
    // Names are matched by case, and an unknown one gives nullopt, not some default key.
    EXPECT_EQ(KeyBindings::keyOfName("esckey"), std::nullopt);
    // Looks up each listed name again. A name listed twice with different keys would fail here for
    // one of them.
    KeyBindings::forEachKeyName(
        [&](const std::string& name, KeyCode key) { EXPECT_EQ(KeyBindings::keyOfName(name), key) << name; });
}

}  // namespace
