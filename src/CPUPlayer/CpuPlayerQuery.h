#pragma once

#include <functional>
#include <vector>

class CpuCommon;
class LuaLibrary;
class Player;

/// Answers a computer player's script about the players. A question names one player by its index, or several by
/// player_ally, player_enemy or player_all; and says by player_min, player_max or player_total what to make of them.
class CpuPlayerQuery {
public:
    CpuPlayerQuery(CpuCommon& common, LuaLibrary& functions);

private:
    using Measure = std::function<int(const Player&)>;

    std::vector<const Player*> select(int who) const;
    int aggregate(int who, int how, const Measure& measure) const;

    CpuCommon& m_common;
};
