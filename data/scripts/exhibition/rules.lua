-- Deathmatch as a show. In the first seconds a vanguard of each side jumps into the middle of the level and the two
-- fight; the computer players play on as ever, and whenever nobody has fought for a while two more vanguards come.
-- The camera turns to fighting whenever there is some and, when there is none, now and then to a collector at work
-- or a mothership building.

dofilepath("data:leveldata/multiplayer/deathmatch.lua")

startDeathmatch = OnInit

-- What each side sends, by the name that follows its race's prefix.
VanguardShips = {{"Fighter", 4}, {"Corvette", 3}, {"AssaultFrigate", 2}, {"Destroyer", 1}}
RacePrefixes = {"Kor_", "Drk_"}
-- How far from the middle each vanguard comes out of hyperspace.
VanguardDistance = 1100
-- Seconds of game time: from the start to the first vanguards; the longest the show holds two vanguards to their
-- fight; how long without fighting brings the next two.
FirstVanguards = 6
VanguardFight = 150
QuietBeforeVanguards = 180
-- Seconds of game time between looks for something to watch; a fight is looked at afresh after FightShot, calm work
-- after CalmShot.
WatchInterval = 3
FightShot = 12
CalmShot = 40

watching = ""
watchedSince = -1000
lastFight = 0
calmTurn = 0
wave = 0

function racePrefix(player)
    local prefix = RacePrefixes[Player_GetRace(player)]
    if prefix == nil then
        prefix = RacePrefixes[1]
    end
    return prefix
end

function mothershipOf(player, group)
    SobGroup_Clear(group)
    SobGroup_FillShipsByType(group, "Player_Ships" .. player, racePrefix(player) .. "Mothership")
end

-- Vanguards

-- Where a side's vanguard comes out: on the line from the middle to its mothership, a little above the plane.
function vanguardPoint(player)
    mothershipOf(player, "Watched")
    local home = {0, 0, 12000 * (1 - 2 * player)}
    if SobGroup_Empty("Watched") == 0 then
        home = SobGroup_GetPosition("Watched")
    end
    local length = sqrt(home[1] * home[1] + home[3] * home[3])
    if length < 1 then
        length = 1
    end
    return {VanguardDistance * home[1] / length, 300, VanguardDistance * home[3] / length}
end

-- Each vanguard is made far above the level, out of everyone's way, and taken off the map at once, to come out of
-- hyperspace in the middle a few seconds later.
function musterVanguards()
    wave = wave + 1
    for player = 0, 1 do
        local group = "Vanguard" .. player
        SobGroup_Clear(group)
        local slot = 0
        for i = 1, getn(VanguardShips) do
            local kind = VanguardShips[i]
            for n = 1, kind[2] do
                local name = group .. "_" .. wave .. "_" .. kind[1] .. n
                Volume_AddSphere(name, {2000 * player - 1000, 6000, 600 * slot}, 10)
                SobGroup_SpawnNewShipInSobGroup(player, racePrefix(player) .. kind[1], name, group, name)
                slot = slot + 1
            end
        end
        SobGroup_Despawn(group)
    end
    Rule_AddInterval("arriveVanguards", 4)
end

function arriveVanguards()
    Rule_Remove("arriveVanguards")
    for player = 0, 1 do
        local arrival = "Arrival" .. player .. "_" .. wave
        Volume_AddSphere(arrival, vanguardPoint(player), 10)
        SobGroup_ExitHyperSpace("Vanguard" .. player, arrival)
    end
    look("fight", "Vanguard0", 1300)
    lastFight = Universe_GameTime()
    Rule_AddInterval("engageVanguards", 2)
end

-- Left to the computer players, fresh ships would go home to their fleets. Each vanguard is kept from its own and
-- takes on the other until one side's is gone, or the fight has lasted long enough; then the survivors go home.
function engageVanguards()
    Rule_Remove("engageVanguards")
    for player = 0, 1 do
        CPU_RemoveSobGroup(player, "Vanguard" .. player)
    end
    SobGroup_Attack(0, "Vanguard0", "Vanguard1")
    SobGroup_Attack(1, "Vanguard1", "Vanguard0")
    vanguardsEngaged = Universe_GameTime()
    Rule_AddInterval("releaseVanguards", 5)
end

function releaseVanguards()
    local over = Universe_GameTime() - vanguardsEngaged > VanguardFight
    if SobGroup_Empty("Vanguard0") == 0 and SobGroup_Empty("Vanguard1") == 0 and not over then
        return
    end
    Rule_Remove("releaseVanguards")
    for player = 0, 1 do
        CPU_AddSobGroup(player, "Vanguard" .. player)
    end
end

function openShow()
    Rule_Remove("openShow")
    musterVanguards()
end

-- The camera

function look(kind, group, distance)
    watching = kind
    watchedSince = Universe_GameTime()
    Camera_FocusSobGroup(group, 1, distance, 3)
end

-- The ships of either side that are firing on the other.
function findFighting()
    SobGroup_Clear("Watched")
    SobGroup_GetAttackers("Player_Ships1", "Watched")
    if SobGroup_Empty("Watched") == 1 then
        SobGroup_GetAttackers("Player_Ships0", "Watched")
    end
    return SobGroup_Empty("Watched") == 0
end

-- Calm shots take turns: a collector of each side, then each mothership.
function findCalmWork()
    local player = mod(calmTurn, 2)
    local kind = "Collector"
    if mod(calmTurn, 4) >= 2 then
        kind = "Mothership"
    end
    calmTurn = calmTurn + 1
    SobGroup_Clear("Watched")
    SobGroup_FillShipsByType("Watched", "Player_Ships" .. player, racePrefix(player) .. kind)
    return SobGroup_Empty("Watched") == 0
end

function turnCamera()
    local now = Universe_GameTime()
    local shown = now - watchedSince
    if findFighting() then
        lastFight = now
        if watching ~= "fight" or shown > FightShot then
            look("fight", "Watched", 1000)
        end
        return
    end
    if shown > CalmShot or (watching == "fight" and shown > 8) then
        if findCalmWork() then
            look("calm", "Watched", 1000)
        end
    end
    if now - lastFight > QuietBeforeVanguards and Rule_Exists("releaseVanguards") == 0 then
        lastFight = now
        musterVanguards()
    end
end

function OnInit()
    startDeathmatch()
    SobGroup_Create("Watched")
    SobGroup_Create("Vanguard0")
    SobGroup_Create("Vanguard1")
    Rule_AddInterval("openShow", FirstVanguards - 4)
    Rule_AddInterval("turnCamera", WatchInterval)
end
