// The game's menus in the running application: what their rows and buttons send, and how they bear a layout, a
// screen or a text that is missing.
#include "App/AppObj.h"
#include "App/FrontEndReason.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Render/Display.h"
#include "App/Session/GameObj.h"
#include "App/Stats/StatLogging.h"
#include "App/Subtitle/SubtitleManager.h"
#include "Lumenor/rndTable.h"
#include "MainUI/MainUI.h"
#include "MainUI/Region.h"
#include "MainUI/SensorsManager.h"
#include "Menus/BuildMenu.h"
#include "Menus/ChatMsg.h"
#include "Menus/ChatScreen.h"
#include "Menus/EventsScreen.h"
#include "Menus/FrontEndServices.h"
#include "Menus/GameOverScreen.h"
#include "Menus/InGameMenu.h"
#include "Menus/LaunchMenu.h"
#include "Menus/MenuShell.h"
#include "Menus/MovieScreen.h"
#include "Menus/ObjectivesList.h"
#include "Menus/ResearchMenu.h"
#include "Menus/SMFiltersMenu.h"
#include "Menus/ScreenElements.h"
#include "Menus/SpeechRecall.h"
#include "Menus/SubtitleScreen.h"
#include "Menus/Taskbar.h"
#include "Menus/UIShipIcons.h"
#include "Menus/YesNoDialog.h"
#include "Platform/WindowInterface.h"
#include "Rules/GameStats.h"
#include "Rules/ObjectiveList.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildData.h"
#include "Rules/Production/BuildJob.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "ScriptAPI/Libraries/LuaCampaignLibs.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/GameHost.h"
#include "Sim/Setup/GamePlayerInfo.h"
#include "Sim/Universe.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestApp.h"
#include "Support/Game/TestGame.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/Movie.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

using testing::Contains;
using testing::HasSubstr;

namespace {

/// The interface's canvas point at the middle of an element, as a click of the pointer reaches it.
void click(UI::InterfaceElement& element) {
    const UIBox box = element.getAbsoluteRect();
    ASSERT_TRUE(element.simulateClick({box.x + box.w / 2, box.y + box.h / 2}, 0)) << element.name();
}

UI::InterfaceElement& shownElement(std::string_view name) {
    UI::InterfaceElement* element = UIScreenManager::instance()->findShownElement(name);
    if (!element)
        throw std::runtime_error("no shown element " + std::string(name));
    return *element;
}

std::u16string labelText(UI::NewUIScreen& screen, std::string_view name) {
    auto* label = dynamic_cast<UI::NewTextLabel*>(screen.getElement(name));
    return label ? label->text().text() : u"(none)";
}

std::vector<std::string> queuedTypes(const Ship& builder) {
    std::vector<std::string> names;
    for (const BuildQueueEntry& entry : builder.getBuildQueue()->getEntries())
        names.push_back(entry.jobType->m_pBuildData->getThingToBuild());
    return names;
}

/// The outpost level with the game's own screens, seen at the size of a small window.
/// Frames of a tenth of a second for the subtitles, whatever the clock says.
class TenthOfASecond final : public SubtitleManager::TimerProxy {
public:
    float elapsed() const override { return 0.1f; }
};

struct OutpostGame {
    TestApp app;

    bool start() {
        return app.start({"-load", "outpost", "-w", "640", "-h", "360"}, kOpenGLDeviceName) && app.runFrames(5);
    }
    Player& local() { return *Universe::instance().getLocalPlayer(); }
};

}  // namespace

// The shipyard names its builder, its hardpoints and what they carry as a player reads them: the types' displayed
// names, and the hardpoints by the string table's texts for their kinds, with their numbers, not as the data spells
// them.
TEST(GameMenus, TheShipyardNamesTheHardpointsAndTheirModulesAsAPlayerReadsThem) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    FinalBuildMenu::Toggle();
    ASSERT_TRUE(game.app.runFrames(2));
    ASSERT_TRUE(BuildMenu::instance()->isShown());
    EXPECT_EQ(labelText(*BuildMenu::instance(), "lblBuilder"), u"Carrier");
    const auto cell = [](std::string_view row, std::string_view name) {
        UI::InterfaceElement* found = shownElement(row).findChild(name);
        auto* label = dynamic_cast<UI::NewTextLabel*>(found);
        return label ? label->text().text() : u"(none)";
    };
    const struct {
        const char* row;
        std::u16string point;
        std::u16string fitted;
    } rows[] = {{"hpEngine", u"Engine mount", u"Engines"},
                {"hpResource", u"Service bay", u"Hangar Services"},
                {"hpProduction1", u"Production bay 1", u"free"},
                {"hpModule2", u"Module bay 2", u"free"},
                {"hpSensor1", u"Sensor mast 1", u"free"}};
    for (const auto& [row, point, fitted] : rows) {
        EXPECT_EQ(cell(row, "lblPoint"), point) << row;
        EXPECT_EQ(cell(row, "lblFitted"), fitted) << row;
    }

    // A module ordered from the list counts its order in the column's first place, as a ship counts it after its cap.
    click(shownElement("Sub_CorvetteBay"));
    ASSERT_TRUE(game.app.runFrames(10));
    EXPECT_EQ(cell("Sub_CorvetteBay", "lblState"), u"\u00d71");

    // A module that the builder carries already is shut for it as fitted, though a bay for a second is free; one
    // that no bay takes has no hardpoint.
    Ship* builder = BuildMenu::instance()->builder();
    ASSERT_NE(builder, nullptr);
    std::uint32_t laboratory = 0;
    for (const auto& item : game.local().getBuildManager().getBuildData())
        if (item->getThingToBuild() == "Sub_Research")
            laboratory = item->getTypeId();
    ASSERT_TRUE(builder->getBuildQueue()->placeSubSystem(laboratory));
    ASSERT_TRUE(game.app.runFrames(10));
    EXPECT_EQ(cell("hpModule2", "lblFitted"), u"free");
    EXPECT_EQ(cell("Sub_Research", "lblState"), u"fitted");
    EXPECT_EQ(cell("Sub_CapitalYard", "lblState"), u"no hardpoint");
}

// A design that asks its builder to carry a module first names that module where the shipyard gives its state: a
// modder's jump computer that needs a laboratory on the same ship, as a corvette needs a corvette bay. Fitting the
// laboratory opens the computer to orders.
TEST(GameMenus, TheShipyardNamesTheModuleThatADesignNeedsOnItsBuilderFirst) {
    OutpostGame game;
    game.app.writeData("scripts/building and research/korvessan/build.lua", R"(Prefix = "Kor_"
dofilepath("data:scripts/building and research/commonbuild.lua")
for i = 1, getn(build) do
    if build[i].ThingToBuild == "Sub_Hyperspace" then build[i].RequiredShipSubSystems = "Research" end
end
)");
    ASSERT_TRUE(game.start()) << game.app.error();
    FinalBuildMenu::Toggle();
    ASSERT_TRUE(game.app.runFrames(2));
    ASSERT_TRUE(BuildMenu::instance()->isShown());
    const auto state = [](std::string_view row) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(shownElement(row).findChild("lblState"));
        return label ? label->text().text() : u"(none)";
    };
    const auto typeId = [&](std::string_view name) {
        for (const auto& item : game.local().getBuildManager().getBuildData())
            if (item->getThingToBuild() == name)
                return item->getTypeId();
        return std::uint32_t{0};
    };
    Ship* builder = BuildMenu::instance()->builder();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(state("Sub_Hyperspace"), u"needs Laboratory");
    EXPECT_EQ(state("Kor_Corvette"), u"needs Corvette Bay");
    EXPECT_FALSE(builder->getBuildQueue()->hasJobType(typeId("Sub_Hyperspace")));

    ASSERT_TRUE(builder->getBuildQueue()->placeSubSystem(typeId("Sub_Research")));
    ASSERT_TRUE(game.app.runFrames(10));
    EXPECT_EQ(state("Sub_Hyperspace"), u"");
    EXPECT_EQ(state("Sub_CapitalYard"), u"no hardpoint");
    EXPECT_TRUE(builder->getBuildQueue()->hasJobType(typeId("Sub_Hyperspace")));
}

TEST(GameMenus, TheBuildMenuQueuesCancelsAndPausesThroughOrders) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ASSERT_NE(BuildMenu::instance(), nullptr);
    FinalBuildMenu::Toggle();
    ASSERT_TRUE(game.app.runFrames(2));
    ASSERT_TRUE(BuildMenu::instance()->isShown());
    const Ship* builder = BuildMenu::instance()->builder();
    ASSERT_NE(builder, nullptr);

    click(shownElement("Kor_Collector"));
    click(shownElement("famFighter"));
    ASSERT_TRUE(game.app.runFrames(2));
    EXPECT_EQ(BuildMenu::instance()->selectedFamily(), "FIGHTER");
    EXPECT_EQ(UIScreenManager::instance()->findShownElement("Kor_Collector"), nullptr);  // another family now
    click(shownElement("Kor_Fighter"));
    ASSERT_TRUE(game.app.runFrames(10));
    EXPECT_EQ(queuedTypes(*builder), (std::vector<std::string>{"Kor_Collector", "Kor_Fighter"}));

    // The queue's rows are named after their entries; a click cancels one.
    const std::int32_t collector = builder->getBuildQueue()->getEntries().front().id;
    click(shownElement("queue" + std::to_string(collector)));
    click(shownElement("btnPauseShips"));
    ASSERT_TRUE(game.app.runFrames(10));
    EXPECT_EQ(queuedTypes(*builder), std::vector<std::string>{"Kor_Fighter"});
    EXPECT_TRUE(builder->getBuildQueue()->isPaused(BuildTrack::Ship));
    EXPECT_TRUE(game.app.reports.warnings.empty()) << game.app.reports.warnings.front();
}

// A refinery's pads keep no squadron docked: its launch menu offers no other mode than launching, where a carrier's
// switches to keeping squadrons up to its limit, and back, its button saying which at each click.
TEST(GameMenus, TheLaunchMenuOffersStayingDockedOnlyWhereTheHoldHasALimit) {
    TestApp app;
    app.writeData("leveldata/multiplayer/deathmatch/depot.level", TestGame::makeLevel(R"(
        addSquadron("pads", "Kor_Refinery", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)
        addSquadron("hangar", "Kor_Carrier", {2000, 0, 0}, 0, {0, 0, 0}, 1, 0)
        addSquadron("watcher", "Drk_Scout", {0, 0, 20000}, 1, {0, 0, 0}, 1, 0))"));
    app.writeData("locale/english/ships.dat", "61012\tOre Refinery\n61024\tFleet Carrier\n");
    ASSERT_TRUE(app.start({"-load", "depot", "-w", "640", "-h", "360"}, kOpenGLDeviceName) && app.runFrames(5))
        << app.error();
    UI::LaunchMenuScreen* menu = UI::LaunchMenuScreen::instance();
    ASSERT_NE(menu, nullptr);
    UIScreenManager::instance()->showScreen(menu, ScreenTransition::Popup);
    ASSERT_TRUE(app.runFrames(2));

    for (const bool hasLimit : {false, true}) {
        Ship* ship = menu->carrier();
        ASSERT_NE(ship, nullptr);
        ASSERT_EQ(ship->getShipHold()->hasStayDockedLimit(), hasLimit) << ship->getShipStatic().name;
        // Each carrier goes by its type's name as a player reads it, here the string table's.
        EXPECT_EQ(labelText(*menu, "lblCarrier"), hasLimit ? u"Fleet Carrier" : u"Ore Refinery");
        auto* mode = dynamic_cast<UI::TextButton*>(&shownElement("btnLaunchMode"));
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->isEnabled(), hasLimit);
        EXPECT_EQ(mode->text().text(), u"Returning squadrons launch at once");
        for (const AutoLaunchMode expected : {AutoLaunchMode::StayDockedUpToLimit, AutoLaunchMode::Launch}) {
            const AutoLaunchMode before = ship->getShipHold()->getAutoLaunch();
            if (hasLimit)
                click(*mode);
            else
                menu->toggleMode();  // as a click that the dimmed button would not take
            // The button takes the mode with the click, before the order has run.
            EXPECT_EQ(ship->getShipHold()->getAutoLaunch(), before);
            EXPECT_EQ(ship->getShipHold()->getShownAutoLaunch(), hasLimit ? expected : AutoLaunchMode::Launch);
            ASSERT_TRUE(app.runFrames(1));
            const bool stays = hasLimit && expected == AutoLaunchMode::StayDockedUpToLimit;
            EXPECT_EQ(mode->text().text(),
                      stays ? u"Returning squadrons stay, up to the limit" : u"Returning squadrons launch at once");
            ASSERT_TRUE(app.runFrames(10));
            EXPECT_EQ(ship->getShipHold()->getAutoLaunch(), hasLimit ? expected : AutoLaunchMode::Launch);
            EXPECT_EQ(mode->text().text(),
                      stays ? u"Returning squadrons stay, up to the limit" : u"Returning squadrons launch at once");
        }
        // A script's change to the mode shows at once while the window is open, and when it opens again.
        if (hasLimit) {
            ship->getShipHold()->setAutoLaunch(AutoLaunchMode::StayDockedAlways);
            ASSERT_TRUE(app.runFrames(2));
            EXPECT_EQ(mode->text().text(), u"Returning squadrons stay docked");
            UIScreenManager::instance()->hideScreen(menu);
            ASSERT_TRUE(app.runFrames(2));
            ship->getShipHold()->setAutoLaunch(AutoLaunchMode::StayDockedUpToLimit);
            UIScreenManager::instance()->showScreen(menu, ScreenTransition::Popup);
            ASSERT_TRUE(app.runFrames(2));
            EXPECT_EQ(mode->text().text(), u"Returning squadrons stay, up to the limit");
        }
        menu->nextCarrier();
        ASSERT_TRUE(app.runFrames(2));
    }
}

// Fighters sent to dock with a carrier that is not the player's first: the hangar opened while they are selected shows
// that carrier, not an empty one elsewhere, and lists them as they come in, with the window left open.
TEST(GameMenus, TheLaunchMenuOpensOnTheCarrierThatTheSelectedSquadronsDockWith) {
    TestApp app;
    app.writeData("leveldata/multiplayer/deathmatch/depot.level", TestGame::makeLevel(R"(
        addSquadron("pads", "Kor_Refinery", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)
        addSquadron("hangar", "Kor_Carrier", {4000, 0, 0}, 0, {0, 0, 0}, 1, 0)
        addSquadron("wing", "Kor_Fighter", {4000, 0, 1500}, 0, {0, 0, 0}, 1, 0)
        addSquadron("rival", "Drk_Mothership", {0, 0, 20000}, 1, {0, 0, 0}, 1, 0))"));
    app.writeData("locale/english/ships.dat", "61012\tOre Refinery\n61024\tFleet Carrier\n");
    ASSERT_TRUE(app.start({"-load", "depot", "-w", "640", "-h", "360"}, kOpenGLDeviceName) && app.runFrames(5))
        << app.error();
    Ship* hangar = nullptr;
    Squadron* wing = nullptr;
    for (Sob* sob : Universe::instance().getLocalPlayer()->getOwnedShips())
        if (Ship* ship = sob->asShip(); ship && ship->getShipStatic().name == "KOR_CARRIER")
            hangar = ship;
        else if (ship && ship->getShipStatic().name == "KOR_FIGHTER")
            wing = ship->getSquadron();
    ASSERT_NE(hangar, nullptr);
    ASSERT_NE(wing, nullptr);
    ASSERT_TRUE(wing->dock(hangar->getSobID(), CommandOrigin::Player));
    MainUI::instance()->selection().clearSelected();
    MainUI::instance()->selection().selectList(wing->getShips());
    ASSERT_TRUE(app.runFrames(2));

    UI::LaunchMenuScreen* menu = UI::LaunchMenuScreen::instance();
    ASSERT_NE(menu, nullptr);
    UIScreenManager::instance()->showScreen(menu, ScreenTransition::Popup);
    ASSERT_TRUE(app.runFrames(2));
    EXPECT_EQ(menu->carrier(), hangar);
    EXPECT_EQ(labelText(*menu, "lblCarrier"), u"Fleet Carrier");
    EXPECT_NE(labelText(*menu, "lblEmpty"), u"");

    for (int frame = 0; frame < 4000 && menu->dockedSquadrons().empty(); ++frame)
        ASSERT_TRUE(app.runFrames(1) && Universe::exists()) << "at frame " << frame;
    ASSERT_TRUE(app.runFrames(1));
    ASSERT_EQ(menu->dockedSquadrons().size(), 1u) << "the wing docks in the hangar";
    EXPECT_EQ(menu->dockedSquadrons()[0], wing);
    EXPECT_EQ(labelText(*menu, "lblEmpty"), u"");
    EXPECT_NE(UIScreenManager::instance()->findShownElement("squadron" + std::to_string(wing->getID())), nullptr);

    // The carrier is destroyed with the window open and its wing still selected: the window lets go of both.
    hangar->kill(KillReason::Weapon);
    for (int frame = 0; frame < 300 && menu->carrier() == hangar; ++frame)
        ASSERT_TRUE(app.runFrames(1)) << "at frame " << frame;
    ASSERT_TRUE(app.runFrames(30));
    ASSERT_NE(menu->carrier(), nullptr) << "the refinery, the fleet's other hold, takes its place";
    EXPECT_EQ(menu->carrier()->getShipStatic().name, "KOR_REFINERY");
    EXPECT_TRUE(menu->dockedSquadrons().empty());
    EXPECT_EQ(labelText(*menu, "lblCarrier"), u"Ore Refinery");
    EXPECT_NE(labelText(*menu, "lblEmpty"), u"");

    // The game ends with the window open: the frame that takes the world away takes the window with it.
    GameObj::i()->declareGameOver();
    for (int frame = 0; frame < 600 && GameObj::exists(); ++frame)
        if (!app.runFrames(1))
            break;
    EXPECT_FALSE(GameObj::exists() || Universe::exists());
    app.runFrames(5);
    EXPECT_EQ(UI::LaunchMenuScreen::instance(), nullptr) << "the window goes with the game's other screens";
}

TEST(GameMenus, TheSensorsViewsFiltersShowWhileTheViewIsSwitchedIn) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UI::SMFiltersMenu* filters = UI::SMFiltersMenu::instance();
    ASSERT_NE(filters, nullptr);
    SensorsManager& sensors = *MainUI::instance()->sensorsManager();
    for (const bool switchedIn : {true, false}) {
        sensors.toggleView();
        ASSERT_TRUE(game.app.runFrames(60));
        ASSERT_EQ(sensors.getState(), switchedIn ? SensorsManager::State::Up : SensorsManager::State::MainView);
        EXPECT_EQ(UI::SMFiltersMenu::isSensorsViewActive(), switchedIn);
        EXPECT_EQ(filters->isShown(), switchedIn);
    }
}

// Places a laboratory on the first ship of the local fleet that builds.
bool placeLaboratory(OutpostGame& game) {
    Ship* mothership = nullptr;
    for (Sob* sob : game.local().getOwnedShips())
        if (Ship* ship = sob->asShip(); ship && ship->getBuildQueue() && !mothership)
            mothership = ship;
    std::uint32_t laboratory = 0;
    for (const auto& item : game.local().getBuildManager().getBuildData())
        if (item->getThingToBuild() == "Sub_Research")
            laboratory = item->getTypeId();
    return mothership && mothership->getBuildQueue()->placeSubSystem(laboratory);
}
TEST(GameMenus, TheResearchMenuStartsOnlyWhatIsAvailableAndTheTaskBarShowsTheResources) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ResearchManager& research = game.local().getResearchManager();
    UIScreenManager::instance()->showScreenByName("NewResearchMenu", ScreenTransition::Popup);
    ASSERT_TRUE(game.app.runFrames(2));

    // Without a laboratory nothing is open: the row is there, shown locked, and a click sends nothing.
    UI::InterfaceElement& locked = shownElement("PlasmaBombs");
    EXPECT_FALSE(locked.isEnabled());
    const ResearchData* bombs = nullptr;
    for (const auto& item : research.getMasterList())
        if (item->getName() == "PlasmaBombs")
            bombs = item.get();
    ASSERT_NE(bombs, nullptr);
    EXPECT_FALSE(ResearchMenu::instance()->toggleItem(bombs->getId()));
    EXPECT_TRUE(research.getRequestList().empty());

    // A laboratory on the mothership opens it; a click starts it, a second click on its queue row cancels it.
    ASSERT_TRUE(placeLaboratory(game));
    ASSERT_TRUE(game.app.runFrames(10));
    ASSERT_TRUE(shownElement("PlasmaBombs").isEnabled());
    click(shownElement("PlasmaBombs"));
    ASSERT_TRUE(game.app.runFrames(10));
    EXPECT_THAT(research.getResearchQueue(), Contains(bombs));
    click(shownElement("queuePlasmaBombs"));
    ASSERT_TRUE(game.app.runFrames(10));
    EXPECT_THAT(research.getResearchQueue(), testing::Not(Contains(bombs)));

    UI::NewTaskbar* taskbar = UI::NewTaskbar::instance();
    ASSERT_NE(taskbar, nullptr);
    EXPECT_EQ(labelText(*taskbar, "lblResources"), toWide(std::to_string(game.local().getResourceUnits())));
}

// An item that waits only for a module in the fleet names the first module it lacks, as the shipyard does; one that
// waits for research reads locked, whatever modules it needs besides. Both stay shut to clicks. Once the laboratory
// stands, an item that needs a corvette bay as well names that.
TEST(GameMenus, TheResearchMenuNamesTheModuleThatAnItemWaitsFor) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UIScreenManager::instance()->showScreenByName("NewResearchMenu", ScreenTransition::Popup);
    ASSERT_TRUE(game.app.runFrames(2));
    const auto state = [](std::string_view row) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(shownElement(row).findChild("lblState"));
        return label ? label->text().text() : u"(none)";
    };
    const struct {
        const char* item;
        std::u16string before;  // no laboratory in the fleet
        std::u16string after;   // with one
    } rows[] = {{"PlasmaBombs", u"needs Laboratory", u"available"},
                {"Mines", u"needs Laboratory", u"needs Corvette Bay"},
                {"HeavyKeels", u"locked", u"locked"},  // ion beams first, besides a laboratory and a capital yard
                {"FireControl", u"locked", u"locked"}};
    for (const auto& row : rows) {
        EXPECT_EQ(state(row.item), row.before) << row.item;
        EXPECT_FALSE(shownElement(row.item).isEnabled()) << row.item;
    }

    ASSERT_TRUE(placeLaboratory(game));
    ASSERT_TRUE(game.app.runFrames(10));
    for (const auto& row : rows) {
        EXPECT_EQ(state(row.item), row.after) << row.item;
        EXPECT_EQ(shownElement(row.item).isEnabled(), row.after == u"available") << row.item;
    }
}

// Each display mode shows less of the bar; the last shows nothing, and the bar then takes no clicks, which reach the
// game view under it. The next mode shows the whole bar again, which takes them again.
TEST(GameMenus, TheTaskBarInItsEmptyDisplayModeTakesNoClicks) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UI::NewTaskbar* taskbar = UI::NewTaskbar::instance();
    ASSERT_NE(taskbar, nullptr);
    ASSERT_NE(taskbar->firstRegion(), nullptr);
    for (const bool takesClicks : {true, true, false, true}) {
        taskbar->cycleDisplayMode();
        ASSERT_TRUE(game.app.runFrames(2));
        EXPECT_EQ(!regIsHidden(taskbar->firstRegion()), takesClicks) << "mode " << taskbar->displayMode();
    }
}

// With the pointer on a button of the bar, its tip shows on the line above the bar, and goes when the pointer leaves;
// that line takes no press, which reaches the game view under it. With the buttons out of sight, so is the line.
TEST(GameMenus, ATaskBarButtonsTipShowsAboveTheBarOnALineThatTakesNoClicks) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UI::NewTaskbar* taskbar = UI::NewTaskbar::instance();
    ASSERT_NE(taskbar, nullptr);
    UIScreenManager& screens = *UIScreenManager::instance();
    const UIBox build = shownElement("btnBuild").getAbsoluteRect();
    const UIBox bar = taskbar->getElement("frmBar")->getAbsoluteRect();
    UIEvent onButton{.x = build.x + build.w / 2, .y = build.y + build.h / 2};
    UIEvent onTipLine{.x = build.x + build.w / 2, .y = bar.y - 8};

    screens.handleInput(UIEventType::MouseEnter, onButton);
    EXPECT_EQ(labelText(*taskbar, "lblHint"), u"Ships and modules (B)");
    screens.handleInput(UIEventType::MouseEnter, onTipLine);
    EXPECT_EQ(labelText(*taskbar, "lblHint"), u"") << "the pointer left the button";
    onTipLine.button = UIMouseButton::Left;
    EXPECT_FALSE(screens.handleInput(UIEventType::MousePressed, onTipLine)) << "the press is the game view's";

    const UI::InterfaceElement* buttons = taskbar->getElement("frmButtons");
    const UI::InterfaceElement* tipLine = taskbar->getElement("lblHint");
    ASSERT_TRUE(buttons && tipLine);
    for (const bool buttonsShown : {true, false, false, true}) {
        taskbar->cycleDisplayMode();
        EXPECT_EQ(buttons->isVisible(), buttonsShown) << "mode " << taskbar->displayMode();
        EXPECT_EQ(tipLine->isVisible(), buttonsShown) << "mode " << taskbar->displayMode();
    }
}

// The windows that open over the left of the game screen, where the bar's tips are written, end above the tip line, so
// that a tip pointed at with one of them open is read whole.
TEST(GameMenus, NoWindowOverTheLeftOfTheScreenCoversTheTaskBarsTipLine) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UI::NewTaskbar* taskbar = UI::NewTaskbar::instance();
    ASSERT_NE(taskbar, nullptr);
    const UIBox tipLine = taskbar->getElement("lblHint")->getAbsoluteRect();
    UIScreenManager& screens = *UIScreenManager::instance();
    for (const char* name : {"NewBuildMenu", "NewResearchMenu", "ObjectivesList", "SpeechRecall", "DiplomacyScreen",
                             "ChatScreen", "InGameMenu"}) {
        const UI::NewUIScreen* window = screens.findScreen(name, false);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_LE(window->rect().y + window->rect().h, tipLine.y) << name;
    }
}

// The hangar's and the diplomacy's buttons with a tip show it on a line of their window while the pointer is on them;
// the hangar's line then reads as before.
TEST(GameMenus, TheTipsOfTheHangarAndTheDiplomacyShowInTheirWindows) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    struct Case {
        std::string_view screen, button, line;
        std::u16string tip, after;
    };
    const Case cases[] = {
        {"NewLaunchMenu", "btnLaunchMode", "lblDocked", u"What squadrons do when they come in",
         u"Docked (click to launch)"},
        {"DiplomacyScreen", "btnBlock", "lblHint", u"Turn this player's offers down unseen", u""},
    };
    UIScreenManager& screens = *UIScreenManager::instance();
    for (const Case& c : cases) {
        UI::NewTaskbar::showWindow(c.screen);
        ASSERT_TRUE(game.app.runFrames(2));
        UI::NewUIScreen* window = screens.findScreen(c.screen, false);
        ASSERT_NE(window, nullptr) << c.screen;
        const UIBox button = shownElement(c.button).getAbsoluteRect();
        UIEvent onButton{.x = button.x + button.w / 2, .y = button.y + button.h / 2};
        UIEvent beside{.x = button.x + button.w / 2, .y = button.y - 40};
        screens.handleInput(UIEventType::MouseEnter, onButton);
        EXPECT_EQ(labelText(*window, c.line), c.tip) << c.screen;
        screens.handleInput(UIEventType::MouseEnter, beside);
        EXPECT_EQ(labelText(*window, c.line), c.after) << c.screen;
    }
}

// The game itself tells the events screen of what it has a line for and what concerns the local player, and of any
// fleet destroyed; the same line again counts up on the newest line, and the oldest lines go beyond the limit.
TEST(GameMenus, TheEventsScreenListsTheGamesOwnEventsOfTheLocalPlayer) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    auto* events = dynamic_cast<UI::EventsScreen*>(UIScreenManager::instance()->findScreen("EventsScreen", false));
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->lines().empty());
    Player& local = game.local();
    Player* other = nullptr;
    for (int index = 0; index < Universe::instance().getPlayerCount(); ++index)
        if (Player* player = Universe::instance().getPlayer(index); player && player != &local)
            other = player;
    ASSERT_NE(other, nullptr);
    const ResearchData* research = local.getResearchManager().getMasterList().front().get();

    raiseGameEvent(GameEvent_Research{&local, research, GameEvent_Research::Completed});
    raiseGameEvent(GameEvent_Research{&local, research, GameEvent_Research::Started});   // no line of its own
    raiseGameEvent(GameEvent_Research{other, research, GameEvent_Research::Completed});  // another's
    raiseGameEvent(GameEvent_PlayerKilled{nullptr, other});                              // told to everyone
    raiseGameEvent(GameEvent_PlayerKilled{nullptr, other});
    raiseGameEvent(NDGameEvent_Objectives{&local, NDGameEvent_Objectives::Added, nullptr});
    ASSERT_EQ(events->lines().size(), 3u);
    EXPECT_EQ(events->lines()[0].text, u"Research complete.");
    EXPECT_EQ(events->lines()[1].text, u"A fleet has been destroyed. (2)");
    EXPECT_EQ(events->lines()[2].text, u"New orders have come in.");
    events->clear();
    ASSERT_EQ(events->lines().size(), 1u) << "the objective's line stays, as the scripts' own does";

    for (std::size_t n = 0; n < UI::EventsScreen::kKeptLines; ++n) {
        raiseGameEvent(GameEvent_Research{&local, research, GameEvent_Research::Completed});
        raiseGameEvent(GameEvent_PlayerKilled{nullptr, other});
    }
    ASSERT_EQ(events->lines().size(), UI::EventsScreen::kKeptLines);
    EXPECT_EQ(events->lines().front().text, u"New orders have come in.") << "kept while others can go";
    EXPECT_EQ(events->lines().back().text, u"A fleet has been destroyed.");
}

TEST(GameMenus, EventsFlashTheTaskBarAndClearingKeepsTheLinesThatStay) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    auto* events = dynamic_cast<UI::EventsScreen*>(UIScreenManager::instance()->findScreen("EventsScreen", false));
    ASSERT_NE(events, nullptr);
    events->addEvent("researchcomplete");
    events->addEvent("ObjectiveAdded");
    events->addEvent("NoSuchEvent");
    ASSERT_EQ(events->lines().size(), 2u);
    EXPECT_EQ(events->lines()[0].text, u"Research complete.");
    events->clear();
    ASSERT_EQ(events->lines().size(), 1u);
    EXPECT_EQ(events->lines()[0].text, u"New orders have come in.");

    ChatMsg::shutdown();
    for (int n = 0; n < 105; ++n)
        ChatMsg::add(
            {.sender = 0, .target = 0, .mode = ChatMessage::Mode::Everyone, .text = toWide(std::to_string(n))});
    ASSERT_EQ(ChatMsg::i().messages().size(), ChatMsg::kCapacity);
    EXPECT_EQ(ChatMsg::i().messages().front().text, u"5");

    // The chat line marks a line to the team as it arrives and as its sender keeps it once it has gone out.
    UI::ChatScreenView* chat = UI::ChatScreenView::instance();
    ASSERT_NE(chat, nullptr);
    ChatMsg::i().clear();
    const std::uint8_t toAllies = ChatMsg::kDeliveredToAllies;
    ChatMsg::add({.sender = 0, .target = toAllies, .mode = ChatMessage::Mode::Delivered, .text = u"Hold"});
    ChatMsg::add({.sender = 1, .target = 0, .mode = ChatMessage::Mode::Team, .text = u"Holding"});
    ChatMsg::add({.sender = 0, .target = 255, .mode = ChatMessage::Mode::Delivered, .text = u"To all"});
    chat->refreshHistory();
    for (const auto& [row, marked] : {std::pair{"chat0", true}, {"chat1", true}, {"chat2", false}})
        EXPECT_EQ(labelText(*chat, row).starts_with(u"[team] "), marked) << row;

    // A line too long for the window is wrapped onto a taller row, whole, with the next line below it.
    const std::u16string longLine =
        u"Meet at the far rocks once the carriers are out, and keep the frigates back until "
        u"the raiders have shown themselves";
    ChatMsg::add({.sender = 0, .target = 255, .mode = ChatMessage::Mode::Delivered, .text = longLine});
    ChatMsg::add({.sender = 0, .target = 255, .mode = ChatMessage::Mode::Delivered, .text = u"Go"});
    chat->refreshHistory();
    const UIBox wrapped = chat->getElement("chat3")->getRect(), next = chat->getElement("chat4")->getRect();
    EXPECT_GT(wrapped.h, chat->getElement("tplLine")->getRect().h);
    EXPECT_GE(next.y, wrapped.y + wrapped.h);
    EXPECT_TRUE(labelText(*chat, "chat3").ends_with(u": " + longLine)) << wideToMultibyte(labelText(*chat, "chat3"));

    // Escape in the chat line closes it and sends nothing of what was written.
    UIScreenManager::instance()->showScreen(chat, 0);
    ASSERT_TRUE(game.app.runFrames(1));
    auto* field = dynamic_cast<UI::NewTextInput*>(chat->getElement("txtChat"));
    ASSERT_NE(field, nullptr);
    field->setText(u"Never mind", false);
    const std::size_t lines = ChatMsg::i().messages().size();
    field->onKeyPressed(27, 0);
    ASSERT_TRUE(game.app.runFrames(1));
    EXPECT_FALSE(chat->isShown());
    EXPECT_EQ(ChatMsg::i().messages().size(), lines);
}

// The task bar's speech button opens the lines spoken so far, and closes them again. A line too long for the window
// is wrapped onto a taller row, whole, with the next line below it; the window holds as many as fit.
TEST(GameMenus, TheTaskBarOpensAndClosesTheSpeechRecall) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ASSERT_NE(UI::SpeechRecall::instance(), nullptr);
    click(shownElement("btnSpeech"));
    ASSERT_TRUE(game.app.runFrames(2));
    EXPECT_TRUE(UI::SpeechRecall::instance()->isShown());

    UI::SpeechRecall& recall = *UI::SpeechRecall::instance();
    const std::u16string longLine = u"Reserve wing, this is the flagship. Take station on our flank and keep your guns "
                                    u"cold until the raiders show, then fall on them from above.";
    const std::string first = "line" + std::to_string(recall.lines().size());  // after what the fleet said already
    recall.addLine(longLine, 0);
    recall.addLine(u"Understood.", 0);
    ASSERT_TRUE(game.app.runFrames(2));
    const std::string second = "line" + std::to_string(recall.lines().size() - 1);
    const UIBox wrapped = shownElement(first).getRect(), next = shownElement(second).getRect();
    const UIBox pattern = recall.getElement("tplLine")->getRect();
    EXPECT_GT(wrapped.h, pattern.h);
    EXPECT_GE(next.y, wrapped.y + wrapped.h);
    EXPECT_EQ(labelText(recall, first), longLine);
    for (int n = 0; n < 30; ++n)
        recall.addLine(longLine, 0);
    ASSERT_TRUE(game.app.runFrames(2));
    const UI::InterfaceElement& lines = *recall.getElement("frmLines");
    const UIBox newest = shownElement("line" + std::to_string(recall.lines().size() - 1)).getRect();
    EXPECT_LE(newest.y + newest.h, lines.height());
    EXPECT_EQ(UIScreenManager::instance()->findShownElement(second), nullptr) << "the oldest lines give way";
    click(shownElement("btnSpeech"));
    ASSERT_TRUE(game.app.runFrames(2));
    EXPECT_FALSE(UI::SpeechRecall::instance()->isShown());
}

// A line given to the subtitles shows on their screen, in the region's label, while it lasts: the wide label of the
// larger look, which a new profile's "Normal" size chooses.
TEST(GameMenus, ASpokenLineShowsOnTheSubtitleScreen) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ASSERT_NE(UI::SubtitleScreen::instance(), nullptr);
    SubtitleManager::addLine(SubtitleManager::Region::Speech, 10, "Construction complete.", 3.0f, "");
    ASSERT_TRUE(game.app.runFrames(10));
    (void)UIScreenManager::instance()->topScreen();
    UI::SubtitleScreen& subtitles = *UI::SubtitleScreen::instance();
    EXPECT_TRUE(subtitles.isShown());
    EXPECT_TRUE(subtitles.isElementShown("txtSpeechWide"));
    EXPECT_FALSE(subtitles.isElementShown("txtSpeech"));
    auto* label = dynamic_cast<UI::NewTextLabel*>(subtitles.getElement("txtSpeechWide"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().text(), u"Construction complete.");
    EXPECT_GT(label->text().m_colour.a, 0);
}

// A spoken line stays whole and clear while the objectives, the events, the hangar or the chat are open: no window's
// frame reaches over the rows where the line, its wide form or its speaker stand, so the line is neither seen through
// the window nor cut by it.
TEST(GameMenus, TheWindowsOverTheGameLeaveTheSpokenLineClear) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UIScreenManager& screens = *UIScreenManager::instance();
    UI::NewUIScreen* subtitles = screens.findScreen("SubtitleScreen", false);
    ASSERT_NE(subtitles, nullptr);
    const auto overlap = [](const UIBox& a, const UIBox& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const auto& [screenName, frameName] :
         {std::pair{"ObjectivesList", "frmObjectives"}, std::pair{"EventsScreen", "frmEvents"},
          std::pair{"NewLaunchMenu", "frmLaunch"}, std::pair{"ChatScreen", "frmChat"}}) {
        UI::NewUIScreen* window = screens.findScreen(screenName, false);
        ASSERT_NE(window, nullptr) << screenName;
        UI::InterfaceElement* frame = window->getElement(frameName);
        ASSERT_NE(frame, nullptr) << frameName;
        const UIBox framed = frame->getAbsoluteRect();
        for (const char* part : {"txtSpeech", "txtSpeechWide", "imgSpeaker"}) {
            UI::InterfaceElement* element = subtitles->getElement(part);
            ASSERT_NE(element, nullptr) << part;
            EXPECT_FALSE(overlap(framed, element->getAbsoluteRect())) << screenName << " over " << part;
        }
    }
}

// The sensors view's filters and the notice of a preview keep clear of the strip where a mission's message and its
// countdown are written, and of each other and the spoken line, so that each reads whole when they come together.
TEST(GameMenus, TheFiltersAndThePreviewNoticeLeaveTheMessagesStripClear) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UIScreenManager& screens = *UIScreenManager::instance();
    const auto rect = [&](const char* screenName, const char* elementName) -> std::optional<UIBox> {
        UI::NewUIScreen* screen = screens.findScreen(screenName, false);
        UI::InterfaceElement* element = screen ? screen->getElement(elementName) : nullptr;
        if (element == nullptr)
            return std::nullopt;
        return element->getAbsoluteRect();
    };
    const auto overlap = [](const UIBox& a, const UIBox& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    struct Case {
        const char* screen;
        const char* element;
    };
    const Case panels[] = {{"SMFiltersMenu", "frmFilters"}, {"NotForPublicDisplay", "frmNotForPublic"}};
    const Case texts[] = {{"SubtitleScreen", "txtMessage"}, {"SubtitleScreen", "txtCounter"},
                          {"SubtitleScreen", "txtSpeech"},  {"SubtitleScreen", "txtSpeechWide"},
                          {"SubtitleScreen", "imgSpeaker"}, {"NotForPublicDisplay", "frmNotForPublic"},
                          {"SMFiltersMenu", "frmFilters"}};
    for (const Case& panel : panels) {
        const std::optional<UIBox> panelRect = rect(panel.screen, panel.element);
        ASSERT_TRUE(panelRect) << panel.element;
        for (const Case& text : texts) {
            if (std::string_view(text.element) == panel.element)
                continue;
            const std::optional<UIBox> textRect = rect(text.screen, text.element);
            ASSERT_TRUE(textRect) << text.element;
            EXPECT_FALSE(overlap(*panelRect, *textRect)) << panel.element << " over " << text.element;
        }
    }
}

// The subtitles turned off in the options: a spoken line is spoken, timed and recalled as before, and a held one
// still waits for the player, but neither is written on the screen; the mission's messages still are. Turned on again,
// the line shows where it is.
TEST(GameMenus, SubtitlesTurnedOffHideTheSpokenLinesButNotTheMessages) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ASSERT_NE(UI::SubtitleScreen::instance(), nullptr);
    MenuOptions options = frontEndServices().readOptions();
    options.subtitlesOn = false;
    frontEndServices().keepOptions(options);
    ASSERT_FALSE(frontEndServices().readOptions().subtitlesOn) << "the profile keeps the switch";

    SubtitleManager::addLine(SubtitleManager::Region::Speech, 10, "Construction complete.", 3.0f, "");
    SubtitleManager::addLine(SubtitleManager::Region::Message, 15, "Game saved.", 3.0f, "");
    ASSERT_TRUE(game.app.runFrames(10));
    UI::SubtitleScreen& subtitles = *UI::SubtitleScreen::instance();
    for (const char* element : {"txtSpeech", "txtSpeechWide", "imgSpeaker"})
        EXPECT_FALSE(subtitles.isElementShown(element)) << element;
    EXPECT_TRUE(subtitles.isElementShown("txtMessage"));
    EXPECT_FALSE(SubtitleManager::isRegionDone(SubtitleManager::Region::Speech)) << "the line still takes its time";
    EXPECT_THAT(UI::SpeechRecall::instance()->lines(), Contains(u"Construction complete."));

    options.subtitlesOn = true;
    frontEndServices().keepOptions(options);
    ASSERT_TRUE(game.app.runFrames(2));
    EXPECT_TRUE(subtitles.isElementShown("txtSpeechWide"));

    // A line that waits for the player holds the mission's script, written or not, until the player goes on. The game
    // stands still meanwhile, so that none of its own reports takes the line's place, and frames last a tenth.
    Universe::instance().setPaused(true);
    SubtitleManager::i()->pushTimer(std::make_unique<TenthOfASecond>());
    for (const bool shown : {true, false}) {
        options.subtitlesOn = shown;
        frontEndServices().keepOptions(options);
        SubtitleManager::addLine(SubtitleManager::Region::Speech, 10, "Awaiting orders.#+", 0.5f, "");
        ASSERT_TRUE(game.app.runFrames(20));
        ASSERT_TRUE(SubtitleManager::i()->getRegion(1).lines.empty()) << "its time is over";
        EXPECT_FALSE(SubtitleManager::isRegionDone(SubtitleManager::Region::Speech)) << shown;
        EXPECT_EQ(subtitles.isElementShown("txtSpeechWide"), shown);
        SubtitleManager::i()->clearInputWait();
        EXPECT_TRUE(SubtitleManager::isRegionDone(SubtitleManager::Region::Speech)) << shown;
    }
    SubtitleManager::i()->popTimer();
}

// Spoken reports switched off in the options are silent, and switched on again they speak at the level they had,
// which the options show meanwhile; the profile keeps it across the switch.
TEST(GameMenus, SpokenReportsSwitchedOffAndOnAgainKeepTheirVolume) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    const SoundManager& sound = *SoundManager::instance();
    MenuOptions options = frontEndServices().readOptions();
    options.speechVolume = 0.7f;
    frontEndServices().keepOptions(options);
    EXPECT_FLOAT_EQ(sound.getSpeechVolume(), 0.7f);

    options.speechOn = false;
    frontEndServices().keepOptions(options);
    EXPECT_FLOAT_EQ(sound.getSpeechVolume(), 0.0f);
    MenuOptions shown = frontEndServices().readOptions();
    EXPECT_FALSE(shown.speechOn);
    EXPECT_FLOAT_EQ(shown.speechVolume, 0.7f) << "the level is the player's still";

    shown.speechOn = true;  // as the options screen keeps what it showed
    frontEndServices().keepOptions(shown);
    EXPECT_FLOAT_EQ(sound.getSpeechVolume(), 0.7f);
    EXPECT_FLOAT_EQ(frontEndServices().readOptions().speechVolume, 0.7f);
}

// Spoken reports that an earlier version switched off kept nothing but the switch and a volume of nothing: switched on
// again they speak at the default level, not silently. A level kept beside the switch lasts the profile's saving and
// loading, and it is the speech's alone: the other volumes stay as they were.
TEST(GameMenus, SpokenReportsSwitchedOffByAnEarlierVersionComeBackAudibleAndAKeptLevelLastsAReload) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    PlayerProfileManager& profiles = *PlayerProfileManager::i();
    const auto reload = [&] {
        const std::u16string name = profiles.getCurrentProfile()->getName();
        profiles.unselectProfile();
        return profiles.loginProfile(name);
    };
    const float defaultLevel = PlayerProfile::readDefaultOptions().getAudioOptions().speechVolume;
    ASSERT_GT(defaultLevel, 0.0f);
    {
        PlayerProfile& profile = *profiles.getCurrentProfile();
        AudioOptions audio = profile.getOptions().getAudioOptions();
        audio.speechVolume = 0.0f;
        profile.getOptions().setAudioOptions(audio);
        profile.setGameSetting("menuoptions", "speech", "0");
        profile.save();
    }
    ASSERT_TRUE(reload());
    MenuOptions options = frontEndServices().readOptions();
    EXPECT_FALSE(options.speechOn);
    EXPECT_FLOAT_EQ(options.speechVolume, defaultLevel);
    options.speechOn = true;
    frontEndServices().keepOptions(options);
    EXPECT_FLOAT_EQ(SoundManager::instance()->getSpeechVolume(), defaultLevel);

    options.speechVolume = 0.4f;
    options.effectsVolume = 0.3f;
    options.musicVolume = 0.2f;
    options.speechOn = false;
    frontEndServices().keepOptions(options);
    ASSERT_TRUE(reload());
    const MenuOptions kept = frontEndServices().readOptions();
    EXPECT_FALSE(kept.speechOn);
    EXPECT_FLOAT_EQ(kept.speechVolume, 0.4f);
    EXPECT_FLOAT_EQ(kept.effectsVolume, 0.3f);
    EXPECT_FLOAT_EQ(kept.musicVolume, 0.2f);
    EXPECT_FLOAT_EQ(SoundManager::instance()->getSpeechVolume(), 0.0f);
}

// A movie played in the middle of a mission, as a campaign's animatic is: the line spoken before it goes as it starts,
// a line of its own runs on the movie's clock alone, and as it ends no line is left and the subtitles run on the
// game's clock again, with the next line shown whole.
TEST(GameMenus, AMovieInAMissionTimesItsOwnSubtitlesAndLeavesNoLineBehind) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    SubtitleManager& subtitles = *SubtitleManager::i();
    const Subtitle_Region& speech = subtitles.getRegion(static_cast<int>(SubtitleManager::Region::Speech));
    SubtitleManager::addLine(SubtitleManager::Region::Speech, 10, "Hold position.", 60.0f, "");
    ASSERT_TRUE(game.app.runFrames(2));
    ASSERT_FALSE(speech.lines.empty());

    bool ended = false;
    UI::MovieScreen::setEndCallback([&] { ended = true; });
    UI::MovieScreen::play("data:movies/opening.webm", nullptr, -1, 0, 1);
    ASSERT_TRUE(UI::MovieScreen::isPlaying());
    EXPECT_TRUE(speech.lines.empty()) << "the line from before the movie went as it started";

    SubtitleManager::addLine(SubtitleManager::Region::Speech, 10, "The watch is kept.", 60.0f, "");
    float movieSeconds = 0.0f;
    for (int frame = 0; frame < 20 && UI::MovieScreen::isPlaying(); ++frame) {
        ASSERT_TRUE(game.app.runFrames(1));
        movieSeconds += UI::MovieScreen::frameSeconds();
    }
    ASSERT_TRUE(UI::MovieScreen::isPlaying());
    ASSERT_FALSE(speech.lines.empty());
    EXPECT_NEAR(speech.lines.front().elapsed, movieSeconds, 1e-3f) << "once a frame, by the movie's seconds";

    // The movie runs its four seconds out.
    for (int frame = 0; frame < 5000 && UI::MovieScreen::isPlaying(); ++frame)
        ASSERT_TRUE(game.app.runFrames(1));
    ASSERT_TRUE(ended);
    EXPECT_TRUE(speech.lines.empty()) << "the movie's line ended with it";
    EXPECT_FALSE(UI::SubtitleScreen::instance()->isElementShown("txtSpeechWide"));

    SubtitleManager::addLine(SubtitleManager::Region::Speech, 10, "Back on watch.", 60.0f, "");
    ASSERT_TRUE(game.app.runFrames(10));
    ASSERT_FALSE(speech.lines.empty()) << "a line after the movie is not taken for one of it";
    EXPECT_GT(speech.lines.front().elapsed, 0.0f) << "the game's clock times it";
    EXPECT_TRUE(UI::SubtitleScreen::instance()->isElementShown("txtSpeechWide"));
}

// A layout may give the movie a sound track of its own; when that track is missing, nothing plays and the mission
// that waits for the movie's end goes on.
TEST(GameMenus, AMovieWhoseOwnSoundTrackIsMissingEndsAtOnce) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UI::NewUIScreen* screen = UIScreenManager::instance()->findScreen("MovieScreen", false);
    ASSERT_NE(screen, nullptr);
    auto* movie = Menus::findElement<UI::Movie>(*screen, "movMovie");
    ASSERT_NE(movie, nullptr);
    movie->m_filenameA = "no_such_track";
    bool ended = false;
    UI::MovieScreen::setEndCallback([&] { ended = true; });
    UI::MovieScreen::play("data:movies/opening.webm", nullptr, -1, 0, 1);
    ASSERT_TRUE(game.app.runFrames(2));
    EXPECT_TRUE(game.app.reports.contains("Unable to find sound file no_such_track"));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(UI::MovieScreen::isPlaying());
    EXPECT_FALSE(screen->isShown());
}

// A movie asked for while another plays takes its place, and as it ends the subtitles run on the game's clock again.
TEST(GameMenus, AMoviePlayedOverAnotherGivesTheSubtitlesTheGamesClockBackAsItEnds) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UI::MovieScreen::play("data:movies/opening.webm", nullptr, -1, 0, 1);
    ASSERT_TRUE(game.app.runFrames(2));
    bool ended = false;
    UI::MovieScreen::setEndCallback([&] { ended = true; });
    UI::MovieScreen::play("data:movies/opening.webm", nullptr, -1, 0, 1);
    for (int frame = 0; frame < 5000 && UI::MovieScreen::isPlaying(); ++frame)
        ASSERT_TRUE(game.app.runFrames(1));
    ASSERT_TRUE(ended);

    SubtitleManager::addLine(SubtitleManager::Region::Speech, 10, "Back on watch.", 60.0f, "");
    ASSERT_TRUE(game.app.runFrames(10));
    const Subtitle_Region& speech = SubtitleManager::i()->getRegion(static_cast<int>(SubtitleManager::Region::Speech));
    ASSERT_FALSE(speech.lines.empty());
    EXPECT_GT(speech.lines.front().elapsed, 0.0f) << "the game's clock times it";
}

// With "-noMovies" the first movie asked for starts nothing. It ends at once, as a later one does, and the subtitles
// keep the game's clock. The flag holds for the rest of the process, so the run is a process of its own.
TEST(GameMenus, AMovieThatCannotStartEndsAtOnceAndLeavesTheSubtitlesTheirClock) {
    // What went wrong, or 0; the game stops before the process ends.
    const auto fault = [] {
        TestApp app;
        if (!app.start({"-load", "outpost", "-w", "640", "-h", "360", "-noMovies"}, kOpenGLDeviceName) ||
            !app.runFrames(5))
            return 2;
        int ended = 0;
        for (int movie = 0; movie < 2; ++movie) {
            UI::MovieScreen::setEndCallback([&] { ++ended; });
            UI::MovieScreen::play("data:movies/opening.webm", nullptr, -1, 0, 1);
        }
        if (ended != 2 || UI::MovieScreen::isPlaying())
            return 3;
        SubtitleManager::addLine(SubtitleManager::Region::Speech, 10, "Back on watch.", 60.0f, "");
        const Subtitle_Region& speech =
            SubtitleManager::i()->getRegion(static_cast<int>(SubtitleManager::Region::Speech));
        if (!app.runFrames(10) || speech.lines.empty() || speech.lines.front().elapsed <= 0.0f)
            return 4;
        return 0;
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(fault()), testing::ExitedWithCode(0), "");
}

// A mission that asks to end stops drawing the main screen at once, and the game is left at the next frame.
TEST(GameMenus, AGameAskedToEndStopsDrawingTheMainScreenAndIsLeft) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ASSERT_TRUE(MainUI::exists());
    ASSERT_TRUE(MainUI::instance()->isDrawingEnabled());
    GameHost::i()->requestEnd();
    EXPECT_FALSE(MainUI::instance()->isDrawingEnabled());
    ASSERT_TRUE(game.app.runFrames(5));
    EXPECT_EQ(game.app.app().getMode(), AppObj::Mode::FrontEnd);
}

// The menus' ship icons belong to one game: a type that is loaded is looked up once, one that is not is asked again
// later, and the table goes with the game.
TEST(GameMenus, TheShipIconTableLastsAsLongAsTheGame) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UIShipIcons* icons = UIShipIcons::instance();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->icon("kor_mothership"), nullptr);  // the starter data draws no build icons
    EXPECT_EQ(icons->icon("No_SuchShip"), nullptr);
    EXPECT_EQ(icons->size(), 1u);
    GameHost::i()->requestEnd();
    ASSERT_TRUE(game.app.runFrames(5));
    ASSERT_EQ(game.app.app().getMode(), AppObj::Mode::FrontEnd);
    EXPECT_EQ(UIShipIcons::instance(), nullptr);
}

// The options opened over a game: a size chosen there is kept for a later start while the window stays as it is, and
// the line under the columns says so after Apply too. Where the command line gave the window its size, the options
// show that size, say that the command line keeps it, and leave the profile's own size as it was while other options
// are applied.
TEST(GameMenus, TheGamesOptionsShowTheWindowsSizeAndSayWhenAChosenOneComes) {
    const struct {
        std::vector<std::string> size;
        int shownWidth;
        std::u16string notice;
    } cases[] = {
        {{}, 1280, u"The display changes at the next start."},
        {{"-w", "640", "-h", "360"},
         640,
         u"The command line keeps the window's size; the profile keeps this for a start without it."},
    };
    for (const auto& [size, shownWidth, notice] : cases) {
        SCOPED_TRACE(shownWidth);
        OutpostGame game;
        std::vector<std::string> options{"-load", "outpost"};
        options.insert(options.end(), size.begin(), size.end());
        ASSERT_TRUE(game.app.start(options, kOpenGLDeviceName) && game.app.runFrames(5)) << game.app.error();
        PlayerProfile* profile = PlayerProfileManager::i()->getCurrentProfile();
        ASSERT_NE(profile, nullptr);
        const auto keptWidth = [&] { return profile->getOptions().getVideoOptions().screenResolutionW; };
        ASSERT_EQ(keptWidth(), 1280) << "the profile's own size";

        const auto openOptions = [&] {
            UIScreenManager::instance()->showScreenByName("InGameMenu", ScreenTransition::Popup);
            ASSERT_TRUE(game.app.runFrames(2));
            click(shownElement("btnOptions"));
            ASSERT_TRUE(game.app.runFrames(2));
        };
        auto& screen = *UIScreenManager::instance()->findScreen("InGameOptions", false);
        const auto shownNotice = [&] {
            const std::u16string second = labelText(screen, "lblRestartLine2");
            return labelText(screen, "lblRestartLine1") + (second.empty() ? u"" : u" " + second);
        };
        const auto shownSize = [&] {
            auto* button = dynamic_cast<UI::TextButton*>(screen.getElement("btnResolution"));
            return button ? button->text().text() : u"(no such button)";
        };
        openOptions();
        ASSERT_TRUE(screen.isShown());
        EXPECT_EQ(shownSize(), toWide(std::to_string(shownWidth) + " x " + std::to_string(getScreenHeight())));
        EXPECT_EQ(shownNotice(), u"");
        click(shownElement("btnResolution"));
        click(shownElement("btnApply"));
        ASSERT_TRUE(game.app.runFrames(2));
        EXPECT_EQ(getScreenWidth(), shownWidth) << "the window stays as it is until the next start";
        const int chosen = keptWidth();
        EXPECT_NE(chosen, shownWidth) << "the profile keeps the size chosen";
        EXPECT_EQ(shownNotice(), notice) << "after Apply";
        EXPECT_EQ(UIScreenManager::instance()->findShownElement("btnYes"), nullptr) << "no restart within a game";

        // Opened again, the options show the size chosen and still tell that it comes, or show the command line's
        // size again; another option applied keeps the size the profile has.
        click(shownElement("btnBack"));
        ASSERT_TRUE(game.app.runFrames(2));
        openOptions();
        EXPECT_EQ(shownNotice(), size.empty() ? notice : u"");
        click(shownElement("btnMusicLess"));
        click(shownElement("btnApply"));
        ASSERT_TRUE(game.app.runFrames(2));
        EXPECT_EQ(keptWidth(), chosen);
    }
}

namespace {

// Gives up from the in-game menu, answers that it would rather not watch on once the fleet is gone, and plays on until
// the game is over and its screens are gone.
void surrenderToTheFrontEnd(OutpostGame& game) {
    UIScreenManager::instance()->showScreenByName("InGameMenu", ScreenTransition::Popup);
    ASSERT_TRUE(game.app.runFrames(2));
    click(shownElement("btnSurrender"));
    bool asked = false;
    for (int frame = 0;
         frame < 2000 && (game.app.app().getMode() != AppObj::Mode::FrontEnd || GameOverScreen::instance()); ++frame) {
        ASSERT_TRUE(game.app.runFrames(1));
        (void)UIScreenManager::instance()->topScreen();  // applies what waits
        if (UI::YesNoDialog* question = UI::YesNoDialog::instance(); question && question->isShown() && !asked) {
            EXPECT_FALSE(GameOverScreen::instance() && GameOverScreen::instance()->isShown()) << "asked first";
            asked = true;
            question->cancel();
        }
    }
    EXPECT_TRUE(asked);
}

}  // namespace

TEST(GameMenus, ASurrenderLosesTheGameAndTheGameOverScreenSaysSoAsItEnds) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ASSERT_NO_FATAL_FAILURE(surrenderToTheFrontEnd(game));
    EXPECT_EQ(game.app.app().getMode(), AppObj::Mode::FrontEnd);
    EXPECT_EQ(GameOverScreen::lastResult(), GameOverScreen::Result::Lost);
    EXPECT_EQ(GameOverScreen::instance(), nullptr);  // gone with the other screens of the game
    EXPECT_FALSE(game.app.app().getFrontEndReason().won);
}

// A game that is over, lost or won, has nobody left to give up: the menu opened over its result offers no surrender,
// where it did while the game was played.
TEST(GameMenus, TheInGameMenuOffersNoSurrenderOnceTheGameIsOver) {
    const struct {
        const char* ending;
        std::function<void()> end;
    } endings[] = {
        {"lost by a surrender", [] { click(shownElement("btnSurrender")); }},
        {"won", [] { ASSERT_TRUE(AppObj::i()->getScriptory().RunString("win()")); }},
    };
    for (const auto& [ending, end] : endings) {
        SCOPED_TRACE(ending);
        OutpostGame game;
        ASSERT_TRUE(game.start()) << game.app.error();
        const auto surrenderOffered = [&] {
            UIScreenManager::instance()->showScreenByName("InGameMenu", ScreenTransition::Popup);
            EXPECT_TRUE(game.app.runFrames(2));
            return shownElement("btnSurrender").isEnabled();
        };
        EXPECT_TRUE(surrenderOffered()) << "while the game is played";
        end();
        for (int frame = 0; frame < 2000 && !menuShell().isGameOver(); ++frame)
            ASSERT_TRUE(game.app.runFrames(1));
        ASSERT_TRUE(menuShell().isGameOver());
        ASSERT_NE(GameOverScreen::instance(), nullptr);
        EXPECT_FALSE(surrenderOffered()) << "over the result";
    }
}

// The statistics after a game count kills and losses in squadrons, as they count what was built: a surrender loses
// the whole starting fleet, and the row says that as many squadrons were lost as were built, not the ships in them.
TEST(GameMenus, TheStatisticsCountLossesInSquadronsAsTheyCountWhatWasBuilt) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ASSERT_NO_FATAL_FAILURE(surrenderToTheFrontEnd(game));
    // A game named on the command line comes back to no menus: the screen that follows a game is shown by hand.
    UIScreenManager& screens = *UIScreenManager::instance();
    UI::NewUIScreen* stats = screens.findScreen("Stats", false);
    if (!stats)
        stats = screens.loadScreen("data:ui/newui/ingame/stats.lua", "Stats", "Stats", true);
    ASSERT_NE(stats, nullptr);
    screens.showScreen(stats, ScreenTransition::Popup);
    ASSERT_TRUE(game.app.runFrames(1));
    (void)UIScreenManager::instance()->topScreen();
    UI::InterfaceElement& row = shownElement("player0");
    const auto column = [&](std::string_view name) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(row.findChild(name));
        return label ? wideToMultibyte(label->text().text()) : std::string("(none)");
    };
    EXPECT_NE(column("lblBuilt"), "0");
    EXPECT_EQ(column("lblLosses"), column("lblBuilt"));
    EXPECT_EQ(column("lblKills"), "0");
}

// A player met over the network may have a name as long as a name can be: the statistics cut it short with "..." to
// stay out of the numbers' columns, in the smallest window and the one the layouts were drawn for, and cut it again
// for the fonts of another size when the window changes; a name that fits there shows whole.
TEST(GameMenus, TheStatisticsCutANameTooLongForItsColumnShort) {
    const std::u16string widest(GamePlayerInfo::kMaxNameLength, u'W');
    const std::u16string longest = u"Commodore Ysolde Varnhagen-Okoro";
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        TestApp app;
        ASSERT_TRUE(app.start({"-load", "outpost", "-w", std::to_string(width), "-h", std::to_string(height)},
                              kOpenGLDeviceName) &&
                    app.runFrames(5))
            << app.error();
        GameStats& stats = StatLogging::i()->getStats();
        ASSERT_GE(stats.players.size(), 2u);
        stats.players[0].name = widest;
        stats.players[1].name = longest.substr(0, GamePlayerInfo::kMaxNameLength);
        UIScreenManager& screens = *UIScreenManager::instance();
        UI::NewUIScreen* shownStats = screens.findScreen("Stats", false);
        if (!shownStats)
            shownStats = screens.loadScreen("data:ui/newui/ingame/stats.lua", "Stats", "Stats", true);
        ASSERT_NE(shownStats, nullptr);
        screens.showScreen(shownStats, ScreenTransition::Popup);
        for (const auto& [resizedWidth, resizedHeight] : {std::pair{width, height}, std::pair{1920, 1080}}) {
            if (resizedWidth != width)
                ASSERT_TRUE(WindowInterface::i()->resizeWindow(resizedWidth, resizedHeight));
            ASSERT_TRUE(app.runFrames(2));
            for (int index : {0, 1}) {
                const std::u16string& name = stats.players[std::size_t(index)].name;
                auto* label = dynamic_cast<UI::NewTextLabel*>(
                    shownElement("player" + std::to_string(stats.players[std::size_t(index)].playerIndex))
                        .findChild("lblName"));
                ASSERT_NE(label, nullptr);
                const auto fits = [&](std::u16string_view text) {
                    std::int32_t w = 0;
                    std::int32_t h = 0;
                    label->text().measureText(text, w, h);
                    return w <= label->width() - 2 * label->m_marginWidth - label->text().m_offset.x;
                };
                const std::u16string shown = label->text().text();
                EXPECT_TRUE(fits(shown)) << resizedWidth << " " << wideToMultibyte(shown);
                if (fits(name)) {
                    EXPECT_EQ(shown, name) << resizedWidth << " a name that fits shows whole";
                    continue;
                }
                ASSERT_TRUE(shown.ends_with(u"...")) << resizedWidth << " " << wideToMultibyte(shown);
                const std::size_t kept = shown.size() - 3;
                EXPECT_FALSE(fits(name.substr(0, kept + 1) + u"...")) << resizedWidth << " no letter more fits";
                EXPECT_EQ(name.substr(0, kept), shown.substr(0, kept));
            }
        }
    }
}

// Each thing that is missing leaves one trace, however often the screen is drawn, and a screen that still works.
TEST(GameMenus, AMissingLayoutScreenOrTextLeavesOneTraceAndAPlainScreen) {
    OutpostGame game;
    game.app.writeData("ui/newui/uisettings.lua", R"(
        StyleSheets = {Tidewater = {filename = "data:ui/newui/styles/tidewater.lua"}}
        GameScreens = {
            {filename = "data:ui/newui/ingame/taskbar.lua", name = "NewTaskbar", type = "NewTaskbar", activated = 1},
            {filename = "data:ui/newui/ingame/nosuchlayout.lua", name = "NewResearchMenu", type = "NewResearchMenu"},
            {filename = "data:ui/newui/ingame/bare.lua", name = "NewBuildMenu", type = "FinalBuildMenu"},
            {filename = "data:ui/newui/ingame/gameover.lua", name = "Vanished", type = "NoSuchScreenType"},
        })");
    game.app.writeData("ui/newui/ingame/bare.lua", R"(NewBuildMenu = {size = {10, 36, 400, 300};
        { type = "TextLabel", name = "lblBuilder", position = {0, 0}, size = {300, 26}, text = "" }})");
    game.app.writeData("ui/newui/uistringtable.lua", "StringTable = {}");
    ASSERT_TRUE(game.start()) << game.app.error();

    FinalBuildMenu::Toggle();
    UIScreenManager::instance()->showScreenByName("NewResearchMenu", ScreenTransition::Popup);
    ASSERT_TRUE(game.app.runFrames(30));
    ASSERT_TRUE(BuildMenu::instance()->isShown());
    EXPECT_TRUE(ResearchMenu::instance()->isShown());
    EXPECT_EQ(labelText(*BuildMenu::instance(), "lblBuilder"), u"Carrier");  // the rest still works
    EXPECT_TRUE(BuildMenu::instance()->orderItem(BuildMenu::instance()->listedItems().front()->getTypeId()));

    const auto count = [&](std::string_view text) {
        return std::ranges::count_if(game.app.reports.traces,
                                     [&](const std::string& t) { return t.find(text) != std::string::npos; }) +
               std::ranges::count_if(game.app.reports.warnings,
                                     [&](const std::string& t) { return t.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("NewBuildMenu has no element tplItem"), 1);
    EXPECT_EQ(count("NewResearchMenu has no element tplItem"), 1);
    EXPECT_EQ(count("Unknown UIScreen type NoSuchScreenType"), 1);
    EXPECT_EQ(count("BuildPause does not exist in the string table"), 1) << "a text falls back, and says so once";
}

TEST(GameMenus, AMissionScriptChoosesAnObjectiveOnTheObjectivesScreen) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    ObjectiveList& objectives = *ObjectiveList::instance();
    Objective& hold = objectives.add(u"Hold the rock", ObjectiveKind::Primary);
    hold.addLine(u"Keep the collectors alive until the convoy arrives.");
    Objective& scout = objectives.add(u"Scout the wreck", ObjectiveKind::Secondary);
    hold.setState(ObjectiveState::Incomplete);
    scout.setState(ObjectiveState::Incomplete);
    UIScreenManager::instance()->showScreenByName("ObjectivesList", ScreenTransition::Popup);
    ASSERT_TRUE(game.app.runFrames(2));

    Scriptory mission("mission");
    LuaLibrary library = makeLuaObjectivesLib();
    ASSERT_TRUE(library.Register(mission));
    ASSERT_TRUE(mission.RunString("Objective_Select(" + std::to_string(scout.getId()) + ")"));
    ASSERT_TRUE(game.app.runFrames(2));
    EXPECT_EQ(UI::ObjectivesList::instance()->selected(), scout.getId());

    click(shownElement("objective" + std::to_string(hold.getId())));  // the secondary list, then the primary
    ASSERT_TRUE(game.app.runFrames(2));
    EXPECT_EQ(UI::ObjectivesList::instance()->selected(), hold.getId());
    EXPECT_EQ(labelText(*UI::ObjectivesList::instance(), "lblDetail"),
              u"Keep the collectors alive until the convoy arrives.");
    EXPECT_FALSE(UI::ObjectivesList::instance()->select(9999));
}

TEST(GameMenus, TheDiplomacyScreenOffersAnAllianceByOrderAndBlocksOffers) {
    OutpostGame game;
    ASSERT_TRUE(game.start()) << game.app.error();
    UIScreenManager::instance()->showScreenByName("DiplomacyScreen", ScreenTransition::Popup);
    ASSERT_TRUE(game.app.runFrames(2));
    UI::InterfaceElement& row = shownElement("player1");
    click(*row.findChild("btnBlock"));
    EXPECT_TRUE(AllianceManager::instance().isBlocked(1));
    click(*row.findChild("btnAlly"));
    EXPECT_FALSE(Universe::instance().getPlayer(0)->getAllies() & playerBit(1)) << "nothing changes before the order";
    ASSERT_TRUE(game.app.runFrames(10));
    EXPECT_TRUE(Universe::instance().getPlayer(0)->getAllies() & playerBit(1));
}
