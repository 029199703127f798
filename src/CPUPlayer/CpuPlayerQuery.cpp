/*
 * Gives the script its functions for comparing players, nearly all of them built from one scheme.
 * A function supplies a measure, which turns one player into a number; select() picks the players
 * that the script's first argument means, and aggregate() reduces their numbers to the least, the
 * most or the total. The constructor binds the functions and the constants for both arguments.
 * Nothing is cached, so each call reads the players as they are at that moment.
 */
#include "CPUPlayer/CpuPlayerQuery.h"

#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "Rules/Players/Player.h"
#include "Sim/Universe.h"

#include <algorithm>
#include <limits>

namespace {

// The sides are bits above the range of player indexes, so one argument can carry either: 0 to 7
// names a single player, 8 the allies, 16 the enemies and 24 both.
enum Side { Allies = 8, Enemies = 16 };
enum Aggregation { Minimum = 0, Maximum = 1, Total = 2 };

int population(const Player& player) {
    return static_cast<int>(player.getOwnedSquadrons().size() + player.getSleepingSquadrons().size());
}

}  // namespace

CpuPlayerQuery::CpuPlayerQuery(CpuCommon& common, LuaLibrary& functions) : m_common(common) {
    // The bound function outlives this constructor, so it holds its own copy of the measure, and
    // only the name and description are used at once. The script's two arguments go to aggregate()
    // unchanged.
    const auto bindMeasure = [&](const char* name, Measure measure, std::string_view does) {
        functions
            .bind(
                name, [this, measure](int who, int how) { return aggregate(who, how, measure); },
                std::string(name) + "(who, how)")
            .does(does);
    };
    // Makes a measure out of something that reads MilitaryValues. std::invoke accepts a pointer to
    // a member as well as a callable, which lets most bindings below name a field while the threat
    // passes a lambda.
    const auto bindMilitary = [&](const char* name, auto valueOf, std::string_view does) {
        bindMeasure(
            name,
            [this, valueOf](const Player& player) {
                return std::invoke(valueOf, m_common.fleetCommand->playerValues(player.getIndex()));
            },
            does);
    };
    const auto countClass = [this](const Player& player, CpuClass role) {
        return static_cast<int>(m_common.classifier->numActiveOfClass(player.getIndex(), role));
    };

    functions.bind("Player_Self", [this] { return m_common.playerIndex(); }).does("The computer player's own number.");
    functions
        .bind(
            "Player_IsEnemy",
            [this](int index) {
                // The order matters: a negative index is turned away before the lookup, and the
                // alliance is asked about only for a player that exists.
                return index >= 0 && Universe::instance().getPlayer(index) && !m_common.isAlly(index);
            },
            "Player_IsEnemy(player)")
        .does("Whether the player is in the game and not an ally.");
    functions.bind("PlayersTotal", [] { return Universe::instance().getPlayerCount(); })
        .does("How many players the game has.");
    // The measure is 1 for a living player and 0 for another, so the total is a head count: three
    // alive out of four selected gives 3.
    functions
        .bind(
            "PlayersAlive", [this](int who) { return aggregate(who, Total, &Player::isAlive); }, "PlayersAlive(who)")
        .does("How many of the allies or enemies (player_ally, player_enemy or player_all) are still in the game.");
    functions
        .bind(
            "PlayersUnitTypeCount",
            [this, countClass](int who, int how, CpuClass role) {
                // The role differs from call to call, so the measure is made here rather than once
                // at binding. It may hold the role by reference because aggregate() is done with
                // it before the call returns.
                return aggregate(who, how, [&](const Player& player) { return countClass(player, role); });
            },
            "PlayersUnitTypeCount(who, how, class)")
        .does("The least, most or total (player_min, player_max, player_total) of the squadrons of the class that the "
              "allies or enemies have.");
    bindMeasure("PlayersPopulation", population,
                "The squadrons, awake or asleep, that players have: the least, most or total (player_min, player_max, "
                "player_total) over the allies or enemies (player_ally, player_enemy, player_all).");
    // Takes the squadrons of the NonThreat class off the whole population: 30 squadrons with 8 of
    // that class count as 22.
    bindMeasure(
        "PlayersMilitaryPopulation",
        [countClass](const Player& player) { return population(player) - countClass(player, CpuClass::NonThreat); },
        "The squadrons that can fight that players have: the least, most or total (player_min, player_max, "
        "player_total) over the allies or enemies (player_ally, player_enemy, player_all).");

    bindMilitary("PlayersMilitary_Fighter", &MilitaryValues::fighter,
                 "The fighter strength that players have, as the fleet sees it: the least, most or total (player_min, "
                 "player_max, player_total) over the allies or enemies (player_ally, player_enemy, player_all).");
    bindMilitary("PlayersMilitary_Corvette", &MilitaryValues::corvette,
                 "The corvette strength that players have, as the fleet sees it: the least, most or total (player_min, "
                 "player_max, player_total) over the allies or enemies (player_ally, player_enemy, player_all).");
    bindMilitary("PlayersMilitary_Frigate", &MilitaryValues::frigate,
                 "The frigate strength that players have, as the fleet sees it: the least, most or total (player_min, "
                 "player_max, player_total) over the allies or enemies (player_ally, player_enemy, player_all).");
    bindMilitary(
        "PlayersMilitary_Total", &MilitaryValues::count,
        "The military squadrons that players have, as the fleet sees it: the least, most or total (player_min, "
        "player_max, player_total) over the allies or enemies (player_ally, player_enemy, player_all).");
    bindMilitary(
        "PlayersMilitary_AntiFighter", &MilitaryValues::antiFighter,
        "The strength against fighters that players have, as the fleet sees it: the least, most or total (player_min, "
        "player_max, player_total) over the allies or enemies (player_ally, player_enemy, player_all).");
    bindMilitary(
        "PlayersMilitary_AntiCorvette", &MilitaryValues::antiCorvette,
        "The strength against corvettes that players have, as the fleet sees it: the least, most or total (player_min, "
        "player_max, player_total) over the allies or enemies (player_ally, player_enemy, player_all).");
    bindMilitary(
        "PlayersMilitary_AntiFrigate", &MilitaryValues::antiFrigate,
        "The strength against frigates that players have, as the fleet sees it: the least, most or total (player_min, "
        "player_max, player_total) over the allies or enemies (player_ally, player_enemy, player_all).");
    bindMilitary(
        "PlayersMilitary_Threat",
        [this](const MilitaryValues& theirs) {
            // The margin is worked out separately against each selected player, so a total sums
            // whole margins and counts the own fleet once for each of them. Margins of 5 and -3
            // give a least of -3, a most of 5 and a total of 2.
            return strengthMargin(m_common.fleetCommand->playerValues(m_common.playerIndex()), theirs);
        },
        "How much stronger the computer player's own fleet is than players' fleets, below 0 where it is weaker: the "
        "least, most or total (player_min, player_max, player_total) over the allies or enemies (player_ally, "
        "player_enemy, player_all).");

    functions.constant("player_ally", Allies);
    functions.constant("player_enemy", Enemies);
    functions.constant("player_all", Allies | Enemies);
    functions.constant("player_min", Minimum);
    functions.constant("player_max", Maximum);
    functions.constant("player_total", Total);
}

std::vector<const Player*> CpuPlayerQuery::select(int who) const {
    std::vector<const Player*> selected;
    for (const auto& player : Universe::instance().getPlayers()) {
        const int side = m_common.isAlly(player->getIndex()) ? Allies : Enemies;
        // A number from 8 up is read by its side bits alone. If it has neither bit, as with 32,
        // every player is selected; below 8 the number must equal the player's index, so a
        // negative one selects nobody.
        const bool onSide = (who & (Allies | Enemies)) == 0 || (who & side) != 0;
        if (who < Allies ? who == player->getIndex() : onSide)
            selected.push_back(player.get());
    }
    return selected;
}

int CpuPlayerQuery::aggregate(int who, int how, const Measure& measure) const {
    // The extremes start at the opposite ends of int so that the first value replaces both. If
    // nobody is selected they are returned as they stand: the largest int for the least, the
    // smallest for the most, and 0 for the total. A kind other than Total or Maximum counts as the
    // least.
    int least = std::numeric_limits<int>::max(), most = std::numeric_limits<int>::min(), total = 0;
    for (const Player* player : select(who)) {
        const int value = measure(*player);
        least = std::min(least, value);
        most = std::max(most, value);
        total += value;
    }
    return how == Total ? total : how == Maximum ? most : least;
}
