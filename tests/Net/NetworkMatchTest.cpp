// Two processes of vkr-match play one game over the loopback network, each slot played by a computer player on the
// machine that holds it.

#include "Net/Lockstep/P2PNetwork.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"
#include "Tessarel/Discovery.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

/// Whether nothing on this machine holds the UDP port now.
bool isFree(int port) {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return bound;
}

/// A port of its own for every test to host a game on, so that test programs running at once do not meet: one that is
/// free, below the ports that the system hands out to outgoing links (other programs on the machine, and the relays of
/// the games under test, take those at any moment).
int freshPort() {
    constexpr int kFirst = 20000;
    constexpr int kLast = 32000;
    static int next = kFirst + int(getpid() % ((kLast - kFirst) / 2)) * 2;
    for (int tried = 0; tried <= kLast - kFirst; ++tried) {
        const int port = next;
        next = next < kLast ? next + 1 : kFirst;
        if (port != Tessarel::kDiscoveryPort && isFree(port))
            return port;
    }
    throw std::runtime_error("No free port to host a game on.");
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

class NetworkMatch : public testing::Test {
protected:
    NetworkMatch() {
        files.enter("run");
        std::filesystem::create_directories(files / "tmp");
    }
    /// A test that fails halfway leaves its processes running, and one that kills a process leaves what that process
    /// had in the temporary folder: the processes are killed, and their temporary folder is the test's own.
    ~NetworkMatch() override {
        for (const std::string& name : m_launched)
            stop(name);
    }

    std::string command(const std::string& name, const std::string& options) const {
        return "'" + (programFolder() / "vkr-match").string() + "' --checksums " + name + ".txt " + options + " >" +
               name + ".log 2>&1";
    }
    /// Starts a process in the background, which writes its id to NAME.pid; finished() tells its exit status.
    void launch(const std::string& name, const std::string& options) {
        m_launched.insert(name);
        const std::string line = "(TMPDIR='" + files / "tmp" + "' sh -c 'echo $$ >" + name +
                                 ".pid; exec \"$0\" \"$@\"' " + command(name, options) + "; echo $? >" + name +
                                 ".rc) &";
        ASSERT_EQ(std::system(line.c_str()), 0);
    }
    std::optional<int> finished(const std::string& name, std::chrono::seconds within = 90s) const {
        const auto end = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < end) {
            if (std::filesystem::exists(files / ("run/" + name + ".rc"))) {
                std::this_thread::sleep_for(50ms);  // the line may still be on its way
                return std::stoi(files.read("run/" + name + ".rc"));
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }
    std::vector<std::string> checksums(const std::string& name) const {
        return std::filesystem::exists(files / ("run/" + name + ".txt")) ? lines(files.read("run/" + name + ".txt"))
                                                                         : std::vector<std::string>{};
    }
    std::string log(const std::string& name) const { return files.read("run/" + name + ".log"); }
    /// Waits until the process has written that to its log, then stops it for a while as a busy system may.
    bool holdBackAt(const std::string& name, const std::string& text, std::chrono::seconds pause) const {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            if (std::filesystem::exists(files / ("run/" + name + ".log")) &&
                log(name).find(text) != std::string::npos) {
                const pid_t process = *idOf(name);  // written before the program started
                ::kill(process, SIGSTOP);
                std::this_thread::sleep_for(pause);
                ::kill(process, SIGCONT);
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    /// Kills the process unless it has ended, and waits for its end.
    void stop(const std::string& name) const {
        const auto ended = [&] { return std::filesystem::exists(files / ("run/" + name + ".rc")); };
        const auto end = std::chrono::steady_clock::now() + 10s;
        std::optional<pid_t> process;
        while (!ended() && !(process = idOf(name)) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
        if (ended() || !process)
            return;
        ::kill(*process, SIGKILL);
        while (!ended() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
    }
    /// The id that the process wrote, once it is there.
    std::optional<pid_t> idOf(const std::string& name) const {
        const std::string text = files.read("run/" + name + ".pid");
        const pid_t id = text.ends_with('\n') ? std::atoi(text.c_str()) : 0;
        return id > 0 ? std::optional(id) : std::nullopt;  // never 0, which would be the test's own group
    }

    TempFolder files;

private:
    std::set<std::string> m_launched;
};

}  // namespace

TEST_F(NetworkMatch, TwoProcessesPlayOneGameWithTheSameChecksumAtEveryFrame) {
    const int port = freshPort();
    launch("host", "--host " + std::to_string(port) + " --level duel --steps 400 --tally");
    launch("guest", "--join 127.0.0.1:" + std::to_string(port) + " --steps 400 --tally");
    ASSERT_EQ(finished("host"), 0) << log("host");
    ASSERT_EQ(finished("guest"), 0) << log("guest");
    const std::vector<std::string> host = checksums("host");
    ASSERT_EQ(host.size(), 400u);
    EXPECT_EQ(host.front().substr(0, 2), "1 ");
    EXPECT_EQ(checksums("guest"), host);
    // Each machine's computer player gave the orders of its own slot, and both machines ran them all.
    for (const std::string& machine : {"host", "guest"})
        for (const char* built : {"player 0 Korvessan: harvested=0 types=1 built=KOR_FIGHTER:",
                                  "player 1 Drakth: harvested=0 types=1 built=DRK_FIGHTER:"})
            EXPECT_THAT(log(machine), testing::HasSubstr(built)) << machine;
}

// A machine that loads the level while the other has done so, and answers nothing meanwhile, is waited for: neither
// takes the other for gone, and they play one game.
TEST_F(NetworkMatch, AMachineHeldBackWhileItLoadsIsWaitedFor) {
    for (const std::string held : {"guest", "host"}) {
        const int port = freshPort();
        launch("host", "--host " + std::to_string(port) + " --level duel --steps 200");
        launch("guest", "--join 127.0.0.1:" + std::to_string(port) + " --steps 200");
        ASSERT_TRUE(holdBackAt(held, "its level loads", 12s)) << log(held);
        ASSERT_EQ(finished("host"), 0) << log("host");
        ASSERT_EQ(finished("guest"), 0) << log("guest");
        const std::vector<std::string> host = checksums("host");
        ASSERT_EQ(host.size(), 200u) << held;
        EXPECT_EQ(checksums("guest"), host) << held;
        for (const char* file : {"host.rc", "guest.rc", "host.log", "guest.log", "host.txt", "guest.txt"})
            std::filesystem::remove(files / ("run/" + std::string(file)));
    }
}

TEST_F(NetworkMatch, ThroughABadLinkTheGameStaysInStep) {
    const int port = freshPort();
    launch("host", "--host " + std::to_string(port) + " --level duel --steps 100");
    launch("guest", "--join 127.0.0.1:" + std::to_string(port) + " --relay 100,50,5 --steps 100");
    ASSERT_EQ(finished("host"), 0) << log("host");
    ASSERT_EQ(finished("guest"), 0) << log("guest");
    const std::vector<std::string> host = checksums("host");
    const std::vector<std::string> guest = checksums("guest");
    ASSERT_EQ(host.size(), 100u);
    ASSERT_EQ(guest.size(), 100u);
    // The machine that finishes first leaves; what it sent in its last moments may never reach the other, which then
    // plays its last frames without it. Up to then they are one game.
    const std::size_t shared = host.size() - P2PNetwork::kSyncDelay - 5;
    EXPECT_TRUE(std::equal(host.begin(), host.begin() + std::ptrdiff_t(shared), guest.begin()));
}

namespace {

/// The figures of the line that a paced game prints at its end.
struct Pace {
    double rate = 0;  // steps a second, from the first step to the last
    double setRate = 0;
    double longestWaitMs = 0;
};

std::optional<Pace> paceOf(const std::string& log) {
    std::smatch pace;
    if (!std::regex_search(log, pace,
                           std::regex("steps_per_second=([0-9.]+) set_rate=([0-9.]+) longest_wait_ms=([0-9]+)")))
        return std::nullopt;
    return Pace{std::stod(pace[1]), std::stod(pace[2]), std::stod(pace[3])};
}

/// Keeps the figures in the test's report, where a run on a busy machine can be compared with others.
void record(const std::string& machine, const Pace& pace) {
    testing::Test::RecordProperty(machine + "_steps_per_second", std::to_string(pace.rate));
    testing::Test::RecordProperty(machine + "_longest_wait_ms", std::to_string(int(pace.longestWaitMs)));
}

}  // namespace

// The paced tests below let the guest leave first and measure the game's speed on it: every step it plays is shared
// with the host, which would play on. The machine that stays waits, at its end, for the frames that the one that left
// sent in its last moment and the bad link lost, until the leaving machine's farewell has sent them again, a few
// seconds at most. That wait is no part of the shared game's speed.
constexpr int kGuestSteps = 150;
constexpr int kHostSteps = kGuestSteps + 2 * P2PNetwork::kSyncDelay;

// Paced by the wall as a player's game is, the game goes at about its set rate through the bad link: the frame pacer
// neither lets it run away nor starves it. It stretches a step to 4/3 of its time at the most, so a rate under half
// the set one means that frames stood waiting; the margin above is for a busy machine that catches up.
TEST_F(NetworkMatch, PacedByTheWallTheGameKeepsItsSetRateThroughABadLink) {
    const int port = freshPort();
    launch("host",
           "--host " + std::to_string(port) + " --level duel --steps " + std::to_string(kHostSteps) + " --pace");
    launch("guest", "--join 127.0.0.1:" + std::to_string(port) + " --relay 100,50,5 --steps " +
                        std::to_string(kGuestSteps) + " --pace");
    ASSERT_EQ(finished("guest"), 0) << log("guest");
    ASSERT_EQ(finished("host", 180s), 0) << log("host");
    const std::optional<Pace> guest = paceOf(log("guest"));
    ASSERT_TRUE(guest) << log("guest");
    record("guest", *guest);
    EXPECT_GT(guest->rate, guest->setRate * 0.5);
    EXPECT_LT(guest->rate, guest->setRate * 1.5);
    // The host's own figure also counts its end, alone or waiting: that lowers its rate, but nothing may raise it.
    const std::optional<Pace> hostPace = paceOf(log("host"));
    ASSERT_TRUE(hostPace) << log("host");
    record("host", *hostPace);
    EXPECT_LT(hostPace->rate, hostPace->setRate * 1.5);

    const std::vector<std::string> sums = checksums("guest");
    ASSERT_EQ(sums.size(), std::size_t(kGuestSteps));
    const std::size_t shared = sums.size() - P2PNetwork::kSyncDelay - 5;  // as through the bad link above
    const std::vector<std::string> host = checksums("host");
    ASSERT_GE(host.size(), shared);  // the guest's departure decides the duel, which ends the host's game
    EXPECT_TRUE(std::equal(sums.begin(), sums.begin() + std::ptrdiff_t(shared), host.begin()));
}

// The other machine's transport measures the load of one held back as round trips of many seconds, and would wait as
// long to send again a frame that the bad link loses soon after: the game, paced by the wall, keeps its rate all the
// same on the machine that was kept waiting, and no frame waits for seconds.
TEST_F(NetworkMatch, AMachineHeldBackWhileItLoadsThroughABadLinkDoesNotSlowTheGame) {
    const int port = freshPort();
    launch("host",
           "--host " + std::to_string(port) + " --level duel --steps " + std::to_string(kHostSteps) + " --pace");
    launch("guest", "--join 127.0.0.1:" + std::to_string(port) + " --relay 100,50,10 --steps " +
                        std::to_string(kGuestSteps) + " --pace");
    ASSERT_TRUE(holdBackAt("host", "its level loads", 20s)) << log("host");
    ASSERT_EQ(finished("guest"), 0) << log("guest");
    ASSERT_EQ(finished("host", 180s), 0) << log("host");
    const std::optional<Pace> guest = paceOf(log("guest"));
    ASSERT_TRUE(guest) << log("guest");
    record("guest", *guest);
    EXPECT_GT(guest->rate, guest->setRate * 0.5);
    // Halted at a lost frame, the game stood for 7 to 20 s; a frame lost even three times over goes again within
    // about as many seconds, however busy the machine.
    EXPECT_LT(guest->longestWaitMs, 5000.0);
    if (const std::optional<Pace> hostPace = paceOf(log("host")))
        record("host", *hostPace);  // not checked: its end waits for the guest's last frames

    const std::vector<std::string> sums = checksums("guest");
    ASSERT_EQ(sums.size(), std::size_t(kGuestSteps));
    const std::size_t shared = sums.size() - P2PNetwork::kSyncDelay - 5;
    const std::vector<std::string> host = checksums("host");
    ASSERT_GE(host.size(), shared);
    EXPECT_TRUE(std::equal(sums.begin(), sums.begin() + std::ptrdiff_t(shared), host.begin()));
}

TEST_F(NetworkMatch, WhenOneMachineLeavesOrIsKilledTheOtherGoesOn) {
    const int port = freshPort();
    // A third player, a computer on the host, keeps the game from being decided when one machine goes.
    launch("host", "--host " + std::to_string(port) + " --level crossroads --players 3 --steps 120 --record host.rec");
    launch("guest", "--join 127.0.0.1:" + std::to_string(port) + " --steps 40 --record guest.rec");
    ASSERT_EQ(finished("guest"), 0) << log("guest");
    ASSERT_EQ(finished("host"), 0) << log("host");
    const std::vector<std::string> host = checksums("host");
    const std::vector<std::string> guest = checksums("guest");
    ASSERT_EQ(host.size(), 120u);
    ASSERT_EQ(guest.size(), 40u);
    EXPECT_TRUE(std::equal(guest.begin(), guest.end(), host.begin()));
    // Each machine's recording plays its own game again, the guest's death on the host at its agreed frame included.
    for (const std::string& machine : {"host", "guest"}) {
        launch(machine + "-replayed", "--replay " + machine + ".rec");
        ASSERT_EQ(finished(machine + "-replayed"), 0) << log(machine + "-replayed");
        EXPECT_EQ(checksums(machine + "-replayed"), checksums(machine)) << machine;
    }

    // Killed: it says goodbye to nobody, and the host goes on once the transport gives it up.
    const int other = freshPort();
    launch("host2", "--host " + std::to_string(other) + " --level crossroads --players 3 --steps 150");
    launch("killed", "--join 127.0.0.1:" + std::to_string(other) + " --steps 100000");
    // Killed a second after the game is set up, however long a busy system takes it to join.
    const auto joined = std::chrono::steady_clock::now() + 90s;
    while (log("killed").find("the game is set up") == std::string::npos && std::chrono::steady_clock::now() < joined)
        std::this_thread::sleep_for(10ms);
    ASSERT_NE(log("killed").find("the game is set up"), std::string::npos) << log("killed");
    std::this_thread::sleep_for(1s);
    ::kill(*idOf("killed"), SIGKILL);
    EXPECT_NE(finished("killed"), 0);
    ASSERT_EQ(finished("host2", 180s), 0) << log("host2");  // it is waited for a minute first
    EXPECT_EQ(checksums("host2").size(), 150u);
}

// A machine that quits over the bad link sends again, as it takes its leave, what the link lost of its last frames: the
// two others play on without it in step and within seconds, paced by the wall, rather than stand for the minute that
// the transport gives a member that stopped answering.
TEST_F(NetworkMatch, WhenAMachineQuitsOverABadLinkTheOthersGoOnInStepWithinSeconds) {
    const int port = freshPort();
    const std::string join = "--join 127.0.0.1:" + std::to_string(port) + " --relay 100,50,10 --pace --steps ";
    launch("host", "--host " + std::to_string(port) + " --clients 2 --level crossroads --players 4 --steps 250 --pace");
    launch("first", join + "250");
    launch("quitter", join + "100");
    for (const char* machine : {"quitter", "host", "first"})
        ASSERT_EQ(finished(machine, 180s), 0) << log(machine);
    for (const char* machine : {"host", "first"}) {
        const std::optional<Pace> pace = paceOf(log(machine));
        ASSERT_TRUE(pace) << log(machine);
        record(machine, *pace);
        EXPECT_LT(pace->longestWaitMs, 8000.0) << machine;
    }
    const std::vector<std::string> host = checksums("host");
    const std::vector<std::string> first = checksums("first");
    const std::vector<std::string> quitter = checksums("quitter");
    ASSERT_EQ(host.size(), 250u);
    ASSERT_EQ(first.size(), 250u);
    ASSERT_EQ(quitter.size(), 100u);
    const std::size_t shared = host.size() - P2PNetwork::kSyncDelay - 5;  // as through the bad link
    EXPECT_TRUE(std::equal(host.begin(), host.begin() + std::ptrdiff_t(shared), first.begin()));
    EXPECT_TRUE(std::equal(quitter.begin(), quitter.end() - P2PNetwork::kSyncDelay - 5, host.begin()));
}

TEST_F(NetworkMatch, AMachineThatLacksTheLevelFetchesItFromTheHost) {
    files.write("host/keeper.txt", "");
    files.write("host/idle.lua", "function OnInit() end");
    files.write("host/leveldata/multiplayer/deathmatch/rocks.level", R"(maxPlayers = 2
player = {}
for i = 0, 1 do player[i] = {id = i, raceID = Race_Korvessan + mod(i, 2), resources = 0} end
function NonDetermChunk() end
function DetermChunk()
    addAsteroid("Asteroid_2", {0, 0, 9000}, 100, 0, 0, 0, 0)
    addSquadron("a", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 2, 0)
    addSquadron("b", "Drk_Fighter", {0, 0, 30000}, 1, {0, 0, 0}, 2, 0)
end
)");
    files.write("guest/keeper.txt", "");
    files.write("guest/idle.lua", "function OnInit() end");
    const int port = freshPort();
    const std::string script = " -- -scriptFile data:idle.lua -moddatapath '";
    launch("host", "--host " + std::to_string(port) + " --level rocks --steps 40" + script + files / "host" + "'");
    launch("guest", "--join 127.0.0.1:" + std::to_string(port) + " --steps 40" + script + files / "guest" + "'");
    ASSERT_EQ(finished("host"), 0) << log("host");
    ASSERT_EQ(finished("guest"), 0) << log("guest");
    ASSERT_EQ(checksums("host").size(), 40u);
    EXPECT_EQ(checksums("guest"), checksums("host"));
}

TEST_F(NetworkMatch, WhenTheHostOfThreeQuitsTheOtherTwoGoOnInStep) {
    const int port = freshPort();
    launch("host", "--host " + std::to_string(port) + " --clients 2 --level crossroads --players 4 --steps 60");
    launch("first", "--join 127.0.0.1:" + std::to_string(port) + " --steps 150");
    launch("second", "--join 127.0.0.1:" + std::to_string(port) + " --steps 150");
    for (const char* machine : {"host", "first", "second"})
        ASSERT_EQ(finished(machine), 0) << log(machine);
    const std::vector<std::string> host = checksums("host");
    const std::vector<std::string> first = checksums("first");
    ASSERT_EQ(host.size(), 60u);
    ASSERT_EQ(first.size(), 150u);
    EXPECT_EQ(checksums("second"), first);
    EXPECT_TRUE(std::equal(host.begin(), host.end() - P2PNetwork::kSyncDelay - 5, first.begin()));
}

/// Three machines, of which the two guests lack the level and fetch it from the host: six computer players give their
/// orders, some hundreds of them; the host quits, and the two others go on in step to well past a thousand frames,
/// its computer players now on the guest that took its place. Every frame's checksum is the same on the machines that
/// play it, and each machine's recording plays its own game again.
TEST_F(NetworkMatch, ThreeMachinesFetchTheLevelPlayInStepAndGoOnWithoutTheHost) {
    files.write("host/leveldata/multiplayer/deathmatch/whirl.level", R"(dofilepath("data:scripts/levelbasics.lua")
levelDesc = "Whirl"
maxPlayers = 6
player = makePlayers(maxPlayers, 60000)
function DetermChunk()
    setWorldBoundsInner({0, 0, 0}, {36000, 15000, 36000})
    addHomes(maxPlayers, 22000)
    addOuterFields(maxPlayers, 14666)
    addField({0, 0, 0}, 8)
end
function NonDetermChunk() end
)");
    const std::vector<std::string> machines{"host", "first", "second"};
    for (const std::string& machine : machines)
        files.write(machine + "/keeper.txt", "");
    const auto data = [&](const std::string& folder) { return " -- -moddatapath '" + files / folder + "'"; };
    const int port = freshPort();
    launch("host", "--host " + std::to_string(port) +
                       " --clients 2 --level whirl --players 6 --steps 400 --record host.rec" + data("host"));
    for (const char* guest : {"first", "second"})
        launch(guest, "--join 127.0.0.1:" + std::to_string(port) + " --steps 1200 --orders --record " + guest + ".rec" +
                          data(guest));
    for (const std::string& machine : machines)
        ASSERT_EQ(finished(machine, 300s), 0) << log(machine);
    const std::vector<std::string> host = checksums("host");
    const std::vector<std::string> first = checksums("first");
    ASSERT_EQ(host.size(), 400u);
    ASSERT_EQ(first.size(), 1200u);
    EXPECT_EQ(checksums("second"), first);
    EXPECT_TRUE(std::equal(host.begin(), host.end() - P2PNetwork::kSyncDelay - 5, first.begin()));
    const std::string orders = log("first");
    std::size_t count = 0;
    for (std::size_t at = orders.find("order frame="); at != std::string::npos;
         at = orders.find("order frame=", at + 1))
        ++count;
    EXPECT_GT(count, 256u);
    // The level is played again from the host's copy, which has the digest that every machine checked.
    for (const std::string& machine : machines) {
        launch(machine + "-replayed", "--replay " + machine + ".rec" + data("host"));
        ASSERT_EQ(finished(machine + "-replayed"), 0) << log(machine + "-replayed");
        EXPECT_EQ(checksums(machine + "-replayed"), checksums(machine)) << machine;
    }
}

// The host starts as soon as it holds every machine, when the last to join may not yet have reached the others: a
// slow link holds its welcome back while the first guest already plays. Every machine waits until it holds all the
// game's machines before it tells them it is ready, so none misses another's word and the start is prompt.
TEST_F(NetworkMatch, AMachineThatReachesTheOthersLateIsWaitedForAtTheStart) {
    const int port = freshPort();
    launch("host", "--host " + std::to_string(port) + " --clients 2 --level crossroads --players 3 --steps 60");
    launch("first", "--join 127.0.0.1:" + std::to_string(port) + " --steps 60");
    std::this_thread::sleep_for(4s);  // the first guest is in the game before the second asks
    const auto launched = std::chrono::steady_clock::now();
    launch("late", "--join 127.0.0.1:" + std::to_string(port) + " --relay 400,0,0 --steps 60");
    for (const char* machine : {"host", "first", "late"})
        ASSERT_EQ(finished(machine, 180s), 0) << log(machine);
    // Nobody waited out a silence: without the wait the late machine's download and start gave up after half a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - launched, 28s);
    for (const char* machine : {"first", "late"})
        EXPECT_THAT(log(machine), testing::Not(testing::HasSubstr("fallen silent"))) << machine;
    const std::vector<std::string> host = checksums("host");
    ASSERT_EQ(host.size(), 60u);
    const std::size_t shared = host.size() - P2PNetwork::kSyncDelay - 5;  // as through the bad link
    for (const char* guest : {"first", "late"}) {
        const std::vector<std::string> sums = checksums(guest);
        ASSERT_EQ(sums.size(), 60u) << guest;
        EXPECT_TRUE(std::equal(host.begin(), host.begin() + std::ptrdiff_t(shared), sums.begin())) << guest;
    }
}

/// Both guests join through the test relay, and are reached by the other guest through one more in front of their
/// own port: every link between the three machines is slow, jittery and lossy.
TEST_F(NetworkMatch, ThreeMachinesThroughABadLinkStayInStep) {
    const int port = freshPort();
    launch("host", "--host " + std::to_string(port) + " --clients 2 --level crossroads --players 3 --steps 100");
    for (const char* guest : {"first", "second"})
        launch(guest, "--join 127.0.0.1:" + std::to_string(port) + " --relay 100,50,5 --steps 100");
    for (const char* machine : {"host", "first", "second"})  // three bad links take their time on a busy machine
        ASSERT_EQ(finished(machine, 180s), 0) << log(machine);
    const std::vector<std::string> host = checksums("host");
    ASSERT_EQ(host.size(), 100u);
    const std::size_t shared = host.size() - P2PNetwork::kSyncDelay - 5;  // as with two machines, above
    for (const char* guest : {"first", "second"}) {
        const std::vector<std::string> sums = checksums(guest);
        ASSERT_EQ(sums.size(), 100u) << guest;
        EXPECT_TRUE(std::equal(host.begin(), host.begin() + std::ptrdiff_t(shared), sums.begin())) << guest;
        EXPECT_THAT(log(guest),
                    testing::ContainsRegex("relay towards the host passed [1-9][0-9]* datagrams, lost [1-9]"));
    }
    // The guest that joined second reached the first through the relay in front of it.
    EXPECT_THAT(log("first") + log("second"),
                testing::ContainsRegex("relay from the other machines passed [1-9][0-9]* datagrams, lost [1-9]"));
}
