#pragma once

// A short fight for the programs that play and replay one: a mission script and the fleets of a level that
// TestGame::makeLevel wraps.

/// A mission script whose first rule sends players 0 and 1 at each other's ships.
constexpr const char* kChargeScript = R"(
    function OnInit() Rule_Add("charge") end
    function charge()
        Rule_Remove("charge")
        SobGroup_Attack(0, "Player_Ships0", "Player_Ships1")
        SobGroup_Attack(1, "Player_Ships1", "Player_Ships0")
    end)";

/// Level statements: for each of players 0 and 1 a capital ship with three fighters beside it, 2500 m apart, close
/// enough for the first shots to fly within a few seconds of the charge.
constexpr const char* kFleetsInReach = R"(
    addSquadron("a", "Kor_Destroyer", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)
    addSquadron("b", "Kor_Fighter", {300, 0, 0}, 0, {0, 0, 0}, 3, 0)
    addSquadron("c", "Drk_AssaultFrigate", {0, 0, 2500}, 1, {0, 180, 0}, 1, 0)
    addSquadron("d", "Drk_Fighter", {-300, 0, 2500}, 1, {0, 180, 0}, 3, 0))";
