#pragma once

#include <string>
#include <string_view>

/// The text of a level for two players with `resources` each, seen from behind player 0's mothership at
/// (0, 0, -9000), facing +Z: the addSquadron statements of `squadrons` (each on a line of its own, from a line break)
/// stand about it, and player 1's mothership far away at (0, 0, 9000), facing it.
inline std::string duelLevel(std::string_view description, int resources, std::string_view squadrons) {
    return R"(dofilepath("data:scripts/levelbasics.lua")
levelDesc = ")" +
           std::string(description) +
           R"("
maxPlayers = 2
player = makePlayers(maxPlayers, )" +
           std::to_string(resources) + R"()
function DetermChunk()
    setWorldBoundsInner({0, 0, 0}, {20000, 12000, 20000})
    addPoint("StartPos0", {0, 0, -9000}, {0, 0, 0})
    addPoint("StartPos1", {0, 0, 9000}, {0, 180, 0})
    addSquadron("Mothership0", "Kor_Mothership", {0, 0, -9000}, 0, {0, 0, 0}, 0, 0))" +
           std::string(squadrons) + R"(
    addSquadron("Mothership1", "Drk_Mothership", {0, 0, 9000}, 1, {0, 180, 0}, 0, 0)
end
function NonDetermChunk()
    loadBackground("duel")
end
)";
}
