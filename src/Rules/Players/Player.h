#pragma once

#include "Rules/Players/ResourceUnits.h"
#include "Rules/UnitCaps/SquadronCensus.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/Selection.h"
#include "Squadron/SquadronList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BuildManager;
class ResearchManager;
class Ship;
class Squadron;
class SubSystem;

/// A set of players: bit i stands for the player of index i.
using PlayerMask = std::uint16_t;

/// Empty for the neutral player, and for any other index that has no bit.
constexpr PlayerMask playerBit(int index) {
    return index >= 0 && index < 16 ? PlayerMask(1u << index) : PlayerMask(0);
}

/// One side of a game: its resources, squadrons and ships, its allies, and its research and build state.
///
/// Each of its squadrons is either owned (awake) or sleeping, and the squadron's ships are in the matching list.
class Player final : public SaveObject {
public:
    /// The index of the player who owns what nobody else does.
    static constexpr int kNeutralIndex = -1;

    /// Hears of every change of a player's resources.
    class Observer {
    public:
        /// `amount` includes the harvest bonus.
        virtual void onResourcesAdded(Player& player, FixedRU amount, ResourceReason reason) = 0;
        virtual void onResourcesSpent(Player& player, FixedRU amount) = 0;

    protected:
        ~Observer() = default;
    };

    struct SquadronCounts {
        int ofFamily = 0;
        int ofShipType = 0;
    };

    Player(int index, int raceID);
    /// An empty player for a saved game to fill.
    Player();
    ~Player() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// Advances the research of a living player.
    void update(float dt);
    /// Removes all the player's ships and cancels the research.
    void killPlayer();
    bool isAlive() const { return m_playerAlive; }

    int getIndex() const { return m_playerIndex; }
    bool isNeutral() const { return m_playerIndex == kNeutralIndex; }
    int getRaceID() const { return m_raceID; }
    const std::u16string& getName() const { return m_name; }
    void setName(std::u16string_view name);
    std::int32_t getTeamColourHandle() const { return m_teamColourHandle; }

    /// Scripts can forbid a player to jump.
    bool canHyperspace() const { return m_hyperspacing; }
    void setCanHyperspace(bool can) { m_hyperspacing = can; }
    /// The share of a ship's value that its destroyer is paid.
    float getBounty() const { return m_bounty; }
    void setBounty(float bounty) { m_bounty = bounty; }

    // Alliances. The masks include the player itself; whether two players are allied is AllianceManager's to say.

    PlayerMask getAllies() const { return m_allies; }
    /// Also makes the player's ships forget attackers who are now allies.
    void setAllies(PlayerMask allies);
    PlayerMask getSharedVision() const { return m_sharedVision; }
    void setSharedVision(PlayerMask players) { m_sharedVision = players; }

    // Resources. They may go negative: whoever spends checks first.

    int getResourceUnits() const { return toWholeRU(m_resourceUnits); }
    FixedRU getResourceUnitsRaw() const { return m_resourceUnits; }
    /// Tells no observer.
    void setResourceUnitsRaw(FixedRU amount) { m_resourceUnits = amount; }
    /// Hard computer players get a bonus on what they gather.
    void addResourceUnits(FixedRU amount, ResourceReason reason);
    void subtractResourceUnits(FixedRU amount);
    void addObserver(Observer& observer);
    void removeObserver(Observer& observer);

    // Squadrons and ships

    const SquadronList& getOwnedSquadrons() const { return m_ownedSquadrons; }
    SquadronList& getOwnedSquadrons() { return m_ownedSquadrons; }
    const SquadronList& getSleepingSquadrons() const { return m_sleepingSquadrons; }
    SquadronList& getSleepingSquadrons() { return m_sleepingSquadrons; }
    /// The squadrons that can build, awake or not.
    const SquadronList& getBuildQueueSquadrons() const { return m_buildQueueSquadrons; }
    SquadronList& getBuildQueueSquadrons() { return m_buildQueueSquadrons; }
    const Selection& getOwnedShips() const { return m_ownedShips; }
    Selection& getOwnedShips() { return m_ownedShips; }
    const Selection& getSleepingShips() const { return m_sleepingShips; }
    Selection& getSleepingShips() { return m_sleepingShips; }

    /// A new squadron starts asleep.
    void addSquadron(Squadron& squadron);
    /// A ship has joined one of the player's squadrons; it gets the finished research.
    void addShip(Ship& ship);
    void removeSquadron(Squadron& squadron);
    void removeSquadronIfOwned(Squadron& squadron);
    void transferSquadron(Squadron& squadron, Player& newOwner);
    void squadronToSleep(Squadron& squadron);
    void squadronWakeUp(Squadron& squadron);
    void shipToSleep(Ship& ship);
    void shipWakeUp(Ship& ship);

    // Unit caps count squadrons, awake or not, by unit-caps family and ship type.
    SquadronCounts countSquadrons(int family, int shipType) const;
    int countSquadronsOfFamily(int family) const;
    /// Its squadrons, awake or not, of the ship type that the key names.
    int countSquadronsOfTypeKey(std::uint32_t typeKey) const { return m_census.countOfTypeKey(typeKey); }
    int getUnitCapsRemaining(int family, int shipType) const;

    // Subsystems, research and building

    void addActiveSubSystem(SubSystem& subSystem);
    void removeActiveSubSystem(SubSystem& subSystem);
    /// `typeId` is the identifier of a subsystem's "typeString".
    bool hasActiveSubSystemOfType(std::uint32_t typeId) const;
    /// One more than the number of active research subsystems.
    int getResearchSubSystemCount() const;

    ResearchManager& getResearchManager() const { return *m_ResearchManager; }
    BuildManager& getBuildManager() const { return *m_BuildManager; }
    /// Reads the race's research and build lists.
    void loadProductionScripts();

private:
    /// Sets up what a new player and a loaded one both need: the script group, the colours and the bonus.
    void joinGame();
    void dropAlliedAttackers();

    std::int32_t m_playerIndex = kNeutralIndex;
    std::int32_t m_raceID = 0;
    std::u16string m_name;
    std::int32_t m_teamColourHandle = -1;
    bool m_playerAlive = true;
    bool m_hyperspacing = true;
    PlayerMask m_allies = 0;
    PlayerMask m_sharedVision = 0;

    FixedRU m_resourceUnits = 0;
    float m_bounty = 0.0f;
    bool m_resourceBonus = false;
    std::vector<Observer*> m_observers;  // each once, in the order added

    SquadronList m_ownedSquadrons;
    SquadronList m_sleepingSquadrons;
    SquadronList m_buildQueueSquadrons;
    mutable SquadronCensus m_census{m_ownedSquadrons, m_sleepingSquadrons};
    Selection m_ownedShips;
    Selection m_sleepingShips;
    Selection m_ActiveSubSystems;

    // Never null, and saved as members of the player.
    std::unique_ptr<ResearchManager> m_ResearchManager;
    std::unique_ptr<BuildManager> m_BuildManager;

    // Part of the saved record; nothing changes them.
    std::int32_t m_connectionStatus = 0;
    std::int32_t m_outOfSyncFrame = -1;
};
