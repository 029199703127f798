-- Loops, rolls and break turns, which ship definitions and attack styles ask for by name.
--
-- A manoeuvre is a list of points. For each, the ship turns to `forward` and `up`, which are given in the frame that it
-- had at the start: X right, Y up, Z ahead. The point ends after `timeDelay` seconds, once the ship faces that way (or
-- regardless, with `ignoreOrientation`). Speeds are shares of the ship's top speeds. A point with a rotation speed spins
-- the ship instead of turning it: 57 is the ship's own top rate. A key that is left out keeps its value from the point
-- before.

local ahead, behind = {0, 0, 1}, {0, 0, -1}
local above, below = {0, 1, 0}, {0, -1, 0}
local left, right = {-1, 0, 0}, {1, 0, 0}

function turn(forward, up, speed)
    return {
        forward = forward,
        up = up,
        timeDelay = 0.1,
        ignoreOrientation = 0,
        wishForwardBackwardSpeed = speed or 0.7,
        wishLeftRightSpeed = 0,
        wishUpDownSpeed = 0,
        wishRotationXSpeed = 0,
        wishRotationYSpeed = 0,
        wishRotationZSpeed = 0,
        accelerationMultiplier = 1.5,
        rotationAccelerationMultiplier = 2,
    }
end

-- Holds the heading for a while, sliding sideways and perhaps rolling.
function slide(seconds, sideways, upwards, roll)
    local point = turn(%ahead, %above, 0.8)
    point.timeDelay = seconds
    point.ignoreOrientation = 1
    point.wishLeftRightSpeed = sideways
    point.wishUpDownSpeed = upwards
    point.wishRotationZSpeed = roll
    return point
end

flightManeuvers = {
    -- About-turns.
    {name = "HalfLoopUp", points = {turn(above, behind), turn(behind, below), turn(behind, above)}},
    {name = "HalfLoopDown", points = {turn(ahead, below), turn(below, behind), turn(behind, above)}},
    {name = "WingOverLeft", points = {turn(left, {0, 0.5, -0.866}), turn(behind, above)}},
    {name = "WingOverRight", points = {turn(right, {0, 0.5, -0.866}), turn(behind, above)}},

    -- Quarter turns.
    {name = "BreakLeft", points = {turn({-0.707, 0, 0.707}, {-0.5, 0.707, -0.5}), turn(left, above)}},
    {name = "BreakRight", points = {turn({0.707, 0, 0.707}, {0.5, 0.707, -0.5}), turn(right, above)}},
    {name = "Climb", points = {turn({0, 0.866, 0.5}, {0, 0.5, -0.866}, 0.8)}},
    {name = "Dive", points = {turn({0, -0.866, 0.5}, {0, 0.5, 0.866}, 0.8)}},

    -- Evasion, keeping the heading.
    {name = "RollLeft", points = {slide(1.5, 0, 0, 110), turn(ahead, above, 0.8)}},
    {name = "RollRight", points = {slide(1.5, 0, 0, -110), turn(ahead, above, 0.8)}},
    {name = "BarrelRoll", points = {slide(2, 0, 0.4, 90), turn(ahead, above, 0.8)}},
    {name = "Jink", points = {slide(0.8, -0.6, 0.2, 0), slide(0.8, 0.6, -0.2, 0)}},
    {name = "Loop", points = {turn(above, behind), turn(behind, below), turn(below, ahead), turn(ahead, above)}},
}
