-- Warships stand side by side in a wall, with the light craft behind it.

-- Offsets are from the parent's place, in units of the two squadrons' radii together: 1 has them just touch.
local place = function(name, x, y, z, families, children)
    local scale = 1 / 150 -- undoes strikeGroupSpacing of tuning.lua
    return {
        Name = name,
        OffsetFromParent = {x * scale, y * scale, z * scale},
        DesiredShipTypes = families,
        Children = children,
    }
end

local heavy, line, light = "Capital, Frigate", "Frigate, Corvette", "Fighter, Corvette"

strikegroup = place("Centre", 0, 0, 0, heavy, {
    place("Left", -1.5, 0, 0, heavy),
    place("Right", 1.5, 0, 0, heavy),
    place("Top", 0, 1.2, 0, line),
    place("Bottom", 0, -1.2, 0, line),
    place("LeftRear", -0.8, 0, -1.5, light),
    place("RightRear", 0.8, 0, -1.5, light),
})
