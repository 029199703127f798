-- Where squadrons line up round a carrier, and round its rally point. See mothership_parade.lua.

local ahead, astern = {0, 0, 1}, {0, 0, -1}

local slotForBothRaces = function(ship, position, spacing)
    paradeSlot("Kor_" .. ship, position, %ahead, %astern, spacing)
    paradeSlot("Drk_" .. ship, position, %ahead, %astern, spacing)
end

slotForBothRaces("Scout", {-600, 400, 700}, 250)
slotForBothRaces("Fighter", {600, 250, 600}, 300)
slotForBothRaces("Bomber", {-600, 50, 600}, 300)
slotForBothRaces("Corvette", {600, -250, 600}, 350)
slotForBothRaces("Collector", {-600, -350, 400}, 200)
slotForBothRaces("Refinery", {-700, -750, 200}, 500)
slotForBothRaces("AssaultFrigate", {1200, 0, 600}, 450)
slotForBothRaces("BeamFrigate", {-1200, 0, 600}, 450)
paradeSlot("misc", {0, 900, 0}, ahead, astern, 0)
