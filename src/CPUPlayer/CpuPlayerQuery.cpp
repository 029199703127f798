#include "CPUPlayer/CpuPlayerQuery.h"

#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "Rules/Players/Player.h"
#include "Sim/Universe.h"

#include <algorithm>
#include <limits>

namespace {

enum Side { Allies = 8, Enemies = 16 };
enum Aggregation { Minimum = 0, Maximum = 1, Total = 2 };

int population(const Player& player) {
    return static_cast<int>(player.getOwnedSquadrons().size() + player.getSleepingSquadrons().size());
}

}  // namespace

CpuPlayerQuery::CpuPlayerQuery(CpuCommon& common, LuaLibrary& functions) : m_common(common) {
    const auto bindMeasure = [&](const char* name, Measure measure) {
        functions.bind(
            name, [this, measure](int who, int how) { return aggregate(who, how, measure); },
            std::string(name) + "(who, how)");
    };
    const auto bindMilitary = [&](const char* name, auto valueOf) {
        bindMeasure(name, [this, valueOf](const Player& player) {
            return std::invoke(valueOf, m_common.fleetCommand->playerValues(player.getIndex()));
        });
    };
    const auto countClass = [this](const Player& player, CpuClass role) {
        return static_cast<int>(m_common.classifier->numActiveOfClass(player.getIndex(), role));
    };

    functions.bind("Player_Self", [this] { return m_common.playerIndex(); });
    functions.bind(
        "Player_IsEnemy",
        [this](int index) { return index >= 0 && Universe::instance().getPlayer(index) && !m_common.isAlly(index); },
        "Player_IsEnemy(player)");
    functions.bind("PlayersTotal", [] { return Universe::instance().getPlayerCount(); });
    functions.bind(
        "PlayersAlive", [this](int who) { return aggregate(who, Total, &Player::isAlive); }, "PlayersAlive(who)");
    functions.bind(
        "PlayersUnitTypeCount",
        [this, countClass](int who, int how, CpuClass role) {
            return aggregate(who, how, [&](const Player& player) { return countClass(player, role); });
        },
        "PlayersUnitTypeCount(who, how, class)");
    bindMeasure("PlayersPopulation", population);
    bindMeasure("PlayersMilitaryPopulation", [countClass](const Player& player) {
        return population(player) - countClass(player, CpuClass::NonThreat);
    });

    bindMilitary("PlayersMilitary_Fighter", &MilitaryValues::fighter);
    bindMilitary("PlayersMilitary_Corvette", &MilitaryValues::corvette);
    bindMilitary("PlayersMilitary_Frigate", &MilitaryValues::frigate);
    bindMilitary("PlayersMilitary_Total", &MilitaryValues::count);
    bindMilitary("PlayersMilitary_AntiFighter", &MilitaryValues::antiFighter);
    bindMilitary("PlayersMilitary_AntiCorvette", &MilitaryValues::antiCorvette);
    bindMilitary("PlayersMilitary_AntiFrigate", &MilitaryValues::antiFrigate);
    bindMilitary("PlayersMilitary_Threat", [this](const MilitaryValues& theirs) {
        return strengthMargin(m_common.fleetCommand->playerValues(m_common.playerIndex()), theirs);
    });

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
        const bool onSide = (who & (Allies | Enemies)) == 0 || (who & side) != 0;
        if (who < Allies ? who == player->getIndex() : onSide)
            selected.push_back(player.get());
    }
    return selected;
}

int CpuPlayerQuery::aggregate(int who, int how, const Measure& measure) const {
    int least = std::numeric_limits<int>::max(), most = std::numeric_limits<int>::min(), total = 0;
    for (const Player* player : select(who)) {
        const int value = measure(*player);
        least = std::min(least, value);
        most = std::max(most, value);
        total += value;
    }
    return how == Total ? total : how == Maximum ? most : least;
}
