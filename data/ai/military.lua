-- Warships, and when to use them.

function initMilitary()
    cp_shipDemandRange = 1
    cp_minSquadGroupSize = 5
    cp_minSquadGroupValue = 70
    cp_maxGroupSize = 24
    cp_maxGroupValue = 500
    cp_forceAttackGroupSize = 16
    NextAttack = Level.firstAttack + RandomRange(0, 120)

    -- No two games are quite alike.
    Taste = {}
    for i, name in {"Fighter", "Bomber", "Corvette", "AssaultFrigate", "BeamFrigate"} do
        Taste[name] = RandomRange(0, 1.5)
    end
end

function countWarships()
    return PlayersMilitaryPopulation(Player_Self(), player_total) - BuildShipCount()
end

-- The enemy that it is fighting, or else all of them.
function opponent()
    local enemy = GetChosenEnemy()
    return enemy >= 0 and enemy or player_enemy
end

-- How much of one kind of the opponent's ships it has no answer to, as a demand from -1 to 4.
function unanswered(theirs, ourAnswer)
    local gap = theirs(opponent(), player_max) - ourAnswer(Player_Self(), player_total)
    return Level.counters * max(-1, min(gap / 12, 4))
end

-- Each squadron that it has makes the next of that type less wanted, so that the fleet stays mixed.
function wantWarship(name, demand)
    wantShip(name, max(0, demand + (Taste[name] or 0) - 0.35 * countShips(name)))
end

function demandWarships()
    local againstFighters = unanswered(PlayersMilitary_Fighter, PlayersMilitary_AntiFighter)
    local againstCorvettes = unanswered(PlayersMilitary_Corvette, PlayersMilitary_AntiCorvette)
    local againstFrigates = unanswered(PlayersMilitary_Frigate, PlayersMilitary_AntiFrigate)

    wantWarship("Fighter", 3 + againstFighters - againstCorvettes)
    wantWarship("Bomber", 4 + againstFrigates)
    wantWarship("Corvette", 4 + againstFighters)
    wantWarship("AssaultFrigate", 4 + againstCorvettes)
    wantWarship("BeamFrigate", 5 + againstFrigates)
    if GetRU() > 1000 then
        wantWarship("Destroyer", 6 + againstFrigates)
    end

    if countWarships() > 12 then
        for i, name in {"Infiltrator", "BoardingFrigate", "FieldFrigate"} do
            wantShip(name, countShips(name) == 0 and 4 or -1)
        end
    end
    if countShips("Scout") == 0 and UnderAttack() == 0 then
        wantShip("Scout", 4)
    end
end

function considerAttack()
    local now = gameTime()

    -- The longer a war lasts, the less cautious it gets: a stand-off would never end.
    local weariness = min(now / 2400, 1)
    cp_initThreatModifier = 0.9 - 0.7 * weariness

    local outclassed = PlayersMilitary_Threat(opponent(), player_min) < -40 - 200 * weariness
    if now >= NextAttack and UnderAttackThreat() <= 0 and not outclassed then
        AttackNow()
        NextAttack = now + RandomRange(45, 120)
    end
end
