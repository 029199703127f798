#include "NetworkPlay.h"

#include "App/Match.h"
#include "App/Session/GameObj.h"
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Net/NetworkMessages.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "Net/Staging/StagingArea.h"
#include "Net/Staging/StagingSettings.h"
#include "Platform/Timer.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "Tessarel/Relay.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(5);
constexpr auto kMeetingTime = std::chrono::seconds(120);
/// After the last machine has its slot, for the slots and options to reach every machine before the start.
constexpr auto kSettleTime = std::chrono::milliseconds(300);
constexpr float kTickSeconds = 0.005f;

/// Prints the network's messages, localised, to the standard error stream.
void printMessage(const Net::NetworkMessage& message) {
    const std::string text =
        Localizer::LocString2String(Localizer::ConvertLocIDToLocalized(Localizer::LocID(message.textId)));
    std::fprintf(stderr, "vkr-match: network message %d: %s\n", message.textId, text.c_str());
    for (std::size_t entry = 0; entry < std::max(message.localNames.size(), message.hostNames.size()); ++entry) {
        const auto name = [&](const std::vector<std::u16string>& names) {
            return entry < names.size() ? Localizer::LocString2String(names[entry]) : std::string("-");
        };
        std::fprintf(stderr, "  %s | %s\n", name(message.localNames).c_str(), name(message.hostNames).c_str());
    }
}

/// Owns what the game setup would: it knows what the slots mean, and settles the game when it starts.
class Meeting final : public StagingArea::ICallbacks {
public:
    StagingOptions initialOptions;
    StagingSettings::Slots initialSlots{};
    StagingArea* staging = nullptr;
    bool started = false;
    std::optional<std::string> error;

    void initHostOptions(StagingOptions& options) override { options = initialOptions; }
    bool assignSlot(StagingSlot& slot) override {
        // A machine that joins takes the first slot that a computer would otherwise play.
        for (std::size_t index = 0; index < StagingArea::kSlots; ++index) {
            const auto kind = static_cast<StagingSettings::SlotKind>(staging ? staging->getOptions().bytes[index] : 0);
            if (kind == StagingSettings::SlotKind::Computer) {
                slot = initialSlots[index];
                return true;
            }
        }
        return false;
    }
    void slotVacated(int) override {}
    void slotChanged(const StagingSlot&, const std::u16string&, bool, bool) override {}
    void optionsChanged(const StagingOptions&) override {}
    void gameStarting() override {
        started = true;
        Net::Session* session = Net::gameSession();
        StagingSettings::Slots slots{};
        for (std::size_t index = 0; index < StagingArea::kSlots; ++index)
            slots[index] = staging->getSlot(int(index));
        error = StagingSettings::apply(staging->getOptions(), slots, session->getHostPlayerId(),
                                       [&](std::uint32_t machine) { return session->getPlayerName(machine); });
    }
    void chatReceived(int, const std::u16string&) override {}
    void hostMigrated() override {}

    int countNetworkSlots() const {
        int count = 0;
        for (std::size_t index = 0; index < StagingArea::kSlots; ++index)
            count += staging->getOptions().bytes[index] == StagingArea::kNetworkSlot;
        return count;
    }
};

/// The test relay on both sides of this machine: one towards the host, one in front of this machine's own port, at
/// which the other players reach it. So every link of a game between several machines passes a bad network.
std::unique_ptr<Tessarel::Relay> g_towardsHost;
std::unique_ptr<Tessarel::Relay> g_inbound;
std::atomic<bool> g_relayRunning{false};
std::thread g_relayThread;

Tessarel::LinkSimulation parseRelay(const std::string& text) {
    const std::vector<std::string> parts = splitText(text, ",");
    std::optional<int> values[3];
    for (std::size_t part = 0; part < 3 && part < parts.size(); ++part)
        values[part] = tryParseInt(parts[part]);
    if (parts.size() != 3 || !values[0] || !values[1] || !values[2] || *values[0] < 0 || *values[1] < 0 ||
        *values[2] < 0 || *values[2] > 100)
        throw std::runtime_error("--relay needs DELAY,JITTER,LOSS in milliseconds and percent, not '" + text + "'.");
    return {.delayMs = std::uint32_t(*values[0]),
            .jitterMs = std::uint32_t(*values[1]),
            .lossPercent = std::uint32_t(*values[2]),
            .seed = 7};
}

std::uint16_t portOf(const std::string& address) {
    const std::size_t colon = address.rfind(':');
    const std::optional<int> port = colon == address.npos ? std::nullopt : tryParseInt(address.substr(colon + 1));
    if (!port || *port <= 0 || *port > 65535)
        throw std::runtime_error("--join needs ADDRESS:PORT, not '" + address + "'.");
    return std::uint16_t(*port);
}

/// Puts the test relays around this machine, and returns the address to join. The inbound one learns its target
/// once the session has a port (setTargetPort).
std::string startRelay(const std::string& address, const std::string& link) {
    Tessarel::LinkSimulation simulation = parseRelay(link);
    g_towardsHost = std::make_unique<Tessarel::Relay>(portOf(address), simulation);
    simulation.seed += 1;  // the two directions lose different datagrams
    g_inbound = std::make_unique<Tessarel::Relay>(0, simulation);
    g_relayRunning = true;
    g_relayThread = std::thread([] {
        while (g_relayRunning) {
            g_towardsHost->service();
            g_inbound->service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    return "127.0.0.1:" + std::to_string(g_towardsHost->port());
}

void meet(StagingArea& staging, Meeting& meeting, const std::function<bool()>& readyToStart) {
    const Clock::time_point end = Clock::now() + kMeetingTime;
    std::optional<Clock::time_point> settled;
    while (!meeting.started) {
        if (Clock::now() > end)
            throw std::runtime_error("The other machines did not come in time.");
        staging.update(kTickSeconds);
        if (staging.session() && staging.session()->isHost() && readyToStart()) {
            if (!settled)
                settled = Clock::now() + kSettleTime;
            else if (Clock::now() > *settled)
                staging.startGame();
        }
        std::this_thread::sleep_for(kTick);
    }
    if (meeting.error)
        throw std::runtime_error("The staging area's settings cannot be played: " + *meeting.error);
}

std::unique_ptr<Net::Session> connect(const std::string& address) {
    const std::uint16_t port = portOf(address);
    Net::SessionConnector connector(toWide(address.substr(0, address.rfind(':'))), port, nullptr, u"Joiner");
    if (g_inbound)
        connector.setAdvertisedPort(g_inbound->port());
    // The other machines may reach this one before its own join is done: the relay in front of it learns where it
    // listens as soon as the session has a port.
    bool aimed = !g_inbound;
    while (!connector.tick(5)) {
        if (!aimed && connector.session()) {
            g_inbound->setTargetPort(portOf(connector.session()->getLocalHostAddress()));
            aimed = true;
        }
        std::this_thread::sleep_for(kTick);
    }
    std::unique_ptr<Net::Session> session = connector.takeSession();
    if (!session)
        throw std::runtime_error(strFormat("The game could not be joined (message %d).", connector.failureText()));
    if (!aimed)
        g_inbound->setTargetPort(portOf(session->getLocalHostAddress()));
    return session;
}

}  // namespace

void startNetworkMatch(Match& match, const NetworkSetup& network, const std::string& level) {
    Net::setMessageHandler(&printMessage);
    Meeting meeting;
    std::unique_ptr<Net::Session> session;
    if (network.hostPort) {
        match.prepare(level);
        std::array<std::uint32_t, StagingArea::kSlots> machines{};
        session = Net::hostSession(u"vkr-match", nullptr, u"Host", false);
        if (!session)
            throw std::runtime_error("The game could not be hosted.");
        machines.fill(session->getLocalPlayerId());
        StagingSettings::fromSettings(*GameSettings::i(), machines, meeting.initialOptions, meeting.initialSlots);
        std::fprintf(stderr, "vkr-match: hosting at %s\n", session->getLocalHostAddress().c_str());
    } else {
        const std::string address =
            network.relay ? startRelay(network.joinAddress, *network.relay) : network.joinAddress;
        session = connect(address);
    }
    Net::Session* borrowed = session.get();
    StagingArea staging(std::move(session), meeting, 0);
    meeting.staging = &staging;
    if (network.hostPort)  // the slots of the computer players, which no machine's arrival fills
        for (const StagingSlot& slot : meeting.initialSlots)
            if (meeting.initialOptions.bytes[std::size_t(slot.index())] != StagingArea::kNetworkSlot)
                staging.setSlot(slot);
    meet(staging, meeting, [&] {
        return int(borrowed->getPlayerCount()) == network.clients + 1 &&
               meeting.countNetworkSlots() == network.clients + 1;
    });
    // Shorter ticks than steps, so that no tick runs two frames and every frame's checksum is seen. Paced by the wall,
    // each tick is given the time that has passed instead.
    const std::chrono::duration<float> tick(0.25f / Universe::getUpdateRate());
    match.headless().setFrameTime(network.pace ? std::chrono::microseconds::zero()
                                               : std::chrono::round<std::chrono::microseconds>(tick));
    Task::setFixedFrameTime(tick.count());
    std::fprintf(stderr, "vkr-match: the game is set up; its level loads\n");
    match.startSettled();
    if (GameObj* game = GameObj::i())
        game->giveLocalPlayerToCpu();
}

void WallClockPace::beforeTick() {
    const Clock::time_point now = Clock::now();
    if (!m_given)
        m_given = now;
    const float quarterStep = 0.25f / Universe::getUpdateRate();
    std::chrono::duration<float> owed = now - *m_given;
    if (owed.count() < quarterStep * 0.05f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        owed = Clock::now() - *m_given;
    }
    const auto piece = std::chrono::round<std::chrono::microseconds>(
        std::chrono::duration<float>(std::min(owed.count(), quarterStep)));
    *m_given += piece;
    Plat::Clock::advance(piece);
    Task::setFixedFrameTime(std::chrono::duration<float>(piece).count());
}

void stopRelay() {
    Net::awaitClosedSessions();  // the other machines hear its leave through the relays
    g_relayRunning = false;
    if (g_relayThread.joinable())
        g_relayThread.join();
    for (const auto& [relay, side] :
         {std::pair{g_towardsHost.get(), "towards the host"}, std::pair{g_inbound.get(), "from the other machines"}})
        if (relay)
            std::fprintf(stderr, "vkr-match: relay %s passed %u datagrams, lost %u, %u overtaken\n", side,
                         relay->passed(), relay->lost(), relay->overtaken());
    g_towardsHost.reset();
    g_inbound.reset();
}
