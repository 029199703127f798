/*
 * Runs hosts with their beacons and a scanner in one process, and checks what the scanner lists.
 * Nothing here moves by itself: runUntil services each machine in turn, so a host left out of its
 * arguments neither advertises nor answers. The tag given to hostConfig and to the scanner must
 * match for a host to be listed.
 */
#include "Tessarel/Discovery.h"
#include "Loopback.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Tessarel;
using Loopback::runUntil;

namespace {

/// A beacon serviced with its mesh, as the session does.
struct Advertised {
    std::unique_ptr<Mesh> mesh;
    Beacon beacon;
    Bytes data;
    // The mesh goes first, so that the beacon is given it as this round left it.
    void service() {
        mesh->service();
        beacon.service(*mesh, data);
    }
};

}  // namespace

TEST(Discovery, ASearchOnTheLocalNetworkListsEachHostOfItsApplicationOnce) {
    auto config = Loopback::hostConfig(20, 4, "kestrel");
    Advertised first{Mesh::host(config), Beacon(), Bytes{1, 2, 3}};
    config.info.name = "Second Reach";
    config.password.clear();
    Advertised second{Mesh::host(config), Beacon(), Bytes(2000, 7)};
    Advertised other{Mesh::host(Loopback::hostConfig(21)), Beacon(), {}};

    Scanner scanner(Loopback::application(20), std::nullopt);
    ASSERT_TRUE(runUntil([&] { return scanner.games().size() == 2; }, 5s, first, second, other, scanner));
    runUntil([] { return false; }, 1200ms, first, second, other, scanner);  // asked again: still listed once

    ASSERT_EQ(scanner.games().size(), 2u);
    const FoundGame* found = &scanner.games()[0];
    if (found->address.port != first.mesh->port()) {
        found = &scanner.games()[1];
    }
    EXPECT_EQ(found->address, (Address{"127.0.0.1", first.mesh->port()}));
    EXPECT_EQ(found->name, "Lantern Reach");
    EXPECT_EQ(found->instance, first.mesh->info().instance);
    EXPECT_EQ(found->maxPlayers, 4u);
    EXPECT_EQ(found->currentPlayers, 1u);
    EXPECT_TRUE(found->passwordRequired);
    EXPECT_EQ(found->data, (Bytes{1, 2, 3}));
    const FoundGame& big = &scanner.games()[0] == found ? scanner.games()[1] : scanner.games()[0];
    EXPECT_EQ(big.data.size(), Scanner::kMostData);  // cut, not refused
}

TEST(Discovery, AHostThatStartsAgainAtItsAddressReplacesItsEntry) {
    auto config = Loopback::hostConfig(22);
    // Held by pointer so that the host can be ended in the middle of the test, before its
    // successor asks for the same port.
    auto advertised = std::unique_ptr<Advertised>(new Advertised{Mesh::host(config), Beacon(), {}});
    const std::uint16_t port = advertised->mesh->port();
    Scanner scanner(Loopback::application(22), std::nullopt);
    ASSERT_TRUE(runUntil([&] { return scanner.games().size() == 1; }, 5s, *advertised, scanner));

    advertised.reset();
    config.port = port;
    config.info.name = "Restarted";
    Advertised again{Mesh::host(config), Beacon(), {}};
    // The count is 1 already from the earlier host, so the wait is for the new name.
    ASSERT_TRUE(runUntil([&] { return scanner.games()[0].name == "Restarted"; }, 5s, again, scanner));
    EXPECT_EQ(scanner.games().size(), 1u);
    EXPECT_EQ(scanner.games()[0].instance, again.mesh->info().instance);
}
