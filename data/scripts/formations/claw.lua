-- Four prongs that reach forward round the target.

local forward, up = {0, 0, 1}, {0, 1, 0}

formationSlot({0, 0, 0}, forward, up)
for rank = 1, 4 do
    formationSlot({-rank, 0, 0.7 * rank}, forward, up)
    formationSlot({rank, 0, 0.7 * rank}, forward, up)
    formationSlot({0, rank, 0.7 * rank}, forward, up)
    formationSlot({0, -rank, 0.7 * rank}, forward, up)
end
