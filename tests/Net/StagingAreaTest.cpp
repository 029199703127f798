#include "Net/Staging/StagingArea.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Net/Staging/StagingSettings.h"
#include "Net/TestApplication.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"
#include "Support/Game/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

using namespace std::chrono_literals;

namespace {

Tessarel::Guid stagingApplication() {
    return testApplication(0x53, 0x5E);
}

Net::ContentFingerprint sameContent() {
    Net::ContentFingerprint content;
    content.add(MD5Hash{}, u"Velkaris2 v1.2");
    return content;
}

/// The owner of a staging area: gives the first free slot to a machine that joins, and notes what it hears.
struct Screen final : StagingArea::ICallbacks {
    StagingArea* staging = nullptr;
    std::vector<std::pair<int, std::u16string>> chat;
    std::vector<int> vacated;
    int optionsSeen = 0;
    bool starting = false;

    void initHostOptions(StagingOptions& options) override { options.bytes[40] = 0x07; }
    bool assignSlot(StagingSlot& slot) override {
        for (int index = 0; index < int(StagingArea::kSlots); ++index)
            if (staging->getOptions().bytes[std::size_t(index)] != StagingArea::kNetworkSlot) {
                slot.reset(index);
                return true;
            }
        return false;
    }
    void slotVacated(int slot) override { vacated.push_back(slot); }
    std::map<int, std::u16string> names;  // what the screen shows in each person's slot
    int migrations = 0;

    void slotChanged(const StagingSlot& slot, const std::u16string& name, bool, bool) override {
        names[slot.index()] = name;
        if (staging->session() && staging->session()->isHost() && !name.empty())
            staging->setSlot(slot);  // the host passes every person's record on to all, as the game setup does
    }
    void optionsChanged(const StagingOptions&) override { ++optionsSeen; }
    void gameStarting() override { starting = true; }
    void chatReceived(int slot, const std::u16string& text) override { chat.emplace_back(slot, text); }
    void hostMigrated() override { ++migrations; }
};

class Staging : public testing::Test {
protected:
    Staging() {
        Net::SessionDesc desc;
        desc.name = u"Lantern Reach";
        desc.maxPlayers = 6;
        desc.application = stagingApplication();
        auto hosted = std::make_unique<Net::Session>(sameContent(), desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
        const std::string address =
            "127.0.0.1:" + hosted->getLocalHostAddress().substr(hosted->getLocalHostAddress().rfind(':') + 1);
        auto joining = std::make_unique<Net::Session>(stagingApplication(), sameContent(), address, u"",
                                                      Net::PlayerInfo{u"Brannoc", {}});
        guestSession = joining.get();
        hostSession = hosted.get();
        host = std::make_unique<StagingArea>(std::move(hosted), hostScreen, 0);
        hostScreen.staging = host.get();
        guest = std::make_unique<StagingArea>(std::move(joining), guestScreen, 0);
        guestScreen.staging = guest.get();
        EXPECT_TRUE(runUntil([&] { return guest->getSlotOfPlayer(guestSession->getLocalPlayerId()) == 1; }));
    }

    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            host->update(0.01f);
            guest->update(0.01f);
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    /// Lets what is on its way arrive, when what is awaited is that nothing happens.
    void settle() {
        runUntil([] { return false; }, 200ms);
    }
    void sendFromGuest(std::vector<std::uint8_t> bytes) { guestSession->sendToAll(bytes.data(), bytes.size(), 0, 1); }

    Screen hostScreen, guestScreen;
    Net::Session* hostSession = nullptr;
    Net::Session* guestSession = nullptr;
    std::unique_ptr<StagingArea> host, guest;
};

std::vector<std::uint8_t> slotMessage(const StagingSlot& slot) {
    std::vector<std::uint8_t> bytes{StagingArea::kType, StagingArea::Slot};
    bytes.insert(bytes.end(), slot.bytes.begin(), slot.bytes.end());
    return bytes;
}

}  // namespace

TEST_F(Staging, TheHostHandsOutSlotsAndEveryMachineSeesTheSameOptionsAndSlots) {
    EXPECT_EQ(host->getSlotOfPlayer(hostSession->getLocalPlayerId()), 0);
    EXPECT_EQ(host->getSlotOfPlayer(guestSession->getLocalPlayerId()), 1);
    EXPECT_EQ(host->getSlotOfPlayer(0), -1);
    EXPECT_EQ(guest->getOptions(), host->getOptions());
    EXPECT_EQ(guest->getOptions().bytes[40], 0x07);  // what the host's screen filled in
    EXPECT_EQ(guest->getSlotPing(1), 0u);
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(guest->getSlot(slot), host->getSlot(slot)) << slot;

    guest->sendChat(u"ready", 0);
    ASSERT_TRUE(runUntil([&] { return !hostScreen.chat.empty(); }));
    EXPECT_EQ(hostScreen.chat[0], (std::pair<int, std::u16string>{1, u"ready"}));
    EXPECT_EQ(guestScreen.chat[0].first, 1);  // the sender sees its own line under its own slot

    host->startGame();
    EXPECT_TRUE(host->hasStarted());
    EXPECT_TRUE(hostScreen.starting);
    ASSERT_TRUE(runUntil([&] { return guestScreen.starting; }));
    EXPECT_EQ(host->session(), nullptr);
    EXPECT_EQ(guest->session(), nullptr);
    EXPECT_EQ(Net::gameSession(), guestSession);  // handed over: the one started last in this process
    EXPECT_EQ(guest->getOptions().token, host->getOptions().token);
    std::unique_ptr<Net::Session> taken = Net::takeGameSession();
    EXPECT_EQ(Net::gameSession(), nullptr);
}

// What arrives before a machine hears the start and is not the staging's own, as the content messages and first
// frame of a machine that heard it sooner, waits in the session for the game, in its order.
TEST_F(Staging, WhatOthersSendForTheGameBeforeTheStartArrivesIsKeptForIt) {
    const std::vector<std::vector<std::uint8_t>> early{{0x60, 0x00}, {0x60, 0x03, 0x01}, {0x80, 0x00, 0x00, 0x00}};
    for (const auto& bytes : early)
        hostSession->sendToAll(bytes.data(), bytes.size(), 0, 1);
    host->startGame();
    std::unique_ptr<Net::Session> hostGame = Net::takeGameSession();
    ASSERT_TRUE(runUntil([&] { return guestScreen.starting; }));
    ASSERT_EQ(Net::gameSession(), guestSession);
    std::vector<std::vector<std::uint8_t>> kept;
    for (Net::SessionEvent event; guestSession->poll(event);)
        if (event.kind == Net::SessionEventKind::Received && (event.data[0] & 0xFE) != StagingArea::kType)
            kept.push_back(event.data);  // the staging's own that came after the start are the game's to ignore
    EXPECT_EQ(kept, early);
    std::unique_ptr<Net::Session> guestGame = Net::takeGameSession();
}

// A machine that floods the set-up with long messages that are not the set-up's own has no more of them kept for the
// game than the session itself would hold, in bytes as in number: far fewer than as many short ones.
TEST_F(Staging, WhatIsKeptForTheGameBeforeTheStartIsBoundInBytes) {
    constexpr std::size_t kLong = 1000 * 1000;
    std::vector<Net::SessionEvent> flood;
    for (std::size_t sent = 0; sent < Net::kMostQueuedBytes / kLong + 8; ++sent)
        flood.push_back({Net::SessionEventKind::Received, guestSession->getLocalPlayerId(), 0,
                         std::vector<std::uint8_t>(kLong, 0x80)});
    // What the session hands on over many of the set-up's turns, each time within its own bound, all at once here.
    hostSession->putBack(std::move(flood));
    host->update(0.01f);
    host->startGame();
    std::unique_ptr<Net::Session> hostGame = Net::takeGameSession();
    std::size_t kept = 0;
    for (Net::SessionEvent event; hostSession->poll(event);)
        if (event.kind == Net::SessionEventKind::Received && event.data.size() == kLong)
            kept += kLong;
    EXPECT_LE(kept, Net::kMostQueuedBytes);
    EXPECT_GT(kept, Net::kMostQueuedBytes / 2);
}

TEST_F(Staging, AClientChangesItsOwnSlotAloneAndNeitherOptionsNorTheStartNorAMachine) {
    // Options and the start come from the host alone.
    std::vector<std::uint8_t> options{StagingArea::kType, StagingArea::Options};
    options.resize(StagingArea::kOptionsMessageBytes, 0x01);
    sendFromGuest(options);
    std::vector<std::uint8_t> start{StagingArea::kType, StagingArea::Start};
    start.resize(StagingArea::kStartMessageBytes, 0x01);
    sendFromGuest(start);

    // Another's slot, its own slot given to the host's machine, a slot out of range.
    StagingSlot hostsSlot = host->getSlot(0);
    hostsSlot.bytes[2] = 0x55;
    sendFromGuest(slotMessage(hostsSlot));
    StagingSlot given = host->getSlot(1);
    given.setMachine(hostSession->getLocalPlayerId());  // which would make the host drop itself, or a victim
    sendFromGuest(slotMessage(given));
    StagingSlot beyond = host->getSlot(1);
    beyond.bytes[0] = 0x07;
    sendFromGuest(slotMessage(beyond));

    // Its own slot, with a badge that leads out of the badge folders: kept, but with the stock badge.
    StagingSlot own = host->getSlot(1);
    own.bytes[2] = 0x42;
    own.bytes[StagingSlot::kBadgeOffset] = 1;
    const std::string escape = "..\\..\\x.tga";
    std::ranges::copy(escape, own.bytes.begin() + StagingSlot::kBadgeOffset + 1);
    sendFromGuest(slotMessage(own));
    ASSERT_TRUE(runUntil([&] { return host->getSlot(1).bytes[2] == 0x42; }));

    EXPECT_FALSE(host->hasStarted());
    EXPECT_NE(host->getOptions().bytes[40], 0x01);
    EXPECT_EQ(host->getSlot(0).bytes[2], 0);
    EXPECT_EQ(host->getSlot(1).machine(), guestSession->getLocalPlayerId());
    EXPECT_EQ(hostSession->getPlayerCount(), 2u);
    StagingSlot stock;
    stock.reset(1);
    EXPECT_TRUE(std::equal(host->getSlot(1).bytes.begin() + StagingSlot::kBadgeOffset,
                           host->getSlot(1).bytes.begin() + StagingSlot::kMachineOffset,
                           stock.bytes.begin() + StagingSlot::kBadgeOffset));

    // A machine that holds no slot does not chat; one that left is not heard any more.
    host->sendChat(u"to all", 0);
    ASSERT_TRUE(runUntil([&] { return !guestScreen.chat.empty(); }));
    EXPECT_EQ(guestScreen.chat[0].first, 0);
    host->kickPlayer(guestSession->getLocalPlayerId());
    ASSERT_TRUE(runUntil([&] { return !hostScreen.vacated.empty(); }));
    EXPECT_EQ(hostScreen.vacated, std::vector<int>{1});
    EXPECT_EQ(host->getSlot(1).machine(), 0u);
}

/// A third machine joins while the first guest looks away: the host's record of its slot reaches that guest before the
/// guest has met the machine, and the guest names it once they meet. Then the host leaves: the first guest hosts, a
/// fourth machine joins it there, and the new host starts the game for all.
TEST_F(Staging, AMachineMetLateIsNamedInItsSlotAndTheNextHostStartsTheGame) {
    Screen thirdScreen;
    auto joining = std::make_unique<Net::Session>(
        stagingApplication(), sameContent(),
        "127.0.0.1:" + hostSession->getLocalHostAddress().substr(hostSession->getLocalHostAddress().rfind(':') + 1),
        u"", Net::PlayerInfo{u"Corwen", {}});
    Net::Session* thirdSession = joining.get();
    StagingArea third(std::move(joining), thirdScreen, 0);
    thirdScreen.staging = &third;
    const auto until = [&](const std::function<bool()>& done, bool withGuest) {
        for (const auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
            if (host)
                host->update(0.01f);
            if (withGuest)
                guest->update(0.01f);
            third.update(0.01f);
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    };
    ASSERT_TRUE(until([&] { return host->getSlotOfPlayer(thirdSession->getLocalPlayerId()) == 2; }, false));
    ASSERT_TRUE(until([&] { return guestScreen.names[2] == u"Corwen" && thirdScreen.names[1] == u"Brannoc"; }, true));

    host.reset();  // the host's program ends
    ASSERT_TRUE(until([&] { return guestScreen.migrations == 1 && thirdScreen.migrations == 1; }, true));
    EXPECT_TRUE(guestSession->isHost());
    EXPECT_EQ(guestScreen.vacated, std::vector<int>{0});

    // A machine that comes now joins the new host and is given a place.
    Screen fourthScreen;
    auto late = std::make_unique<Net::Session>(
        stagingApplication(), sameContent(),
        "127.0.0.1:" + guestSession->getLocalHostAddress().substr(guestSession->getLocalHostAddress().rfind(':') + 1),
        u"", Net::PlayerInfo{u"Dessa", {}});
    Net::Session* fourthSession = late.get();
    StagingArea fourth(std::move(late), fourthScreen, 0);
    fourthScreen.staging = &fourth;
    ASSERT_TRUE(until(
        [&] {
            fourth.update(0.01f);
            return guest->getSlotOfPlayer(fourthSession->getLocalPlayerId()) >= 0;
        },
        true));
    guest->startGame();
    EXPECT_TRUE(guestScreen.starting);
    // Each machine's program keeps the session of its own game; in this one process they are taken one by one.
    std::vector<std::unique_ptr<Net::Session>> games;
    games.push_back(Net::takeGameSession());
    for (auto [staging, screen] : {std::pair{&third, &thirdScreen}, std::pair{&fourth, &fourthScreen}}) {
        for (const auto end = std::chrono::steady_clock::now() + 5s;
             !screen->starting && std::chrono::steady_clock::now() < end;)
            staging->update(0.01f);
        ASSERT_TRUE(screen->starting);
        EXPECT_EQ(staging->getOptions().token, guest->getOptions().token);
        games.push_back(Net::takeGameSession());
    }
}

TEST(StagingSettings, EveryMachineDerivesTheSameSettingsFromTheBytesAndBytesThatCannotBePlayedAreRefused) {
    TestApp app;
    ASSERT_TRUE(app.start()) << app.error();
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    GameSettings& settings = *GameSettings::i();
    const LevelDescription* level = LevelManager::instance()->findLevelByName(LevelKind::Skirmish, "crossroads");
    ASSERT_NE(level, nullptr);
    settings.setLevel(level->digest, 3);
    settings.setHumanSlot(0, 1, 0, u"Ysolde", 5);
    settings.setComputerSlot(1, 2, 1, u"Computer", 5, 3);
    settings.setHumanSlot(2, 2, 1, u"Brannoc", 9);
    settings.getPlayerInfo(2)->baseColour = {10, 20, 30};
    settings.getPlayerInfo(2)->badge.setFromPath("profiles:badges\\wolf.tga");
    settings.setSyncCheckingLevel(3);
    settings.setAlliedVictory(true);
    settings.setRandomSeed(4321);

    StagingOptions options;
    StagingSettings::Slots slots{};
    StagingSettings::fromSettings(settings, {5, 5, 9, 0, 0, 0}, options, slots);
    const auto names = [](std::uint32_t machine) { return machine == 5 ? u"Ysolde" : u"Brannoc"; };
    ASSERT_EQ(StagingSettings::apply(options, slots, 5, names), std::nullopt);
    const GameSettings& derived = *GameSettings::i();
    EXPECT_EQ(derived.getGameRubric(), GameRubric::Multiplayer);
    EXPECT_EQ(derived.getLevel(), level->digest);
    EXPECT_EQ(derived.getPlayerCount(), 3);
    EXPECT_EQ(derived.getRandomSeed(), 4321);
    EXPECT_EQ(derived.getSyncCheckingLevel(), 3);
    EXPECT_TRUE(derived.getAlliedVictory());
    EXPECT_EQ(derived.getPlayerType(1), PlayerType::Computer);
    EXPECT_EQ(derived.getPlayerInfo(1)->cpuLevel, 3);
    EXPECT_EQ(derived.getPlayerInfo(1)->machineId, 5);
    EXPECT_EQ(derived.getPlayerInfo(2)->name, u"Brannoc");
    EXPECT_EQ(derived.getPlayerInfo(2)->machineId, 9);
    EXPECT_EQ(derived.getPlayerInfo(2)->race, 2);
    EXPECT_EQ(derived.getPlayerInfo(2)->team, 1);
    EXPECT_EQ(derived.getPlayerInfo(2)->baseColour, (GamePlayerInfo::Colour{10, 20, 30}));
    EXPECT_EQ(derived.getPlayerInfo(2)->badge.getPath(), "profiles:badges\\wolf.tga");

    struct Broken {
        const char* what;
        std::function<void(StagingOptions&, StagingSettings::Slots&)> damage;
    };
    const Broken broken[] = {
        {"no players", [](StagingOptions& o, StagingSettings::Slots&) { o.bytes[38] = 0; }},
        {"seven players", [](StagingOptions& o, StagingSettings::Slots&) { o.bytes[38] = 7; }},
        {"unknown rules", [](StagingOptions& o, StagingSettings::Slots&) { o.bytes[22] ^= 0xFF; }},
        {"a sync level", [](StagingOptions& o, StagingSettings::Slots&) { o.bytes[39] = 9; }},
        {"a choice", [](StagingOptions& o, StagingSettings::Slots&) { o.bytes[41] = 200; }},
        {"a race", [](StagingOptions&, StagingSettings::Slots& s) { s[2].bytes[0] |= 0x78; }},
        {"a slot's index", [](StagingOptions&, StagingSettings::Slots& s) { s[2].bytes[0] = 0x01; }},
        {"a person without a machine", [](StagingOptions&, StagingSettings::Slots& s) { s[2].setMachine(0); }},
    };
    for (const Broken& each : broken) {
        StagingOptions damagedOptions = options;
        StagingSettings::Slots damagedSlots = slots;
        each.damage(damagedOptions, damagedSlots);
        EXPECT_NE(StagingSettings::apply(damagedOptions, damagedSlots, 5, names), std::nullopt) << each.what;
        EXPECT_EQ(GameSettings::i()->getPlayerInfo(2)->name, u"Brannoc") << each.what;
    }
}
