// Two processes of vkr-match play one game over the loopback network, each slot played by a computer player on the
// machine that holds it.

#include "Net/Lockstep/P2PNetwork.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

/// A port of its own for every test, so that test programs running at once do not meet.
int freshPort() {
    static int next = 20000 + int(getpid() % 20000) * 2;
    return next++;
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
    NetworkMatch() { files.enter("run"); }

    std::string command(const std::string& name, const std::string& options) const {
        return "'" + (programFolder() / "vkr-match").string() + "' --checksums " + name + ".txt " + options + " >" +
               name + ".log 2>&1";
    }
    /// Starts a process in the background; finished() tells its exit status.
    void launch(const std::string& name, const std::string& options, const std::string& prefix = "") {
        const std::string line = "(" + prefix + command(name, options) + "; echo $? >" + name + ".rc) &";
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

    TempFolder files;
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
    launch("killed", "--join 127.0.0.1:" + std::to_string(other) + " --steps 100000", "timeout -s KILL 4 ");
    EXPECT_NE(finished("killed"), 0);
    ASSERT_EQ(finished("host2"), 0) << log("host2");
    EXPECT_EQ(checksums("host2").size(), 150u);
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
