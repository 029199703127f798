#include "Loopback.h"
#include "Tessarel/Address.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using namespace Tessarel;
using Loopback::runUntil;

namespace {

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// The messages that reached a machine, as (sender, text).
std::vector<std::pair<PlayerId, std::string>> received(Mesh& mesh) {
    std::vector<std::pair<PlayerId, std::string>> messages;
    for (const Event& event : Loopback::drain(mesh)) {
        if (event.kind == EventKind::Received) {
            messages.emplace_back(event.player, std::string(event.data.begin(), event.data.end()));
        }
    }
    return messages;
}

/// The guest sends the numbers from 0 to `count`, ordered and to everyone: the host receives them all, in the order
/// sent, within the time.
void expectNumbersArriveInOrder(Mesh& host, Mesh& guest, int count, std::chrono::milliseconds within) {
    for (int i = 0; i < count; ++i) {
        guest.send(0, bytesOf(std::to_string(i)), Delivery::Ordered, Priority::Normal);
    }
    std::vector<std::string> texts;
    runUntil(
        [&] {
            for (auto& [sender, text] : received(host))
                texts.push_back(text);
            return texts.size() == std::size_t(count);
        },
        within, host, guest);
    ASSERT_EQ(texts.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(texts[std::size_t(i)], std::to_string(i));
    }
}

/// The member leaves while the other machine is serviced meanwhile, as a running game services its mesh, so that its
/// farewell is answered.
void leaveWhileServiced(std::unique_ptr<Mesh>& leaver, Mesh& other) {
    std::atomic<bool> leaving{true};
    std::thread answering([&] {
        while (leaving) {
            other.service();
            std::this_thread::sleep_for(1ms);
        }
    });
    leaver.reset();
    leaving = false;
    answering.join();
}

/// A transport's clock that the test sets. It starts well clear of 0, as a link's age of 0 means that it is not timed.
struct SetClock {
    std::shared_ptr<std::uint32_t> ms = std::make_shared<std::uint32_t>(1'000'000);
    Clock clock() const {
        return [ms = ms] { return *ms; };
    }
    void advance(std::uint32_t by) { *ms += by; }
};

/// Services the machines for that long, whatever they do meanwhile.
template <class... Machines>
void serviceFor(std::chrono::milliseconds time, Machines&... machines) {
    runUntil([] { return false; }, time, machines...);
}

/// The newest player of a host: the one it admitted last.
PlayerId newestOf(const Mesh& host) {
    return host.players().back();
}

/// The first machine to join a host has joined it, and the host holds both.
bool joinedAsFirstMember(Mesh& host, Mesh& member) {
    return runUntil([&] { return member.joinState() == JoinState::Joined; }, 5s, host, member) &&
           runUntil([&] { return host.playerCount() == 2; }, 5s, host, member);
}

/// A machine joins the host, which welcomes it and tells its members; the machine has not read its welcome yet.
std::unique_ptr<Mesh> admitted(Mesh& host, Mesh::JoinConfig config) {
    auto newcomer = Mesh::join(std::move(config));
    const std::uint32_t before = host.playerCount();
    // The host is serviced last, so that the round in which it admits the newcomer ends before the newcomer reads
    // its welcome.
    EXPECT_TRUE(runUntil([&] { return host.playerCount() > before; }, 5s, *newcomer, host));
    return newcomer;
}

}  // namespace

TEST(Mesh, ThreeMachinesMeetAndKnowEachSenderByItsConnection) {
    auto host = Mesh::host(Loopback::hostConfig(1));
    auto first = Mesh::join(Loopback::joinConfig(*host, 1, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return first->joinState() == JoinState::Joined; }, 5s, *host, *first));
    auto second = Mesh::join(Loopback::joinConfig(*host, 1, "Quillon"));
    ASSERT_TRUE(runUntil([&] { return second->joinState() == JoinState::Joined && first->playerCount() == 3; }, 5s,
                         *host, *first, *second));

    EXPECT_EQ(host->players(), first->players());
    EXPECT_EQ(host->players(), second->players());
    EXPECT_EQ(second->hostId(), host->localId());
    EXPECT_EQ(first->playerName(second->localId()), "Quillon");
    EXPECT_TRUE(host->isHost());
    EXPECT_FALSE(second->isHost());

    // The second machine learns of itself first, then of those already there.
    const std::vector<Event> joined = Loopback::drain(*second);
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0].player, second->localId());

    ASSERT_TRUE(second->send(0, bytesOf("to all"), Delivery::Ordered, Priority::Normal));
    ASSERT_TRUE(second->send(first->localId(), bytesOf("to one"), Delivery::Unordered, Priority::High));
    Loopback::drain(*host);
    Loopback::drain(*first);
    std::vector<std::pair<PlayerId, std::string>> atHost, atFirst;
    runUntil(
        [&] {
            for (auto& message : received(*host))
                atHost.push_back(message);
            for (auto& message : received(*first))
                atFirst.push_back(message);
            return atHost.size() == 1 && atFirst.size() == 2;
        },
        5s, *host, *first, *second);
    const PlayerId sender = second->localId();
    EXPECT_EQ(atHost, (std::vector<std::pair<PlayerId, std::string>>{{sender, "to all"}}));
    EXPECT_EQ(atFirst.size(), 2u);
    EXPECT_FALSE(second->send(0xDEAD, bytesOf("nobody"), Delivery::Ordered, Priority::Low));
}

TEST(Mesh, OrderedMessagesOfOnePriorityArriveInTheOrderSent) {
    auto host = Mesh::host(Loopback::hostConfig(2));
    auto guest = Mesh::join(Loopback::joinConfig(*host, 2, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    Loopback::drain(*host);
    expectNumbersArriveInOrder(*host, *guest, 200, 5s);
}

TEST(Mesh, RefusedJoinsSayWhy) {
    struct Case {
        const char* what;
        std::uint32_t maxPlayers;
        std::string password;
        std::string tried;
        std::uint8_t application;
        bool accepting;
        bool admitted;
        JoinState expected;
    };
    const Case cases[] = {
        {"right password", 6, "kestrel", "kestrel", 3, true, true, JoinState::Joined},
        {"wrong password", 6, "kestrel", "falcon", 3, true, true, JoinState::WrongPassword},
        {"no password given", 6, "kestrel", "", 3, true, true, JoinState::WrongPassword},
        {"a password nobody asked for", 6, "", "kestrel", 3, true, true, JoinState::WrongPassword},
        {"full", 1 + 1, "", "", 3, true, true, JoinState::Joined},
        {"other application", 6, "", "", 4, true, true, JoinState::OtherGame},
        {"not accepting", 6, "", "", 3, false, true, JoinState::Closed},
        {"other content", 6, "", "", 3, true, false, JoinState::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = Mesh::host(Loopback::hostConfig(3, c.maxPlayers, c.password));
        host->setAcceptJoins(c.accepting);
        host->setAdmission([&](std::span<const std::uint8_t> data) -> std::optional<Bytes> {
            if (c.admitted)
                return std::nullopt;
            return bytesOf("Core rules");
        });
        auto guest = Mesh::join(Loopback::joinConfig(*host, c.application, "Brannoc", c.tried));
        ASSERT_TRUE(runUntil([&] { return guest->joinState() != JoinState::Pending; }, 5s, *host, *guest));
        EXPECT_EQ(guest->joinState(), c.expected);
        if (c.expected == JoinState::Refused) {
            EXPECT_EQ(guest->joinReply(), bytesOf("Core rules"));
        }
        if (c.expected != JoinState::Joined) {
            EXPECT_EQ(host->playerCount(), 1u);
        }
        if (c.maxPlayers == 2) {
            auto third = Mesh::join(Loopback::joinConfig(*host, 3, "Quillon"));
            ASSERT_TRUE(runUntil([&] { return third->joinState() != JoinState::Pending; }, 5s, *host, *guest, *third));
            EXPECT_EQ(third->joinState(), JoinState::Full);
        }
    }
}

TEST(Mesh, NobodyAnsweringEndsTheJoin) {
    auto config = Loopback::hostConfig(5);
    std::uint16_t unusedPort = 0;
    {
        auto gone = Mesh::host(config);
        unusedPort = gone->port();
    }
    Mesh::JoinConfig join;
    join.host = {"127.0.0.1", unusedPort};
    join.application = config.info.application;
    join.playerName = "Brannoc";
    join.bindHost = "127.0.0.1";
    auto guest = Mesh::join(join);
    ASSERT_TRUE(runUntil([&] { return guest->joinState() != JoinState::Pending; }, 8s, *guest));
    EXPECT_EQ(guest->joinState(), JoinState::NoAnswer);
}

TEST(Mesh, WhenTheHostLeavesTheLongestPresentTakesOverAndAdmitsNewcomers) {
    auto host = Mesh::host(Loopback::hostConfig(6));
    auto first = Mesh::join(Loopback::joinConfig(*host, 6, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return first->joinState() == JoinState::Joined; }, 5s, *host, *first));
    auto second = Mesh::join(Loopback::joinConfig(*host, 6, "Quillon"));
    ASSERT_TRUE(runUntil([&] { return second->joinState() == JoinState::Joined && first->playerCount() == 3; }, 5s,
                         *host, *first, *second));
    const PlayerId oldHost = host->localId();
    Loopback::drain(*first);
    Loopback::drain(*second);
    host.reset();

    ASSERT_TRUE(runUntil([&] { return first->playerCount() == 2 && second->playerCount() == 2; }, 5s, *first, *second));
    EXPECT_EQ(first->hostId(), first->localId());
    EXPECT_EQ(second->hostId(), first->localId());
    EXPECT_TRUE(first->isHost());
    for (Mesh* mesh : {first.get(), second.get()}) {
        const std::vector<Event> events = Loopback::drain(*mesh);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, EventKind::PlayerLeft);
        EXPECT_EQ(events[0].player, oldHost);
        EXPECT_EQ(events[1].kind, EventKind::HostChanged);
        EXPECT_EQ(events[1].player, first->localId());
    }

    Mesh::JoinConfig late = Loopback::joinConfig(*first, 6, "Orlaith");
    auto third = Mesh::join(late);
    ASSERT_TRUE(runUntil([&] { return third->joinState() == JoinState::Joined && second->playerCount() == 3; }, 5s,
                         *first, *second, *third));
    EXPECT_GT(third->localId(), second->localId());
    Loopback::drain(*second);
    third->send(second->localId(), bytesOf("hello"), Delivery::Ordered, Priority::Normal);
    std::vector<std::pair<PlayerId, std::string>> got;
    runUntil(
        [&] {
            got = received(*second);
            return !got.empty();
        },
        5s, *first, *second, *third);
    EXPECT_EQ(got, (std::vector<std::pair<PlayerId, std::string>>{{third->localId(), "hello"}}));
}

// A member that goes takes its leave once what it sent has arrived: the others hear its last words, then that it
// left, without waiting for the time-out of one that stopped answering.
TEST(Mesh, WhatAMemberSentJustBeforeItLeftArrivesAndThenItsLeave) {
    auto host = Mesh::host(Loopback::hostConfig(2));
    auto guest = Mesh::join(Loopback::joinConfig(*host, 2, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    Loopback::drain(*host);
    const PlayerId leaver = guest->localId();
    ASSERT_TRUE(guest->send(0, bytesOf("last words"), Delivery::Ordered, Priority::Normal));  // not yet on its way
    leaveWhileServiced(guest, *host);
    ASSERT_TRUE(runUntil([&] { return host->playerCount() == 1; }, 5s, *host));
    const std::vector<Event> events = Loopback::drain(*host);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, EventKind::Received);
    EXPECT_EQ(events[0].data, bytesOf("last words"));
    EXPECT_EQ(events[1].kind, EventKind::PlayerLeft);
    EXPECT_EQ(events[1].player, leaver);
}

// On a slow network the messages that arrived are held back for a while; a member that leaves meanwhile is told gone
// only after them, as it sent them before it went.
TEST(Mesh, OnASlowNetworkAMembersLeaveComesAfterTheMessagesItSentBefore) {
    auto config = Loopback::hostConfig(11);
    config.simulation = {.delayMs = 400, .jitterMs = 0, .lossPercent = 0, .seed = 5};
    auto host = Mesh::host(config);
    auto guest = Mesh::join(Loopback::joinConfig(*host, 11, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    Loopback::drain(*host);
    const PlayerId leaver = guest->localId();
    for (const char* text : {"frame 1", "frame 2", "frame 3"})
        ASSERT_TRUE(guest->send(0, bytesOf(text), Delivery::Unordered, Priority::Normal));
    leaveWhileServiced(guest, *host);
    ASSERT_TRUE(runUntil([&] { return host->playerCount() == 1; }, 5s, *host));
    std::vector<std::pair<EventKind, std::string>> events;
    for (const Event& event : Loopback::drain(*host))
        events.emplace_back(event.kind, std::string(event.data.begin(), event.data.end()));
    const std::vector<std::pair<EventKind, std::string>> expected{{EventKind::Received, "frame 1"},
                                                                  {EventKind::Received, "frame 2"},
                                                                  {EventKind::Received, "frame 3"},
                                                                  {EventKind::PlayerLeft, ""}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(host->hasPlayer(leaver));
}

// A machine whose connection is half made as the host leaves is sent away at once: the host does not wait its whole
// farewell for one that was never a member, and the machine hears that nobody answers rather than waiting for it.
TEST(Mesh, AHostThatLeavesAsAMachineConnectsSendsItAwayAtOnce) {
    auto host = Mesh::host(Loopback::hostConfig(12));
    auto guest = Mesh::join(Loopback::joinConfig(*host, 12, "Brannoc"));
    guest->service();  // its request goes out
    std::this_thread::sleep_for(5ms);
    host->service();  // and the host answers it
    std::atomic<bool> leaving{true};
    std::thread connecting([&] {
        while (leaving) {
            guest->service();
            std::this_thread::sleep_for(1ms);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    host.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    leaving = false;
    connecting.join();
    EXPECT_LT(took, 1s);
    EXPECT_TRUE(runUntil([&] { return guest->joinState() == JoinState::NoAnswer; }, 1s, *guest));
}

// On a slow network the host's word that it removed a member comes after the messages the host sent before it.
TEST(Mesh, OnASlowNetworkARemovalComesAfterWhatTheHostSentBefore) {
    auto host = Mesh::host(Loopback::hostConfig(13));
    Mesh::JoinConfig slow = Loopback::joinConfig(*host, 13, "Brannoc");
    slow.simulation = {.delayMs = 400, .jitterMs = 0, .lossPercent = 0, .seed = 5};
    auto first = Mesh::join(slow);
    ASSERT_TRUE(runUntil([&] { return first->joinState() == JoinState::Joined; }, 5s, *host, *first));
    auto second = Mesh::join(Loopback::joinConfig(*host, 13, "Quillon"));
    ASSERT_TRUE(runUntil([&] { return second->joinState() == JoinState::Joined && first->playerCount() == 3; }, 5s,
                         *host, *first, *second));
    runUntil([] { return false; }, 500ms, *host, *first, *second);  // what the joins sent has been handed on
    Loopback::drain(*first);
    const PlayerId removed = second->localId();
    ASSERT_TRUE(host->send(0, bytesOf("frame 7"), Delivery::Ordered, Priority::Normal));
    ASSERT_TRUE(host->remove(removed));
    ASSERT_TRUE(runUntil([&] { return first->playerCount() == 2; }, 5s, *host, *first));
    runUntil([] { return false; }, 500ms, *host, *first);
    std::vector<std::pair<EventKind, PlayerId>> events;
    for (const Event& event : Loopback::drain(*first))
        events.emplace_back(event.kind, event.player);
    const std::vector<std::pair<EventKind, PlayerId>> expected{{EventKind::Received, host->localId()},
                                                               {EventKind::PlayerLeft, removed}};
    EXPECT_EQ(events, expected);
}

// On a slow network a member that the host removes may see the host's link close before the word that it was removed
// has been handed on: the word is taken then, and the member is told that it was removed and that the others are gone.
TEST(Mesh, OnASlowNetworkARemovedMemberWhoseLinkClosesFirstStillHearsItsRemoval) {
    auto host = Mesh::host(Loopback::hostConfig(16));
    Mesh::JoinConfig slow = Loopback::joinConfig(*host, 16, "Brannoc");
    slow.simulation = {.delayMs = 400, .jitterMs = 0, .lossPercent = 0, .seed = 5};
    auto guest = Mesh::join(slow);
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    runUntil([] { return false; }, 500ms, *host, *guest);
    Loopback::drain(*guest);

    ASSERT_TRUE(host->remove(guest->localId()));
    ASSERT_TRUE(runUntil([&] { return guest->wasRemoved(); }, 5s, *host, *guest));
    runUntil([] { return false; }, 500ms, *host, *guest);
    EXPECT_EQ(guest->playerCount(), 1u);
    std::vector<std::pair<EventKind, PlayerId>> events;
    for (const Event& event : Loopback::drain(*guest))
        events.emplace_back(event.kind, event.player);
    EXPECT_EQ(events, (std::vector<std::pair<EventKind, PlayerId>>{{EventKind::PlayerLeft, host->localId()}}));
}

// On a slow network the transport's own word (a new description, a member's data) is held back as the owner's
// messages are, so that it keeps its place among them: a game reads the settings and the messages in the order sent.
TEST(Mesh, OnASlowNetworkTheTransportsOwnMessagesKeepTheirPlaceAmongTheOwners) {
    auto host = Mesh::host(Loopback::hostConfig(14));
    Mesh::JoinConfig slow = Loopback::joinConfig(*host, 14, "Brannoc");
    slow.simulation = {.delayMs = 300, .jitterMs = 0, .lossPercent = 0, .seed = 5};
    auto guest = Mesh::join(slow);
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    runUntil([] { return false; }, 500ms, *host, *guest);
    Loopback::drain(*guest);

    ASSERT_TRUE(host->send(0, bytesOf("frame 1"), Delivery::Ordered, Priority::Normal));
    SessionInfo info = host->info();
    info.name = "Ashfall Drift";
    ASSERT_TRUE(host->setInfo(info));
    ASSERT_TRUE(host->send(0, bytesOf("frame 2"), Delivery::Ordered, Priority::High));
    host->setLocalData(bytesOf("ready"));
    std::vector<std::pair<EventKind, std::string>> events;
    runUntil(
        [&] {
            for (const Event& event : Loopback::drain(*guest))
                events.emplace_back(event.kind, std::string(event.data.begin(), event.data.end()));
            return events.size() >= 4;
        },
        5s, *host, *guest);
    const std::vector<std::pair<EventKind, std::string>> expected{{EventKind::Received, "frame 1"},
                                                                  {EventKind::InfoChanged, ""},
                                                                  {EventKind::Received, "frame 2"},
                                                                  {EventKind::PlayerDataChanged, ""}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(guest->info().name, "Ashfall Drift");
    EXPECT_EQ(guest->playerData(host->localId()), bytesOf("ready"));
}

TEST(Mesh, ARemovedMemberIsDroppedEverywhereAndOnlyTheHostMayRemove) {
    auto host = Mesh::host(Loopback::hostConfig(7));
    auto first = Mesh::join(Loopback::joinConfig(*host, 7, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return first->joinState() == JoinState::Joined; }, 5s, *host, *first));
    auto second = Mesh::join(Loopback::joinConfig(*host, 7, "Quillon"));
    ASSERT_TRUE(runUntil([&] { return second->joinState() == JoinState::Joined && first->playerCount() == 3; }, 5s,
                         *host, *first, *second));

    EXPECT_FALSE(first->remove(second->localId()));
    EXPECT_TRUE(host->remove(second->localId()));
    ASSERT_TRUE(
        runUntil([&] { return first->playerCount() == 2 && second->playerCount() == 1; }, 5s, *host, *first, *second));
    EXPECT_FALSE(first->hasPlayer(second->localId()));
    EXPECT_EQ(host->playerCount(), 2u);
}

TEST(Mesh, DescriptionAndPlayerDataReachEveryMember) {
    auto host = Mesh::host(Loopback::hostConfig(8));
    auto guest = Mesh::join(Loopback::joinConfig(*host, 8, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    SessionInfo info = host->info();
    info.name = "Ashfall Drift";
    info.applicationData = bytesOf("map");
    EXPECT_TRUE(host->setInfo(info));
    EXPECT_FALSE(guest->setInfo(info));
    guest->setLocalData(bytesOf("ready"));
    ASSERT_TRUE(
        runUntil([&] { return guest->info().name == "Ashfall Drift" && !host->playerData(guest->localId()).empty(); },
                 5s, *host, *guest));
    EXPECT_EQ(guest->info().applicationData, bytesOf("map"));
    EXPECT_EQ(guest->info().instance, host->info().instance);
    EXPECT_EQ(host->playerData(guest->localId()), bytesOf("ready"));
}

TEST(Mesh, ASimulatedBadNetworkDelaysButLosesNothing) {
    auto config = Loopback::hostConfig(9);
    config.simulation = {.delayMs = 40, .jitterMs = 20, .lossPercent = 20, .seed = 7};
    auto host = Mesh::host(config);
    auto guest = Mesh::join(Loopback::joinConfig(*host, 9, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 10s, *host, *guest));
    Loopback::drain(*host);
    const auto start = std::chrono::steady_clock::now();
    guest->send(0, bytesOf("first"), Delivery::Ordered, Priority::Normal);
    std::vector<std::pair<PlayerId, std::string>> got;
    ASSERT_TRUE(runUntil(
        [&] {
            got = received(*host);
            return !got.empty();
        },
        10s, *host, *guest));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
    expectNumbersArriveInOrder(*host, *guest, 50, 20s);
}

TEST(Address, ReadsHostAndPort) {
    struct Case {
        const char* text;
        std::optional<Address> expected;
    };
    const Case cases[] = {
        {"127.0.0.1:6000", Address{"127.0.0.1", 6000}},
        {"harbour-7", Address{"harbour-7", 0}},
        {"harbour:65535", Address{"harbour", 65535}},
        {"harbour:0", std::nullopt},
        {"harbour:65536", std::nullopt},
        {"harbour:12ab", std::nullopt},
        {":6000", std::nullopt},
        {"", std::nullopt},
        {"bad host;rm", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseAddress(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(addressText({"harbour", 6000}), "harbour:6000");
    EXPECT_EQ(addressText({"harbour", 0}), "harbour");
}

TEST(Mesh, AFloodingMemberFillsTheQueueToItsBoundAndNoFurther) {
    auto config = Loopback::hostConfig(10);
    config.limits.eventQueue = 10;
    config.limits.messageBytes = 64;
    auto host = Mesh::host(config);
    auto guest = Mesh::join(Loopback::joinConfig(*host, 10, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    Loopback::drain(*host);

    guest->send(0, Bytes(65, 1), Delivery::Ordered, Priority::Normal);  // longer than the host takes
    for (int i = 0; i < 50; ++i) {
        guest->send(0, bytesOf("flood"), Delivery::Ordered, Priority::Normal);
    }
    runUntil([] { return false; }, 300ms, *host, *guest);
    EXPECT_EQ(received(*host), (std::vector<std::pair<PlayerId, std::string>>(10, {guest->localId(), "flood"})));
    for (int i = 0; i < 50; ++i) {
        guest->send(0, bytesOf("flood"), Delivery::Ordered, Priority::Normal);
    }
    runUntil([] { return false; }, 300ms, *host, *guest);

    guest.reset();  // its going is told even into a full queue
    ASSERT_TRUE(runUntil([&] { return host->playerCount() == 1; }, 5s, *host));
    const std::vector<Event> events = Loopback::drain(*host);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::PlayerLeft);
}

// The bound of the queue is one of bytes too: long messages fill it long before their number does, and once the owner
// has taken what it holds, there is room again.
TEST(Mesh, AFloodOfLongMessagesFillsTheQueueToItsBoundInBytes) {
    auto config = Loopback::hostConfig(15);
    config.limits.eventQueue = 1000;
    config.limits.eventQueueBytes = 200;
    auto host = Mesh::host(config);
    auto guest = Mesh::join(Loopback::joinConfig(*host, 15, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    Loopback::drain(*host);

    const std::string line(40, 'x');
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 50; ++i) {
            guest->send(0, bytesOf(line), Delivery::Ordered, Priority::Normal);
        }
        runUntil([] { return false; }, 300ms, *host, *guest);
        EXPECT_EQ(received(*host), (std::vector<std::pair<PlayerId, std::string>>(5, {guest->localId(), line})))
            << "round " << round;
    }
}

// A host that leaves keeps its port while it takes its leave; hosting again on that port waits for the farewell to end
// instead of failing to have the port.
TEST(Mesh, AHostThatLeftCanHostAgainAtOnceOnTheSamePort) {
    Mesh::awaitDepartures();  // of the machines that earlier tests let go
    auto first = Mesh::host(Loopback::hostConfig(33));
    const std::uint16_t port = first->port();
    auto guest = Mesh::join(Loopback::joinConfig(*first, 33, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *first, *guest));
    first.reset();
    ASSERT_EQ(Mesh::departures(), 1u);  // the guest has not answered yet
    Mesh::HostConfig again = Loopback::hostConfig(33);
    again.port = port;
    std::unique_ptr<Mesh> second;
    std::atomic<bool> hosting{true};
    std::thread answering([&] {
        while (hosting) {
            guest->service();
            std::this_thread::sleep_for(1ms);
        }
    });
    EXPECT_NO_THROW(second = Mesh::host(again));
    hosting = false;
    answering.join();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->port(), port);
    EXPECT_EQ(Mesh::departures(), 0u);
    EXPECT_TRUE(runUntil([&] { return guest->playerCount() == 1; }, 5s, *guest));
}

// A machine that left a host and joins it again at once, while it still takes its leave of it, is not welcomed as a
// member that the host still counts as its old self: its join waits for that leave to end, and goes through.
TEST(Mesh, AMachineThatLeftJoinsTheSameHostAgainWhileItStillTakesItsLeave) {
    Mesh::awaitDepartures();
    auto host = Mesh::host(Loopback::hostConfig(34));
    auto guest = Mesh::join(Loopback::joinConfig(*host, 34, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 5s, *host, *guest));
    // Its last words take a while to arrive, and its leave waits for them.
    const Bytes longMessage(Limits{}.messageBytes, 0x5A);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(guest->send(0, longMessage, Delivery::Ordered, Priority::Normal));
    const PlayerId oldId = guest->localId();
    guest.reset();
    ASSERT_EQ(Mesh::departures(), 1u);

    auto again = Mesh::join(Loopback::joinConfig(*host, 34, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return again->joinState() != JoinState::Pending; }, 10s, *host, *again));
    EXPECT_EQ(again->joinState(), JoinState::Joined);
    EXPECT_EQ(again->players(), (std::vector<PlayerId>{host->localId(), again->localId()}));
    EXPECT_FALSE(host->hasPlayer(oldId));
    EXPECT_TRUE(runUntil([&] { return host->playerCount() == 2; }, 5s, *host, *again));
}

// The host closes the link of a machine that it refuses, once its refusal has arrived: the machine leaves as soon as
// that is done, instead of closing the link as well and waiting out the silence of a link that the host has let go,
// and so it may try again at once.
TEST(Mesh, AMachineThatIsRefusedLeavesAtOnceAndTriesAgainStraightAway) {
    Mesh::awaitDepartures();
    auto host = Mesh::host(Loopback::hostConfig(35, 6, "kestrel"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        auto guest = Mesh::join(Loopback::joinConfig(*host, 35, "Brannoc", "falcon"));
        ASSERT_TRUE(runUntil([&] { return guest->joinState() != JoinState::Pending; }, 5s, *host, *guest));
        ASSERT_EQ(guest->joinState(), JoinState::WrongPassword);
        guest.reset();
        const auto left = std::chrono::steady_clock::now();
        ASSERT_TRUE(runUntil([&] { return Mesh::departures() == 0; }, 5s, *host));
        EXPECT_LT(std::chrono::steady_clock::now() - left, 1s);
    }
    EXPECT_EQ(host->playerCount(), 1u);
    auto guest = Mesh::join(Loopback::joinConfig(*host, 35, "Brannoc", "kestrel"));
    ASSERT_TRUE(runUntil([&] { return guest->joinState() != JoinState::Pending; }, 5s, *host, *guest));
    EXPECT_EQ(guest->joinState(), JoinState::Joined);
}

// A machine that gave up on a host whose answer was slow to come has its answer: a welcome that comes after it changes
// nothing of the join that ended, and the machine meets nobody. On the simulated slow network the host's challenge
// comes within the wait, and its welcome after it.
TEST(Mesh, AJoinThatNobodyAnsweredInTimeStaysEndedWhenTheHostsWelcomeComesLate) {
    auto host = Mesh::host(Loopback::hostConfig(36));
    Mesh::JoinConfig slow = Loopback::joinConfig(*host, 36, "Brannoc");
    slow.simulation = {.delayMs = 3000, .jitterMs = 0, .lossPercent = 0, .seed = 5};
    auto guest = Mesh::join(slow);
    ASSERT_TRUE(runUntil([&] { return guest->joinState() != JoinState::Pending; }, 10s, *host, *guest));
    ASSERT_EQ(guest->joinState(), JoinState::NoAnswer);
    const auto end = std::chrono::steady_clock::now() + 3s;  // the welcome arrives meanwhile
    while (std::chrono::steady_clock::now() < end) {
        host->service();
        guest->service();
        ASSERT_EQ(guest->joinState(), JoinState::NoAnswer);
        ASSERT_EQ(guest->playerCount(), 0u);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(runUntil([&] { return host->playerCount() == 1; }, 5s, *host, *guest)) << "the host let it go";

    // The machine may try the same host again at once, and is let in: the end of the old join is no part of the new.
    guest.reset();
    auto again = Mesh::join(Loopback::joinConfig(*host, 36, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return again->joinState() != JoinState::Pending; }, 15s, *host, *again));
    EXPECT_EQ(again->joinState(), JoinState::Joined);
    EXPECT_EQ(again->players(), (std::vector<PlayerId>{host->localId(), again->localId()}));
    EXPECT_TRUE(runUntil([&] { return host->playerCount() == 2; }, 5s, *host, *again));
}

// A host that sends a newcomer away while it still meets the members that the welcome named (a member that is not
// serviced holds it there) ends its join as one that found the game full, at once: it keeps no member, no id and no
// news of them, and sends nothing. Its next join of the same host, once that member answers, goes as any other.
TEST(Mesh, ANewcomerSentAwayWhileItMeetsTheMembersFindsTheGameFullAndKeepsNothingOfIt) {
    auto host = Mesh::host(Loopback::hostConfig(37));
    auto first = Mesh::join(Loopback::joinConfig(*host, 37, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return first->joinState() == JoinState::Joined; }, 5s, *host, *first));
    ASSERT_TRUE(runUntil([&] { return host->playerCount() == 2; }, 5s, *host, *first));

    auto second = Mesh::join(Loopback::joinConfig(*host, 37, "Quillon"));
    ASSERT_TRUE(runUntil([&] { return second->playerCount() == 3; }, 5s, *host, *second));
    ASSERT_EQ(second->joinState(), JoinState::Pending);
    const PlayerId sentAway = second->localId();
    ASSERT_TRUE(host->remove(sentAway));
    ASSERT_TRUE(runUntil([&] { return second->joinState() != JoinState::Pending; }, 5s, *host, *second));

    EXPECT_EQ(second->joinState(), JoinState::Full);
    EXPECT_TRUE(second->wasRemoved());
    EXPECT_EQ(second->playerCount(), 0u);
    EXPECT_EQ(second->localId(), 0u);
    EXPECT_EQ(second->hostId(), 0u);
    EXPECT_TRUE(Loopback::drain(*second).empty());
    EXPECT_FALSE(second->send(0, bytesOf("late"), Delivery::Ordered, Priority::Normal));
    EXPECT_FALSE(second->send(host->localId(), bytesOf("late"), Delivery::Ordered, Priority::Normal));

    second.reset();
    auto again = Mesh::join(Loopback::joinConfig(*host, 37, "Quillon"));
    ASSERT_TRUE(runUntil([&] { return again->joinState() != JoinState::Pending; }, 10s, *host, *first, *again));
    EXPECT_EQ(again->joinState(), JoinState::Joined);
    EXPECT_EQ(again->playerCount(), 3u);
    EXPECT_TRUE(runUntil([&] { return first->hasPlayer(again->localId()) && !first->hasPlayer(sentAway); }, 5s, *host,
                         *first, *again));
}

TEST(Mesh, NewcomersThatNeverCameLeaveRoomForTheNextToMeetTheMembers) {
    auto host = Mesh::host(Loopback::hostConfig(38, 8));
    auto first = Mesh::join(Loopback::joinConfig(*host, 38, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return first->joinState() == JoinState::Joined; }, 5s, *host, *first));
    ASSERT_TRUE(runUntil([&] { return host->playerCount() == 2; }, 5s, *host, *first));

    // More newcomers than a member keeps word of: each is welcomed by the host, which announces it to the member,
    // and goes before it has read its welcome, so that it never meets the member.
    const std::size_t vanished = Limits{}.players + 2;
    for (std::size_t i = 0; i < vanished; ++i) {
        auto ghost = Mesh::join(Loopback::joinConfig(*host, 38, "Wisp"));
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (host->playerCount() < 3 && std::chrono::steady_clock::now() < end) {
            ghost->service();
            host->service();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(host->playerCount(), 3u) << "newcomer " << i;
        ghost.reset();
        ASSERT_TRUE(runUntil([&] { return host->playerCount() == 2; }, 5s, *host, *first)) << "newcomer " << i;
    }

    auto newcomer = Mesh::join(Loopback::joinConfig(*host, 38, "Quillon"));
    ASSERT_TRUE(runUntil([&] { return newcomer->joinState() != JoinState::Pending; }, 5s, *host, *first, *newcomer));
    EXPECT_EQ(newcomer->joinState(), JoinState::Joined);
    EXPECT_EQ(newcomer->playerCount(), 3u);
    EXPECT_TRUE(runUntil([&] { return first->hasPlayer(newcomer->localId()); }, 5s, *host, *first, *newcomer));
}

// A join that fails while the machine still sets up its connection to a member (one that is not serviced) takes that
// connection with it: the next machine to connect in its place is a stranger like any other, which is sent away once
// it has not said who it is for the connect time-out, and hears nothing of the join that failed.
TEST(Mesh, AConnectionThatAFailedJoinClosesAsItIsSetUpLeavesNothingForTheNextInItsPlace) {
    auto host = Mesh::host(Loopback::hostConfig(39));
    auto member = Mesh::join(Loopback::joinConfig(*host, 39, "Brannoc"));
    ASSERT_TRUE(joinedAsFirstMember(*host, *member));

    SetClock time;
    Mesh::JoinConfig config = Loopback::joinConfig(*host, 39, "Quillon");
    config.clock = time.clock();
    auto newcomer = Mesh::join(config);
    ASSERT_TRUE(runUntil([&] { return newcomer->playerCount() == 3; }, 5s, *host, *newcomer));
    time.advance(5001);  // the member never answered
    newcomer->service();
    ASSERT_EQ(newcomer->joinState(), JoinState::NoAnswer);

    // The stranger comes while the link to the host still takes its leave (the host is not serviced), so that its
    // connection takes the place of the one to the member. Its own clock stands still: only the machine it dials
    // can end its join.
    SetClock strangerTime;
    Mesh::JoinConfig dial = Loopback::joinConfig(*host, 39, "Wisp");
    dial.host.port = newcomer->port();
    dial.clock = strangerTime.clock();
    auto stranger = Mesh::join(dial);
    serviceFor(300ms, *newcomer, *stranger);
    ASSERT_EQ(stranger->joinState(), JoinState::Pending);
    time.advance(5001);
    EXPECT_TRUE(runUntil([&] { return stranger->joinState() != JoinState::Pending; }, 3s, *newcomer, *stranger));
    EXPECT_EQ(stranger->joinState(), JoinState::NoAnswer);
    EXPECT_EQ(stranger->playerCount(), 0u);
    EXPECT_EQ(newcomer->playerCount(), 0u);
    EXPECT_TRUE(Loopback::drain(*newcomer).empty());
}

// A member keeps the host's word of a newcomer for 15 s of its clock: a newcomer that comes within them meets it, one
// that comes later is a stranger to it, and its join fails.
TEST(Mesh, AMemberKeepsTheWordOfANewcomerForTheTimeOfItsJoin) {
    const struct {
        std::uint32_t after;
        JoinState expected;
    } cases[] = {{14999, JoinState::Joined}, {15000, JoinState::NoAnswer}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        auto host = Mesh::host(Loopback::hostConfig(40));
        SetClock time;
        Mesh::JoinConfig config = Loopback::joinConfig(*host, 40, "Brannoc");
        config.clock = time.clock();
        auto member = Mesh::join(config);
        ASSERT_TRUE(joinedAsFirstMember(*host, *member));

        auto newcomer = admitted(*host, Loopback::joinConfig(*host, 40, "Quillon"));
        const PlayerId id = newestOf(*host);
        serviceFor(200ms, *member);  // it takes the host's word
        time.advance(c.after);
        ASSERT_TRUE(
            runUntil([&] { return newcomer->joinState() != JoinState::Pending; }, 10s, *host, *member, *newcomer));
        EXPECT_EQ(newcomer->joinState(), c.expected);
        EXPECT_EQ(member->hasPlayer(id), c.expected == JoinState::Joined);
    }
}

// A member that keeps as much word of newcomers as it can lets the oldest go for the newest, by its clock, which
// may wrap meanwhile: the newcomer whose word went fails to meet it, the others meet it.
TEST(Mesh, TheOldestWordOfANewcomerGivesWayToTheNewest) {
    auto host = Mesh::host(Loopback::hostConfig(41, 8));
    SetClock time;
    *time.ms = std::uint32_t(-500);  // it wraps between the first word and the second
    Mesh::JoinConfig config = Loopback::joinConfig(*host, 41, "Brannoc");
    config.clock = time.clock();
    config.limits.players = 2;  // the word of two newcomers at most
    auto member = Mesh::join(config);
    ASSERT_TRUE(joinedAsFirstMember(*host, *member));

    // Each newcomer is held back before it reads its welcome until all three are announced, a second apart.
    std::vector<std::unique_ptr<Mesh>> newcomers;
    std::vector<PlayerId> ids;
    for (const char* name : {"Quillon", "Orrin", "Sabeth"}) {
        newcomers.push_back(admitted(*host, Loopback::joinConfig(*host, 41, name)));
        ids.push_back(newestOf(*host));
        serviceFor(200ms, *member);
        time.advance(1000);
    }
    ASSERT_TRUE(runUntil(
        [&] {
            return std::none_of(newcomers.begin(), newcomers.end(),
                                [](const auto& newcomer) { return newcomer->joinState() == JoinState::Pending; });
        },
        10s, *host, *member, *newcomers[0], *newcomers[1], *newcomers[2]));
    EXPECT_EQ(newcomers[0]->joinState(), JoinState::NoAnswer);
    EXPECT_EQ(newcomers[1]->joinState(), JoinState::Joined);
    EXPECT_EQ(newcomers[2]->joinState(), JoinState::Joined);
    EXPECT_FALSE(member->hasPlayer(ids[0]));
    EXPECT_TRUE(member->hasPlayer(ids[1]));
    EXPECT_TRUE(member->hasPlayer(ids[2]));
}

// A newcomer whose link holds back what the host tells it, and that the host sends away before it has read its
// welcome, reads that welcome only as the link to the host closes: the host has gone for it, so it ends its join as
// one that nobody answered, and meets nobody through the welcome. It keeps no connection, so that its leave is over
// at once, and the member never hears of it.
TEST(Mesh, ANewcomerThatReadsItsWelcomeOnlyAsTheHostsLinkClosesMeetsNobody) {
    auto host = Mesh::host(Loopback::hostConfig(42));
    auto member = Mesh::join(Loopback::joinConfig(*host, 42, "Brannoc"));
    ASSERT_TRUE(joinedAsFirstMember(*host, *member));
    Loopback::drain(*member);

    Mesh::JoinConfig slow = Loopback::joinConfig(*host, 42, "Quillon");
    slow.simulation = {.delayMs = 1500, .jitterMs = 0, .lossPercent = 0, .seed = 7};
    auto newcomer = Mesh::join(slow);
    ASSERT_TRUE(runUntil([&] { return host->playerCount() == 3; }, 5s, *host, *member, *newcomer));
    const PlayerId id = newestOf(*host);
    serviceFor(500ms, *host, *member, *newcomer);
    ASSERT_EQ(newcomer->playerCount(), 0u) << "it holds its welcome";
    ASSERT_TRUE(host->remove(id));
    ASSERT_TRUE(runUntil([&] { return newcomer->joinState() != JoinState::Pending; }, 5s, *host, *member, *newcomer));
    EXPECT_EQ(newcomer->joinState(), JoinState::NoAnswer);
    serviceFor(300ms, *host, *member, *newcomer);
    EXPECT_EQ(newcomer->playerCount(), 0u);
    EXPECT_EQ(newcomer->localId(), 0u);
    EXPECT_TRUE(Loopback::drain(*newcomer).empty());
    EXPECT_FALSE(member->hasPlayer(id));
    for (const Event& event : Loopback::drain(*member))
        EXPECT_NE(event.player, id) << int(event.kind);

    const std::size_t departing = Mesh::departures();
    newcomer.reset();
    EXPECT_EQ(Mesh::departures(), departing);
}

// A member that hears the host removed a newcomer before that newcomer says hello to it forgets the host's word of
// it, and so does a member that hears the host removed itself: the newcomer, whose slow link handed on its welcome
// before the word of the removal, is not admitted by that member when it says hello late.
TEST(Mesh, ANewcomerIsNotMetByAMemberThatHeardOfARemovalBeforeItsHello) {
    for (const bool newcomerRemoved : {true, false}) {
        SCOPED_TRACE(newcomerRemoved ? "the newcomer removed" : "the member removed");
        auto host = Mesh::host(Loopback::hostConfig(43));
        auto member = Mesh::join(Loopback::joinConfig(*host, 43, "Brannoc"));
        ASSERT_TRUE(joinedAsFirstMember(*host, *member));
        Loopback::drain(*member);

        Mesh::JoinConfig slow = Loopback::joinConfig(*host, 43, "Quillon");
        slow.simulation = {.delayMs = 1000, .jitterMs = 0, .lossPercent = 0, .seed = 7};
        auto newcomer = admitted(*host, slow);
        const PlayerId id = newestOf(*host);
        serviceFor(200ms, *member);                                                          // it takes the host's word
        ASSERT_TRUE(runUntil([&] { return newcomer->playerCount() != 0; }, 5s, *newcomer));  // it reads its welcome

        // The host removes one of them as the newcomer dials the member; the member hears of that before the
        // newcomer's hello, which the newcomer sends before it reads the word of the removal.
        ASSERT_TRUE(host->remove(newcomerRemoved ? id : member->localId()));
        host->service();
        serviceFor(200ms, *member);
        ASSERT_EQ(member->wasRemoved(), !newcomerRemoved);
        serviceFor(500ms, *member, *newcomer);
        ASSERT_EQ(newcomer->joinState(), JoinState::Pending);
        EXPECT_FALSE(member->hasPlayer(id));
        for (const Event& event : Loopback::drain(*member))
            EXPECT_NE(event.player, id) << int(event.kind);
    }
}

// A newcomer that meets the members its welcome names, and hears meanwhile that the host removed one of them that has
// not answered it yet, meets the others and belongs: it does not wait for the one that went.
TEST(Mesh, ANewcomerMeetsTheOthersWhenTheHostRemovesAMemberItWasToMeet) {
    auto host = Mesh::host(Loopback::hostConfig(44));
    auto gone = Mesh::join(Loopback::joinConfig(*host, 44, "Brannoc"));
    ASSERT_TRUE(runUntil([&] { return gone->joinState() == JoinState::Joined; }, 5s, *host, *gone));
    auto stays = Mesh::join(Loopback::joinConfig(*host, 44, "Quillon"));
    ASSERT_TRUE(runUntil([&] { return stays->joinState() == JoinState::Joined && gone->playerCount() == 3; }, 5s, *host,
                         *gone, *stays));
    const PlayerId removed = gone->localId();

    // The member that is to go is not serviced from here on: it never answers the newcomer.
    auto newcomer = Mesh::join(Loopback::joinConfig(*host, 44, "Orrin"));
    ASSERT_TRUE(runUntil([&] { return newcomer->playerCount() == 4; }, 5s, *host, *stays, *newcomer));
    ASSERT_TRUE(host->remove(removed));
    ASSERT_TRUE(runUntil([&] { return newcomer->joinState() != JoinState::Pending; }, 4s, *host, *stays, *newcomer));
    EXPECT_EQ(newcomer->joinState(), JoinState::Joined);
    EXPECT_EQ(newcomer->players(), host->players());
    EXPECT_FALSE(newcomer->hasPlayer(removed));
    EXPECT_TRUE(runUntil([&] { return stays->hasPlayer(newcomer->localId()); }, 5s, *host, *stays, *newcomer));
}
