-- Line astern: the narrowest front.

local forward, up = {0, 0, 1}, {0, 1, 0}

formationSlot({0, 0, 0}, forward, up)
for rank = 1, 16 do
    formationSlot({0, 0, -rank}, forward, up)
end
