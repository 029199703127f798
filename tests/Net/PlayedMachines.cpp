/*
 * Supplies the pieces of a test in which one run of the program hosts a game and another joins it:
 * a port, timed input scripts for both sides, a way to run the two together, and readers that turn
 * what they leave behind into lists and sums to compare.
 */
#include "Net/PlayedMachines.h"

#include "Net/Session/ContentFingerprint.h"
#include "Net/Session/Session.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>

// The port comes from a session hosted just for this, which ends on return and so gives the port
// up for the caller to host on.
std::string freePort() {
    Net::ContentFingerprint content;
    Net::SessionDesc desc;
    desc.name = u"probe";
    desc.maxPlayers = 2;
    Net::Session probe(content, desc, Net::PlayerInfo{u"probe", {}}, 0);
    const std::string address = probe.getLocalHostAddress();
    return address.substr(address.rfind(':') + 1);
}

std::string playedFile(const std::string& name) {
    std::ifstream file(sourceFolder() / "tests/Net/Played" / name);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string hostsDirectGame(const std::string& name, const std::string& level) {
    return "0.5 type " + name +
           "\n0.8 key ENTERKEY\n1.2 click btnMultiplayer\n1.6 click rowDirect\n1.8 click btnContinue\n2.4 click "
           "btnHost\n"
           "3 click level_" +
           level + "\n";
}

std::string joinsDirectGame(const std::string& name, const std::string& port) {
    return "0.5 type " + name +
           "\n0.8 key ENTERKEY\n1.2 click btnMultiplayer\n1.6 click rowDirect\n1.8 click btnContinue\n"
           "2.4 click txtAddress\n2.5 type 127.0.0.1:" +
           port + "\n4.5 click btnJoin\n";
}

// Compares only the frames that both lists have: with 100 and 90 lines, frames 0 to 89. An empty
// list therefore agrees with anything.
testing::AssertionResult agreeWhereBothPlayed(const std::vector<std::string>& one,
                                              const std::vector<std::string>& other) {
    for (std::size_t frame = 0; frame < one.size() && frame < other.size(); ++frame)
        if (one[frame] != other[frame])
            return testing::AssertionFailure() << "frame " << frame << ": " << one[frame] << " and " << other[frame];
    return testing::AssertionSuccess();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);)
        out.push_back(line);
    return out;
}

std::map<int, int> lossesOf(const TempFolder& files) {
    std::map<int, int> losses;
    for (const auto& entry : std::filesystem::directory_iterator(files / "LogFiles")) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("univstats"))
            continue;
        std::istringstream lines(files.read("LogFiles/" + name));
        for (std::string line; std::getline(lines, line);) {
            int player = 0;
            int lost = 0;
            char type[64] = {};
            // A line such as dead,2,Kor_Scout,3 adds 3 to player 2, summed over all the univstats
            // files. Other lines are passed over, and a player without such a line has no entry.
            if (std::sscanf(line.c_str(), "dead,%d,%63[^,],%d", &player, type, &lost) == 3)
                losses[player] += lost;
        }
    }
    return losses;
}

// The host runs on a thread of its own with a two-second start, so that there is a game to join;
// the guest runs on the calling thread. If the guest throws, the future's destructor still waits
// for the host to end.
std::pair<int, int> hostThenGuest(const std::function<int()>& host, const std::function<int()>& guest) {
    auto hosting = std::async(std::launch::async, host);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const int guestResult = guest();
    return {hosting.get(), guestResult};
}
