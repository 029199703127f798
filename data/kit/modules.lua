-- Subsystem modules, which both races use, and things that drift in space.

Modules = {}

function Modules.Production(part)
    block(with(part, {at = {0, 8, 0}, size = {13, 7, 19}, sides = {"team", "hull", "windows"}}))
    block(with(part, {at = {14, 5, -2}, size = {4, 5, 13}, mirror = 1, surface = "machine"}))
    block(with(part, {at = {0, 16, -4}, size = {2, 1.5, 11}, surface = "light"}))
end

function Modules.Research(part)
    loft(with(part, {profile = Round, turn = Upright; {0, 17; surface = "windows"}, {6, 17; surface = "team"}, {9, 14}}))
    loft(with(part, {profile = Round, turn = Upright, curved = 1, surface = "glass"; {9, 12}, {15, 9}, {19, 0}}))
end

function Modules.Sensor(part)
    loft(with(part, {profile = Tube, turn = Upright, surface = "team"; {0, 9}, {16, 3}}))
    loft(with(part, {profile = Round, at = {0, 17, 0}, turn = {-35, 0, 0}, front = "light";
        {-2, 3}, {5, 17; surface = "stripe"}, {5, 15; surface = "trim"}, {1, 2}}))
end

function Modules.Hyperspace(part)
    block(with(part, {at = {0, 3, 0}, size = {9, 4, 19}, surface = "team"}))
    hoop(with(part, {at = {0, 13, 8}, radius = 12, thickness = 3, length = 7}))
    hoop(with(part, {at = {0, 13, -8}, radius = 12, thickness = 3, length = 7}))
    pod(with(part, {at = {0, 13, 0}, size = {3, 3, 17}, surface = "light"}))
end

function Modules.Cloak(part)
    loft(with(part, {profile = Hexagon, turn = Upright, front = "glass";
        {0, 19; surface = "team"}, {5, 16; surface = "light"}, {6, 14; surface = "glass"}, {14, 5}}))
end

function Modules.Field(part)
    loft(with(part, {profile = Tube, turn = Upright, front = "light";
        {0, 15; surface = "team"}, {6, 10; surface = "machine"}, {14, 4; surface = "light"}, {26, 1}}))
    loft(with(part, {profile = Diamond, at = {13, 0, 0}, turn = {-90, 0, 0}, mirror = 1; {0, 3, 7}, {16, 3, 4, 0, 2}, {30, 0, 0, 0, -6}}))
end

function Modules.Turret(part)
    turret{name = "Turret1", at = {0, 3, 0}, size = 11}
end

function Modules.Innate(part)
    block(with(part, {size = {8, 1.5, 10}, surface = "machine"}))
end

-- A whole subsystem, which rises out of the hull as it is deployed.
function module(kind)
    model{texture = {128}, livery = with({name = "module", hull = {0.66, 0.66, 0.65}}, Korvessan.livery)}
    loft{profile = Tube, turn = Upright, surface = "machine"; {-4, kind == "Innate" and 8 or 18}, {1.5, kind == "Innate" and 7 or 16}}
    joint{name = "Body"}
    marker{name = "Centre"}
    Modules[kind]({joint = "Body"})
    animation{name = "Deploy", length = 2; {joint = "Body", channel = "translateY"; {0, -28}, {2, 0}}}
    animation{name = "Recycle", length = 2; {joint = "Body", channel = "translateY"; {0, 0}, {2, -28}}}
    deathEvent("explosion_medium")
end

Stone = {hull = {0.46, 0.39, 0.32}, trim = {0.27, 0.25, 0.25}, light = {1, 0.74, 0.3}}

-- An asteroid with up to six places for collectors.
function asteroid(t)
    local r = t.radius
    model{shader = "resource", texture = {t.texture}, livery = Stone, solid = 1}
    rock{size = {r * 0.92, r * 0.8, r * 1.08}, seed = t.seed, cells = t.cells}
    marker{name = "Centre"}
    local sides = {{{0, 1, 0}, {0, 0, 0}}, {{0, -1, 0}, Inverted}, {{1, 0, 0}, {0, 0, -90}}, {{-1, 0, 0}, {0, 0, 90}},
                   {{0, 0, 1}, {90, 0, 0}}, {{0, 0, -1}, {-90, 0, 0}}}
    for i = 1, t.latches do
        local out = sides[i][1]
        latch("Latch", probe(along({0, 0, 0}, out, 3 * r), along({0, 0, 0}, out, -1)), sides[i][2])
    end
    deathEvent("rock_burst")
end

function pebble(radius, seed)
    model{shader = "pebble", texture = {64}, livery = with({light = Stone.hull}, Stone)}
    rock{size = {radius, radius * 0.7, radius * 1.2}, seed = seed, cells = 3}
end

-- A torn piece of hull, `s` times 10 long.
function wreck(s)
    model{shader = "megalith", texture = {256}, livery = with({wear = 0.6, hull = {0.55, 0.53, 0.5}}, Drakth.livery)}
    loft{profile = Wedge, rear = "machine", front = "bay", sides = {[3] = "machine"};
        {-3.5 * s, 2.2 * s, 1.2 * s}, {0, 2.8 * s, 1.7 * s}, {2 * s, 2.5 * s, 1.6 * s; surface = "machine"}, {1.2 * s, 2 * s, 1.2 * s}}
    for i = 1, 9 do
        loft{profile = Box, at = {between(-2, 2) * s, between(-1.2, 1.2) * s, between(-2, 1) * s},
             turn = {between(-18, 18), between(-18, 18) + 180 * mod(i, 2), between(0, 90)}, surface = i < 5 and "trim" or "machine";
            {0, between(0.2, 0.9) * s, 0.14 * s}, {between(3, 4.5) * s, 0.1 * s, 0.1 * s}}
    end
    latch("Latch", onTop(0, 0))
    marker{name = "Centre"}
end

-- A billboard of radius 1, which the game tints.
function puff(seed, density)
    picture(128, 128, function(x, y)
        local billow = noise(x * 2.2, y * 2.2, %seed, 4)
        local grey = 0.55 + 0.7 * noise(x * 3 + 0.3, y * 3 + 0.3, %seed + 9, 3)
        return grey, grey, grey, %density * ease(1, 0.1, hypot(x, y)) * ease(0.15, 0.8, billow)
    end)
    model{shader = "cloud", picture = 1}
    plate{size = {1, 1}}
end

-- A missile, `s` times 8 long.
function missile(s, race)
    ship{race = race, length = 8 * s, texture = {64}}
    loft{profile = Tube, rear = "light"; {-4 * s, 0.5 * s}, {1.5 * s, 0.6 * s; surface = "team"}, {3 * s, 0.5 * s; surface = "machine"}, {4 * s, 0}}
    for i, angle in {45, -45} do
        fin{angle = angle, profile = Box, surface = "stripe"; {0.4 * s, -1.5 * s, -3.8 * s, 0.06 * s}, {1.5 * s, -3.4 * s, -4.2 * s, 0.03 * s}}
    end
    addNozzle({0, 0, -4 * s}, 0.5 * s)
    marker{name = "Centre"}
    on("MissileTrail", 1, {loop = 1; {fx = "missile_trail", marker = "EngineNozzle1", fx_scale = s}})
    deathEvent("explosion_small")
end
