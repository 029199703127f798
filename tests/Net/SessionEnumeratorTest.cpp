/*
 * Checks the fixed 196-byte record that describes a LAN game, and the search that lists such
 * games. The search tests run real hosts and enumerators in one process, polling the hosts so that
 * they can answer while the enumerator's count is watched. The process id goes into the
 * application id, which keeps runs at the same time apart. The search port is taken from the
 * command line when a host or an enumerator is made, so the order of parsing and making decides
 * who can find whom.
 */
#include "Net/Session/SessionEnumerator.h"
#include "Net/PlayedMachines.h"
#include "Net/Session/LanGameInfo.h"
#include "Net/Session/Session.h"
#include "Platform/CmdLine.h"
#include "Tessarel/Address.h"
#include "Tessarel/Discovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using namespace Net;

// The map name has 64 two-byte characters at bytes 0 to 127, the mode starts at 128, the two
// version bytes are at 192 and 193, and the player counts at 194 and 195.
TEST(LanGameInfo, HoldsItsFieldsAtTheirOffsetsAndCutsLongTexts) {
    LanGameInfo info;
    info.map = std::u16string(70, u'm');
    info.mode = u"Deathmatch";
    info.currentPlayers = 3;
    info.maxPlayers = 6;
    const std::vector<std::uint8_t> bytes = info.write();
    ASSERT_EQ(bytes.size(), 196u);
    EXPECT_EQ(bytes[0], 'm');
    EXPECT_EQ(bytes[127], 0);  // the 64th character's high byte: no terminator when all are used
    EXPECT_EQ(bytes[128], 'D');
    // The test sets no version: the 1 and 2 come from LanGameInfo itself.
    EXPECT_EQ(bytes[192], 1);
    EXPECT_EQ(bytes[193], 2);
    EXPECT_EQ(bytes[194], 3);
    EXPECT_EQ(bytes[195], 6);

    const std::optional<LanGameInfo> back = LanGameInfo::read(bytes);
    ASSERT_TRUE(back);
    // Of 70 characters 64 are kept. As no terminator follows them, the reader has to stop at the
    // end of the field, or it would run on into the mode.
    EXPECT_EQ(back->map, std::u16string(64, u'm'));
    EXPECT_EQ(back->mode, u"Deathmatch");
    EXPECT_EQ(back->maxPlayers, 6);
    // The size has to be exact: one byte less or one more than 196 is refused.
    EXPECT_FALSE(LanGameInfo::read(std::vector<std::uint8_t>(195, 0)));
    EXPECT_FALSE(LanGameInfo::read(std::vector<std::uint8_t>(197, 0)));
}

TEST(SessionEnumerator, ASecondMachineListsAHostWithItsGameInfoOnlyWhileItAnswers) {
    // An application of this run only: another run's host, on the same network at the same time, is not listed.
    Tessarel::Guid application{0x56, 0x4B, 0x52, 0x45, 9};
    const auto process = static_cast<std::uint32_t>(getpid());
    // Spreads the process id over bytes 8 to 11, lowest byte first: 0x1234 gives 0x34, 0x12, 0, 0.
    for (std::size_t i = 0; i < 4; ++i)
        application[8 + i] = static_cast<std::uint8_t>(process >> (8 * i));
    SessionDesc desc;
    desc.name = u"Lantern Reach";
    desc.maxPlayers = 6;
    desc.application = application;
    desc.password = u"kestrel";
    ContentFingerprint content;
    content.add(MD5Hash{}, u"Velkaris2 v1.2");
    Session host(content, desc, PlayerInfo{u"Ysolde", {}}, 0);
    // Switched off before the first poll, so that no early search can be answered.
    host.setAnswerEnumeration(false);

    LanGameInfo info;
    info.map = std::u16string(70, u'k');
    info.currentPlayers = 1;
    info.maxPlayers = 6;
    host.setEnumResponseData(info.write());

    auto enumerator = makeLocalNetworkEnumerator(application);
    ASSERT_NE(enumerator, nullptr);
    // Ends as soon as a game is listed. The time is thus an upper limit when a game is awaited,
    // and the full length of the watch when none should appear.
    auto wait = [&](std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end && enumerator->getCount() == 0) {
            SessionEvent event;
            host.poll(event);
            std::this_thread::sleep_for(1ms);
        }
    };
    wait(1500ms);
    EXPECT_EQ(enumerator->getCount(), 0u);  // not advertised

    host.setAnswerEnumeration(true);
    wait(5s);
    std::vector<LanSessionEntry> entries;
    ASSERT_TRUE(enumerator->copyResults(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, u"Lantern Reach");
    EXPECT_EQ(entries[0].passwordRequired, 1u);
    const std::optional<LanGameInfo> listed = LanGameInfo::read(entries[0].responseData);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->map, std::u16string(64, u'k'));
    EXPECT_EQ(listed->versionMajor, 1);
    EXPECT_EQ(listed->versionMinor, 2);

    std::u16string hostText;
    std::uint16_t port = 0;
    ASSERT_TRUE(readHostAndPort(entries[0].hostAddress, hostText, port));
    EXPECT_EQ(hostText, u"127.0.0.1");
    // The list gives the loopback address, while the host names itself by the machine's first
    // local address. Putting the listed port behind that address compares the ports alone.
    EXPECT_EQ(Tessarel::localAddresses().front() + ":" + std::to_string(port), host.getLocalHostAddress());
    // A text without a port is refused, and the port is set to 0 instead of keeping the value read
    // before.
    EXPECT_FALSE(readHostAndPort("harbour", hostText, port));
    EXPECT_EQ(port, 0);
}

TEST(SessionEnumerator, MachinesGivenTheirOwnSearchPortFindOnlyEachOthersGames) {
    // The same application on both ports, so that only the port tells the two games apart.
    Tessarel::Guid application{0x56, 0x4B, 0x52, 0x45, 10};
    const auto process = static_cast<std::uint32_t>(getpid());
    for (std::size_t i = 0; i < 4; ++i)
        application[8 + i] = static_cast<std::uint8_t>(process >> (8 * i));
    const auto hostNamed = [&](const std::u16string& name) {
        SessionDesc desc;
        desc.name = name;
        desc.maxPlayers = 2;
        desc.application = application;
        return std::make_unique<Session>(ContentFingerprint{}, desc, PlayerInfo{u"Ysolde", {}}, 0);
    };
    const std::string port = freePort();

    // The host and the search that belong together are both made before the next Parse, as each
    // takes the port in force at that moment.
    CmdLine::Parse("-lanPort " + port);
    ASSERT_EQ(discoveryPort(), std::stoi(port));
    const std::unique_ptr<Session> apart = hostNamed(u"Apart");
    auto apartSearch = makeLocalNetworkEnumerator(application);
    CmdLine::Parse("-lanPort 0");  // out of range: the shared port
    EXPECT_EQ(discoveryPort(), Tessarel::kDiscoveryPort);
    const std::unique_ptr<Session> shared = hostNamed(u"Shared");
    auto sharedSearch = makeLocalNetworkEnumerator(application);
    // Takes the switch away again, so that tests run later in this process do not inherit it.
    CmdLine::Parse("");
    ASSERT_NE(apartSearch, nullptr);
    ASSERT_NE(sharedSearch, nullptr);

    // Until both have found a game, and then through a second search each, which the other host would answer too if
    // it heard them.
    const auto serve = [&](std::chrono::milliseconds time, bool untilFound) {
        for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;) {
            if (untilFound && apartSearch->getCount() > 0 && sharedSearch->getCount() > 0)
                return;
            SessionEvent event;
            apart->poll(event);
            shared->poll(event);
            std::this_thread::sleep_for(1ms);
        }
    };
    serve(5s, true);
    // Without the early return, a game from the other port has the whole time to turn up. It would
    // raise the count to 2 and fail the size checks below.
    serve(1500ms, false);
    std::vector<LanSessionEntry> entries;
    ASSERT_TRUE(apartSearch->copyResults(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, u"Apart");
    // The same vector is used again: copyResults replaces its content, or the size would now be 2.
    ASSERT_TRUE(sharedSearch->copyResults(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, u"Shared");
}
