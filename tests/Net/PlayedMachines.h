#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TempFolder;

// What the tests that play a game on several real programs share: the port to host on, the played files and the
// statistics that each program leaves.

/// A port on which nothing listens now, as the session layer finds one for itself.
std::string freePort();
/// A file of tests/Net/Played: what a person types and clicks on one machine.
std::string playedFile(const std::string& name);
/// What a person types and clicks from the program's first start, as `name`, to the setup of a direct game that the
/// program hosts on that level: there 3 seconds in.
std::string hostsDirectGame(const std::string& name, const std::string& level);
/// The same to joining the direct game of this machine's port, whose setup it is in some seconds after 4.5.
std::string joinsDirectGame(const std::string& name, const std::string& port);
/// Runs a host and, two seconds later when it listens, a guest that joins it, and waits for both: their exit codes,
/// the host's first.
std::pair<int, int> hostThenGuest(const std::function<int()>& host, const std::function<int()>& guest);
/// Two machines' "frame value" lines agree at every frame that both played.
testing::AssertionResult agreeWhereBothPlayed(const std::vector<std::string>& one,
                                              const std::vector<std::string>& other);
/// The lines of a text, without their ends: the "frame value" lines of a file of checksums.
std::vector<std::string> linesOf(const std::string& text);
/// Ships lost by each player, as the statistics of the game that the program kept in its user folder count them.
std::map<int, int> lossesOf(const TempFolder& files);
