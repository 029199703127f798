-- An arrowhead. Squadrons that split up or dock fly this pattern, so it must exist.
--
-- formationSlot(offset, forward, up) adds a place; the first is the leader's. X is to the right, Y up and Z ahead, in
-- units of the ship type's formationSpacing. A pattern needs a place for every ship of the largest squadron.

local forward, up = {0, 0, 1}, {0, 1, 0}

formationSlot({0, 0, 0}, forward, up)
for rank = 1, 8 do
    formationSlot({-rank, 0, -rank}, forward, up)
    formationSlot({rank, 0, -rank}, forward, up)
end
