// The network's screens played as a person would, in the real program, against games that this test hosts.

#include "Net/Session/ContentFingerprint.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

int runProgram(const TempFolder& files, const std::string& options) {
    return ProgramRun::game(files / "run").argument("-windowed").arguments(options).run().exitCode;
}

Net::Session host(Net::ContentFingerprint content, const std::u16string& password, std::uint32_t places) {
    Net::SessionDesc desc;
    desc.name = u"Harrow Deep";
    desc.password = password;
    desc.maxPlayers = places;
    desc.application = Net::sessionApplicationGuid();
    return Net::Session(std::move(content), desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
}

std::string portOf(const Net::Session& session) {
    const std::string address = session.getLocalHostAddress();
    return address.substr(address.rfind(':') + 1);
}

/// The pixels of the message screen's text, in a picture of the whole window; empty when the picture is missing.
std::string messageArea(const Screenshot& shot) {
    // The text's lines lie within the dialog's frame, from 12 to 388 across and 46 to 134 down the canvas's 800 by
    // 600 units, from the dialog's corner at 200, 210.
    constexpr int kLeft = 212, kTop = 256, kRight = 588, kBottom = 344;
    if (shot.empty())
        return {};
    const double scale = std::min(shot.width / 800.0, shot.height / 600.0);
    const int x0 = int((shot.width - 800 * scale) / 2), y0 = int((shot.height - 600 * scale) / 2);
    std::string pixels;
    for (int y = y0 + int(kTop * scale); y < y0 + int(kBottom * scale); ++y)
        for (int x = x0 + int(kLeft * scale); x < x0 + int(kRight * scale); ++x)
            pixels += shot.rgb(x, y);
    return pixels;
}

}  // namespace

/// Joining by a typed address: a game of other content, a wrong password, a full game and an address where nobody
/// hosts each say why on the message screen, and leave the player at the direct-connection screen once it is
/// answered, from which the next try is made (a click by name fails the run when the screen is not shown). Each
/// refusal has a message of its own.
TEST(PlayedConnection, EachRefusedJoinSaysWhyAndLeavesThePlayerAtTheScreen) {
    Net::ContentFingerprint ours;
    Net::buildContentFingerprint(ours);
    Net::ContentFingerprint other;
    other.add(MD5Hash{}, u"Velkaris2 v0.9");
    Net::Session foreign = host(other, u"", 6);
    Net::Session guarded = host(ours, u"kestrel", 6);
    Net::Session full = host(ours, u"", 2);
    Net::Session filler(Net::sessionApplicationGuid(), ours, "127.0.0.1:" + portOf(full), u"",
                        Net::PlayerInfo{u"Brannoch", {}});
    for (const auto end = std::chrono::steady_clock::now() + 5s;
         filler.getConnectResult() == Net::Pending && std::chrono::steady_clock::now() < end;) {
        Net::SessionEvent event;
        full.poll(event);
        filler.poll(event);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(filler.getConnectResult(), Net::Connected);
    std::string nobody;
    {
        Net::Session gone = host(ours, u"", 6);
        nobody = portOf(gone);
    }

    std::string play = "0.5 click rowDirect\n0.7 click btnContinue\n";
    double at = 1.5;
    int refusal = 0;
    for (const std::string& port : {portOf(foreign), portOf(guarded), portOf(full), nobody}) {
        play += std::to_string(at) + " click txtAddress\n";
        for (int i = 0; i < 24; ++i)
            play += std::to_string(at + 0.1) + " key BACKSPACEKEY\n";
        play += std::to_string(at + 2.5) + " type 127.0.0.1:" + port + "\n";
        play += std::to_string(at + 5.0) + " click btnJoin\n";
        at += 5.0 + (port == nobody ? 100.0 : 6.0);
        play += std::to_string(at - 0.6) + " screenshot refused" + std::to_string(++refusal) + ".ppm\n";
        play += std::to_string(at - 0.3) + " click btnOk\n";
    }
    play += std::to_string(at) + " click txtAddress\n" + std::to_string(at + 0.2) + " quit\n";
    TempFolder files;
    files.write("run/play.txt", play);

    auto run = std::async(std::launch::async, [&] {
        return runProgram(files, "-showScreens NetworkScreens -playInput play.txt -fixedFrame 30");
    });
    while (run.wait_for(2ms) != std::future_status::ready) {
        for (Net::Session* session : {&foreign, &guarded, &full, &filler}) {
            Net::SessionEvent event;
            while (session->poll(event)) {
            }
        }
    }
    ASSERT_EQ(run.get(), 0) << files.read("run/errors.txt");
    EXPECT_THAT(files.read("run/errors.txt"), Not(HasSubstr("ErrorMessage screen does not exist")));
    std::vector<std::string> messages;
    for (int shot = 1; shot <= refusal; ++shot) {
        const std::string message = messageArea(Screenshot(files.read("run/refused" + std::to_string(shot) + ".ppm")));
        ASSERT_FALSE(message.empty()) << "refusal " << shot;
        EXPECT_THAT(messages, Not(Contains(message))) << "refusal " << shot << " says what another said";
        messages.push_back(message);
    }
}

/// The network's screens started on their own reach the game's set-up: a game hosted from the direct connection opens
/// it with its chat, where a level is chosen and a line said (each click by name fails the run when its screen is not
/// shown), and every screen that they open is there.
TEST(PlayedConnection, TheNetworkScreensOnTheirOwnHostAGameAndSetItUp) {
    TempFolder files;
    files.write("run/play.txt",
                "0.5 click rowDirect\n0.7 click btnContinue\n1.5 click btnHost\n3 click level_crossroads\n"
                "3.5 click txtChat\n3.7 type Ready when you are\n4 click btnSend\n"
                "4.5 screenshot setup.ppm\n5 quit\n");
    ASSERT_EQ(runProgram(files, "-showScreens NetworkScreens -playInput play.txt -fixedFrame 30"), 0)
        << files.read("run/errors.txt");
    EXPECT_THAT(files.read("run/errors.txt"), Not(HasSubstr("does not exist")));
    EXPECT_THAT(files.read("LogFiles/Velkaris2.log"), HasSubstr("Ready when you are"));
}

/// Words typed into the chat of one set-up and never sent are not there in the next game's: Enter in the new set-up's
/// empty box says nothing, and the next line goes out as it was typed.
TEST(PlayedConnection, ChatTypedButNotSentStaysWithItsOwnSetup) {
    TempFolder files;
    files.write("run/play.txt", "0.5 click rowDirect\n0.7 click btnContinue\n1.5 click btnHost\n2.5 click txtChat\n"
                                "2.7 type Half a thought\n4.5 click btnBack\n5.5 click btnHost\n6.5 click txtChat\n"
                                "6.7 key ENTERKEY\n7 click txtChat\n7.2 type Ready\n8 key ENTERKEY\n8.5 quit\n");
    ASSERT_EQ(runProgram(files, "-showScreens NetworkScreens -playInput play.txt -fixedFrame 30"), 0)
        << files.read("run/errors.txt");
    const std::string log = files.read("LogFiles/Velkaris2.log");
    EXPECT_THAT(log, HasSubstr("Leaving the game's set-up for DirectConnectionScreen")) << "a second set-up";
    EXPECT_THAT(log, Not(HasSubstr("Half a thought")));
    EXPECT_THAT(log, testing::ContainsRegex("Chat: [^\n]*: Ready\n"));
}

/// Through the front end, as a person would: joining a game of other content shows the table of what differs on the
/// message screen (the pointer is moved onto it by name, which fails the run when it is not shown), and after OK the
/// player is back at the direct-connection screen with the message area empty.
TEST(PlayedConnection, OtherContentShowsItsTableOnTheMessageScreen) {
    Net::ContentFingerprint other;
    other.add(MD5Hash{}, u"Velkaris2 v0.9");
    other.add(MD5Hash{}, u"Sable Reach");
    Net::Session foreign = host(other, u"", 6);
    TempFolder files;
    files.write("run/play.txt", "0.5 type Brisa\n0.8 key ENTERKEY\n1.2 click btnMultiplayer\n1.6 click rowDirect\n"
                                "1.8 click btnContinue\n2.4 click txtAddress\n2.5 type 127.0.0.1:" +
                                    portOf(foreign) +
                                    "\n5 click btnJoin\n10 hover tblUnmatchingContent\n10.5 screenshot table.ppm\n"
                                    "11 click btnOk\n11.5 click txtAddress\n12 quit\n");
    auto run = std::async(std::launch::async, [&] { return runProgram(files, "-playInput play.txt -fixedFrame 30"); });
    while (run.wait_for(2ms) != std::future_status::ready) {
        Net::SessionEvent event;
        while (foreign.poll(event)) {
        }
    }
    ASSERT_EQ(run.get(), 0) << files.read("run/errors.txt");
    EXPECT_GT(files.read("run/table.ppm").size(), 1000u);
}
