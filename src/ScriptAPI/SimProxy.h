#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class LuaLibrary;
class Order;
class Player;

/// Answers a computer player's questions about its side, and passes on its build and research orders.
///
/// An order runs some frames after it is sent. Until then the proxy remembers it as pending and counts it in its
/// answers, so that a script does not order the same thing twice.
class SimProxy {
public:
    explicit SimProxy(Player& player) : m_player(player) {}
    SimProxy(const SimProxy&) = delete;
    SimProxy& operator=(const SimProxy&) = delete;

    Player& getPlayer() const { return m_player; }
    /// Adds the queries under their script names. The library must not outlive the proxy.
    void registerLuaFunctions(LuaLibrary& library);

    /// Orders of other kinds than building and research are dropped.
    void sendOrder(std::unique_ptr<Order> order);
    void orderExecuted(const Order& order);

    int getRU() const;
    bool isResearchBusy() const;
    bool isResearchAvailable(std::uint32_t researchId) const;
    bool isResearchDone(std::uint32_t researchId) const;
    bool canResearch(std::uint32_t researchId) const { return !isResearchBusy() && isResearchAvailable(researchId); }

    unsigned numSquadrons(std::uint32_t shipTypeId) const;
    unsigned numSquadronsQueued(std::uint32_t shipTypeId) const;
    // `typeKey` is the identifier of a subsystem's "typeString".
    unsigned numSubSystems(std::uint32_t typeKey) const;
    unsigned numSubSystemsQueued(std::uint32_t typeKey) const;
    int getUnitCapsRemaining(std::uint32_t shipTypeId) const;

    // Whole units paid, and still to pay, for what is queued.
    int getRUInResearch() const;
    int getRULeftInResearch() const;
    int getRUInBuildQueues() const;
    int getRULeftInBuildQueues() const;

private:
    struct PendingBuild {
        std::uint32_t typeKey = 0;
        bool add = true;  // else a cancellation

        bool operator==(const PendingBuild&) const = default;
    };

    void record(const Order& order, bool pending);
    int countPendingBuilds(std::uint32_t typeKey) const;

    Player& m_player;
    std::vector<PendingBuild> m_pendingBuilds;
    std::vector<std::uint32_t> m_pendingResearch;
    std::vector<std::uint32_t> m_pendingResearchCancels;
};
