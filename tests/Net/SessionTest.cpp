/*
 * Runs hosts and guests in one process over loopback and follows a session through its life:
 * joining, refusals, sending, the change of host, a flooded queue and a join that fails halfway.
 * Sessions make progress when they are polled or pumped. Polling also takes events out of the
 * queue, while pumping leaves them there, and several tests depend on that difference. A guest's
 * constructor returns with the join still pending, so tests give both sides turns until the state
 * they wait for is reached on each.
 */
#include "Net/Session/Session.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using namespace Net;

namespace {

// The tag is the last byte of the id. A host and its guests have to be given the same one, and the
// tests use different tags to keep their sessions apart.
Tessarel::Guid testApplication(std::uint8_t tag) {
    Tessarel::Guid guid{0x56, 0x4B, 0x52, 0x4E};
    guid[15] = tag;
    return guid;
}

// Makes one entry per byte, its digest filled with that byte. The first entry gets the game's name
// and any later one the pack's, so {1, 2} and {2, 1} have equal names and differ in their digests
// alone.
ContentFingerprint fingerprint(std::initializer_list<std::uint8_t> digestBytes) {
    ContentFingerprint result;
    int n = 0;
    for (const std::uint8_t byte : digestBytes) {
        MD5Hash digest{};
        digest.fill(byte);
        result.add(digest, n++ == 0 ? u"Velkaris2 v1.2" : u"Skirmish pack");
    }
    return result;
}

std::unique_ptr<Session> hostOf(std::uint8_t tag, ContentFingerprint content, std::u16string password = u"",
                                std::uint32_t maxPlayers = 6) {
    SessionDesc desc;
    desc.name = u"Lantern Reach";
    desc.password = std::move(password);
    desc.maxPlayers = maxPlayers;
    desc.application = testApplication(tag);
    return std::make_unique<Session>(std::move(content), desc, PlayerInfo{u"Ysolde", {}}, 0);
}

std::unique_ptr<Session> joinOf(Session& host, std::uint8_t tag, ContentFingerprint content,
                                std::u16string password = u"", std::u16string name = u"Brannoc") {
    // Keeps just the port of the host's address and goes over loopback, so the test does not
    // depend on the machine's network address.
    const std::string address =
        "127.0.0.1:" + host.getLocalHostAddress().substr(host.getLocalHostAddress().rfind(':') + 1);
    return std::make_unique<Session>(testApplication(tag), std::move(content), address, password,
                                     PlayerInfo{std::move(name), {}});
}

/// Polls every session, keeping what each received, until `done` holds.
struct Machines {
    // Plain pointers that own nothing: a session has to be taken out of this list before it is
    // destroyed, or the next round polls through a dangling pointer.
    std::vector<Session*> sessions;
    // Keyed by address, and entries stay after their session has gone. A new session that happens
    // to get the same address would continue the old list unless it is cleared.
    std::map<Session*, std::vector<SessionEvent>> events;

    // Empties the queue of every listed session before asking `done`, so a condition may look at
    // the events of the same round. On a timeout it returns false, and the events gathered so far
    // remain.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            for (Session* session : sessions) {
                for (SessionEvent event; session->poll(event);) {
                    events[session].push_back(std::move(event));
                }
            }
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Returns copies, so the result stays valid while further events come in. It looks with count
    // and at, because operator[] would insert an entry and cannot be used in a const method.
    std::vector<SessionEvent> received(Session* session) const {
        std::vector<SessionEvent> found;
        if (events.count(session) != 0) {
            for (const SessionEvent& event : events.at(session)) {
                if (event.kind == SessionEventKind::Received)
                    found.push_back(event);
            }
        }
        return found;
    }
};

}  // namespace

TEST(Session, AJoinedMachineExchangesEncipheredPayloadsWithTheHost) {
    auto host = hostOf(1, fingerprint({1, 2}));
    EXPECT_TRUE(host->isHost());
    EXPECT_EQ(host->getConnectResult(), Connected);
    // Sending to all with no other player in the session counts as success.
    EXPECT_TRUE(host->sendToAll("alone", 5, 0, 1));  // nobody to send to

    SessionEvent none;
    // Allows for one event already waiting at the new host, but not for two: the second poll is
    // made only if the first one delivered something.
    EXPECT_FALSE(host->poll(none) && host->poll(none));
    auto guest = joinOf(*host, 1, fingerprint({1, 2}));
    EXPECT_EQ(guest->getConnectResult(), Pending);
    Machines machines{{host.get(), guest.get()}};
    // The two sides learn of the join at different moments, so both are awaited. Stopping at the
    // guest's result could leave the host's count at 1.
    ASSERT_TRUE(
        machines.runUntil([&] { return guest->getConnectResult() == Connected && host->getPlayerCount() == 2; }));

    EXPECT_EQ(guest->getHostPlayerId(), host->getLocalPlayerId());
    EXPECT_EQ(guest->getPlayerName(host->getLocalPlayerId()), u"Ysolde");
    EXPECT_EQ(host->getPlayerName(guest->getLocalPlayerId()), u"Brannoc");
    const auto& created = machines.events[guest.get()];
    // At least two events: the guest hears of itself and of the host.
    ASSERT_GE(created.size(), 2u);
    EXPECT_EQ(created[0].kind, SessionEventKind::PlayerCreated);
    EXPECT_EQ(created[0].playerId, guest->getLocalPlayerId());  // the local player first

    const std::uint8_t frame[] = {0x92, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00};  // ends in zero: padded
    ASSERT_TRUE(guest->sendToAll(frame, sizeof frame, 1, 1));
    ASSERT_TRUE(host->sendTo(guest->getLocalPlayerId(), "chat", 4, 0, 0));
    // Equality to 1 also shows that the guest's message to all does not come back to it: the one
    // payload it receives is the host's "chat".
    ASSERT_TRUE(machines.runUntil(
        [&] { return machines.received(host.get()).size() == 1 && machines.received(guest.get()).size() == 1; }));
    const SessionEvent atHost = machines.received(host.get())[0];
    EXPECT_EQ(atHost.playerId, guest->getLocalPlayerId());
    // The length has to survive as well: the five zeros at the end of the frame belong to the
    // payload and must not be taken for padding.
    EXPECT_EQ(atHost.data, std::vector<std::uint8_t>(frame, frame + sizeof frame));
    EXPECT_EQ(machines.received(guest.get())[0].data, (std::vector<std::uint8_t>{'c', 'h', 'a', 't'}));

    std::vector<std::uint32_t> ids;
    EXPECT_TRUE(host->getPlayerIds(ids));
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}

TEST(Session, JoinsThatTheHostRefusesEndWithTheirResult) {
    struct Case {
        const char* what;
        ContentFingerprint hostContent, guestContent;
        std::u16string hostPassword, guestPassword;
        std::int32_t expected;
    };
    // The last case differs by one capital letter. At this level the password is compared as
    // written.
    const Case cases[] = {
        {"same content", fingerprint({1, 2}), fingerprint({1, 2}), u"", u"", Connected},
        {"content in another order", fingerprint({1, 2}), fingerprint({2, 1}), u"", u"", HostRejectedConnection},
        {"less content", fingerprint({1, 2}), fingerprint({1}), u"", u"", HostRejectedConnection},
        {"right password", fingerprint({1}), fingerprint({1}), u"kestrel", u"kestrel", Connected},
        {"wrong password", fingerprint({1}), fingerprint({1}), u"kestrel", u"Kestrel", InvalidPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = hostOf(2, c.hostContent, c.hostPassword);
        auto guest = joinOf(*host, 2, c.guestContent, c.guestPassword);
        Machines machines{{host.get(), guest.get()}};
        // Waits for any result but Pending, so that a wrong one shows up in the comparison below
        // and not as a timeout.
        ASSERT_TRUE(machines.runUntil([&] { return guest->getConnectResult() != Pending; }));
        EXPECT_EQ(guest->getConnectResult(), c.expected);
        if (c.expected == HostRejectedConnection) {
            // The host's names, each ended by a zero character, as UTF-16 little-endian.
            const std::u16string names = c.hostContent.nameList();
            std::vector<std::uint8_t> expected;
            for (const char16_t character : names) {
                // Low byte first: u'V' is 0x0056 and gives 0x56, 0x00. The zero that ends each
                // name becomes two zero bytes.
                expected.push_back(std::uint8_t(character));
                expected.push_back(std::uint8_t(character >> 8));
            }
            EXPECT_EQ(guest->getConnectReply(), expected);
        }
    }

    // The limit of 2 counts the host: Ysolde and Brannoc fill the game, and Quillon gets
    // SessionFull.
    auto full = hostOf(3, fingerprint({1}), u"", 2);
    auto first = joinOf(*full, 3, fingerprint({1}));
    Machines machines{{full.get(), first.get()}};
    ASSERT_TRUE(machines.runUntil([&] { return first->getConnectResult() == Connected; }));
    auto second = joinOf(*full, 3, fingerprint({1}), u"", u"Quillon");
    machines.sessions.push_back(second.get());
    ASSERT_TRUE(machines.runUntil([&] { return second->getConnectResult() != Pending; }));
    EXPECT_EQ(second->getConnectResult(), SessionFull);
}

// The constructors throw, so no half-made session is left. A guest needs an address, a player name
// and an address text that can be read; the last has an exception type of its own. A host needs a
// session name and more than one place.
TEST(Session, BadArgumentsAreRefusedBeforeAnythingIsSent) {
    EXPECT_THROW(Session(testApplication(4), fingerprint({1}), "", u"", PlayerInfo{u"Brannoc", {}}),
                 std::invalid_argument);
    EXPECT_THROW(Session(testApplication(4), fingerprint({1}), "127.0.0.1:6000", u"", PlayerInfo{}),
                 std::invalid_argument);
    EXPECT_THROW(Session(testApplication(4), fingerprint({1}), "no host here", u"", PlayerInfo{u"Brannoc", {}}),
                 EInvalidAddress);
    SessionDesc desc;
    desc.name = u"Lantern Reach";
    desc.maxPlayers = 1;
    EXPECT_THROW(Session(fingerprint({1}), desc, PlayerInfo{u"Ysolde", {}}, 0), std::invalid_argument);
    // Made valid again, so that the empty name is the one bad value left.
    desc.maxPlayers = 6;
    desc.name.clear();
    EXPECT_THROW(Session(fingerprint({1}), desc, PlayerInfo{u"Ysolde", {}}, 0), std::invalid_argument);
}

TEST(Session, WhenTheHostQuitsTheOthersGoOnUnderANewHost) {
    auto host = hostOf(5, fingerprint({1}));
    auto first = joinOf(*host, 5, fingerprint({1}));
    Machines machines{{host.get(), first.get()}};
    ASSERT_TRUE(machines.runUntil([&] { return first->getConnectResult() == Connected; }));
    // Started after the first guest is connected, which fixes the order of joining. The checks
    // below expect the earlier guest to become the host.
    auto second = joinOf(*host, 5, fingerprint({1}), u"", u"Quillon");
    machines.sessions.push_back(second.get());
    ASSERT_TRUE(
        machines.runUntil([&] { return second->getConnectResult() == Connected && first->getPlayerCount() == 3; }));
    // Read now, because the session that knows it is destroyed before the comparison.
    const std::uint32_t oldHost = host->getLocalPlayerId();

    // The host leaves the list before it is destroyed, and the events are cleared so that what
    // follows holds just the news of its going.
    machines.sessions = {first.get(), second.get()};
    machines.events.clear();
    host.reset();
    ASSERT_TRUE(machines.runUntil([&] { return first->isHost() && second->getPlayerCount() == 2; }));
    const auto& seen = machines.events[second.get()];
    // Exactly two events, in this order: first the old host's player goes, then the new host is
    // named.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, SessionEventKind::PlayerDestroyed);
    EXPECT_EQ(seen[0].playerId, oldHost);
    EXPECT_EQ(seen[1].kind, SessionEventKind::HostMigrated);
    EXPECT_EQ(seen[1].playerId, first->getLocalPlayerId());

    // The two guests can still reach each other directly, without the machine through which they
    // joined.
    ASSERT_TRUE(second->sendTo(first->getLocalPlayerId(), "still here", 10, 0, 2));
    ASSERT_TRUE(machines.runUntil([&] { return machines.received(first.get()).size() == 1; }));
}

// The switch has to match as a whole and in its case: a longer word that begins with it, or one
// without the dash, does not count.
TEST(Session, TheSimulationSwitchIsTakenOnlyAsWritten) {
    EXPECT_TRUE(simulationRequested({"Velkaris2", "-windowed", "-dp8sim"}));
    EXPECT_TRUE(simulationRequested({"-dpsim"}));
    EXPECT_FALSE(simulationRequested({"-DPSIM", "-Dp8Sim", "dpsim", "-dpsimulator"}));
}

// A machine that floods another with long messages while it only keeps its session alive (as it does while it waits
// for the others at the start) fills the queue to its bound in bytes, far below what as many short ones would take;
// its going is still told after them.
TEST(Session, AFloodOfLongMessagesIsQueuedToTheBoundInBytesAndTheFloodersGoingStillCounts) {
    auto host = hostOf(6, fingerprint({1}));
    auto guest = joinOf(*host, 6, fingerprint({1}));
    Machines machines{{host.get(), guest.get()}};
    ASSERT_TRUE(
        machines.runUntil([&] { return guest->getConnectResult() == Connected && host->getPlayerCount() == 2; }));
    const std::uint32_t flooder = guest->getLocalPlayerId();

    const std::vector<std::uint8_t> longOne(1000 * 1000, 0x42);
    // The number of messages that fit in the bound, rounded down, and 16 more. With a bound of
    // 64,000,000 bytes this would be 64 + 16 = 80, so the flood goes at least 15 messages past the
    // bound.
    constexpr std::size_t kSent = kMostQueuedBytes / (1000 * 1000) + 16;
    std::size_t sent = 0;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
        std::uint32_t waiting = 0, bytes = 0;
        guest->getSendQueueInfo(host->getLocalPlayerId(), waiting, bytes);
        // Keeps fewer than four messages waiting at the guest before it adds another. A send that
        // is refused is not counted and is tried again in a later round.
        if (sent < kSent && waiting < 4 && guest->sendToAll(longOne.data(), longOne.size(), 0, 1))
            ++sent;
        guest->pump();
        host->pump();  // keeps the link, takes nothing out
        // Having sent them all is not enough: the guest's own queue has to be empty too, as the
        // guest is destroyed further down.
        if (sent == kSent && waiting == 0)
            break;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(sent, kSent);
    // Some more rounds for what has left the guest's queue but may not have been taken in by the
    // host yet.
    for (int i = 0; i < 200; ++i) {
        guest->pump();
        host->pump();
        std::this_thread::sleep_for(1ms);
    }
    guest.reset();
    // The player count falls during pumping, before any event is taken out, so the wait can watch
    // it and leave the queue untouched.
    for (int i = 0; i < 2000 && host->getPlayerCount() > 1; ++i) {
        host->pump();
        std::this_thread::sleep_for(1ms);
    }
    std::size_t kept = 0;
    bool left = false;
    // The first polls of the host since the flood began: they yield what the queue has kept, and
    // the news of the guest's going has to be among it.
    for (SessionEvent event; host->poll(event);) {
        kept += event.kind == SessionEventKind::Received ? event.data.size() : 0;
        left |= event.kind == SessionEventKind::PlayerDestroyed && event.playerId == flooder;
    }
    EXPECT_LE(kept, kMostQueuedBytes);
    // The lower limit shows that the queue was really filled, and that the flood was not simply
    // dropped from the start.
    EXPECT_GT(kept, kMostQueuedBytes / 2);
    EXPECT_TRUE(left);
}

// The host welcomes a machine and names the members it must meet; one of them cannot be reached, at the port that it
// gave, so the join fails once its wait runs out. The machine is left with no player, no id and no news of those it
// was to meet, and sends nothing; the host lets it go.
TEST(Session, AJoinThatFailsWhileMeetingTheMembersLeavesNoPlayerBehind) {
    auto host = hostOf(7, fingerprint({1}));
    auto silent = hostOf(7, fingerprint({1}));  // never polled: it answers nobody
    const auto portOf = [](const Session& session) {
        const std::string address = session.getLocalHostAddress();
        return address.substr(address.rfind(':') + 1);
    };
    // The last argument is the port that `first` gives as its own, here that of `silent`. A
    // machine sent there finds a port that is in use but gives no answer. `silent` has to live as
    // long as this is needed, since it holds the port.
    auto first = std::make_unique<Session>(testApplication(7), fingerprint({1}), "127.0.0.1:" + portOf(*host), u"",
                                           PlayerInfo{u"Brannoc", {}}, std::uint16_t(std::stoi(portOf(*silent))));
    Machines machines{{host.get(), first.get()}};
    ASSERT_TRUE(
        machines.runUntil([&] { return first->getConnectResult() == Connected && host->getPlayerCount() == 2; }));

    auto second = joinOf(*host, 7, fingerprint({1}), u"", u"Quillon");
    // Its own queue is left as it is, to see what the failed join leaves in it.
    const auto pumped = [&](const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        // `second` is not in the list, because runUntil would poll it and empty its queue. It is
        // pumped inside the condition instead, once in each round after the others were polled.
        return machines.runUntil(
            [&] {
                second->pump();
                return done();
            },
            timeout);
    };
    ASSERT_TRUE(pumped([&] { return second->getPlayerCount() == 3; })) << "the welcome names the host and the first";
    // The players named in the welcome are counted before they are met: the count is 3 while the
    // join is still pending.
    EXPECT_EQ(second->getConnectResult(), Pending);
    // Kept for the checks after the failure, when `second` itself reports 0 as the host's id.
    const std::uint32_t hostId = host->getLocalPlayerId();
    // Longer than the default of 5 seconds, as the join gives up only after its own wait for the
    // member has run out.
    ASSERT_TRUE(pumped([&] { return second->getConnectResult() != Pending; }, 15s));

    EXPECT_EQ(second->getConnectResult(), NoHost);
    EXPECT_EQ(second->getPlayerCount(), 0u);
    // Filled beforehand, so that the check for empty shows that the list is cleared even when the
    // call returns false.
    std::vector<std::uint32_t> ids{hostId};
    EXPECT_FALSE(second->getPlayerIds(ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(second->getLocalPlayerId(), 0u);
    EXPECT_EQ(second->getHostPlayerId(), 0u);
    EXPECT_FALSE(second->isHost());
    PlayerInfo info;
    EXPECT_FALSE(second->getPlayerInfo(hostId, info));
    EXPECT_EQ(second->getPlayerName(hostId), u"");
    EXPECT_FALSE(second->sendTo(hostId, "late", 4, 0, 1));
    SessionEvent event;
    EXPECT_FALSE(second->poll(event)) << "no news of the players it was to meet";
    EXPECT_EQ(event.kind, SessionEventKind::None);

    // Back to the host and `first`: the host has dropped the machine whose join failed. These
    // further rounds must not bring `second` any late news either.
    EXPECT_TRUE(pumped([&] { return host->getPlayerCount() == 2; }));
    EXPECT_FALSE(second->poll(event));

    // Once the member that nobody could reach has gone, the next join of the same host goes as any other.
    second.reset();
    // `first` is about to be destroyed, so it has to leave the list before that.
    machines.sessions = {host.get()};
    first.reset();
    // The host has to notice that `first` is gone before anyone joins again. Otherwise its welcome
    // would still name that member, and the new join would wait for it in the same way.
    ASSERT_TRUE(machines.runUntil([&] { return host->getPlayerCount() == 1; }, 10s));
    auto again = joinOf(*host, 7, fingerprint({1}), u"", u"Quillon");
    machines.sessions.push_back(again.get());
    ASSERT_TRUE(machines.runUntil([&] {
        return again->getConnectResult() == Connected && again->getPlayerCount() == 2 && host->getPlayerCount() == 2;
    }));
    // The id taken before the failed join is still good, as the host has stayed the same session
    // throughout.
    EXPECT_TRUE(again->sendTo(hostId, "after", 5, 0, 1));
    EXPECT_TRUE(machines.runUntil([&] { return !machines.received(host.get()).empty(); }));
}
