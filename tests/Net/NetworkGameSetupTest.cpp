// The host's side of a game set up between machines, as the lobby sees it.
#include "Menus/NetworkGameSetup.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "Menus/ErrorMessage.h"
#include "Menus/LobbyScreen.h"
#include "Menus/MenuScreenTypes.h"
#include "Menus/ScreenElements.h"
#include "Net/Lobby/LobbyLAN.h"
#include "Net/Lobby/LobbySteam.h"
#include "Net/LobbyClient.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "Orvask/MD5.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"
#include "Support/Game/TestApp.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewTextLabel.h"
#include "Util/WideText.h"

#include <gmock/gmock.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

/// The hosted game is published with its map, players, version and the text of every shown option's choice, and
/// published again when the host changes one.
TEST(NetworkGameSetup, TheHostPublishesItsGameWithTheChoiceOfEachOptionAndAgainAfterAChange) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    LobbyClient& client = *LobbyClient::current();
    client.setLobby(std::make_unique<LobbyLAN>());
    std::unique_ptr<Net::Session> session = Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true);
    ASSERT_TRUE(session);
    UI::NetworkGameSetup::open(std::move(session));
    UI::NetworkGameSetup* setup = UI::NetworkGameSetup::current();
    ASSERT_TRUE(setup);
    ASSERT_TRUE(setup->model()->selectLevelByName("duel", GameSetupModel::Source::Local));

    const auto published = [&](std::string_view key) {
        LobbyOptions options;
        client.getGameOptions(options);
        const std::u16string* value = options.getString(key);
        return value ? *value : u"(none)";
    };
    EXPECT_EQ(published("map"), u"Duel");
    EXPECT_EQ(published("maxplayers"), u"2");
    EXPECT_EQ(published("version"), u"v1.2");
    EXPECT_EQ(published("gamemode"), u"Deathmatch");
    EXPECT_EQ(published("opt_resources"), u"Medium");
    EXPECT_EQ(published("opt_startlocation"), u"Fixed");

    ASSERT_TRUE(setup->model()->cycleOption(0, GameSetupModel::Source::Local));
    EXPECT_EQ(published("opt_resources"), u"High");
    UI::NetworkGameSetup::close();
    game.runFrames(5);  // the set-up goes at its task's next turn
    EXPECT_EQ(UI::NetworkGameSetup::current(), nullptr);
    client.setLobby(nullptr);
}

namespace {

/// Gives this process a network of its own, whose loopback interface is down, as a machine whose network is not up
/// yet has. Without the right to, a process may still do so within a user namespace of its own.
bool takeOwnNetwork() {
    return unshare(CLONE_NEWNET) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
}

/// Whether this process may give a child a network of its own.
bool mayTakeOwnNetwork() {
    const pid_t child = fork();
    if (child == 0)
        _exit(takeOwnNetwork() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Brings this network's loopback interface up: the machine has an address from now on.
bool bringLoopbackUp() {
    const int socketId = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = socketId >= 0 && ioctl(socketId, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(socketId, SIOCSIFFLAGS, &request) == 0;
    if (socketId >= 0)
        close(socketId);
    return up;
}

}  // namespace

/// A game hosted while the machine has no address cannot be announced, and is not taken as announced: once the machine
/// has one, it is announced with its name and address, where the lobby would otherwise be given its settings alone,
/// with no address to join it at. The host need not change anything for it: the set-up's own turns announce it within a
/// moment, and a change that comes first announces it with that change. The network of its own is the child process's
/// alone.
TEST(NetworkGameSetup, AGameHostedBeforeTheMachineHasAnAddressIsAnnouncedOnceItHasOne) {
    if (!mayTakeOwnNetwork())
        GTEST_SKIP() << "this process may not give a child a network of its own";
    struct Case {
        const char* what;
        std::function<bool(TestApp&, UI::NetworkGameSetup&)> afterTheAddress;
        std::u16string resources;  // the choice of the announced game
    };
    const Case cases[] = {
        {"the host changes an option",
         [](TestApp&, UI::NetworkGameSetup& setup) {
             return setup.model()->cycleOption(0, GameSetupModel::Source::Local);
         },
         u"High"},
        {"the host changes nothing", [](TestApp& game, UI::NetworkGameSetup&) { return game.runFrames(10); },
         u"Medium"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // What went wrong, or 0.
        const auto fault = [&] {
            if (!takeOwnNetwork())
                return 2;
            TestApp game;
            if (!game.start())
                return 3;
            LobbyClient& client = *LobbyClient::current();
            client.setLobby(std::make_unique<LobbyLAN>());
            std::unique_ptr<Net::Session> session = Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true);
            if (!session)
                return 4;
            UI::NetworkGameSetup::open(std::move(session));
            UI::NetworkGameSetup* setup = UI::NetworkGameSetup::current();
            if (!setup || !setup->model()->selectLevelByName("duel", GameSetupModel::Source::Local))
                return 5;
            const auto published = [&](std::string_view key) {
                LobbyOptions options;
                client.getGameOptions(options);
                const std::u16string* value = options.getString(key);
                return value ? *value : u"(none)";
            };
            if (!game.runFrames(3) || published("url") != u"(none)")
                return 6;  // announced with no address
            if (!bringLoopbackUp())
                return 7;
            if (!test.afterTheAddress(game, *setup))
                return 8;
            if (published("url") != u"127.0.0.1" || published("name") != u"Harrow Deep" ||
                published("opt_resources") != test.resources)
                return 9;  // not announced, or announced without the change
            UI::NetworkGameSetup::close();
            game.runFrames(5);
            client.setLobby(nullptr);
            return 0;
        };
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(std::exit(fault()), testing::ExitedWithCode(0), "");
    }
}

/// A game hosted after another, under rules that offer other options, is published with its own options alone: none
/// of the last hosted game's choices are listed with it.
TEST(NetworkGameSetup, TheNextHostedGameIsPublishedWithoutTheLastOnesOptions) {
    TestApp game;
    game.writeData(
        "leveldata/multiplayer/outlast.lua",
        "GameRulesName = \"Outlast\"\nGameSetupOptions = {{name = \"fleetsize\", locName = \"Fleet size\", "
        "tooltip = \"\", default = 1, visible = 1, choices = {\"Small\", \"small\", \"Large\", \"large\"}}}\n");
    ASSERT_TRUE(game.start()) << game.error();
    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Arlen"));
    PlayerProfile& profile = *PlayerProfileManager::i()->getCurrentProfile();
    const MD5Digest* outlast = GameRulesLibrary::instance()->findByName("outlast");
    ASSERT_TRUE(outlast);
    LobbyClient& client = *LobbyClient::current();
    client.setLobby(std::make_unique<LobbyLAN>());
    const auto hostedOptions = [&] {
        std::vector<std::string> keys;
        UI::NetworkGameSetup::open(Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true));
        LobbyOptions options;
        client.getGameOptions(options);
        for (int entry = 0; entry < options.size(); ++entry)
            if (const std::string& key = *options.keyAt(entry); key.starts_with(LobbyOptions::kGameOptionPrefix))
                keys.push_back(key + "=" + wideToMultibyte(*options.valueAt(entry)));
        UI::NetworkGameSetup::close();
        game.runFrames(5);
        return keys;
    };
    EXPECT_THAT(hostedOptions(), testing::IsSupersetOf({"opt_resources=Medium", "opt_startlocation=Fixed"}));
    profile.setLastMPGameRules(*outlast);  // the rules of the next game
    EXPECT_THAT(hostedOptions(), testing::ElementsAre("opt_fleetsize=Large"));
    client.setLobby(nullptr);
}

/// A host's set-up starts from the level of the profile's last network game while that level is still offered, and
/// from the first level otherwise; the level of the last skirmish is not the network game's.
TEST(NetworkGameSetup, AHostStartsFromTheLevelOfTheLastNetworkGame) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Arlen"));
    PlayerProfile& profile = *PlayerProfileManager::i()->getCurrentProfile();
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());  // the levels are those of the rules
    const std::vector<const LevelDescription*> levels = LevelManager::instance()->getSortedLevels();
    ASSERT_GE(levels.size(), 3u);
    LobbyClient& client = *LobbyClient::current();
    client.setLobby(std::make_unique<LobbyLAN>());
    const auto hostedLevel = [&] {
        std::unique_ptr<Net::Session> session = Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true);
        if (!session)
            return std::string("(no session)");
        UI::NetworkGameSetup::open(std::move(session));
        const LevelDescription* level =
            UI::NetworkGameSetup::current() ? UI::NetworkGameSetup::current()->model()->level() : nullptr;
        UI::NetworkGameSetup::close();
        game.runFrames(5);
        return level ? level->name : std::string("(none)");
    };
    profile.setLastSPLevel(levels[1]->digest);
    profile.setLastMPLevel(levels[2]->digest);
    EXPECT_EQ(hostedLevel(), levels[2]->name);
    profile.setLastMPLevel(MD5Digest::fromBytes(MD5::Of("gone", 4)));
    EXPECT_EQ(hostedLevel(), levels[0]->name);
    client.setLobby(nullptr);
}

namespace {

/// The other machine of a set-up: a bare staging area that gives a joining machine the first free place, or none when
/// it is full, and notes what it hears.
struct OtherMachine final : StagingArea::ICallbacks {
    std::unique_ptr<StagingArea> staging;
    bool full = false;
    std::vector<int> vacated;
    int migrations = 0;

    void initHostOptions(StagingOptions&) override {}
    bool assignSlot(StagingSlot& slot) override {
        for (int index = 0; index < int(StagingArea::kSlots) && !full; ++index)
            if (staging->getOptions().bytes[std::size_t(index)] != StagingArea::kNetworkSlot) {
                slot.reset(index);
                return true;
            }
        return false;
    }
    void slotVacated(int slot) override { vacated.push_back(slot); }
    void slotChanged(const StagingSlot&, const std::u16string&, bool, bool) override {}
    void optionsChanged(const StagingOptions&) override {}
    void gameStarting() override {}
    void chatReceived(int, const std::u16string&) override {}
    void hostMigrated() override { ++migrations; }
};

std::uint16_t portOf(const Net::Session& session) {
    const std::string address = session.getLocalHostAddress();
    return std::uint16_t(std::stoi(address.substr(address.rfind(':') + 1)));
}

/// This machine's set-up beside another machine over loopback, the screens of the front end loaded.
class LeavingTheSetup : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.start()) << game.error();
        screens = UIScreenManager::instance();
        UI::registerMenuScreenTypes();
        ASSERT_TRUE(screens->loadScreen("data:ui/newui/frontend/dialogs.lua", "ErrorMessage", "ErrorMessage", true));
        ASSERT_TRUE(screens->loadScreen("data:ui/newui/frontend/gamesetup.lua", "GameSetup", "GameSetup", true));
        for (const char* screen : {"ConnectionTypeScreen", "DirectConnectionScreen", "GameSetupChat"})
            ASSERT_TRUE(screens->loadScreen("data:ui/newui/network/network.lua", screen, screen, true)) << screen;
        game.runFrames(1);
        screens->showScreenByName("DirectConnectionScreen", ScreenTransition::Transition);
        game.runFrames(2);
        ASSERT_TRUE(shows("DirectConnectionScreen"));
    }
    void TearDown() override {
        UI::NetworkGameSetup::close();
        other.staging.reset();
        game.runFrames(2);
    }

    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        for (const auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
            game.runFrames(1);
            if (other.staging)
                other.staging->update(0.02f);
            if (done())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    /// This machine's set-up over the session of a joining machine; its place is given by the other machine.
    std::unique_ptr<Net::Session> joined(std::uint16_t port) {
        Net::SessionConnector connector(u"127.0.0.1", port, nullptr, u"Brisa");
        std::unique_ptr<Net::Session> session;
        runUntil([&] { return connector.tick(20) && (session = connector.takeSession()) != nullptr; });
        return session;
    }
    /// The other machine hosts; this one joins it and opens its set-up there.
    void joinTheOther() {
        other.staging =
            std::make_unique<StagingArea>(Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true), other, 0);
        ASSERT_TRUE(other.staging->session());
        std::unique_ptr<Net::Session> session = joined(portOf(*other.staging->session()));
        ASSERT_TRUE(session);
        UI::NetworkGameSetup::open(std::move(session));
        ASSERT_TRUE(UI::NetworkGameSetup::current());
    }
    /// This one hosts; the other machine joins and is given a place.
    void hostForTheOther() {
        UI::NetworkGameSetup::open(Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true));
        ASSERT_TRUE(UI::NetworkGameSetup::current());
        std::unique_ptr<Net::Session> session = joined(portOf(*UI::NetworkGameSetup::current()->staging().session()));
        ASSERT_TRUE(session);
        other.staging = std::make_unique<StagingArea>(std::move(session), other, 0);
        ASSERT_TRUE(runUntil(
            [&] { return other.staging->getSlotOfPlayer(other.staging->session()->getLocalPlayerId()) >= 0; }));
    }
    bool shows(const char* name) const { return screens->isScreenActive(name); }
    std::u16string message() const {
        auto* dialog = screens->findScreen("ErrorMessage", false);
        auto* label = dialog ? dynamic_cast<UI::NewTextLabel*>(dialog->getElement("lblMessageLine1")) : nullptr;
        return label && shows("ErrorMessage") ? label->text().text() : u"(none)";
    }
    void pressBack() {
        auto* setup = screens->findScreen("GameSetup", false);
        ASSERT_TRUE(setup && setup->isShown());
        ASSERT_TRUE(Menus::pressButton(*setup, "btnBack"));
    }

    TestApp game;
    UIScreenManager* screens = nullptr;
    OtherMachine other;
};

}  // namespace

/// Back on the set-up, as host or as a machine that joined, from the direct connection or a lobby (the local network's
/// or the online one): the set-up and its session go, the screen that led there shows again (the lobby's listening to
/// it), and the other machine hears of the departure: a host's place freed, or the host gone and its role its own. The
/// same machine can set up another game at once.
TEST_F(LeavingTheSetup, BackLeavesForTheScreenThatLedThereAndTheOtherMachineSeesTheDeparture) {
    enum class Lobby { None, LocalNetwork, Online };
    const struct {
        bool hosting;
        const char* from;
        Lobby kind;
    } cases[] = {{true, "DirectConnectionScreen", Lobby::None}, {false, "DirectConnectionScreen", Lobby::None},
                 {true, "LobbyScreen", Lobby::LocalNetwork},    {false, "LobbyScreen", Lobby::LocalNetwork},
                 {true, "LobbyScreen", Lobby::Online},          {false, "LobbyScreen", Lobby::Online}};
    LobbyClient& client = *LobbyClient::current();
    ASSERT_TRUE(screens->loadScreen("data:ui/newui/network/network.lua", "LobbyScreen", "LobbyScreen", true));
    game.runFrames(1);
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.hosting ? "hosting, from " : "joined, from ") + each.from +
                     (each.kind == Lobby::Online ? " (online)" : ""));
        const bool lobby = each.kind != Lobby::None;
        client.setLobby(each.kind == Lobby::LocalNetwork ? std::unique_ptr<LobbyNetwork>(std::make_unique<LobbyLAN>())
                        : each.kind == Lobby::Online     ? std::make_unique<LobbySteam>()
                                                         : nullptr);
        if (lobby)
            dynamic_cast<UI::LobbyScreen&>(*screens->findScreen("LobbyScreen", false))
                .setMode(each.kind == Lobby::Online ? UI::LobbyScreen::Mode::Online
                                                    : UI::LobbyScreen::Mode::LocalNetwork);
        screens->showScreenByName(each.from, ScreenTransition::Transition);
        game.runFrames(2);
        ASSERT_TRUE(shows(each.from));
        other = OtherMachine{};
        each.hosting ? hostForTheOther() : joinTheOther();
        ASSERT_FALSE(HasFatalFailure());
        const auto ownPlace = [] {
            StagingArea& staging = UI::NetworkGameSetup::current()->staging();
            return staging.getSlotOfPlayer(staging.session()->getLocalPlayerId());
        };
        ASSERT_TRUE(runUntil([&] { return shows("GameSetup") && ownPlace() >= 0; }));
        EXPECT_FALSE(shows(each.from));
        const int place = ownPlace();

        pressBack();
        EXPECT_TRUE(runUntil([&] { return other.staging->session()->getPlayerCount() == 1; }));
        EXPECT_EQ(UI::NetworkGameSetup::current(), nullptr);
        EXPECT_FALSE(shows("GameSetup"));
        EXPECT_FALSE(shows("GameSetupChat"));
        EXPECT_TRUE(shows(each.from));
        if (lobby)
            EXPECT_EQ(client.getListener(), dynamic_cast<UI::LobbyScreen*>(screens->findScreen("LobbyScreen", false)));
        EXPECT_EQ(message(), u"(none)");
        EXPECT_THAT(other.vacated, testing::ElementsAre(place));
        EXPECT_EQ(other.migrations, each.hosting ? 1 : 0);
        EXPECT_EQ(other.staging->session()->isHost(), true);

        other.staging.reset();
        client.setLobby(nullptr);
        game.runFrames(2);
    }
    // Nothing of the game left stays behind: joining another works as the first did.
    screens->showScreenByName("DirectConnectionScreen", ScreenTransition::Transition);
    joinTheOther();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(runUntil([&] { return UI::NetworkGameSetup::current()->slotNames()[1] == u"Brisa"; }));
}

/// A machine that leaves the set-up while the other machine answers nothing (held back, or behind a link that lost
/// all for now) is back at the direct connection at once: its front end goes on drawing frames while its session
/// takes its leave behind it, and the other machine, once it answers again, hears of the departure.
TEST_F(LeavingTheSetup, BackWhileTheOtherMachineAnswersNothingLeavesAtOnceAndTheFrontEndGoesOn) {
    using Clock = std::chrono::steady_clock;
    Tessarel::Mesh::awaitDepartures();  // of the sessions that earlier tests closed
    joinTheOther();
    ASSERT_FALSE(HasFatalFailure());
    StagingArea& staging = UI::NetworkGameSetup::current()->staging();
    ASSERT_TRUE(runUntil(
        [&] { return shows("GameSetup") && staging.getSlotOfPlayer(staging.session()->getLocalPlayerId()) >= 0; }));

    // From here the other machine is serviced no more until it answers again.
    Clock::time_point frameStart = Clock::now();
    const Clock::time_point pressed = frameStart;
    pressBack();
    Clock::duration longestFrame{};
    int frames = 0;
    // The set-up and its session go at its next frame.
    bool departing = false;
    for (; (frames < 5 || Tessarel::Mesh::departures() != 0) && Clock::now() - pressed < 10s; ++frames) {
        game.runFrames(1);
        longestFrame = std::max(longestFrame, Clock::now() - frameStart);
        departing = departing || Tessarel::Mesh::departures() != 0;
        std::this_thread::sleep_for(10ms);
        frameStart = Clock::now();
    }
    EXPECT_EQ(UI::NetworkGameSetup::current(), nullptr);
    EXPECT_TRUE(shows("DirectConnectionScreen"));
    EXPECT_TRUE(departing);
    EXPECT_EQ(Tessarel::Mesh::departures(), 0u) << "still taking its leave 10 s on";
    EXPECT_GT(frames, 20) << "the leave took a frame or two: the other machine was answering";
    EXPECT_LT(longestFrame, 1s) << "a frame stood still while the session took its leave";
    EXPECT_TRUE(runUntil([&] { return other.staging->session()->getPlayerCount() == 1; }));
    EXPECT_EQ(other.vacated.size(), 1u);
}

/// A machine that joined and is left with no game (its host gone with nobody else there, or sent away because the
/// host has no place for it) leaves the set-up for the screen it came from and says why.
TEST_F(LeavingTheSetup, AMachineLeftWithoutAGameLeavesItAndSaysWhy) {
    const struct {
        const char* what;
        bool full;
        const char16_t* message;
    } cases[] = {
        {"the host left", false, u"The host has left, and nobody else is in the game."},
        {"no place", true, u"The game is full."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        other = OtherMachine{};
        other.full = each.full;
        joinTheOther();
        ASSERT_FALSE(HasFatalFailure());
        if (!each.full) {
            ASSERT_TRUE(runUntil([&] { return UI::NetworkGameSetup::current()->slotNames()[1] == u"Brisa"; }));
            other.staging.reset();
        }
        EXPECT_TRUE(runUntil([&] { return UI::NetworkGameSetup::current() == nullptr && shows("ErrorMessage"); }));
        EXPECT_EQ(message(), each.message);
        EXPECT_TRUE(shows("DirectConnectionScreen"));
        EXPECT_FALSE(shows("GameSetup"));
        other.staging.reset();
        if (auto* dialog = dynamic_cast<UI::ErrorMessage*>(screens->findScreen("ErrorMessage", false)))
            dialog->accept();
        game.runFrames(2);
    }
}

/// A start that this machine cannot take (here its rules are not installed), the host's as it arrives or this host's
/// own, leaves the set-up with the reason, and the session that the start handed over goes with it: the next game of
/// this machine does not run over it.
TEST_F(LeavingTheSetup, AStartThatCannotBeTakenLeavesTheSetupAndItsSession) {
    for (const bool hosting : {false, true}) {
        SCOPED_TRACE(hosting ? "its own start" : "the host's start");
        other = OtherMachine{};
        hosting ? hostForTheOther() : joinTheOther();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(runUntil([&] { return UI::NetworkGameSetup::current()->slotNames()[1] == u"Brisa"; }));
        if (hosting) {
            StagingArea& staging = UI::NetworkGameSetup::current()->staging();
            staging.setOptions(StagingOptions{});  // bytes that name no rules
            staging.startGame();
        } else {
            other.staging->startGame();  // a bare host's bytes name no rules
        }
        EXPECT_TRUE(runUntil([&] { return UI::NetworkGameSetup::current() == nullptr && shows("ErrorMessage"); }));
        EXPECT_EQ(message(), u"The game's rules are not installed.");
        EXPECT_TRUE(shows("DirectConnectionScreen"));
        EXPECT_FALSE(shows("GameSetup"));
        // Whichever machine started first handed its session over, the other's in its place: none is left.
        EXPECT_EQ(Net::gameSession(), nullptr);

        other.staging.reset();
        if (auto* dialog = dynamic_cast<UI::ErrorMessage*>(screens->findScreen("ErrorMessage", false)))
            dialog->accept();
        game.runFrames(2);
    }
}

/// The set-up's chat keeps its last lines; once it holds all that it keeps, each new line still shows at its end.
TEST_F(LeavingTheSetup, EveryNewChatLineShowsAlsoOnceTheChatKeepsAllItMay) {
    UI::NetworkGameSetup::open(Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true));
    UI::NetworkGameSetup* setup = UI::NetworkGameSetup::current();
    ASSERT_TRUE(setup);
    auto* list = Menus::findElement<UI::NewListBox>(*screens->findScreen("GameSetupChat", false), "lstChat");
    ASSERT_TRUE(list);
    const int kept = int(UI::NetworkGameSetup::kMostChatLines);
    for (int line = 1; line <= kept + 2; ++line) {
        const std::u16string said = u"line " + toWide(std::to_string(line));
        setup->sendChat(said);
        game.runFrames(1);
        ASSERT_GT(list->itemCount(), 0);
        EXPECT_TRUE(list->getItem(list->itemCount() - 1)->text().text().ends_with(said)) << line;
    }
    EXPECT_EQ(list->itemCount(), kept);
}

/// A lobby lost while its game is set up (the set-up hears it from the lobby) leaves no lobby screen to come back to:
/// Back leads to the choice of connection instead, with no lobby left.
TEST_F(LeavingTheSetup, BackAfterTheLobbyIsLostLeadsToTheChoiceOfConnection) {
    LobbyClient& client = *LobbyClient::current();
    ASSERT_TRUE(screens->loadScreen("data:ui/newui/network/network.lua", "LobbyScreen", "LobbyScreen", true));
    game.runFrames(1);
    client.setLobby(std::make_unique<LobbyLAN>());
    screens->showScreenByName("LobbyScreen", ScreenTransition::Transition);
    game.runFrames(2);
    ASSERT_TRUE(shows("LobbyScreen"));
    hostForTheOther();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(client.getListener(), UI::NetworkGameSetup::current());
    client.getListener()->disconnected(u"The lobby has gone.");
    game.runFrames(1);
    EXPECT_EQ(client.getLobby(), nullptr);
    EXPECT_EQ(message(), u"The lobby has gone.");
    if (auto* dialog = dynamic_cast<UI::ErrorMessage*>(screens->findScreen("ErrorMessage", false)))
        dialog->accept();
    game.runFrames(2);

    pressBack();
    EXPECT_TRUE(runUntil([&] { return UI::NetworkGameSetup::current() == nullptr && shows("ConnectionTypeScreen"); }));
    EXPECT_FALSE(shows("LobbyScreen"));
    EXPECT_FALSE(shows("GameSetup"));
}
