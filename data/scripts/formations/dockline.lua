-- A short, staggered file for squadrons that wait their turn to dock.

local forward, up = {0, 0, 1}, {0, 1, 0}

formationSlot({0, 0, 0}, forward, up)
for rank = 1, 8 do
    formationSlot({-0.5, 0, 0.5 - rank}, forward, up)
    formationSlot({0.5, 0, -rank}, forward, up)
end
