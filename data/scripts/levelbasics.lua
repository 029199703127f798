-- What the skirmish levels share. Angles are in degrees.

-- Players of alternating races.
function makePlayers(count, resources)
    local players = {}
    for i = 0, count - 1 do
        players[i] = {id = i, name = "", resources = resources, raceID = 1 + mod(i, 2)}
    end
    return players
end

function onCircle(centre, radius, angle, height)
    return {centre[1] + radius * sin(angle), centre[2] + height, centre[3] + radius * cos(angle)}
end

-- A loose spiral of asteroids, the richest in the middle.
function addField(centre, count)
    for i = 0, count - 1 do
        local kind = "Asteroid_2"
        if i == 0 then
            kind = "Asteroid_4"
        elseif i < 3 then
            kind = "Asteroid_3"
        end
        local place = onCircle(centre, 850 * sqrt(i), 137.5 * i, 220 * sin(100 * i))
        addAsteroid(kind, place, 100, 40 * i, 70 * i, 0, 0)
    end
end

-- Start points evenly round the middle and facing it, each with a field of its own beside it.
function addHomes(count, radius)
    for i = 0, count - 1 do
        local angle = 360 * i / count
        local home = onCircle({0, 0, 0}, radius, angle, 0)
        addPoint("StartPos" .. i, home, {0, angle + 180, 0})
        addField(onCircle(home, 4200, angle + 70, -300), 6)
    end
end

-- Fields between the homes, to be fought over.
function addOuterFields(count, radius)
    for i = 0, count - 1 do
        addField(onCircle({0, 0, 0}, radius, 360 * (i + 0.5) / count, 1200 * cos(180 * i)), 5)
    end
end
