// Two machines meet through the menus of the real program, as two people would, and play one game.

#include "Net/PlayedMachines.h"
#include "Sim/OrderType.h"
#include "Support/Game/RecordedOrders.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <map>
#include <thread>

namespace {

ProgramRun program(const TempFolder& files, const std::string& options) {
    ProgramRun run = ProgramRun::game(files / "run");
    run.argument("-windowed").arguments(options).played("play.txt").arguments("-paceFrames -recordTo game.rec");
    return run;
}

int runProgram(const TempFolder& files, const std::string& options) {
    return program(files, options).run().exitCode;
}

/// What a program that ended badly leaves to tell why: its error output, and the end of its log, which holds a played
/// line that failed and the game's last words also when the error output holds nothing.
std::string whyItFailed(const TempFolder& machine) {
    constexpr std::size_t kLogEnd = 4000;
    if (!std::filesystem::exists(machine / "run/errors.txt"))
        return "its error output is gone, with its folder";
    const std::string log = machine.read("LogFiles/Velkaris2.log");
    return machine.read("run/errors.txt") + "\nThe end of its log:\n" +
           log.substr(log.size() - std::min(log.size(), kLogEnd));
}

/// Plays the host's file, then the guest's, which joins it (see hostThenGuest), and checks that both programs ended
/// well.
void playHostThenGuest(const TempFolder& host, const std::string& hostOptions, const TempFolder& guest,
                       const std::string& guestOptions = "") {
    const auto [hostResult, guestResult] =
        hostThenGuest([&] { return runProgram(host, hostOptions); }, [&] { return runProgram(guest, guestOptions); });
    ASSERT_EQ(hostResult, 0) << whyItFailed(host);
    ASSERT_EQ(guestResult, 0) << whyItFailed(guest);
}

/// Arlen hosts the duel on a free port, with the host's input after setting it up; Brisa joins it, with the guest's
/// input after joining; both are played (see playHostThenGuest), the host's further options after its port.
void playADirectDuel(const TempFolder& host, const std::string& hostInput, const TempFolder& guest,
                     const std::string& guestInput, const std::string& hostOptions = "",
                     const std::string& guestOptions = "") {
    const std::string port = freePort();
    host.write("run/play.txt", hostsDirectGame("Arlen", "duel") + hostInput);
    guest.write("run/play.txt", joinsDirectGame("Brisa", port) + guestInput);
    playHostThenGuest(host, "-port " + port + " " + hostOptions, guest, guestOptions);
}

bool waitForFile(const std::filesystem::path& path, std::chrono::seconds within) {
    for (const auto end = std::chrono::steady_clock::now() + within; std::chrono::steady_clock::now() < end;)
        if (std::filesystem::exists(path))
            return true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return false;
}

std::vector<OrderType> typesOf(const std::vector<RecordedOrder>& orders, int player) {
    std::vector<OrderType> types;
    for (const RecordedOrder& order : orders)
        if (order.player == player)
            types.push_back(order.type);
    return types;
}

/// "frame value" lines of a recording played again.
std::vector<std::string> replayedChecksums(const TempFolder& files) {
    const ProgramResult replay = ProgramRun("vkr-match")
                                     .workIn(files.path())
                                     .argument("--replay")
                                     .argument(files / "run/game.rec")
                                     .argument("--checksums")
                                     .argument(files / "checksums.txt")
                                     .run();
    if (!replay.succeeded())
        return {};
    return linesOf(files.read("checksums.txt"));
}

}  // namespace

/// From each first start: a name, the main menu's multiplayer, the connection type and the direct connection; one
/// hosts, the other types the host's address and joins; the host's game setup shows the other in the second place;
/// the host starts; both play the duel and give a few orders: the host's ships go to the rocks beside them (a right
/// click on a rock), the guest's fly off with the move disc and with an attack-move. Both recordings hold both people's
/// orders alike, each replays to the checksums that its machine had while it played, and the two agree on every frame
/// that both played.
TEST(PlayedMenusMatch, TwoMachinesMeetThroughTheMenusAndPlayOneGameInStep) {
    TempFolder host;
    TempFolder guest;
    ASSERT_NO_FATAL_FAILURE(playADirectDuel(host,
                                            "20 click txtChat\n20.2 type Ready when you are\n22 key ENTERKEY\n"
                                            "28 screenshot setup.ppm\n28.5 click btnStart\n"
                                            "36 key EKEY\n36.4 rclick 511 309\n36.8 screenshot rock.ppm\n"
                                            "40 key EKEY\n40.4 rclick 478 312\n44 screenshot game.ppm\n46 quit\n",
                                            guest,
                                            "34 key EKEY\n34.4 key MKEY\n34.8 screenshot disc.ppm\n"
                                            "35 click 300 340\n38 key CTRL+AKEY\n38.4 click 420 320\n"
                                            "42 screenshot game.ppm\n"
                                            "50 quit\n",
                                            "-checksums live.txt", "-checksums live.txt"));

    EXPECT_THAT(host.read("LogFiles/Velkaris2.log"), testing::HasSubstr("Starting Level: duel"));
    EXPECT_THAT(guest.read("LogFiles/Velkaris2.log"), testing::HasSubstr("Starting Level: duel"));
    const std::string hostLog = host.read("LogFiles/Velkaris2.log");
    EXPECT_THAT(guest.read("LogFiles/Velkaris2.log"), testing::HasSubstr("Chat: Arlen: Ready when you are"));
    ASSERT_THAT(hostLog, testing::HasSubstr("Chat: Arlen: Ready when you are"));
    EXPECT_EQ(hostLog.find("Chat: Arlen: Ready"), hostLog.rfind("Chat: Arlen: Ready"));  // once, where it was typed

    // Each machine's recording holds both people's orders, the same on both up to the frame where the host left.
    const std::vector<RecordedOrder> hostOrders = recordedOrders(host / "run/game.rec");
    const std::vector<RecordedOrder> guestOrders = recordedOrders(guest / "run/game.rec");
    for (const auto* orders : {&hostOrders, &guestOrders})
        for (const int player : {0, 1})
            EXPECT_THAT(typesOf(*orders, player),
                        testing::Contains(player == 0 ? OrderType::MoveToSob : OrderType::Move))
                << "player " << player << (orders == &hostOrders ? " at the host" : " at the guest");
    ASSERT_LE(hostOrders.size(), guestOrders.size());
    for (std::size_t at = 0; at < hostOrders.size(); ++at) {
        EXPECT_EQ(hostOrders[at].frame, guestOrders[at].frame) << at;
        EXPECT_EQ(hostOrders[at].player, guestOrders[at].player) << at;
        EXPECT_EQ(hostOrders[at].type, guestOrders[at].type) << at;
        EXPECT_EQ(hostOrders[at].squadrons, guestOrders[at].squadrons) << at;
    }

    // Each recording replays to the checksums that its machine had while it played, and the two agree.
    const std::vector<std::string> hostSums = replayedChecksums(host);
    const std::vector<std::string> guestSums = replayedChecksums(guest);
    ASSERT_GT(hostSums.size(), 30u);
    ASSERT_GT(guestSums.size(), 30u);
    for (const TempFolder* machine : {&host, &guest}) {
        const std::vector<std::string>& replayed = machine == &host ? hostSums : guestSums;
        const std::vector<std::string> live = linesOf(machine->read("run/live.txt"));
        // The live list starts at the level's first state, before any step; the replay's at its first step. A replay
        // stops at the game's outcome, which the guest's machine played past.
        ASSERT_GE(live.size(), replayed.size() + 1) << (machine == &host ? "host" : "guest");
        for (std::size_t step = 0; step < replayed.size(); ++step)
            ASSERT_EQ(replayed[step], live[step + 1]) << (machine == &host ? "host" : "guest");
    }
    ASSERT_TRUE(agreeWhereBothPlayed(hostSums, guestSums));
}

/// In the game the host writes a line of chat too long for one row of the chat window. The guest, whose chat window
/// is open, reads it whole: it goes on over a second row, and its log holds every word of it. A line that the host
/// then sends with the team button down goes to its own team alone, which the guest, on the other team, is not on.
/// The guest's window, made smaller while the chat is open, wraps the lines anew and lays their rows out again for
/// it, as the chat opened again at that size shows them.
TEST(PlayedMenusMatch, TheGamesChatShowsALongLineWholeAtAnyWindowSizeAndSendsATeamLineToTheTeamAlone) {
    TempFolder host;
    TempFolder guest;
    const std::string line = "Meet at the far rocks once the carriers are out, and keep the frigates back until the "
                             "raiders have shown themselves";
    ASSERT_NO_FATAL_FAILURE(
        playADirectDuel(host,
                        "10 click btnStart\n19 key ENTERKEY\n19.3 type " + line +
                            "\n24.5 key ENTERKEY\n25 click btnTeam\n25.3 click txtChat\n25.5 type Hold fire\n"
                            "26.5 key ENTERKEY\n38 quit\n",
                        guest,
                        "20 key ENTERKEY\n28 screenshot chat.ppm\n28.5 resize 800 600\n"
                        "29.5 screenshot resized.ppm\n30 key ENTERKEY\n30.5 key ENTERKEY\n"
                        "31.5 screenshot reopened.ppm\n34 quit\n"));

    EXPECT_THAT(guest.read("LogFiles/Velkaris2.log"), testing::HasSubstr("Chat in the game: player 0: " + line));
    // In the 1280 by 720 window the line's light text fills two rows of the chat window, one under the other: the
    // scanlines written on span more than the 12 or so that one row's letters take, wherever the window's rows stand
    // above the spoken line.
    const Screenshot shot(guest.read("run/chat.ppm"));
    const auto light = [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; };
    std::vector<int> written;
    for (int y = 330; y < 530; ++y)
        if (shot.count(180, y, 700, y + 1, light) > 20)
            written.push_back(y);
    ASSERT_FALSE(written.empty()) << "no line in the chat window";
    EXPECT_GT(written.back() - written.front(), 15) << "from " << written.front() << " to " << written.back();

    // The text of the chat window's rows in the 800 by 600 window, above the field; the game view shows through the
    // window's frame, so only the light text is compared. The game goes on between the two pictures, and what it shows
    // behind the frame moves the edges of the letters, where they blend into it, by a few levels: a point differs
    // where it is light in one picture and plainly dark in the other, as a row laid out elsewhere leaves it.
    const Screenshot resized(guest.read("run/resized.ppm")), reopened(guest.read("run/reopened.ppm"));
    ASSERT_EQ(resized.width, 800);
    ASSERT_EQ(reopened.width, 800);
    const auto lightness = [](const Screenshot& picture, int x, int y) {
        return std::min({picture.channel(x, y, 0), picture.channel(x, y, 1), picture.channel(x, y, 2)});
    };
    constexpr int kLight = 150;
    constexpr int kDark = 120;  // farther below the light than the view behind the frame moves a letter's edge
    int differing = 0;
    for (int y = 282; y < 430; ++y)
        for (int x = 14; x < 450; ++x) {
            const int before = lightness(resized, x, y), after = lightness(reopened, x, y);
            differing += (before > kLight && after < kDark) || (after > kLight && before < kDark);
        }
    EXPECT_EQ(differing, 0);

    EXPECT_THAT(host.read("LogFiles/Velkaris2.log"), testing::HasSubstr("player 0 to the team: Hold fire"));
    EXPECT_THAT(guest.read("LogFiles/Velkaris2.log"), testing::Not(testing::HasSubstr("Hold fire")));
}

/// Before the start each sees the other's changes as they are made: the guest gives its own slot another people,
/// colour and badge, the host changes an option; the game starts on both machines with both changes, and the guest
/// could change neither the host's option nor another slot (its clicks there change nothing).
TEST(PlayedMenusMatch, TheGuestDressesItsOwnSlotTheHostSetsAnOptionAndBothStartWithThem) {
    TempFolder host;
    TempFolder guest;
    ASSERT_NO_FATAL_FAILURE(playADirectDuel(host,
                                            "9 click btnOption1\n13 screenshot setup.ppm\n14 click btnStart\n"
                                            "22 screenshot game.ppm\n24 quit\n",
                                            guest,
                                            "7 click btnSlotRace2\n7.5 click btnSlotColour2\n8 click btnSlotBadge2\n"
                                            "8.5 click btnSlotColour1\n10 click btnOption2\n10.5 screenshot setup.ppm\n"
                                            "28 quit\n"));

    // Slot 0 kept its colour (Harbour blue), the guest's slot took the next people, colour and badge, and the host's
    // resources went from the default to the next choice; the guest's click on another option changed nothing.
    for (const TempFolder* machine : {&host, &guest}) {
        const std::string log = machine->read("LogFiles/Velkaris2.log");
        EXPECT_THAT(log, testing::HasSubstr("Network game: player 0 Arlen, Korvessan, team 1, colours 51,115,204"));
        EXPECT_THAT(log, testing::HasSubstr("Network game: player 1 Brisa, Korvessan, team 2, colours 51,153,71 and "
                                            "230,224,178, badge eclipse.tga"));
        EXPECT_THAT(log, testing::HasSubstr("Network game: options resources=2.0, unitcaps=Normal, resstart=0,"));
        EXPECT_THAT(log, testing::HasSubstr("Starting Level: duel"));
    }
    const std::vector<std::string> hostSums = replayedChecksums(host);
    const std::vector<std::string> guestSums = replayedChecksums(guest);
    ASSERT_GT(hostSums.size(), 30u);
    ASSERT_TRUE(agreeWhereBothPlayed(hostSums, guestSums));
}

/// The host of a duel has its one guest and changes an option. The guest's setup shows the host's choice greyed, as
/// every button that is not its own, where the host's shows it to be clicked. A third machine that asks to join then
/// finds no place left: the host sends it away, and its message screen says so at once, long before the wait for an
/// answer would run out (a click by name fails the run when its screen is not shown), and leaves it at the
/// direct-connection screen.
TEST(PlayedMenusMatch, TheGuestSeesTheHostsOptionsGreyedAndAMachineWithNoPlaceLeftHearsAtOnceThatTheGameIsFull) {
    const std::string port = freePort();
    TempFolder host;
    TempFolder guest;
    TempFolder latecomer;
    host.write("run/play.txt", hostsDirectGame("Arlen", "duel") +
                                   "9 click btnOption1\n9.5 hover 100 560\n12 screenshot setup.ppm\n30 quit\n");
    guest.write("run/play.txt", joinsDirectGame("Brisa", port) + "12 screenshot setup.ppm\n28 quit\n");
    latecomer.write("run/play.txt", joinsDirectGame("Corrin", port) +
                                        "12 screenshot full.ppm\n12.5 click btnOk\n13 click txtAddress\n13.5 quit\n");

    auto hosting = std::async(std::launch::async, [&] { return runProgram(host, "-port " + port); });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto joining = std::async(std::launch::async, [&] { return runProgram(guest, ""); });
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const int latecomerResult = runProgram(latecomer, "");
    ASSERT_EQ(hosting.get(), 0) << host.read("run/errors.txt");
    ASSERT_EQ(joining.get(), 0) << guest.read("run/errors.txt");
    ASSERT_EQ(latecomerResult, 0) << latecomer.read("run/errors.txt");

    // The first option's button, in the 1280 by 720 window: its text is white where it can be clicked.
    const auto whiteText = [](const TempFolder& machine) {
        return Screenshot(machine.read("run/setup.ppm")).count(582, 473, 742, 505, [](int r, int g, int b) {
            return r > 200 && g > 200 && b > 200;
        });
    };
    EXPECT_GT(whiteText(host), 20);
    EXPECT_EQ(whiteText(guest), 0);
}

/// Three machines meet through the menus and play crossroads; one of the guests then stops answering (its process is
/// stopped, as a machine that hangs or loses its network would). The other two list it on the lagging-players screen,
/// the host drops it there, and the two go on in step: its players die at one agreed frame on both, and each one's
/// recording replays to the same checksums as the other's.
TEST(PlayedMenusMatch, AMachineThatGoesSilentIsDroppedFromTheLaggingScreenAndTheOthersGoOnInStep) {
    const std::string port = freePort();
    TempFolder host;
    TempFolder first;
    TempFolder silent;
    // The drop button of the lagging-players screen, clicked at its place from before it shows (it shows only while
    // someone lags, some two seconds after the silence) until well after, as a person waiting for it would.
    std::string drops;
    for (int tenths = 370; tenths <= 440; tenths += 5)
        drops += std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " click 664 188\n";
    host.write("run/play.txt", hostsDirectGame("Arlen", "crossroads") +
                                   "3.5 click btnSlotKind3\n3.8 click btnSlotKind3\n"
                                   "15 screenshot setup.ppm\n16 click btnStart\n"
                                   "36 screenshot silent.ppm\n" +
                                   drops + "52 screenshot after.ppm\n56 quit\n");
    first.write("run/play.txt", joinsDirectGame("Brisa", port) + "58 quit\n");
    silent.write("run/play.txt", joinsDirectGame("Corrin", port) + "300 quit\n");

    auto hosting = std::async(std::launch::async, [&] { return runProgram(host, "-port " + port); });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto joining = std::async(std::launch::async, [&] { return runProgram(first, ""); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    RunningProgram stopped = program(silent, "").start();
    // When the host has played twenty seconds of the game (time enough for the slowest machine to have loaded it and
    // caught up), the third machine falls silent.
    const bool reached = waitForFile(host / "run/silent.ppm", std::chrono::seconds(90));
    stopped.send(SIGSTOP);
    const int hostResult = hosting.get();
    const int firstResult = joining.get();
    stopped.send(SIGKILL);
    ASSERT_TRUE(reached) << host.read("run/errors.txt");
    ASSERT_EQ(hostResult, 0) << host.read("run/errors.txt");
    ASSERT_EQ(firstResult, 0) << first.read("run/errors.txt");

    const std::string hostLog = host.read("LogFiles/Velkaris2.log");
    const std::string firstLog = first.read("LogFiles/Velkaris2.log");
    EXPECT_THAT(silent.read("LogFiles/Velkaris2.log"), testing::HasSubstr("Starting Level: crossroads"));
    EXPECT_THAT(hostLog, testing::ContainsRegex("Network game: player [12] Corrin,"));  // whichever joined first
    EXPECT_THAT(hostLog, testing::HasSubstr(", which lags"));  // the host's drop, not the transport's time-out
    EXPECT_THAT(hostLog, testing::HasSubstr("(Corrin) at time"));
    EXPECT_THAT(hostLog + firstLog, testing::Not(testing::HasSubstr("(Brisa) at time")));
    const std::size_t death = hostLog.find("plays no more from frame");
    ASSERT_NE(death, std::string::npos);
    const std::string agreed = hostLog.substr(death, hostLog.find('\n', death) - death);
    EXPECT_THAT(firstLog, testing::HasSubstr(agreed));

    const std::vector<std::string> hostSums = replayedChecksums(host);
    const std::vector<std::string> firstSums = replayedChecksums(first);
    const int deathFrame = std::stoi(agreed.substr(agreed.rfind(' ') + 1));
    ASSERT_GT(int(std::min(hostSums.size(), firstSums.size())), deathFrame + 50)
        << "they went on after the drop: " << hostSums.size() << " and " << firstSums.size() << " frames replayed\n"
        << hostLog << "\n"
        << firstLog;
    ASSERT_TRUE(agreeWhereBothPlayed(hostSums, firstSums));
}

/// Three machines meet in the game setup; the host leaves before the start. The guest that joined first takes over
/// the game: it sees the host's place free, may start, and does; the two play crossroads in step. The other guest's
/// press of its Start button changes nothing.
TEST(PlayedMenusMatch, WhenTheHostLeavesTheSetupTheNewHostStartsTheGame) {
    const std::string port = freePort();
    TempFolder host;
    TempFolder first;
    TempFolder second;
    host.write("run/play.txt",
               hostsDirectGame("Arlen", "crossroads") +
                   "3.5 click btnSlotKind3\n3.8 click btnSlotKind3\n11 screenshot setup.ppm\n12 quit\n");
    // Both guests press Start once the host has gone, the second guest first: only the new host's press counts.
    const std::string notice = "10 screenshot before.ppm\n13 click btnOk\n";
    first.write("run/play.txt", joinsDirectGame("Brisa", port) + notice +
                                    "15.5 screenshot taken.ppm\n16 click btnStart\n34 screenshot game.ppm\n36 quit\n");
    second.write("run/play.txt", joinsDirectGame("Corrin", port) + notice +
                                     "13.5 click btnStart\n14 screenshot taken.ppm\n34 screenshot game.ppm\n38 quit\n");

    auto hosting = std::async(std::launch::async, [&] { return runProgram(host, "-port " + port); });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto joining = std::async(std::launch::async, [&] { return runProgram(first, ""); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int secondResult = runProgram(second, "");
    const int hostResult = hosting.get(), firstResult = joining.get();
    ASSERT_EQ(hostResult, 0) << host.read("run/errors.txt");
    ASSERT_EQ(firstResult, 0) << first.read("run/errors.txt");
    ASSERT_EQ(secondResult, 0) << second.read("run/errors.txt");

    const std::string hostLog = host.read("LogFiles/Velkaris2.log");
    EXPECT_THAT(hostLog, testing::Not(testing::HasSubstr("Starting Level")));  // it left before any start
    for (const TempFolder* machine : {&first, &second}) {
        const std::string log = machine->read("LogFiles/Velkaris2.log");
        EXPECT_THAT(log, testing::HasSubstr("Starting Level: crossroads"));
        EXPECT_THAT(log, testing::ContainsRegex("Network game: player [0-5] Brisa,"));
        EXPECT_THAT(log, testing::ContainsRegex("Network game: player [0-5] Corrin,"));
        EXPECT_THAT(log, testing::Not(testing::ContainsRegex("Network game: player [0-5] Arlen,")));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("settings were refused")));
    }
    const std::vector<std::string> firstSums = replayedChecksums(first);
    const std::vector<std::string> secondSums = replayedChecksums(second);
    ASSERT_GT(firstSums.size(), 30u);
    ASSERT_GT(secondSums.size(), 30u);
    ASSERT_TRUE(agreeWhereBothPlayed(firstSums, secondSums));
}

/// Each side leaves a game's setup by Escape, as a person would (the guest's clock runs up to two seconds behind
/// the host's): the guest first, who is back at the direct connection (a click by name there fails the run when the
/// screen is not shown) while the host's setup shows the place open again; the guest joins once more; then the host
/// leaves, and the guest, alone, is told so and is back at the direct connection too.
TEST(PlayedMenusMatch, EachSideLeavesTheSetupByEscapeAndTheGuestCanJoinAgain) {
    TempFolder host;
    TempFolder guest;
    ASSERT_NO_FATAL_FAILURE(
        playADirectDuel(host,
                        "9 screenshot host-joined.ppm\n11.5 screenshot host-after-guest.ppm\n"
                        "22 key ESCKEY\n23 screenshot host-left.ppm\n23.5 click txtAddress\n25 quit\n",
                        guest,
                        "8 key ESCKEY\n9 screenshot guest-left.ppm\n14 click btnJoin\n"
                        "18 screenshot guest-joined-again.ppm\n24 screenshot guest-told.ppm\n"
                        "24.5 click btnOk\n25 click txtAddress\n26 quit\n"));
    const auto leavings = [](const TempFolder& machine) {
        const std::string log = machine.read("LogFiles/Velkaris2.log");
        const std::string line = "Leaving the game's set-up for DirectConnectionScreen";
        int found = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(leavings(host), 1);
    EXPECT_EQ(leavings(guest), 2);
    for (const TempFolder* machine : {&host, &guest})
        EXPECT_THAT(machine->read("LogFiles/Velkaris2.log"), testing::Not(testing::HasSubstr("Starting Level")));
}

/// The rules of a short game: it ends some seconds in, on every machine alike.
constexpr const char* kShortGame = "function OnInit()\n"
                                   "    Rule_AddInterval(\"finish\", 6)\n"
                                   "end\n"
                                   "function finish()\n"
                                   "    Rule_Remove(\"finish\")\n"
                                   "    setGameOver()\n"
                                   "end\n";

namespace {

/// Lays the short game's rules over a machine's data, in a folder of its own.
void layTheShortGameOver(const TempFolder& machine) {
    machine.write("overlay/keeper.txt", "");
    machine.write("overlay/scripts/shortgame.lua", kShortGame);
}

/// The options that play the short game laid over a machine's data.
std::string shortGameOptions(const TempFolder& machine) {
    return "-moddatapath '" + (machine / "overlay") + "' -scriptFile data:scripts/shortgame.lua";
}

}  // namespace

/// Two machines meet in the local network's lobby: one hosts a game there, the other finds it listed and joins. The
/// game ends; past the result and the statistics each is back in the lobby it came from, where the first hosts again
/// and the second finds that game, joins it, and both are in its setup.
TEST(PlayedMenusMatch, AfterAGameMetInTheLocalLobbyBothPlayersAreBackInThatLobbyAndMeetAgain) {
    TempFolder host;
    TempFolder guest;
    layTheShortGameOver(host);
    layTheShortGameOver(guest);
    // A search port of their own: the two find each other's games and none of another program hosting on this machine
    // meanwhile, which the guest's clicks on the first listed game would otherwise join.
    const std::string searchPort = freePort();
    const auto options = [&](const TempFolder& machine) {
        return shortGameOptions(machine) + " -lanPort " + searchPort;
    };
    host.write("run/play.txt", playedFile("lobby-host.txt"));
    guest.write("run/play.txt", playedFile("lobby-guest.txt"));
    ASSERT_NO_FATAL_FAILURE(playHostThenGuest(host, options(host), guest, options(guest)));

    for (const TempFolder* machine : {&host, &guest}) {
        const std::string log = machine->read("LogFiles/Velkaris2.log");
        EXPECT_THAT(log, testing::HasSubstr("Starting Level: duel"));
        EXPECT_THAT(log, testing::HasSubstr("Back from the game in the local network's lobby"));
        // The second set-up is drawn over the front end's backdrop, as the first: its title and the rule under it
        // show above the levels, beside the chat.
        const Screenshot again(machine->read("run/again.ppm"));
        const auto orange = [](int r, int, int b) { return r > 150 && b < 100; };
        EXPECT_GT(again.count(200, 50, 420, 95, orange), 200) << "the title";
        EXPECT_GT(again.count(200, 105, 660, 115, orange), 200) << "the rule under it";
    }
    // The second meeting: the guest's line reached the host's new game setup.
    EXPECT_THAT(host.read("LogFiles/Velkaris2.log"), testing::HasSubstr("Chat: Brisa: Once more"));
}

/// The short game ends with both fleets alive. The guest goes on past the result and the statistics and leaves; the
/// host stays on its result screen a while longer, and its game plays on behind it. The guest's leaving is no defeat:
/// its ships live on at the host, and both machines' statistics count the same losses.
TEST(PlayedMenusMatch, AMachineThatLeavesAFinishedGameFirstLeavesTheSameStatisticsAsTheOther) {
    TempFolder host;
    TempFolder guest;
    layTheShortGameOver(host);
    layTheShortGameOver(guest);
    const auto options = [](const TempFolder& machine) { return shortGameOptions(machine) + " -dumpPlayBalanceStats"; };
    ASSERT_NO_FATAL_FAILURE(playADirectDuel(host,
                                            "12 click btnStart\n"
                                            "27 screenshot result.ppm\n38 screenshot behind.ppm\n40 click btnContinue\n"
                                            "41 screenshot stats.ppm\n41.5 click btnDone\n43 quit\n",
                                            guest,
                                            "25 screenshot result.ppm\n25.5 click btnContinue\n"
                                            "26 screenshot stats.ppm\n26.5 click btnDone\n28 quit\n",
                                            options(host), options(guest)));

    // On a loaded machine the guest's clock may run behind, so that the host leaves first: then the guest stays.
    const std::string logs = host.read("LogFiles/Velkaris2.log") + guest.read("LogFiles/Velkaris2.log");
    EXPECT_THAT(logs, testing::HasSubstr("Starting Level: duel"));
    EXPECT_THAT(logs, testing::HasSubstr("left the finished game"));
    EXPECT_THAT(logs, testing::Not(testing::HasSubstr("plays no more")));
    EXPECT_THAT(logs, testing::Not(testing::ContainsRegex("\\((Arlen|Brisa)\\) at time")));
    EXPECT_EQ(lossesOf(host), lossesOf(guest));
}

/// The short game ends with both fleets alive and the host's diplomacy screen open: it lists the guest while the guest
/// is there, and once the guest has gone on past the result and left, it lists nobody, though the guest's players live
/// on behind the result.
TEST(PlayedMenusMatch, TheHostsDiplomacyScreenNoLongerListsAGuestThatLeftAFinishedGame) {
    TempFolder host;
    TempFolder guest;
    layTheShortGameOver(host);
    layTheShortGameOver(guest);
    ASSERT_NO_FATAL_FAILURE(playADirectDuel(host,
                                            "12 click btnStart\n24 click btnDiplomacy\n25 screenshot there.ppm\n"
                                            "34 screenshot gone.ppm\n35 quit\n",
                                            guest, "26 click btnContinue\n26.5 click btnDone\n28 quit\n",
                                            shortGameOptions(host), shortGameOptions(guest)));

    EXPECT_THAT(host.read("LogFiles/Velkaris2.log"), testing::HasSubstr("left the finished game"));
    // The name of the row's player, in the title's orange at the top left of the screen's list.
    const auto orange = [](int r, int, int b) { return r > 150 && b < 100; };
    const auto nameInFirstRow = [&](const char* shot) {
        return Screenshot(host.read(shot)).count(310, 195, 420, 225, orange);
    };
    EXPECT_GT(nameInFirstRow("run/there.ppm"), 30) << "the guest's row";
    EXPECT_EQ(nameInFirstRow("run/gone.ppm"), 0) << "no row once the guest has left";
}
