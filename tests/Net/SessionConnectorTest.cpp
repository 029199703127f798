/*
 * Joins games over loopback against hosts that live in the same process, and checks how each
 * attempt ends: with a failure text and one shown message, or with a session that the caller takes
 * over. Hosts and connector share one thread, so a helper gives them turns until the connector is
 * finished or 15 seconds have passed. The failing joins run first; the password host that turned
 * one of them away then accepts a join, and a second host with two places shows the refusal when a
 * game is full.
 */
#include "Net/Session/SessionConnector.h"
#include "Net/NetworkMessages.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Reads the digits after the last colon, so "host:6001" gives 6001. Without a colon, rfind gives
// npos, npos + 1 wraps to 0, and stoi would read the text from its start.
std::uint16_t portOf(const Net::Session& session) {
    return std::uint16_t(std::stoi(session.getLocalHostAddress().substr(session.getLocalHostAddress().rfind(':') + 1)));
}

/// Ticks the connector, and the hosts, until it is finished.
bool finish(Net::SessionConnector& connector, std::initializer_list<Net::Session*> hosts) {
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end) {
        // The hosts have no thread of their own here: one that is left out of the list gets no
        // turn to answer the connector.
        for (Net::Session* host : hosts)
            host->pump();
        if (connector.tick(5))
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Collects the messages shown while it lives. The handler captures `this`, so the destructor has
// to take it away before the vector is gone.
struct Shown {
    std::vector<Net::NetworkMessage> messages;
    Shown() {
        Net::setMessageHandler([this](const Net::NetworkMessage& message) { messages.push_back(message); });
    }
    ~Shown() { Net::setMessageHandler(nullptr); }
};

}  // namespace

TEST(SessionConnector, AJoinThatFailsEndsWithItsMessageAndNoSession) {
    const std::u16string password = u"Kestrel";
    std::unique_ptr<Net::Session> host = Net::hostSession(u"Lantern Reach", &password, u"Ysolde", false);
    ASSERT_NE(host, nullptr);
    Net::ContentFingerprint other;
    other.add(MD5Hash{}, u"Velkaris2 v0.9");
    other.add(MD5Hash{}, u"Skirmish pack");
    Net::SessionDesc desc;
    desc.name = u"Elsewhere";
    desc.maxPlayers = 2;
    desc.application = Net::sessionApplicationGuid();
    Net::Session otherContent(other, desc, Net::PlayerInfo{u"Quillon", {}}, 0);

    struct Case {
        const char* what;
        std::uint16_t port;
        std::u16string password;
        int text;
    };
    // Port 1 belongs to neither host, so that join gets no answer although both are pumped.
    const Case cases[] = {
        {"a wrong password", portOf(*host), u"heron", 1202},
        {"other content", portOf(otherContent), u"", 1205},
        {"nobody there", 1, u"", 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made before the connector, so that messages from its constructor are caught too. A fresh
        // one for each case keeps the expected count at 1.
        Shown shown;
        Net::SessionConnector connector(u"127.0.0.1", c.port, &c.password, u"Brannoc");
        EXPECT_EQ(Net::SessionConnector::current(), &connector);
        ASSERT_TRUE(finish(connector, {host.get(), &otherContent}));
        EXPECT_EQ(connector.failureText(), c.text);
        EXPECT_EQ(connector.takeSession(), nullptr);
        ASSERT_EQ(shown.messages.size(), 1u);
        EXPECT_EQ(shown.messages[0].textId, c.text);
        if (c.text == 1205) {  // the table of what differs: this machine's names beside the host's
            EXPECT_EQ(shown.messages[0].hostNames, (std::vector<std::u16string>{u"Velkaris2 v0.9", u"Skirmish pack"}));
            EXPECT_FALSE(shown.messages[0].localNames.empty());
        }
    }
    // The last connector went out of scope with the loop body, and current() no longer points to
    // it.
    EXPECT_EQ(Net::SessionConnector::current(), nullptr);

    // The password is taken in lower case, as the host keeps it; then the game is full.
    Net::SessionConnector first(u"127.0.0.1", portOf(*host), &password, u"Brannoc");
    ASSERT_TRUE(finish(first, {host.get()}));
    EXPECT_EQ(first.failureText(), 0);
    std::unique_ptr<Net::Session> joined = first.takeSession();
    ASSERT_NE(joined, nullptr);

    Net::ContentFingerprint same;
    Net::buildContentFingerprint(same);
    // The host takes one of the two places itself: Ysolde and Brannoc fill the game, and Quillon
    // is turned away with 1204. The content has to match, or the join would end with 1205 instead.
    desc.maxPlayers = 2;
    Net::Session small(same, desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
    Net::SessionConnector second(u"127.0.0.1", portOf(small), nullptr, u"Brannoc");
    ASSERT_TRUE(finish(second, {&small}));
    std::unique_ptr<Net::Session> inSmall = second.takeSession();
    ASSERT_NE(inSmall, nullptr);
    Shown shown;
    Net::SessionConnector third(u"127.0.0.1", portOf(small), nullptr, u"Quillon");
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (!third.tick(5) && std::chrono::steady_clock::now() < end) {
        small.pump();
        inSmall->pump();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(third.failureText(), 1204);
}
