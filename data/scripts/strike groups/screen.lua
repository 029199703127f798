-- Light craft fly ahead of the heavy ships and meet the enemy first.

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

strikegroup = place("Core", 0, 0, 0, heavy, {
    place("Van", 0, 0, 2, light),
    place("LeftVan", -1.3, 0.3, 1.5, light),
    place("RightVan", 1.3, 0.3, 1.5, light),
    place("LeftEscort", -1.6, 0, 0, heavy),
    place("RightEscort", 1.6, 0, 0, heavy),
})
