-- What ships are fitted with. Each function adds the shapes and the joints that the game looks for.

Korvessan = {
    livery = {name = "korvessan", hull = {0.86, 0.85, 0.8}, trim = {0.4, 0.46, 0.53}, machine = {0.17, 0.2, 0.25},
              light = {0.25, 0.7, 1}, windows = {0.8, 0.93, 1}, wear = 0.14, patchwork = 0.07},
    finProfile = Foil, curvedFins = 1, engineProfile = Round, turretProfile = Round, bayProfile = Slab,
}
Drakth = {
    livery = {name = "drakth", hull = {0.53, 0.51, 0.49}, trim = {0.58, 0.39, 0.26}, machine = {0.22, 0.2, 0.19},
              light = {1, 0.42, 0.08}, windows = {1, 0.76, 0.38}, wear = 0.34, patchwork = 0.17},
    finProfile = Diamond, engineProfile = Hexagon, turretProfile = Hexagon, bayProfile = Slab,
}
Race = Korvessan

-- Opens a ship's description. `length` sizes its lights.
function ship(t)
    Race, Length = t.race, t.length
    model(with(t, {livery = Race.livery, solid = t.length > 40}))
end

Counts = {}
function nextName(prefix, first)
    Counts[prefix] = (Counts[prefix] or first - 1) + 1
    return prefix .. Counts[prefix]
end

function mirrorOf(point) return {-point[1], point[2], point[3]} end

-- Calls `add` with the point and, unless it is on the centre line, with its mirror image.
function onBothSides(point, add, argument)
    add(point, argument)
    if point[1] ~= 0 then add(mirrorOf(point), argument) end
end

function addNozzle(at, radius)
    local name = nextName("EngineNozzle", 1)
    joint{name = name, at = at, turn = {0, 180, 0}}
    nozzle{joint = name, radius = radius}
end

-- An engine whose mouth is at `at`; a pair, if that is off the centre line.
function engine(t)
    local r = t.radius
    loft{profile = Race.engineProfile, at = t.at, mirror = 1, surface = "machine", rear = "thruster";
        {r * 0.3, r * 0.8; surface = "light"}, {0, r * 0.88}, {r * 0.25, r * 1.08}, {t.length or r * 2.5, r * 1.05}}
    onBothSides(t.at, addNozzle, r * 0.8)
end

-- The joints of a weapon mount or a hardpoint.
function frame(name, at, turn)
    joint{name = name .. "_Position", at = at, turn = turn}
    joint{name = name .. "_Direction", parent = name .. "_Position", at = {0, 1, 0}}
    joint{name = name .. "_Rest", parent = name .. "_Position", at = {0, 0, 1}}
end

-- A fixed weapon that fires from `at`. A pair is the mount and its slave. With a `length` it has a barrel.
function gun(t)
    local names = {t.name}
    if t.at[1] ~= 0 then names[2] = t.name .. "Slave" end
    for i, name in names do
        frame(name, i == 1 and t.at or mirrorOf(t.at), t.turn)
        joint{name = name .. "_Muzzle", parent = name .. "_Position"}
    end
    if t.length then
        local r = t.radius
        loft{profile = Tube, at = t.at, turn = t.turn, mirror = t.at[1] ~= 0, surface = "machine", front = "light";
            {-t.length, r * 1.6}, {-t.length * 0.5, r * 1.5}, {-t.length * 0.45, r}, {0, r}}
    end
end

-- A turret of radius `size`, on the belly if it has `turn = Inverted`.
function turret(t)
    local s, name = t.size, t.name
    local body, muzzle = name .. "_Position", name .. "_Muzzle"
    frame(name, t.at, t.turn)
    joint{name = name .. "_Latitude", parent = body, at = {0, s * 0.55, s * 0.2}}
    joint{name = muzzle, parent = name .. "_Latitude", at = {0, 0, s * 2.3}}
    loft{joint = body, profile = Tube, turn = Upright, surface = "machine"; {-s * 0.5, s * 1.05}, {s * 0.25, s * 0.9}}
    loft{joint = body, profile = Race.turretProfile, curved = Race.curvedFins, at = {0, s * 0.55, 0}, surface = t.surface or "team";
        {-s * 1.2, s * 0.55, s * 0.25}, {-s * 0.4, s, s * 0.45}, {s * 1.05, s * 0.62, s * 0.26}}
    loft{joint = muzzle, profile = Box, at = {s * 0.3, 0, 0}, mirror = 1, surface = "machine";
        {-s * 2, s * 0.16}, {0, s * 0.08}}
end

-- A place for a subsystem. With a `size` it has a visible pad.
function hardpoint(name, at, turn, size)
    frame(name, at, turn)
    if size then
        loft{profile = Tube, at = at, turn = turn == Inverted and {90, 0, 0} or Upright, surface = "trim", front = "machine";
            {-size * 0.8, size * 1.2}, {size * 0.08, size}}
    end
end

-- A point where another ship can settle: "Latch", "RepairPoint", "CapturePoint" or "SalvagePoint".
function latch(kind, at, turn)
    local name = nextName(kind, 0)
    joint{name = name, at = at, turn = turn}
    joint{name = name .. "Heading", parent = name, at = {0, 0, 1}}
    joint{name = name .. "Left", parent = name, at = {1, 0, 0}}
end

function lamp(at, colour, style, phase)
    local name = nextName("Lamp", 1)
    joint{name = name, at = at}
    navLight{joint = name, colour = colour, style = style, size = 0.6 + Length ^ 0.7 / 9, rate = 0.6, phase = phase}
end

-- Red to port and green to starboard.
function runningLights(at)
    lamp(at, {1, 0.15, 0.1, 1}, "beacon")
    lamp(mirrorOf(at), {0.15, 1, 0.3, 1}, "beacon")
end

function strobe(at) lamp(at, {1, 1, 1, 1}, "strobe", between(0, 1)) end

-- The player's badge on a plaque, on both flanks.
function badge(at, size)
    loft{profile = Box, at = at, turn = {0, 90, 0}, mirror = 1, surface = "trim"; {-size * 0.8, size * 1.25}, {size * 0.15, size * 1.1}}
    plate{at = along(at, {1, 0, 0}, size * 0.2), turn = {0, 90, 0}, size = {size, size}, surface = "badge"}
    plate{at = mirrorOf(along(at, {1, 0, 0}, size * 0.2)), turn = {0, -90, 0}, size = {size, size}, surface = "badge"}
end

-- Closes a ship's description: the places for repair and boarding, and its effects.
function finish()
    for i, z in {Length * -0.18, Length * 0.12} do
        local top, side = onTop(0, z), castRay({2000, 0, z}, {-1, 0, 0}) or onTop(0, z)
        latch("RepairPoint", top)
        if Length > 100 then
            latch("CapturePoint", side, {0, 0, -90})
            latch("CapturePoint", mirrorOf(side), {0, 0, 90})
        end
        marker{name = nextName("Damage", 1), at = top, turn = Upright}
        marker{name = nextName("Damage", 1), at = i == 1 and side or mirrorOf(side), turn = {0, i == 1 and 90 or -90, 0}}
    end
    marker{name = "Centre"}
    shipEvents(Length)
    saveEvents()
end

-- The mouth of a hangar at `at`, which opens towards `heading` (degrees from the bow). `size` is half its width and height.
function hangar(t)
    local w, h = t.size[1], t.size[2]
    local rim = min(w, h) * 0.22
    t.depth = t.depth or h * 0.7
    loft{profile = Race.bayProfile, at = t.at, turn = {0, t.heading, 0}, surface = t.surface or "trim", front = "bay";
        {-t.length, w + rim * 2, h + rim * 2}, {-rim, w + rim * 1.5, h + rim * 1.5; surface = "stripe"},
        {0, w + rim * 0.4, h + rim * 0.4; surface = "light"}, {0, w, h; surface = "bay"}, {-t.depth, w * 0.96, h * 0.96}}
    return t
end

-- Two leaves that part to open a forward hangar.
function door(bay)
    local w, h = bay.size[1], bay.size[2]
    local tracks = {name = "Door", length = 4}
    for i, side in {1, -1} do
        local name = nextName("Door", 1)
        joint{name = name, at = along(bay.at, {0, side * h, 0}, 1)}
        loft{joint = name, profile = Box, at = {0, -side * h / 2, 0}, surface = "machine", front = "trim";
            {-h * 0.12, w * 0.93, h * 0.47}, {-h * 0.03, w * 0.9, h * 0.44}}
        tracks[i] = {joint = name, channel = "rotateX"; {0, 0}, {2, -side * 100}, {4, 0}}
    end
    animation(tracks)
end

function headingOf(degrees) return {sin(degrees), 0, cos(degrees)} end

-- The way into a hangar, for ships up to `reach` long.
function wayIn(bay, t)
    local out, turn, reach = headingOf(bay.heading), {0, bay.heading + 180, 0}, t.reach
    local start = along(bay.at, out, 250 + reach * 1.5)
    dockPath(with(t, {
        {at = along(along(start, out, 200 + reach), {0, 1, 0}, 100 + reach / 2), turn = turn, queue = 1},
        {at = start, turn = turn, tolerance = 80, speed = t.speed},
        {at = along(bay.at, out, 40 + reach * 0.8), turn = turn, tolerance = 40, speed = t.speed, force = 1},
        {at = along(bay.at, out, -bay.depth), turn = turn, tolerance = 35, speed = t.speed, force = 1, clip = 1, release = 1},
        {at = along(bay.at, out, -bay.depth - 30 - reach * 0.6), turn = turn, tolerance = 35, speed = t.speed, force = 1}}))
end

function wayOut(bay, t)
    local out, turn, reach = headingOf(bay.heading), {0, bay.heading, 0}, t.reach
    dockPath(with(t, {launch = 1;
        {at = along(bay.at, out, -bay.depth - reach * 0.6), turn = turn, tolerance = 35, speed = t.speed, force = 1},
        {at = along(bay.at, out, -bay.depth), turn = turn, tolerance = 35, speed = t.speed, force = 1, clip = 1},
        {at = along(bay.at, out, 50 + reach * 0.7), turn = turn, tolerance = 50, speed = t.speed, force = 1, free = 1, release = 1},
        {at = along(bay.at, out, 250 + reach), turn = turn, tolerance = 100, speed = t.speed}}))
end

-- A hangar on each flank for small craft, one to land in and one to launch from.
function flightDecks(t)
    local craft = {families = "Fighter, Corvette, Resource", reach = 56, speed = 130}
    wayIn(hangar(with(t, {heading = 90})), with(craft, {name = "Dock"}))
    wayOut(hangar(with({at = mirrorOf(t.at), heading = -90}, t)), with(craft, {name = "Launch"}))
end

-- The hangar in the bow, with its door, for the large ships of `families`.
function slipway(t)
    local bay = hangar(with(t, {heading = 0}))
    local ships = {families = t.families, reach = t.reach, speed = 70, door = 1}
    door(bay)
    wayIn(bay, with(ships, {name = "DoorDock", links = "DoorLaunch"}))
    wayOut(bay, with(ships, {name = "DoorLaunch", links = "DoorDock"}))
    joint{name = "DockingAnimationRootForShips", at = t.at}
end

function addPadPaths(at)
    local arrive, leave = nextName("PadIn", 1), nextName("PadOut", 1)
    local out, level = {at[1] / abs(at[1]), 0, 0}, {0, 0, 0}
    local seat = along(at, {0, 1, 0}, 13)
    local above = along(along(seat, {0, 1, 0}, 50), out, 25)
    -- A collector still steers round the hull on its way to the first point, so that must lie well clear of it.
    local clear = 90 + 1.3 * abs(at[1])
    dockPath{name = arrive, links = leave, families = "Resource", latch = 1;
        {at = along(along(above, out, clear + 150), {0, 0, -1}, 300), turn = level, queue = 1},
        {at = along(along(above, out, clear), {0, 0, -1}, 150), turn = level, tolerance = 70, speed = 120},
        {at = above, turn = level, tolerance = 30, speed = 80, force = 1},
        {at = seat, turn = level, tolerance = 15, force = 1}}
    dockPath{name = leave, links = arrive, families = "Resource", latch = 1, launch = 1;
        {at = seat, turn = level, tolerance = 20, speed = 30, force = 1},
        {at = along(above, {0, 0, 1}, 30), turn = level, tolerance = 35, speed = 80, force = 1, free = 1},
        {at = along(along(above, out, 110), {0, 0, 1}, 160), turn = {0, 40 * out[1], 0}, tolerance = 80, speed = 120, release = 1}}
    lamp(along(at, {0, 0, 1}, 30), {1, 0.7, 0.2, 1}, "steady")
end

-- A pair of pads where collectors unload, on arms that reach `arm` inward.
function unloadingPads(at, arm)
    block{at = along(at, {0, -1, 0}, 4), size = {17, 4, 32}, mirror = 1, sides = {"bay", "stripe", "machine"}, surface = "trim"}
    block{at = along(at, {-arm / 2, -8, 0}, 1), turn = {0, 90, 0}, size = {14, 4, arm / 2 + 8}, mirror = 1, surface = "machine"}
    onBothSides(at, addPadPaths)
end

-- A Korvessan hull: two shells with lit decks between them. The rows are those of a loft; `waist` is half the gap.
function shellHull(t)
    local upper = {profile = Lens, curved = 1, rear = "machine"}
    local lower = with(upper, {surface = t.belly})
    local decks = {profile = Box, surface = "machine", sides = {[2] = "windows"}}
    for i = 1, getn(t) do
        local z, w, h, y = t[i][1], t[i][2], t[i][3], t[i][4] or 0
        local gap = t.waist * min(1, h / t.waist / 2.5)
        upper[i] = {z, w, h * 0.68, y + gap * 2.3}
        lower[i] = {z * 0.94, w * 0.93, h * 0.65, y - gap * 2.3}
        decks[i] = {z * 0.93, w * 0.86, gap * 2, y}
    end
    loft(upper)
    loft(lower)
    loft(decks)
end
