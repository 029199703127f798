#pragma once

#include "Math/Vector.h"
#include "Rules/MilitaryValues.h"

#include <memory>
#include <span>
#include <vector>

class CpuCommon;
class Ship;
class Squadron;
class SquadronList;

/// Squadrons that are good for the present step only. The computer player finds, judges and orders them all within
/// one slow tick, during which nothing dies.
using Squadrons = std::vector<Squadron*>;

/// The lead ship of a squadron that areas count, and what counting reads of it.
struct SquadronLeader {
    vector3 position;
    float boundingRadius = 0.0f;
    int owner = 0;
    Squadron* squadron = nullptr;
};

/// A sphere, and the squadrons in it.
struct AnalysisArea {
    /// Appends those that are in the sphere, or a little outside it.
    void gather(const CpuCommon& common, bool includeOwnAndAllies);
    /// The same, when `leaders` are those that leadersAmong() finds among every awake ship, in the awake list's order.
    void gatherAmong(const CpuCommon& common, bool includeOwnAndAllies, std::span<const SquadronLeader> leaders);
    /// Whether the leader is in the sphere or a little outside it: no further out than its own size, nor than a quarter
    /// of the radius.
    bool reaches(const SquadronLeader& leader) const;
    /// Counts the leader if reaches() holds for it.
    void gatherOne(const CpuCommon& common, bool includeOwnAndAllies, const SquadronLeader& leader);
    /// The ships that lead a squadron of a player, outside hyperspace, in their order.
    static std::vector<SquadronLeader> leadersAmong(std::span<Ship* const> ships);
    /// Whether leadersAmong() keeps the ship.
    static bool leads(const Ship& ship);
    /// What leadersAmong() keeps of a ship that leads.
    static SquadronLeader leaderOf(Ship& ship);
    void summarise();

    vector3 centre;
    float radius = 0.0f;
    Squadrons own;  ///< With the allies'.
    Squadrons enemies;
    MilitaryValues ownValues;
    MilitaryValues enemyValues;
};

/// What the computer players read of the game in one turn of theirs, found by the first that asks. They act through
/// orders alone, which the game carries out after every one of them has had its turn, so the game is the same for all.
class CpuTurn {
public:
    /// A squadron that is awake and has a lead ship, and what an analysis reads of it.
    struct LedSquadron {
        Squadron* squadron = nullptr;
        const Ship* lead = nullptr;
        vector3 position;      ///< The lead ship's.
        MilitaryValues worth;  ///< What the squadron adds to the values of an area that holds it.
        int player = 0;        ///< Whose squadrons it is among.
    };

    /// The leaders that AnalysisArea::leadersAmong() finds among every awake ship, in the awake list's order.
    std::span<const SquadronLeader> awakeLeaders();
    /// Those of every player's squadrons, player after player in their order, each player's in its own order.
    std::span<const LedSquadron> ledSquadrons();
    /// MilitaryValues::of() each player's squadrons, in the order of the players.
    std::span<const MilitaryValues> playerValues();

private:
    /// Walks every player's squadrons once for both ledSquadrons() and playerValues().
    void findSquadrons();

    bool m_foundLeaders = false;
    std::vector<SquadronLeader> m_leaders;
    bool m_foundSquadrons = false;
    std::vector<LedSquadron> m_squadrons;
    std::vector<MilitaryValues> m_playerValues;
};

/// The map as a computer player sees it: where its side is, where the enemy's is, and where they meet.
class AllianceAnalysis {
public:
    explicit AllianceAnalysis(CpuCommon& common);
    ~AllianceAnalysis();

    void update(CpuTurn& turn);

    /// Round the squadrons of the player and its allies, as far as they see. Their enemies' values count all the
    /// enemies in reach as update() found them, but the enemies themselves are listed only in an area that areaOf()
    /// has given.
    const std::vector<AnalysisArea>& getFriendlyAreas();
    /// The same areas, whose enemies' values are counted only once getFriendlyAreas() or areaOf() has been asked
    /// since update(), and are empty till then: for what reads no more than their places, sizes, squadrons and own
    /// values.
    const std::vector<AnalysisArea>& getFriendlyAreasUncounted() const { return m_friendlyAreas; }
    /// Round the enemies' squadrons, which these areas list as their "own".
    const std::vector<AnalysisArea>& getEnemyAreas() const { return m_enemyAreas; }

    /// The first friendly area that holds the squadron, with its enemies listed, or null.
    const AnalysisArea* areaOf(const Squadron& squadron);
    /// The squadrons of all friendly areas that hold any of these, each once. Nothing else of the result is filled.
    AnalysisArea enemiesNear(const SquadronList& squadrons);

private:
    /// The enemies' leaders as update() found them, for listing an area's enemies when they are asked for.
    struct Sighted;

    void listEnemies(std::size_t index);
    /// Lays out the enemies' leaders that update() found and fills in the enemies' values of every friendly area, once
    /// after each update(): listing an area's enemies searches that layout.
    void countEnemies();

    CpuCommon& m_common;
    std::vector<AnalysisArea> m_friendlyAreas;
    std::vector<bool> m_listed;  // for each friendly area, whether its enemies are
    bool m_counted = false;      // whether the friendly areas' enemies' values are
    std::unique_ptr<Sighted> m_sighted;
    std::vector<AnalysisArea> m_enemyAreas;
};
