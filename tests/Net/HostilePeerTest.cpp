// A real game in lockstep on this machine against a peer that sends whatever it likes.

#include "App/Match.h"
#include "App/Session/GameObj.h"
#include "Net/Lockstep/P2PNetwork.h"
#include "Net/Lockstep/StartBarrier.h"
#include "Net/Orders/PlayerOrders.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Net/TestApplication.h"
#include "Orvask/ByteWriter.h"
#include "Rules/Players/Player.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Sob/Sob.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<std::uint8_t>;

Tessarel::Guid hostileApplication() {
    return testApplication(0x48, 0x99);
}

/// The peer: it mirrors the host's sync words, so that the vote keeps it, and puts what it likes into its frames.
class Peer {
public:
    explicit Peer(std::unique_ptr<Net::Session> session) : m_session(std::move(session)) {}

    Net::Session& session() { return *m_session; }
    std::uint32_t id() const { return m_session->getLocalPlayerId(); }

    /// Takes the host's frames, and sends each of its own once the host's of that number is here.
    void service() {
        for (Net::SessionEvent event; m_session->poll(event);) {
            const Bytes& bytes = event.data;
            if (event.kind != Net::SessionEventKind::Received || bytes.size() < 4 || (bytes[0] & 0x80) == 0)
                continue;
            // Frames go unordered: each by the sequence in its trailer.
            const auto sequence = m_sent + std::size_t(std::int8_t(bytes[bytes.size() - 2] - std::uint8_t(m_sent)));
            m_hostWords[sequence] = {bytes[0], bytes[1]};
        }
        while (m_hostWords.count(m_sent) != 0 && m_sent < m_silentFrom) {
            ByteWriter writer;
            const std::uint8_t wrong = m_sent >= m_wrongWordFrom ? 0x01 : 0x00;  // another word, still a frame's
            writer.writeAll(m_hostWords[m_sent][0], std::uint8_t(m_hostWords[m_sent][1] ^ wrong));
            for (const auto& order : ordersFor(m_sent))
                order->write(writer);
            writer.writeAll(std::uint8_t(m_sent), std::uint8_t(0));
            send(writer.bytes());
            if (m_sent == m_twiceAt) {
                Bytes other = writer.bytes();
                other.insert(other.end() - 2, {0x5A, 0x20, 0x00});  // the same frame with another order in it
                send(other);
            }
            ++m_sent;
        }
        if (m_sent == m_leaveAt && !std::exchange(m_saidLeaving, true)) {
            ByteWriter leaving;
            leaving.writeAll(P2PNetwork::kLeavingType, std::uint8_t(0),
                             m_claimedFrames.value_or(std::uint32_t(m_sent)));
            send(leaving.bytes());
        }
    }
    void send(const Bytes& bytes) { m_session->sendToAll(bytes.data(), bytes.size(), 1, 1); }

    std::function<std::vector<std::unique_ptr<Order>>(std::size_t frame)> ordersFor = [](std::size_t) {
        return std::vector<std::unique_ptr<Order>>{};
    };
    std::size_t m_twiceAt = SIZE_MAX;
    /// From this frame on its sync words are not the host's, as those of a machine whose game has gone its own way.
    std::size_t m_wrongWordFrom = SIZE_MAX;
    std::size_t m_silentFrom = SIZE_MAX;
    /// Says there that it leaves, as a program leaving the game does, and sends nothing more; its connection stays.
    std::size_t m_leaveAt = SIZE_MAX;
    /// The frames that it says it sent, when not the true count.
    std::optional<std::uint32_t> m_claimedFrames;

private:
    bool m_saidLeaving = false;
    std::unique_ptr<Net::Session> m_session;
    std::map<std::size_t, std::array<std::uint8_t, 2>> m_hostWords;
    std::size_t m_sent = 0;
};

class HostilePeer : public testing::Test {
protected:
    explicit HostilePeer(const std::string& level = "duel", int players = 0, bool record = false) {
        files.write("mod/keeper.txt", "");
        files.write("mod/idle.lua", "function OnInit() end");  // nobody wins or loses by the rules
        MatchSetup setup;
        setup.players = players;
        setup.humans = 2;
        setup.record = record;
        setup.commandLine = {
            "-datapath",  builtDataFolder().string(), "-noInt3", "-scriptFile", "data:idle.lua", "-moddatapath",
            files / "mod"};
        match.emplace(files.path(), setup);
        match->prepare(level);

        Net::SessionDesc desc;
        desc.name = u"Lantern Reach";
        desc.maxPlayers = 6;
        desc.application = hostileApplication();
        Net::ContentFingerprint content;
        content.add(MD5Hash{}, u"Velkaris2 v1.2");
        auto host = std::make_unique<Net::Session>(content, desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
        const std::string address =
            "127.0.0.1:" + host->getLocalHostAddress().substr(host->getLocalHostAddress().rfind(':') + 1);
        peer.emplace(std::make_unique<Net::Session>(hostileApplication(), content, address, u"",
                                                    Net::PlayerInfo{u"Mallory", {}}));
        const auto end = std::chrono::steady_clock::now() + 5s;
        while ((host->getPlayerCount() < 2 || peer->session().getPlayerCount() < 2) &&
               std::chrono::steady_clock::now() < end) {
            host->pump();
            peer->session().pump();
            std::this_thread::sleep_for(1ms);
        }
        GameSettings& settings = *GameSettings::i();
        settings.setGameRubric(GameRubric::Multiplayer);
        settings.setHumanSlot(0, 1, 0, u"Ysolde", int(host->getLocalPlayerId()));
        settings.setHumanSlot(1, 2, 1, u"Mallory", int(peer->id()));
        hostSession = host.get();
        Net::holdGameSession(std::move(host));
        // As a machine does: it has all the content it needs, then it starts. The two messages are the same bytes.
        for (int message = 0; message < 2; ++message)
            peer->session().sendToAll(Net::kStartMessage, sizeof Net::kStartMessage, 0, 1);
    }
    ~HostilePeer() override { match.reset(); }

    /// The peer's transport answers while the host loads the game, which takes longer than the transport waits.
    void start() {
        std::atomic<bool> loading{true};
        std::thread answering([&] {
            while (loading) {
                peer->session().pump();
                std::this_thread::sleep_for(1ms);
            }
        });
        match->startSettled();
        loading = false;
        answering.join();
    }
    /// Waits until the silent peer is shown lagging, drops it, and plays on.
    void dropsTheSilentPeer();
    /// Plays until the game has run that many frames.
    void playTo(int frame) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (match->getFrame() < frame && std::chrono::steady_clock::now() < end && match->step()) {
            peer->service();
            std::this_thread::sleep_for(1ms);
        }
    }
    const Player& player(int index) const { return *Universe::instance().getPlayer(index); }
    /// Ships of the player that are not dying.
    std::size_t ships(int index) const {
        std::size_t count = 0;
        for (const Sob* ship : player(index).getOwnedShips())
            count += !ship->isDead();
        return count;
    }

    TempFolder files;
    std::optional<Match> match;
    std::optional<Peer> peer;
    Net::Session* hostSession = nullptr;  // the game's, while it holds it
};

}  // namespace

TEST_F(HostilePeer, OrdersForAnotherMachinesPlayerAndSessionOrdersInsideFramesTakeNoEffect) {
    peer->ordersFor = [](std::size_t frame) {
        std::vector<std::unique_ptr<Order>> orders;
        if (frame == 20) {
            orders.push_back(std::make_unique<SurrenderOrder>(0));  // the host's player
            orders.push_back(std::make_unique<PauseOrder>(1));
            orders.push_back(std::make_unique<DropPlayerOrder>(1, 1));
        }
        if (frame == 40)
            orders.push_back(std::make_unique<SurrenderOrder>(1));  // its own: that one counts
        return orders;
    };
    start();
    ASSERT_NE(P2PNetwork::current(), nullptr);
    ASSERT_TRUE(GameObj::i()->hasSession());
    const std::size_t hostShips = ships(0);
    const std::size_t peerShips = ships(1);
    ASSERT_GT(hostShips, 0u);
    ASSERT_GT(peerShips, 0u);

    // Also from outside the frames: a drop of the host, sent as if by the host's own player.
    ByteWriter drop;
    DropPlayerOrder(0, 1).write(drop);
    peer->send(drop.bytes());
    playTo(35);
    ASSERT_GE(match->getFrame(), 35);
    EXPECT_FALSE(Universe::instance().isPaused());
    EXPECT_TRUE(player(0).isAlive());
    EXPECT_GE(ships(0), hostShips);
    EXPECT_TRUE(P2PNetwork::current()->frames().has(peer->id())) << match->getFrame();

    playTo(60);
    ASSERT_GT(match->getFrame(), 40);
    EXPECT_EQ(ships(1), 0u);  // its own surrender ran
    EXPECT_TRUE(player(0).isAlive());
}

TEST_F(HostilePeer, APeerOutOfStepIsPlayedOnWithoutAndTheHostWritesItsSideOfTheDivergence) {
    peer->m_wrongWordFrom = 20;
    start();
    playTo(40);
    ASSERT_GE(match->getFrame(), 40);
    EXPECT_FALSE(P2PNetwork::current()->frames().has(peer->id()));
    EXPECT_FALSE(player(1).isAlive());
    EXPECT_TRUE(player(0).isAlive());
    std::vector<std::string> dumps;  // in the player's folder of the match
    if (std::filesystem::is_directory(files / "bin/SyncError"))
        for (const auto& entry : std::filesystem::directory_iterator(files / "bin/SyncError"))
            dumps.push_back(entry.path().filename().string());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0].starts_with("sync-00000020-saveDetGameOutOfSync-")) << dumps[0];  // at the vote, once
}

TEST_F(HostilePeer, AFrameSentTwiceWithOtherOrdersMakesTheHostDisconnectTheSender) {
    peer->m_twiceAt = 10;
    start();
    playTo(60);
    ASSERT_GE(match->getFrame(), 30);
    EXPECT_FALSE(P2PNetwork::current() && P2PNetwork::current()->frames().has(peer->id()));
    EXPECT_TRUE(player(0).isAlive());
    EXPECT_FALSE(player(1).isAlive());  // played to its last frame that the host holds, then killed
}

TEST_F(HostilePeer, APeerThatFallsSilentLagsAndTheHostDropsItAndGoesOn) {
    peer->m_silentFrom = 20;
    dropsTheSilentPeer();
}

/// Saying that it leaves after frames that it never sends spares a peer the lagging screen for a few seconds only.
TEST_F(HostilePeer, APeerThatSaysItLeavesAndFallsSilentLagsAllTheSameAndIsDropped) {
    peer->m_silentFrom = peer->m_leaveAt = 20;
    peer->m_claimedFrames = 10000;
    dropsTheSilentPeer();
}

void HostilePeer::dropsTheSilentPeer() {
    start();
    // The game waits, and after a while shows the peer lagging.
    const auto end = std::chrono::steady_clock::now() + 20s;
    const auto lagging = [&] {
        const std::vector<int>& machines = GameObj::i()->getLaggingMachines();
        return std::ranges::find(machines, int(peer->id())) != machines.end();
    };
    while (!lagging() && std::chrono::steady_clock::now() < end && match->step()) {
        peer->service();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(lagging());
    const int stuck = match->getFrame();
    EXPECT_LE(stuck, 21);
    EXPECT_TRUE(player(1).isAlive());

    GameObj::i()->dropPlayer(int(peer->id()));
    playTo(stuck + 20);
    EXPECT_GE(match->getFrame(), stuck + 20);
    EXPECT_FALSE(player(1).isAlive());
    EXPECT_TRUE(player(0).isAlive());
}

/// A machine that leaves says how many frames it sent: the host plays them and goes on at once, without waiting for
/// its connection to close (the peer here keeps it open) or showing it lagging. Its players die at that agreed frame,
/// unless the game already has its outcome (here a game that plays on behind it): leaving a finished game is no defeat.
class LeavingPeer : public HostilePeer, public testing::WithParamInterface<bool> {};

TEST_P(LeavingPeer, IsPlayedToItsLastFrameWithoutWaitingAndLosesOnlyAGameWithoutOutcome) {
    const bool finished = GetParam();
    peer->m_silentFrom = peer->m_leaveAt = 30;
    start();
    if (finished) {
        GameObj::i()->setWinLoseEnabled(false);
        GameObj::i()->setGameOverResult(true);
    }
    bool lagged = false;
    const auto end = std::chrono::steady_clock::now() + 40s;  // a loaded machine takes long, a stalled one longer
    while (match->getFrame() < 60 && std::chrono::steady_clock::now() < end && match->step()) {
        peer->service();
        lagged = lagged || !GameObj::i()->getLaggingMachines().empty();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GE(match->getFrame(), 60);
    EXPECT_FALSE(lagged) << match->getFrame();
    EXPECT_FALSE(P2PNetwork::current()->frames().has(peer->id()));
    EXPECT_TRUE(player(0).isAlive());
    EXPECT_EQ(player(1).isAlive(), finished);
    EXPECT_EQ(ships(1) > 0, finished);
}

INSTANTIATE_TEST_SUITE_P(HostilePeer, LeavingPeer, testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterTheOutcome" : "DuringTheGame"; });

/// The peer's machine plays a computer player in a slot before its person's, as one does that took the computer
/// players over from a host that has gone.
class PeerWithAComputerPlayer : public HostilePeer {
protected:
    PeerWithAComputerPlayer() : HostilePeer("crossroads", 3, true) {
        GameSettings& settings = *GameSettings::i();
        settings.setComputerSlot(1, 2, 1, u"Drone", int(peer->id()), 2);
        settings.setHumanSlot(2, 1, 2, u"Mallory", int(peer->id()));
    }
    std::vector<bool> alive() const { return {player(0).isAlive(), player(1).isAlive(), player(2).isAlive()}; }
};

// The machine that leaves loses its person's player, not the first slot it holds: the computer player plays on, now
// for the machines that remain. The recording, which every machine plays alike, replays the same deaths.
TEST_F(PeerWithAComputerPlayer, LeavingKillsThePlayerOfItsPersonAndSparesItsComputerPlayer) {
    peer->m_silentFrom = peer->m_leaveAt = 30;
    start();
    playTo(60);
    ASSERT_GE(match->getFrame(), 60);
    EXPECT_FALSE(P2PNetwork::current()->frames().has(peer->id()));
    EXPECT_EQ(alive(), (std::vector<bool>{true, true, false}));
    EXPECT_GT(ships(1), 0u);
    EXPECT_EQ(ships(2), 0u);

    match->end();
    match->saveRecording(files / "game.rec");
    match->replay(files / "game.rec");
    while (match->step()) {
    }
    EXPECT_EQ(alive(), (std::vector<bool>{true, true, false}));
}

/// The host that quits goes on at once: its transport takes its leave in the background, while the peer, which answers
/// nothing meanwhile, still hears all that the host's game said on its way out, more than the link carries before the
/// peer answers, its last word that it leaves among it, and then that the host has gone.
TEST_F(HostilePeer, AHostThatQuitsGoesOnAtOnceAndThePeerStillHearsItsLeave) {
    start();
    playTo(20);
    ASSERT_GE(match->getFrame(), 20);
    const auto hostId = std::uint32_t(GameSettings::i()->getPlayerInfo(0)->machineId);
    constexpr std::size_t kLastWords = 64;
    const Bytes lastWord(8192, 0x42);
    for (std::size_t word = 0; word < kLastWords; ++word)
        ASSERT_TRUE(hostSession->sendToAll(lastWord.data(), lastWord.size(), 0, 1));
    const auto quitting = std::chrono::steady_clock::now();
    match->end();
    const auto quitTook = std::chrono::steady_clock::now() - quitting;
    EXPECT_FALSE(GameObj::exists());

    std::size_t heard = 0;
    bool toldLeaving = false;
    bool hostGone = false;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!hostGone && std::chrono::steady_clock::now() < end) {
        Net::serviceClosedSessions();  // as the program's loop does each frame
        for (Net::SessionEvent event; peer->session().poll(event);) {
            const bool received = event.kind == Net::SessionEventKind::Received && !event.data.empty();
            heard += received && event.data == lastWord;
            toldLeaving = toldLeaving || (received && event.data[0] == P2PNetwork::kLeavingType);
            hostGone = hostGone || (event.kind == Net::SessionEventKind::PlayerDestroyed && event.playerId == hostId);
        }
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(heard, kLastWords);
    EXPECT_TRUE(toldLeaving);
    EXPECT_TRUE(hostGone);
    // The peer answered nothing while the host quit, and what the host had queued was more than the link takes
    // unanswered: a quit that waited for its queue to empty would have stood until it gave up, a second, where taking
    // the game down takes some milliseconds.
    EXPECT_LT(quitTook, 1s) << std::chrono::duration_cast<std::chrono::milliseconds>(quitTook).count() << " ms";
}
