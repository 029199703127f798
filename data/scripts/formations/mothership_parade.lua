-- Where squadrons line up round a mothership, and round its rally point.
--
-- paradeSlot(shipType, position, heading, growth, spacing) places the first squadron of a type; each further one is
-- `spacing` on along `growth`. X is to the right, Y up and Z ahead. Types without a slot share that of "misc".

local ahead, astern = {0, 0, 1}, {0, 0, -1}

local slotForBothRaces = function(ship, position, spacing)
    paradeSlot("Kor_" .. ship, position, %ahead, %astern, spacing)
    paradeSlot("Drk_" .. ship, position, %ahead, %astern, spacing)
end

slotForBothRaces("Scout", {-900, 500, 1100}, 250)
slotForBothRaces("Fighter", {900, 300, 900}, 300)
slotForBothRaces("Bomber", {-900, 100, 900}, 300)
slotForBothRaces("Corvette", {900, -250, 900}, 350)
slotForBothRaces("Collector", {-900, -350, 600}, 200)
slotForBothRaces("Refinery", {-1000, -800, 300}, 500)
slotForBothRaces("AssaultFrigate", {1600, 0, 900}, 450)
slotForBothRaces("BeamFrigate", {-1600, 0, 900}, 450)
slotForBothRaces("Destroyer", {2400, 200, 600}, 900)
slotForBothRaces("Carrier", {-2700, 200, 300}, 1400)
paradeSlot("misc", {0, 1200, 0}, ahead, astern, 0)
