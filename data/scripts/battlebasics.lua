-- Two fleets that have met: ships of both sides side by side in a slab, every squadron within weapon range of the
-- enemy from the first step. Used by the battle levels, which differ only in the number of ships, so that a larger
-- battle is a wider one at the same density.

-- Every 50 ships of a side, mostly small craft: the squadrons in the order in which they take their places.
BattleUnitShips = 50
BattleUnit = {
    "Fighter", "Fighter", "Corvette", "AssaultFrigate", "Fighter", "Bomber", "Fighter", "AssaultFrigate",
    "Fighter", "Corvette", "Destroyer", "Fighter", "Bomber", "AssaultFrigate", "BeamFrigate", "AssaultFrigate",
}
BattleRacePrefix = {"Kor_", "Drk_"}

-- Metres between neighbouring squadrons across the slab, and between its two layers.
BattleSpacing = 700
BattleLayerGap = 350
BattleLayers = 2

-- The side of the square that the squadrons of a battle of `ships` ships fill, in squadrons.
function battleSide(ships)
    local squadrons = 2 * getn(BattleUnit) * ships / (2 * BattleUnitShips)
    return ceil(sqrt(squadrons / BattleLayers))
end

-- The extent of the battle, in metres from its middle.
function battleHalfWidth(ships)
    return BattleSpacing * battleSide(ships) / 2
end

-- Places the squadrons: a side's squadron and the other's alternate in all three directions, player 0 facing +z.
function addBattle(ships)
    local side = battleSide(ships)
    local perSide = getn(BattleUnit) * ships / (2 * BattleUnitShips)
    local placed = {0, 0}
    local origin = -BattleSpacing * (side - 1) / 2
    local layer = 0
    while placed[1] < perSide or placed[2] < perSide do
        for row = 0, side - 1 do
            for column = 0, side - 1 do
                local owner = mod(row + column + layer, 2)
                local count = placed[owner + 1]
                if count < perSide then
                    local kind = BattleUnit[1 + mod(count, getn(BattleUnit))]
                    local type = BattleRacePrefix[1 + owner] .. kind
                    local place = {origin + BattleSpacing * column, BattleLayerGap * (layer - (BattleLayers - 1) / 2),
                        origin + BattleSpacing * row}
                    addSquadron("Battle" .. owner .. "_" .. count, type, place, owner, {0, 180 * owner, 0}, 0, 0)
                    placed[owner + 1] = count + 1
                end
            end
        end
        layer = layer + 1
    end
end

-- The whole level: the battle in the middle, and each side's home fleet well away from it on its own flank.
function battleLevel(ships)
    local half = battleHalfWidth(ships)
    local home = half + 9000
    setWorldBoundsInner({0, 0, 0}, {home + 6000, 8000, home + 6000})
    addPoint("StartPos0", {0, 0, -home}, {0, 0, 0})
    addPoint("StartPos1", {0, 0, home}, {0, 180, 0})
    addBattle(ships)
end
