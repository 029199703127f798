-- The heaviest ship leads, with the others swept back on both sides.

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

strikegroup = place("Tip", 0, 0, 0, heavy, {
    place("Left", -1.3, 0, -0.9, line, {place("FarLeft", -1.1, 0, -0.8, light)}),
    place("Right", 1.3, 0, -0.9, line, {place("FarRight", 1.1, 0, -0.8, light)}),
    place("Cover", 0, 1, -1.1, light),
    place("Reserve", 0, 0, -1.8, heavy),
})
