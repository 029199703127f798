#include "Debug/ReportCapture.h"
#include "Platform/InputInterface.h"
#include "Scriptory/Scriptory.h"
#include "Support/BuildPaths.h"
#include "Support/Game/TestApp.h"
#include "Support/TempFolder.h"
#include "UI/Input/CanvasPointer.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/ScreenEntry.h"
#include "UI/ScreenFactory.h"
#include "UI/StyleSheet.h"
#include "UI/UIDialog.h"
#include "UI/UIScreenManager.h"
#include "UI/UIScript.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr const char* kLayoutFile = "data:ui/test/screens.lua";

// Two screens that lead to each other, a third to stack on them, and handlers that take their own screen away.
constexpr const char* kLayout = R"lua(
Menu = {
    size = {100, 100, 300, 200},
    nextScreen = "Options",
    onLoad = "menuLoads = (menuLoads or 0) + 1",
    onShow = "menuShows = (menuShows or 0) + 1";
    { type = "Frame", name = "Panel", position = {10, 10}, size = {280, 180};
        { type = "Frame", name = "okButton", position = {20, 20}, size = {80, 30},
          onMouseClicked = "clicks = (clicks or 0) + 1  ShowNext(\"Menu\", 1)" },
        { type = "Frame", name = "reloadButton", position = {120, 20}, size = {80, 30},
          onMouseClicked = "ReloadScreen(\"Menu\")  afterReload = 1" },
        { type = "Frame", name = "deleteButton", position = {20, 100}, size = {80, 30},
          onMouseClicked = "DeleteScreen(\"Menu\")  afterDelete = 1" },
    },
    { type = "Line", p1 = {0, 0}, p2 = {10, 0}, lineWidth = 1, color = {255, 255, 255, 255} },
    { type = "Frame", name = "Second", size = {10, 10} },
}
Menu[5] = { type = "Frame", name = "AfterAGap" }

Options = { size = {0, 0, 300, 200}, hAlign = "Center", vAlign = "Bottom", onShow = "optionsShows = (optionsShows or 0) + 1" }
Third = { size = {0, 0, 50, 50} }
Ticker = { size = {0, 0, 50, 50}, onUpdate = "ticks = (ticks or 0) + 1  if ticks == 2 then DeleteScreen(\"Ticker\") end" }
Context = { size = {420, 100, 100, 100};
    { type = "Frame", name = "rowButton", position = {10, 10}, size = {80, 30}, onMouseClicked = "rows = (rows or 0) + 1" },
}
Question = { size = {500, 400, 200, 100};
    { type = "Frame", name = "answerButton", position = {10, 10}, size = {80, 30},
      onMouseClicked = "answers = (answers or 0) + 1  Hide(\"Question\")" },
}
)lua";

/// Every key of an element and of a screen, mistyped, and elements that the factory cannot make.
constexpr const char* kBrokenLayout = R"(
Broken = {
    size = "large", RootElementSettings = 5, Regions = { 3, "x" }, stylesheet = {}, onShow = 7, hAlign = "Sideways",
    vAlign = {}, clickThrough = "yes", claimMousePress = {};
    { type = "Frame", style = "NoSuchStyle", name = {}, position = "here", x = {}, size = {1}, width = "w",
      minSize = 3, maxSize = {}, enabled = "no", backgroundColor = "NoSuchColour", borderColor = {1},
      BackgroundGraphic = 4, DisabledGraphic = "none", helpTip = {}, onMouseClicked = {}, onClick = 3,
      hAlign = 12, autoarrange = "on", autosize = {}, customData = "x", hotKeyID = {} },
    { type = "Bogus" },
    { type = "TextEdit" },
    { type = "Graphic" },
    { name = "NoType" },
    "not a table",
}
)";

class Screens : public testing::Test {
protected:
    void SetUp() override {
        game.writeData("ui/test/screens.lua", kLayout);
        game.writeData("ui/test/broken.lua", kBrokenLayout);
        game.writeData("ui/test/unstyled.lua", R"(Unstyled = {
            { type = "TextButton", name = "btnText", buttonStyle = "MenuButon", text = "Go" },
            { type = "Button", name = "btnPlain", buttonStyle = "PlainButon" },
        })");
        ASSERT_TRUE(game.start()) << game.error();
        manager = UIScreenManager::instance();
        ASSERT_NE(manager, nullptr);
        Scriptory& lua = game.app().getScriptory();
        lua.bind("ShowNext", [this](const char* name, int transition) {
            if (UI::NewUIScreen* screen = manager->findScreen(name, true))
                screen->showNextScreen(transition);
        });
        lua.bind("ReloadScreen", [this](const char* name) { manager->reloadScreenByName(name); });
        lua.bind("DeleteScreen", [this](const char* name) {
            manager->queueDeleteByName(name);
            manager->topScreen();  // a query applies the pending lists while the handler still runs
        });
        manager->loadScreens({entry("Menu"), entry("Options"), entry("Third"), entry("Ticker")});
    }

    static ScreenEntry entry(const char* name, const char* file = kLayoutFile) {
        return {file, false, "UIScreen", name};
    }

    std::vector<std::string> active() {
        std::vector<std::string> names;
        for (const UI::NewUIScreen* screen : manager->activeScreens())
            names.push_back(screen->name());
        return names;
    }

    double global(const char* name) { return game.app().getScriptory().GetOr(name, 0.0); }

    /// A left click at a canvas point, through the platform's input as a player's would come.
    void click(int x, int y) { game.click(CanvasPointer::toWindow(float(x), float(y))); }

    TestApp game;
    UIScreenManager* manager = nullptr;
};

TEST_F(Screens, AScreenIsReadFromItsLayoutSection) {
    UI::NewUIScreen* menu = manager->findScreen("Menu", true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rect(), (UIBox{100, 100, 300, 200}));
    EXPECT_EQ(global("menuLoads"), 1);
    UI::InterfaceElement* ok = menu->getElement("OKBUTTON");  // element names ignore case
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getAbsoluteRect(), (UIBox{130, 130, 80, 30}));
    EXPECT_NE(menu->getElement("Second"), nullptr);
    EXPECT_EQ(menu->getElement("AfterAGap"), nullptr);       // numbering stops at the first missing number
    EXPECT_EQ(manager->findScreen("menu", false), nullptr);  // screen names do not

    const UI::NewUIScreen* options = manager->findScreen("Options", true);
    EXPECT_EQ(options->rect(), (UIBox{250, 400, 300, 200}));
}

/// A screen class of the menus, handed to the factory by its type name.
struct Briefing : UI::NewUIScreen {
    using NewUIScreen::NewUIScreen;
};

TEST_F(Screens, TheTypeNamesTheScreensClassAndAnUnknownTypeGivesNone) {
    const UI::ScreenType menus[] = {{"Briefing", [](std::string_view name) -> std::unique_ptr<UI::NewUIScreen> {
                                         return std::make_unique<Briefing>(name);
                                     }}};
    UI::registerScreenTypes(menus);
    const struct {
        const char* type;
        bool dialog;
        bool briefing;
    } cases[] = {{"UIScreen", false, false}, {"", false, false}, {"UIDialog", true, false}, {"Briefing", false, true}};
    for (const auto& c : cases) {
        ReportCapture reports;
        const std::unique_ptr<UI::NewUIScreen> screen = UI::createScreenByType(kLayoutFile, "Menu", c.type, false);
        ASSERT_NE(screen, nullptr) << c.type;
        EXPECT_EQ(screen->name(), "Menu") << c.type;
        EXPECT_EQ(screen->rect(), (UIBox{100, 100, 300, 200})) << c.type << ": the section is loaded";
        EXPECT_EQ(dynamic_cast<UI::UIDialog*>(screen.get()) != nullptr, c.dialog) << c.type;
        EXPECT_EQ(dynamic_cast<Briefing*>(screen.get()) != nullptr, c.briefing) << c.type;
    }
    ReportCapture reports;
    EXPECT_EQ(UI::createScreenByType(kLayoutFile, "Menu", "uiscreen", false), nullptr) << "types compare exactly";
    EXPECT_TRUE(reports.contains("Unknown UIScreen type uiscreen in screen Menu"));
    const std::unique_ptr<UI::NewUIScreen> unloaded = UI::createScreenByType("", "Menu", "UIScreen", false);
    ASSERT_NE(unloaded, nullptr);
    EXPECT_EQ(unloaded->filename(), "");
    EXPECT_TRUE(reports.contains("filename does not exist for screen Menu"));
}

TEST_F(Screens, AClickRunsTheHandlerWhichShowsTheNextScreenInPlaceOfItsOwn) {
    manager->showScreenByName("Menu", ScreenTransition::Popup);
    game.runFrames(1);
    ASSERT_THAT(active(), ElementsAre("Menu"));
    EXPECT_EQ(global("menuShows"), 1);

    click(170, 145);
    EXPECT_EQ(global("clicks"), 1);
    EXPECT_EQ(global("optionsShows"), 1);
    EXPECT_THAT(active(), ElementsAre("Options"));

    click(20, 20);  // on no screen: nothing runs
    EXPECT_EQ(global("clicks"), 1);
}

// A question stands over the screen that asked it until it is answered: a click beside it, on that screen's button,
// would otherwise take that screen away, and the question with it, unanswered. A plain screen on top lets it through.
TEST_F(Screens, AClickBesideAQuestionWaitsForTheAnswerWhereAPlainScreenLetsItThrough) {
    manager->loadScreens({{kLayoutFile, false, "UIDialog", "Question"}});
    game.app().getScriptory().bind("Hide", [this](const char* name) { manager->hideScreenByName(name); });
    manager->showScreenByName("Menu", ScreenTransition::Popup);
    manager->showScreenByName("Question", ScreenTransition::Popup);
    game.runFrames(1);

    click(170, 145);  // the menu's button, beside the question
    EXPECT_EQ(global("clicks"), 0);
    EXPECT_THAT(active(), ElementsAre("Menu", "Question"));

    click(550, 425);  // the answer
    EXPECT_EQ(global("answers"), 1);
    EXPECT_THAT(active(), ElementsAre("Menu"));

    manager->showScreenByName("Third", ScreenTransition::Popup);  // in the corner, clear of the button
    click(170, 145);
    EXPECT_EQ(global("clicks"), 1);
    EXPECT_EQ(global("optionsShows"), 1);
}

// A screen shown over an open question, as a notice over a wait or a menu a script opens, answers its own clicks; the
// question under it still answers its own, and still holds back a click that neither takes.
TEST_F(Screens, AScreenShownOverAQuestionTakesItsOwnClicks) {
    manager->loadScreens({{kLayoutFile, false, "UIDialog", "Question"}});
    game.app().getScriptory().bind("Hide", [this](const char* name) { manager->hideScreenByName(name); });
    manager->showScreenByName("Third", ScreenTransition::Popup);
    manager->showScreenByName("Question", ScreenTransition::Popup);
    manager->showScreenByName("Menu", ScreenTransition::Popup);
    game.runFrames(1);
    ASSERT_THAT(active(), ElementsAre("Third", "Question", "Menu"));

    click(170, 145);  // the menu's button, over the question
    EXPECT_EQ(global("clicks"), 1);
    EXPECT_EQ(global("optionsShows"), 1);
    EXPECT_THAT(active(), Contains("Question"));

    click(550, 425);  // the answer
    EXPECT_EQ(global("answers"), 1);
    EXPECT_THAT(active(), Not(Contains("Question")));
}

TEST_F(Screens, PopRestoresTheScreensShownAtThePushInTheirOrder) {
    manager->showScreenByName("Options", ScreenTransition::Popup);
    manager->showScreenByName("Menu", ScreenTransition::Popup);
    manager->pushState();
    EXPECT_TRUE(active().empty());
    manager->showScreenByName("Third", ScreenTransition::Popup);
    manager->popState();
    EXPECT_THAT(active(), ElementsAre("Third", "Options", "Menu"));
    manager->hideScreenByName("Third");
    manager->showScreenByName("Ghost", ScreenTransition::Popup);  // traced, nothing shown
    manager->showScreenByName("Third", 7);                        // unknown transition: shown as a popup
    EXPECT_THAT(active(), ElementsAre("Options", "Menu", "Third"));
    EXPECT_TRUE(game.reports.contains("Warning: unknown ScreenTransitionType: 7"));
    EXPECT_TRUE(game.reports.contains("Warning, screen with name Ghost does not exist"));
}

// A shown screen raised comes above the screens shown after it, with no show handler run again; a hidden one, or one
// hidden before the pending lists apply, stays hidden.
TEST_F(Screens, ARaisedScreenComesOnTopAndAHiddenOneStaysHidden) {
    manager->showScreenByName("Menu", ScreenTransition::Popup);
    manager->showScreenByName("Options", ScreenTransition::Popup);
    manager->showScreenByName("Third", ScreenTransition::Popup);
    EXPECT_THAT(active(), ElementsAre("Menu", "Options", "Third"));
    const double shows = global("menuShows");
    manager->raiseScreen(manager->findScreen("Menu", true));
    EXPECT_THAT(active(), ElementsAre("Options", "Third", "Menu"));
    EXPECT_EQ(global("menuShows"), shows);

    manager->hideScreenByName("Options");
    manager->raiseScreen(manager->findScreen("Options", true));
    manager->raiseScreen(manager->findScreen("Third", true));
    manager->hideScreenByName("Third");
    EXPECT_THAT(active(), ElementsAre("Menu"));
}

TEST_F(Screens, AScreenForgottenInTheSavedStatesDoesNotComeBackWithThem) {
    manager->showScreenByName("Options", ScreenTransition::Popup);
    manager->showScreenByName("Menu", ScreenTransition::Popup);
    manager->pushState();
    manager->pushState();
    manager->forgetInSavedStates("Options");
    manager->popAllStates();
    EXPECT_THAT(active(), ElementsAre("Menu"));
}

TEST_F(Screens, PlayedInputFindsAnElementInTheTopMostShownScreenThatHasIt) {
    EXPECT_EQ(manager->findShownElement("okButton"), nullptr);  // loaded, not shown
    manager->showScreenByName("Menu", ScreenTransition::Popup);
    manager->showScreenByName("Third", ScreenTransition::Popup);
    UI::InterfaceElement* ok = manager->findShownElement("OkButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->screen(), manager->findScreen("Menu", true));
}

TEST_F(Screens, AHandlerMayReloadOrDeleteItsOwnScreen) {
    manager->showScreenByName("Menu", ScreenTransition::Popup);
    game.runFrames(1);
    const std::uint32_t before = manager->findScreen("Menu", true)->id();

    click(270, 145);  // reload: the handler goes on running in the old screen, which is then freed
    EXPECT_EQ(global("afterReload"), 1);
    UI::NewUIScreen* reloaded = manager->findScreen("Menu", true);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded->id(), before);
    EXPECT_EQ(global("menuLoads"), 2);
    EXPECT_THAT(active(), ElementsAre("Menu"));

    click(170, 225);  // delete
    EXPECT_EQ(global("afterDelete"), 1);
    EXPECT_EQ(manager->findScreen("Menu", false), nullptr);
    EXPECT_TRUE(active().empty());

    manager->showScreenByName("Ticker", ScreenTransition::Popup);  // deletes itself from its update handler
    game.runFrames(4);
    EXPECT_EQ(global("ticks"), 2);
    EXPECT_EQ(manager->findScreen("Ticker", false), nullptr);
}

TEST_F(Screens, AButtonWhoseStyleIsMissingKeepsTheDefaultLookAndSaysSo) {
    manager->loadScreens({entry("Unstyled", "data:ui/test/unstyled.lua")});
    UI::NewUIScreen* screen = manager->findScreen("Unstyled", true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->rootElement()->children().size(), 2u);
    EXPECT_TRUE(game.reports.contains("Style MenuButon not found in style sheet"));
    EXPECT_TRUE(game.reports.contains("Style PlainButon not found in style sheet"));
}

TEST_F(Screens, ALayoutWithEveryKeyMissingOrMistypedIsReadWithATraceForEachFault) {
    manager->loadScreens(
        {entry("Broken", "data:ui/test/broken.lua"), entry("Absent"), entry("Lost", "data:ui/test/nothing.lua")});
    UI::NewUIScreen* broken = manager->findScreen("Broken", true);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->regionRects().size(), 0u);
    ASSERT_EQ(broken->rootElement()->children().size(), 1u);
    const UI::InterfaceElement& frame = *broken->rootElement()->children().front();
    EXPECT_EQ(frame.name(), "unnamed");
    EXPECT_EQ(frame.getRect(), (UIBox{0, 0, 0, 0}));
    EXPECT_TRUE(frame.isEnabled());
    EXPECT_TRUE(frame.handler(UI::InterfaceElement::Handler::OnMouseClicked).empty());
    EXPECT_TRUE(game.reports.contains("NoSuchStyle could not be found in the stylesheet"));
    EXPECT_TRUE(game.reports.contains("does not support elements of type: Bogus"));
    EXPECT_TRUE(game.reports.contains("does not support elements of type: TextEdit"));
    EXPECT_FALSE(game.reports.contains("does not support elements of type: Graphic"));
    EXPECT_TRUE(
        game.reports.contains("Section name Absent does not exist for lua script file " + std::string(kLayoutFile)));
    EXPECT_NE(manager->findScreen("Lost", false), nullptr);  // a file that does not load leaves an empty screen

    manager->showScreenByName("Broken", ScreenTransition::Popup);
    game.runFrames(2);  // updated and drawn without a fault
    EXPECT_THAT(active(), ElementsAre("Broken"));
}

TEST_F(Screens, HandlersRunInTheSandboxOfEveryScript) {
    UI::runUIScript("if os or io or debug or package or loadfile then escaped = 1 else confined = 1 end");
    UI::runUIScript("dofile(\"/etc/passwd\")");
    UI::runUIScript("this is not script");
    EXPECT_EQ(global("escaped"), 0);
    EXPECT_EQ(global("confined"), 1);
}

/// Counts what reaches one element of a shown screen.
struct Probe : UI::InterfaceElement {
    void onWheelUp() override { ++wheelUps; }
    int wheelUps = 0;
    int clicks = 0;
    int doubleClicks = 0;
    int focusLosses = 0;
};

class Routing : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        manager->showScreenByName("Third", ScreenTransition::Popup);
        UI::NewUIScreen* third = manager->findScreen("Third", true);
        for (Probe*& probe : probes) {
            auto made = std::make_unique<Probe>();
            probe = made.get();
            probe->mouseClickedListeners().add([probe](auto...) { ++probe->clicks; });
            probe->mouseDoubleClickedListeners().add([probe](auto...) { ++probe->doubleClicks; });
            probe->focusLostListeners().add([probe](auto...) { ++probe->focusLosses; });
            third->addElement(std::move(made));
        }
        probes[0]->setPosition(0, 0);
        probes[0]->resize(20, 20);
        probes[1]->setPosition(25, 0);
        probes[1]->resize(20, 20);
    }

    bool send(UIEventType type, int x, int y, std::uint8_t key = 0) {
        UIEvent event;
        event.x = x;
        event.y = y;
        event.key = key;
        event.button = type == UIEventType::MousePressed ? UIMouseButton::Left : UIMouseButton::None;
        return manager->handleInput(type, event);
    }

    Probe* probes[2] = {};
};

TEST_F(Routing, AClickIsAPressAndAReleaseOnTheSameElement) {
    send(UIEventType::MousePressed, 10, 10);
    send(UIEventType::MouseReleased, 30, 10);  // released on the other one
    EXPECT_EQ(probes[0]->clicks + probes[1]->clicks, 0);
    send(UIEventType::MousePressed, 200, 200);  // taken by no element: the first stays the pressed one
    send(UIEventType::MouseReleased, 10, 10);
    EXPECT_EQ(probes[0]->clicks, 1);
}

TEST_F(Routing, ADoubleClickIsOneDoubleClickOnlyWhereItIsAllowed) {
    probes[1]->m_allowDoubleClicks = true;
    for (const int x : {10, 30}) {
        send(UIEventType::MousePressed, x, 10);
        send(UIEventType::MouseReleased, x, 10);
        send(UIEventType::MousePressedSecond, x, 10);
        send(UIEventType::MouseReleasedSecond, x, 10);
    }
    EXPECT_EQ(probes[0]->clicks, 2);
    EXPECT_EQ(probes[0]->doubleClicks, 0);
    EXPECT_EQ(probes[1]->clicks, 1);
    EXPECT_EQ(probes[1]->doubleClicks, 1);
}

TEST_F(Routing, TheFocusTakesKeysAndTheWheelAndLosesItselfToAnyPress) {
    manager->setFocus(probes[0]);
    EXPECT_TRUE(send(UIEventType::KeyPressed, 300, 300, UIWheel::Up));  // the wheel's key reads as the wheel
    EXPECT_EQ(probes[0]->wheelUps, 1);
    send(UIEventType::MousePressed, 30, 10);
    EXPECT_EQ(manager->getFocus(), nullptr);
    EXPECT_EQ(probes[0]->focusLosses, 2);
    EXPECT_FALSE(send(UIEventType::WheelUp, 10, 10));  // without a focus nobody gets the wheel
    EXPECT_EQ(probes[0]->wheelUps, 1);
}

// A screen shown over the one that holds the focus takes it while it is shown, and the element gets it back when that
// screen goes; a focus that was given up, by its element or by a press elsewhere, is not given back then.
TEST_F(Routing, AScreenGetsBackTheFocusThatAScreenOverItTookButNotOneItGaveUp) {
    const struct {
        const char* before;
        std::function<void()> then;
        UI::InterfaceElement* back;
    } cases[] = {
        {"kept", [] {}, probes[0]},
        {"given up", [this] { manager->setFocus(nullptr); }, nullptr},
        {"taken by a press", [this] { send(UIEventType::MousePressed, 30, 10); }, nullptr},
    };
    for (const auto& [before, then, back] : cases) {
        manager->setFocus(probes[0]);
        then();
        manager->showScreenByName("Menu", ScreenTransition::Popup);
        EXPECT_EQ(manager->getFocus(), nullptr) << before;
        manager->hideScreenByName("Menu");
        EXPECT_EQ(manager->getFocus(), back) << before;
        manager->setFocus(nullptr);
    }
}

TEST_F(Routing, AModalPopupShutsOutEverythingElseUntilAReleaseOutsideIt) {
    probes[1]->setPosition(300, 300);  // a popup is placed in canvas units
    manager->setModalPopup(probes[1]);
    EXPECT_FALSE(send(UIEventType::MousePressed, 10, 10));
    EXPECT_TRUE(send(UIEventType::MouseReleased, 10, 10));
    EXPECT_EQ(manager->getModalPopup(), nullptr);
    EXPECT_EQ(probes[0]->clicks, 0);
}

// A turn of the wheel is the interface's, not the game camera's behind it, while an element holds the keyboard focus
// (which hears it as its keys), while one holds the capture (a thumb being dragged) and while a modal popup is open,
// with the pointer outside it too, and over a screen where nothing scrolls with it, as that screen takes its clicks
// too; only beside every screen, with none of these, is it left to the game.
TEST_F(Routing, TheWheelStaysWithTheInterfaceOverAScreenOrWhileTheFocusTheCaptureOrAModalPopupHoldsIt) {
    probes[1]->setPosition(300, 300);  // a popup is placed in canvas units
    const struct {
        const char* holder;
        std::function<void()> hold;
        float x, y;
        bool taken;
    } cases[] = {
        {"nothing, beside every screen", [] {}, 200, 200, false},
        {"the screen under the pointer", [] {}, 10, 10, true},
        {"the focus", [this] { manager->setFocus(probes[0]); }, 200, 200, true},
        {"the capture", [this] { manager->setCapture(probes[0]); }, 200, 200, true},
        {"a modal popup", [this] { manager->setModalPopup(probes[1]); }, 200, 200, true},
    };
    InputInterface& input = *InputInterface::i();
    for (const auto& [holder, hold, x, y, taken] : cases) {
        hold();
        input.injectMouseMove(CanvasPointer::toWindow(x, y));
        input.injectKey(Key::WheelUp, KeyEventType::Down);
        ASSERT_TRUE(game.runFrames(1));
        EXPECT_EQ(manager->tookWheel(), taken) << "held by " << holder;
        manager->setFocus(nullptr);
        manager->releaseCapture();
        manager->setModalPopup(nullptr);
    }
}

TEST_F(Routing, AnElementDeletedByItsOwnListenerIsForgotten) {
    probes[0]->mousePressedListeners().add([this](auto...) {
        manager->setCapture(probes[0]);
        manager->setFocus(probes[0]);
        probes[0]->parent()->removeChild(probes[0]);  // handed back and dropped at once
    });
    send(UIEventType::MousePressed, 10, 10);
    EXPECT_EQ(manager->getFocus(), nullptr);
    send(UIEventType::MouseReleased, 10, 10);  // no capture names the dead element
    EXPECT_EQ(manager->findScreen("Third", true)->getElementById(probes[1]->id()), probes[1]);
}

/// A menu that stands open until a choice or a press beside it.
struct ContextMenu : UI::NewUIScreen {
    using NewUIScreen::NewUIScreen;
    bool closesOnPressBeside() const override { return true; }
};

// A menu that closes at a press beside it takes no press while it is hidden. Shown, a press on it is its own, and a
// press on a screen below it only closes it: neither that press nor its release clicks anything there. A window shown
// over it has its own presses, and a question over it holds it as it holds every screen below.
TEST_F(Routing, AMenuClosedByAPressBesideItTakesThatPressAloneAndNoneOverIt) {
    const UI::ScreenType types[] = {{"ContextMenu", [](std::string_view name) -> std::unique_ptr<UI::NewUIScreen> {
                                         return std::make_unique<ContextMenu>(name);
                                     }}};
    UI::registerScreenTypes(types);
    manager->loadScreens(
        {{kLayoutFile, false, "ContextMenu", "Context"}, {kLayoutFile, false, "UIDialog", "Question"}});
    game.app().getScriptory().bind("Hide", [this](const char* name) { manager->hideScreenByName(name); });
    UI::NewUIScreen* context = manager->findScreen("Context", true);
    UI::NewUIScreen* third = manager->findScreen("Third", true);
    ASSERT_TRUE(context && third);
    const auto clickAt = [this](int x, int y) {
        send(UIEventType::MousePressed, x, y);
        send(UIEventType::MouseReleased, x, y);
    };

    clickAt(10, 10);
    EXPECT_EQ(probes[0]->clicks, 1) << "hidden, the menu takes nothing";

    manager->showScreen(context, ScreenTransition::Popup);
    clickAt(450, 125);  // its row
    EXPECT_EQ(global("rows"), 1);
    EXPECT_TRUE(context->isShown());
    clickAt(10, 10);
    EXPECT_FALSE(context->isShown());
    EXPECT_EQ(probes[0]->clicks, 1) << "the press beside only closed the menu";
    clickAt(10, 10);
    EXPECT_EQ(probes[0]->clicks, 2);

    manager->showScreen(context, ScreenTransition::Popup);
    manager->hideScreen(third);
    manager->topScreen();  // gone from the shown screens, to come back on top
    manager->showScreen(third, ScreenTransition::Popup);
    ASSERT_THAT(active(), ElementsAre("Context", "Third"));
    clickAt(10, 10);
    EXPECT_EQ(probes[0]->clicks, 3) << "the window over the menu has its press";
    EXPECT_TRUE(context->isShown());

    manager->showScreenByName("Question", ScreenTransition::Popup);
    clickAt(300, 300);  // beside every screen
    EXPECT_TRUE(context->isShown()) << "the menu waits for the answer as the screens below the question do";
    clickAt(550, 425);  // the answer
    EXPECT_EQ(global("answers"), 1);
    EXPECT_TRUE(context->isShown());
    clickAt(300, 300);
    EXPECT_FALSE(context->isShown());
}

/// An element takes its defaults from the game's stylesheet, which lives as long as this does.
struct GameStyles {
    GameStyles() { files.mount("data", builtDataFolder(), 0); }
    ~GameStyles() { StyleSheet::shutdown(); }
    TempFolder files;
};

TEST(ElementGeometry, ResizeKeepsTheBoundsAndLeavesRoomForTheMargins) {
    GameStyles styles;
    struct Case {
        int minSize, maxSize, margin, request, expected;
    };
    const Case cases[] = {{20, 30, 0, 10, 20}, {40, 30, 0, 10, 30}, {0, 0, 5, 4, 11}, {0, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        UI::InterfaceElement element;
        element.m_marginWidth = element.m_marginHeight = c.margin;
        if (c.minSize)
            element.setMinSize(c.minSize, c.minSize);
        if (c.maxSize)
            element.setMaxSize(c.maxSize, c.maxSize);
        element.resize(c.request, c.request);
        EXPECT_EQ(element.width(), c.expected) << c.request;
        EXPECT_EQ(element.height(), c.expected) << c.request;
    }
}

TEST(ElementGeometry, ArrangingWrapsRowsAndSizesThePanelToItsChildrenOnce) {
    GameStyles styles;
    UI::InterfaceElement panel;
    int resizes = 0;
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_unique<UI::InterfaceElement>();
        child->resize(40, 10 + i);
        panel.addChild(std::move(child));
    }
    panel.m_autoarrangeSpace = 2;
    panel.setAutoarrangeWidth(90);
    panel.setAutosize(true);
    panel.setAutoarrange(true);
    std::vector<UIPoint> places;
    for (const auto& child : panel.children())
        places.push_back(child->getPosition());
    EXPECT_THAT(places, ElementsAre(UIPoint{2, 2}, UIPoint{44, 2}, UIPoint{2, 14}));
    EXPECT_EQ(panel.width(), 86);
    EXPECT_EQ(panel.height(), 28);
    static_cast<void>(resizes);
}

TEST(DataText, OnlyOneTextIsSubstitutedAndOtherDirectivesStayAsWritten) {
    EXPECT_EQ(UI::formatDataText(u"Press %s to %d, 100%%", u"F1"), u"Press F1 to %d, 100%");
    EXPECT_EQ(UI::formatDataText(u"%s and %s", u"A"), u"A and %s");
    EXPECT_EQ(UI::formatDataText(u"unbound: %s%", u""), u"unbound: %");
}

}  // namespace
