// The menu screens that other parts of the game call on, loaded from their layouts into the running interface.
#include "App/AppObj.h"
#include "App/CampaignMan.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Session/GameObj.h"
#include "Menus/ErrorMessage.h"
#include "Menus/FrontEndServices.h"
#include "Menus/GameSetup.h"
#include "Menus/LoadingScreen.h"
#include "Menus/LobbyScreen.h"
#include "Menus/NetworkGameSetup.h"
#include "Menus/NetworkScreenParts.h"
#include "Menus/ScreenElements.h"
#include "Menus/YesNoDialog.h"
#include "Net/Lobby/LobbyOptions.h"
#include "Orvask/MD5.h"
#include "Platform/WindowInterface.h"
#include "Rules/Campaign.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/Setup/GamePlayerInfo.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SyncChecker.h"
#include "Support/Game/TestApp.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/ProgressBar.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* kDialogs = "data:ui/newui/frontend/dialogs.lua";

class MenuScreens : public testing::Test {
protected:
    void SetUp() override {
        // The texts are wrapped for the window that the layouts were drawn for.
        ASSERT_TRUE(game.start({"-w", "800", "-h", "600"})) << game.error();
        manager = UIScreenManager::instance();
        ASSERT_TRUE(manager);
    }
    void load(const char* file, const char* name) {
        ASSERT_TRUE(manager->loadScreen(file, name, name, true)) << name;
        game.runFrames(1);
    }
    std::u16string text(const char* screen, const char* element) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(manager->findScreen(screen, true)->getElement(element));
        return label ? label->text().text() : u"(no such label)";
    }
    bool shown(const char* screen) {
        game.runFrames(1);
        return manager->isScreenActive(screen);
    }
    /// Loads the set-up screen and a model of the duel under the default rules, whose first seat is named `name`.
    void loadTheDuelSetup(UI::GameSetup*& setup, std::shared_ptr<GameSetupModel>& model, const std::u16string& name) {
        load("data:ui/newui/frontend/gamesetup.lua", "GameSetup");
        setup = dynamic_cast<UI::GameSetup*>(manager->findScreen("GameSetup", true));
        ASSERT_TRUE(setup);
        GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
        model = std::make_shared<GameSetupModel>();
        model->reset(name);
        ASSERT_TRUE(model->selectLevelByName("duel", GameSetupModel::Source::Local));
    }

    TestApp game;
    UIScreenManager* manager = nullptr;
};

TEST_F(MenuScreens, TheLoadingScreenShowsTheLevelTheMissionTextsAndTheShareDone) {
    load("data:ui/newui/frontend/loading.lua", "LoadingScreen");
    showLoadingScreen("data:leveldata/multiplayer/deathmatch/duel.level", u"Picket",
                      u"After eleven silent years, the outer buoys report engines, and the watch that was kept for "
                      u"nothing is kept for something at last.");
    setLoadingProgress(3, 4, u"Ships");
    EXPECT_TRUE(shown("LoadingScreen"));
    EXPECT_EQ(text("LoadingScreen", "lblLevel"), u"Duel");
    EXPECT_EQ(text("LoadingScreen", "lblMissionTitle"), u"Picket");
    const std::u16string first = text("LoadingScreen", "lblMissionLine1");
    const std::u16string second = text("LoadingScreen", "lblMissionLine2");
    EXPECT_TRUE(first.starts_with(u"After eleven silent years")) << wideToMultibyte(first);
    EXPECT_TRUE(second.ends_with(u"at last.")) << "the text goes on on the next line: " << wideToMultibyte(second);
    EXPECT_EQ(text("LoadingScreen", "lblProgress"), u"75%");
    EXPECT_EQ(text("LoadingScreen", "lblStep"), u"Ships");
    auto* bar = dynamic_cast<UI::ProgressBar*>(manager->findScreen("LoadingScreen", true)->getElement("barProgress"));
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getFraction(), 0.75f);

    setLoadingProgress(9, 4, u"");
    EXPECT_EQ(text("LoadingScreen", "lblProgress"), u"100%") << "never past the whole";
    // A game's start leaves its first two and last two modules out of the bar.
    struct Case {
        int index, count;
        const char16_t* shown;
    };
    for (const Case c : {Case{0, 24, u"0%"}, Case{2, 24, u"0%"}, Case{12, 24, u"50%"}, Case{22, 24, u"100%"},
                         Case{24, 24, u"100%"}, Case{1, 3, u"0%"}}) {
        setModuleProgress(c.index, c.count, u"Ships");
        EXPECT_EQ(text("LoadingScreen", "lblProgress"), c.shown) << c.index << " of " << c.count;
    }
    hideLoadingScreen();
    EXPECT_FALSE(shown("LoadingScreen"));
    EXPECT_EQ(text("LoadingScreen", "lblMissionTitle"), u"") << "the next load starts empty";
}

// The title over the loading is a name that the player knows: the level's as the set-up lists it, and in a campaign
// the campaign's, above the mission's own; a level that nothing describes keeps the name of its file.
TEST_F(MenuScreens, TheLoadingScreenIsTitledByTheLevelsOrTheCampaignsName) {
    load("data:ui/newui/frontend/loading.lua", "LoadingScreen");
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    ASSERT_NE(LevelManager::instance(), nullptr);
    const LevelDescription* battle = LevelManager::instance()->findLevelByName(LevelKind::Skirmish, "battle200.level");
    ASSERT_NE(battle, nullptr);
    showLoadingScreen(battle->path, u"", u"");
    EXPECT_EQ(text("LoadingScreen", "lblLevel"), u"Battle of 200");
    showLoadingScreen("data:leveldata/nowhere/lonely_rock.level", u"", u"");
    EXPECT_EQ(text("LoadingScreen", "lblLevel"), u"Lonely_rock");

    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Tester"));  // a campaign is played by a profile
    GameSettings::i()->setGameRubric(GameRubric::Campaign);
    CampaignMan::selectCampaign("longwatch");
    showLoadingScreen("data:leveldata/campaign/longwatch/m01_picket/m01_picket.level", u"Picket", u"");
    EXPECT_EQ(text("LoadingScreen", "lblLevel"), u"The Long Watch");
    EXPECT_EQ(text("LoadingScreen", "lblMissionTitle"), u"Picket");
    hideLoadingScreen();
    Campaign::instance()->endCampaign();
    GameSettings::i()->setGameRubric(GameRubric::Skirmish);
}

TEST_F(MenuScreens, MessagesWaitTheirTurnAndOneThatTheProfileDismissedIsSkipped) {
    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Tester"));
    load(kDialogs, "ErrorMessage");
    std::vector<std::pair<int, bool>> answers;
    UI::ErrorMessage::showMessage(u"The first notice.", UI::ErrorMessage::kOkButton);
    UI::ErrorMessage::addCallback([&](bool accepted) { answers.emplace_back(1, accepted); });
    UI::ErrorMessage::showMessage(u"The second notice.", UI::ErrorMessage::kOkButton | UI::ErrorMessage::kCancelButton,
                                  "second");
    UI::ErrorMessage::addCallback([&](bool accepted) { answers.emplace_back(2, accepted); });
    EXPECT_TRUE(shown("ErrorMessage"));
    EXPECT_EQ(text("ErrorMessage", "lblMessageLine1"), u"The first notice.");

    auto* dialog = dynamic_cast<UI::ErrorMessage*>(manager->findScreen("ErrorMessage", true));
    dialog->accept();
    EXPECT_TRUE(shown("ErrorMessage")) << "the second takes the first's place";
    EXPECT_EQ(text("ErrorMessage", "lblMessageLine1"), u"The second notice.");
    PlayerProfileManager::i()->getCurrentProfile()->setDontShowWarning("second");
    dialog->cancel();
    EXPECT_FALSE(shown("ErrorMessage"));
    EXPECT_THAT(answers, testing::ElementsAre(std::pair(1, true), std::pair(2, false)));

    UI::ErrorMessage::showMessage(u"The second notice.", UI::ErrorMessage::kOkButton, "second");
    EXPECT_FALSE(shown("ErrorMessage")) << "the profile asked not to see it again";
}

TEST_F(MenuScreens, WithoutItsScreenAMessageBecomesAWarningAndAQuestionIsNotAsked) {
    UI::ErrorMessage::showMessage(u"Nobody reads this.", UI::ErrorMessage::kOkButton);
    EXPECT_TRUE(game.reports.contains("ErrorMessage screen does not exist in screen manager. Using dbWarning "
                                      "instead. Error:Nobody reads this."));
    int yes = 0, no = 0;
    UI::YesNoDialog::open(
        u"Leave?", [&] { ++yes; }, [&] { ++no; });
    EXPECT_EQ(std::pair(yes, no), std::pair(0, 0)) << "neither answer changes anything";

    load(kDialogs, "YesNoDialog");
    UI::YesNoDialog::open(
        u"Leave?", [&] { ++yes; }, [&] { ++no; }, u"Defeat");
    EXPECT_TRUE(shown("YesNoDialog"));
    EXPECT_EQ(text("YesNoDialog", "lblQuestionLine1"), u"Leave?");
    EXPECT_EQ(text("YesNoDialog", "m_lblTitle"), u"Defeat");
    UI::YesNoDialog::instance()->accept();
    EXPECT_FALSE(shown("YesNoDialog"));
    EXPECT_EQ(std::pair(yes, no), std::pair(1, 0));
}

TEST_F(MenuScreens, AMissingTextIsTracedOnceAndTheFallbackShows) {
    EXPECT_EQ(Menus::localizedText(3618, u"unused"), u"Defeat");
    EXPECT_EQ(Menus::localizedText(987654, u"A plain text"), u"A plain text");
    EXPECT_EQ(Menus::localizedText(987654, u"A plain text"), u"A plain text");
    EXPECT_EQ(std::ranges::count_if(game.reports.traces,
                                    [](const std::string& text) {
                                        return text.find("The text 987654 is in no dictionary") != text.npos;
                                    }),
              1);
}

}  // namespace

/// Between machines each person's own slot is "You"; the people of the other machines are captains.
TEST_F(MenuScreens, TheGameSetupNamesOnlyThisMachinesPlayerYou) {
    UI::GameSetup* setup = nullptr;
    std::shared_ptr<GameSetupModel> model;
    ASSERT_NO_FATAL_FAILURE(loadTheDuelSetup(setup, model, u"Arlen"));
    const auto seat = [&](int slot) {
        auto* button = Menus::find(*setup, "btnSlotKind" + std::to_string(slot + 1));
        auto* label = dynamic_cast<UI::TextButton*>(button);
        return label ? label->text().text() : u"(no such button)";
    };
    for (const auto& [slot, machine] : {std::pair{0, 7}, std::pair{1, 9}}) {
        GameSetupModel::Slot person = model->slot(slot);
        person.kind = GameSetupModel::SlotKind::Human;
        person.name = slot == 0 ? u"Arlen" : u"Brisa";
        person.machineId = machine;
        ASSERT_TRUE(model->setSlot(slot, person, GameSetupModel::Source::Session));
    }
    setup->attach(
        model, [](const GameSetupModel&) {}, {}, 9);
    EXPECT_EQ(seat(0), u"Captain");
    EXPECT_EQ(seat(1), u"You");
    setup->detach();
    setup->attach(
        model, [](const GameSetupModel&) {}, {}, 7);
    EXPECT_EQ(seat(0), u"You");
    EXPECT_EQ(seat(1), u"Captain");
    setup->detach();
}

// A fleet's name is the player's own and may be as long as a name can be: one too wide for the set-up's name column is
// cut short with "..." within it, where it ran on under the seat's button; a name that fits shows whole.
TEST_F(MenuScreens, TheSetupCutsAFleetNameTooWideForItsColumnShortWithDots) {
    const std::u16string longest(GamePlayerInfo::kMaxNameLength, u'W');
    UI::GameSetup* setup = nullptr;
    std::shared_ptr<GameSetupModel> model;
    ASSERT_NO_FATAL_FAILURE(loadTheDuelSetup(setup, model, longest));
    GameSetupModel::Slot second = model->slot(1);
    second.name = u"Arlen";
    ASSERT_TRUE(model->setSlot(1, second, GameSetupModel::Source::Local));
    setup->attach(
        model, [](const GameSetupModel&) {}, {}, 0);
    const auto* label = dynamic_cast<UI::NewTextLabel*>(Menus::find(*setup, "lblSlotName1"));
    ASSERT_TRUE(label);
    const std::u16string shown = label->text().text();
    std::int32_t width = 0;
    std::int32_t height = 0;
    label->text().measure(width, height);
    EXPECT_LE(width, label->width() - 2 * label->m_marginWidth - label->text().m_offset.x) << wideToMultibyte(shown);
    ASSERT_GT(shown.size(), 3U);
    EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
    EXPECT_EQ(longest.substr(0, shown.size() - 3), shown.substr(0, shown.size() - 3));
    EXPECT_EQ(text("GameSetup", "lblSlotName2"), u"Arlen");
    setup->detach();
}

// The game's window can change its size in the options while the set-up is shown: a fleet name cut short to fit
// its column is cut again in the fonts of the new size, as long as it fits there and no longer, whether the window
// grew or shrank.
TEST_F(MenuScreens, AFleetNameCutShortIsFittedAgainWhenTheWindowChangesItsSize) {
    const std::u16string longest(GamePlayerInfo::kMaxNameLength, u'W');
    UI::GameSetup* setup = nullptr;
    std::shared_ptr<GameSetupModel> model;
    ASSERT_NO_FATAL_FAILURE(loadTheDuelSetup(setup, model, longest));
    setup->attach(
        model, [](const GameSetupModel&) {}, {}, 0);
    manager->showScreen(setup, ScreenTransition::Transition);
    game.runFrames(2);
    auto* label = dynamic_cast<UI::NewTextLabel*>(Menus::find(*setup, "lblSlotName1"));
    ASSERT_TRUE(label);
    const auto fitsItsColumn = [&](const std::u16string& candidate) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        label->text().measureText(candidate, width, height);
        return width <= label->width() - 2 * label->m_marginWidth - label->text().m_offset.x;
    };
    std::u16string before = label->text().text();
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{640, 480}, std::pair{1600, 1200}}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(WindowInterface::i()->resizeWindow(width, height));
        game.runFrames(2);
        const std::u16string shown = label->text().text();
        ASSERT_TRUE(shown.ends_with(u"...")) << wideToMultibyte(shown);
        const std::size_t kept = shown.size() - 3;
        EXPECT_TRUE(fitsItsColumn(shown)) << wideToMultibyte(shown);
        EXPECT_FALSE(fitsItsColumn(longest.substr(0, kept + 1) + u"...")) << "no letter more would fit";
        EXPECT_EQ(longest.substr(0, kept), shown.substr(0, kept));
        EXPECT_NE(shown, before) << "the fonts of another size cut it elsewhere";
        before = shown;
    }
    setup->detach();
}

// Cutting a name short never leaves half a letter, nor runs past an empty text, even in a column too narrow for any.
TEST_F(MenuScreens, AFittedNameIsCutBetweenWholeLettersInAnyColumn) {
    load("data:ui/newui/frontend/gamesetup.lua", "GameSetup");
    auto* setup = dynamic_cast<UI::GameSetup*>(manager->findScreen("GameSetup", true));
    ASSERT_TRUE(setup);
    auto* label = dynamic_cast<UI::NewTextLabel*>(Menus::find(*setup, "lblSlotName1"));
    ASSERT_TRUE(label);
    std::u16string halves;
    for (int each = 0; each < 40; ++each)
        halves += u"W\U0001F680";
    const std::int32_t wide = label->width();
    for (const std::int32_t columnWidth : {wide, wide / 2, wide / 3, 1}) {
        label->resize(columnWidth, label->height());
        for (const std::u16string& name : {std::u16string(), std::u16string(u"W"), halves, halves.substr(1)}) {
            Menus::setFittedText(*setup, "lblSlotName1", name);
            const std::u16string shown = label->text().text();
            if (name.empty()) {
                EXPECT_EQ(shown, u"") << columnWidth;
                continue;
            }
            ASSERT_FALSE(shown.empty()) << columnWidth;
            const std::u16string kept = shown.ends_with(u"...") ? shown.substr(0, shown.size() - 3) : shown;
            EXPECT_TRUE(kept.empty() || kept.back() < 0xD800 || kept.back() > 0xDBFF)
                << columnWidth << " " << kept.size();
            EXPECT_EQ(name.substr(0, kept.size()), kept) << columnWidth;
        }
    }
}

// Each skirmish started from the set-up has a seed of its own, so that start places drawn at random are not the last
// game's again; the game that starts keeps it.
TEST_F(MenuScreens, EachSkirmishStartedFromTheSetupHasASeedOfItsOwn) {
    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Tester"));
    const auto playedSeed = [&]() -> std::optional<int> {
        // The front end's screens are loaded anew after a game, as they go when it starts.
        if (!manager->findScreen("GameSetup", false))
            load("data:ui/newui/frontend/gamesetup.lua", "GameSetup");
        auto* setup = dynamic_cast<UI::GameSetup*>(manager->findScreen("GameSetup", true));
        if (!setup) {
            ADD_FAILURE() << "no set-up";
            return std::nullopt;
        }
        manager->showScreen(setup, ScreenTransition::Transition);
        game.runFrames(1);
        const auto offered = setup->model().options();
        for (int option = 0; option < int(offered.size()); ++option)
            if (offered[std::size_t(option)].name == "startlocation")
                setup->model().setOptionChoice(option, 1, GameSetupModel::Source::Local);  // start places at random
        const UIBox start = Menus::find(*setup, "btnStart")->getAbsoluteRect();
        EXPECT_TRUE(Menus::find(*setup, "btnStart")->simulateClick({start.x + start.w / 2, start.y + start.h / 2}, 0));
        for (int frame = 0; frame < 200 && !GameObj::exists(); ++frame)
            game.runFrames(1);
        EXPECT_TRUE(GameObj::exists()) << "the skirmish started";
        EXPECT_EQ(GameSettings::i()->getOptionChoice("startlocation"), "random");
        const int seed = GameSettings::i()->getRandomSeed();
        game.app().requestState(AppRequest::EndGame);
        for (int frame = 0; frame < 200 && GameObj::exists(); ++frame)
            game.runFrames(1);
        EXPECT_FALSE(GameObj::exists()) << "the skirmish ended";
        return seed;
    };
    const std::optional<int> first = playedSeed();
    ASSERT_FALSE(HasFailure());
    const std::optional<int> second = playedSeed();
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(first, second);
}

// A network game leaves the settings with its kind of network game and, at a guest, the host's choices that allies win
// together and of how closely sync is checked. A skirmish started from the set-up after it is a game of this machine
// alone, and carries none of them.
TEST_F(MenuScreens, ASkirmishAfterANetworkGameIsNoNetworkGame) {
    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Tester"));
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    GameSettings& settings = *GameSettings::i();
    settings.setGameRubric(GameRubric::Multiplayer);
    settings.setMultiplayerType(int(UI::NetworkGameSetup::MultiplayerType::LocalNetwork));
    settings.setAlliedVictory(true);
    settings.setSyncCheckingLevel(SyncChecker::ExtremeBinary);
    settings.setGameRubric(GameRubric::None);  // as the game's end leaves it

    load("data:ui/newui/frontend/gamesetup.lua", "GameSetup");
    auto* setup = dynamic_cast<UI::GameSetup*>(manager->findScreen("GameSetup", true));
    ASSERT_TRUE(setup);
    manager->showScreen(setup, ScreenTransition::Transition);
    game.runFrames(1);
    const UIBox start = Menus::find(*setup, "btnStart")->getAbsoluteRect();
    ASSERT_TRUE(Menus::find(*setup, "btnStart")->simulateClick({start.x + start.w / 2, start.y + start.h / 2}, 0));
    EXPECT_EQ(GameSettings::i()->getGameRubric(), GameRubric::Skirmish);
    EXPECT_EQ(GameSettings::i()->getMultiplayerType(), 0);
    EXPECT_FALSE(GameSettings::i()->getAlliedVictory());
    EXPECT_EQ(GameSettings::i()->getSyncCheckingLevel(), SyncChecker::Minimal);
}

// The skirmish set-up starts from the level of the player's last skirmish, kept in the profile when the game starts
// and still there after the program starts again; a network game keeps its rules and level apart from it, and its
// rules become the ones that a new game is set up with.
TEST_F(MenuScreens, TheProfileKeepsTheLastSkirmishLevelAndTheLastNetworkRulesAndLevel) {
    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Tester"));
    load("data:ui/newui/frontend/gamesetup.lua", "GameSetup");
    const auto shownSetup = [&] {
        auto* setup = dynamic_cast<UI::GameSetup*>(manager->findScreen("GameSetup", true));
        if (setup) {
            manager->showScreen(setup, ScreenTransition::Transition);
            game.runFrames(1);
        }
        return setup;
    };
    const auto chosenLevel = [&](UI::GameSetup& setup) {
        const LevelDescription* level = setup.model().level();
        return level ? level->name : std::string("(none)");
    };
    UI::GameSetup* setup = shownSetup();
    ASSERT_TRUE(setup);
    ASSERT_GE(setup->model().levels().size(), 2u);
    const std::string first = chosenLevel(*setup);
    const LevelDescription* other = setup->model().levels()[1];
    ASSERT_NE(other->name, first);
    ASSERT_TRUE(Menus::findElement<UI::NewListBox>(*setup, "lstLevels"));
    Menus::findElement<UI::NewListBox>(*setup, "lstLevels")->select(1);
    ASSERT_EQ(chosenLevel(*setup), other->name);
    const UIBox start = Menus::find(*setup, "btnStart")->getAbsoluteRect();
    ASSERT_TRUE(Menus::find(*setup, "btnStart")->simulateClick({start.x + start.w / 2, start.y + start.h / 2}, 0));
    ASSERT_EQ(GameSettings::i()->getGameRubric(), GameRubric::Skirmish) << "the skirmish was started";

    // The program starts again, as a player comes back to it.
    const MD5Digest skirmishLevel = other->digest;
    const std::string skirmishName = other->name;  // the levels go with the program
    ASSERT_TRUE(game.start({"-w", "800", "-h", "600"})) << game.error();
    manager = UIScreenManager::instance();
    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Tester"));
    PlayerProfile& profile = *PlayerProfileManager::i()->getCurrentProfile();
    EXPECT_EQ(profile.getLastSPLevel(), skirmishLevel);
    EXPECT_EQ(profile.getLastMPLevel(), std::nullopt) << "a skirmish is no network game";
    EXPECT_EQ(profile.getLastMPGameRules(), std::nullopt);
    load("data:ui/newui/frontend/gamesetup.lua", "GameSetup");
    setup = shownSetup();
    ASSERT_TRUE(setup);
    EXPECT_EQ(chosenLevel(*setup), skirmishName) << "the set-up starts from the last skirmish's level";

    // A level that is no longer offered: the set-up starts from its first.
    profile.setLastSPLevel(MD5Digest::fromBytes(MD5::Of("gone", 4)));
    manager->hideScreen(setup);
    setup = shownSetup();
    ASSERT_TRUE(setup);
    EXPECT_EQ(chosenLevel(*setup), first);
    profile.setLastSPLevel(skirmishLevel);

    // A network game keeps its rules and level apart.
    GameRulesLibrary& rules = *GameRulesLibrary::instance();
    // The game has one set of rules for network games besides the campaign's, which the library finds as well.
    const MD5Digest networkRules = *rules.findByName(GameRulesLibrary::kCampaignRules);
    ASSERT_NE(rules.chooseDefaultRules(), networkRules);
    const MD5Digest networkLevel = setup->model().levels()[0]->digest;  // the rules bring their own list of levels
    GameSettings::selectRules(networkRules);
    GameSettings::i()->setLevel(networkLevel, 2);
    GameSettings::i()->setGameRubric(GameRubric::Multiplayer);
    frontEndServices().startGame();
    EXPECT_EQ(profile.getLastMPGameRules(), networkRules);
    EXPECT_EQ(profile.getLastMPLevel(), networkLevel);
    EXPECT_EQ(profile.getLastSPLevel(), skirmishLevel) << "the skirmish's stays its own";
    EXPECT_EQ(rules.chooseDefaultRules(), networkRules) << "new games are set up with the last network rules";
}

// A game's password is typed where anyone behind the player can see the screen: its field shows a star for each
// character, and the screen still sends what was typed. The fields beside it show their text.
TEST_F(MenuScreens, AGamePasswordShowsAsStarsAndIsSentAsTyped) {
    const struct {
        const char* screen;
        const char* field;
        bool masked;
    } cases[] = {{"DirectConnectionScreen", "txtPassword", true},
                 {"DirectConnectionScreen", "txtAddress", false},
                 {"LobbyScreen", "txtPassword", true},
                 {"LobbyScreen", "txtGameName", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.screen) + " " + each.field);
        if (!manager->findScreen(each.screen, false))
            load("data:ui/newui/network/network.lua", each.screen);
        UI::NewUIScreen* screen = manager->findScreen(each.screen, false);
        ASSERT_TRUE(screen);
        auto* input = UI::findElement<UI::NewTextInput>(*screen, each.field);
        ASSERT_TRUE(input);
        input->setText(u"Saltmarsh 9", false);
        EXPECT_EQ(input->text().text(), each.masked ? u"***********" : u"Saltmarsh 9");
        EXPECT_EQ(UI::elementText(*screen, each.field), u"Saltmarsh 9");
    }
}

// A lobby full of games lists each on a row of its own, in the smallest window, in the one the layouts were drawn for
// and in one made larger while it shows: a game whose name is as long as a host may give leaves its map, players,
// version and ping whole on its row, its name cut short with "..." just as far as the row needs, and a short name
// shows whole.
TEST(LobbyList, AGameWithALongNameKeepsItsDetailsWholeOnItsRow) {
    const std::u16string longName = u"The Outer Verge Reserve Wing's Friday Night Long Campaign Game, all welcome";
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        TestApp game;
        ASSERT_TRUE(game.start({"-w", std::to_string(width), "-h", std::to_string(height)})) << game.error();
        UIScreenManager& manager = *UIScreenManager::instance();
        auto* lobby = dynamic_cast<UI::LobbyScreen*>(
            manager.loadScreen("data:ui/newui/network/network.lua", "LobbyScreen", "LobbyScreen", true));
        ASSERT_TRUE(lobby);
        manager.showScreen(lobby, ScreenTransition::Transition);
        game.runFrames(2);
        ASSERT_TRUE(manager.isScreenActive("LobbyScreen"));
        std::vector<LobbyOptions> games(20);
        for (std::size_t n = 0; n < games.size(); ++n) {
            LobbyOptions& options = games[n];
            options.setString("name",
                              n % 3 == 0 ? longName.substr(0, 64 - n % 2) : u"Harbour " + toWide(std::to_string(n)));
            options.setString("map", u"Battle of 10000");
            options.setString("gamemode", u"Deathmatch");
            options.setString("numplayers", u"3");
            options.setString("maxplayers", u"6");
            options.setString("version", u"1.2.10");
            options.setString("ping", u"120");
            lobby->sessionAdded(options, std::uint32_t(100 + n), 0);
        }
        auto* list = dynamic_cast<UI::NewListBox*>(Menus::find(*lobby, "lstGames"));
        ASSERT_TRUE(list);
        for (const auto& [resizedWidth, resizedHeight] : {std::pair{width, height}, std::pair{1920, 1080}}) {
            if (resizedWidth != width)
                ASSERT_TRUE(WindowInterface::i()->resizeWindow(resizedWidth, resizedHeight));
            game.runFrames(2);
            ASSERT_EQ(list->itemCount(), std::int32_t(games.size()));
            int cut = 0;
            for (std::int32_t index = 0; index < list->itemCount(); ++index) {
                const UI::ListBoxItem& row = *list->getItem(index);
                const auto fits = [&](std::u16string_view text) {
                    std::int32_t w = 0;
                    std::int32_t h = 0;
                    row.text().measureText(text, w, h);
                    return w <= row.width() - 2 * row.m_marginWidth - row.text().m_offset.x;
                };
                const std::u16string shown = row.text().text();
                const LobbyOptions& options = games[std::size_t(index)];  // listed in the order of their ids
                const std::u16string& name = *options.getString("name");
                const std::u16string details = UI::LobbyScreen::rowDetails(options);
                EXPECT_TRUE(fits(shown)) << resizedWidth << " " << wideToMultibyte(shown);
                if (shown == UI::LobbyScreen::rowText(options))
                    continue;
                ++cut;
                ASSERT_TRUE(shown.ends_with(u"..." + details)) << wideToMultibyte(shown);
                const std::size_t kept = shown.size() - details.size() - 3;
                EXPECT_EQ(shown.substr(kept, 3), u"...") << wideToMultibyte(shown);
                EXPECT_EQ(name.substr(0, kept), shown.substr(0, kept));
                std::size_t more = kept + 1;  // a space is not left at the end of a cut name: the next word's letter
                while (more < name.size() && name[more - 1] == u' ')
                    ++more;
                EXPECT_FALSE(fits(name.substr(0, more) + u"..." + details))
                    << resizedWidth << " no letter more fits: " << wideToMultibyte(shown);
            }
            EXPECT_EQ(cut, 7) << resizedWidth << " the long names are cut, and only they";
        }
    }
}
