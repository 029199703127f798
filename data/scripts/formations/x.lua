-- A cross that is swept back from the leader.

local forward, up = {0, 0, 1}, {0, 1, 0}

formationSlot({0, 0, 0}, forward, up)
for rank = 1, 4 do
    formationSlot({-0.7 * rank, 0.7 * rank, -0.5 * rank}, forward, up)
    formationSlot({0.7 * rank, -0.7 * rank, -0.5 * rank}, forward, up)
    formationSlot({0.7 * rank, 0.7 * rank, -0.5 * rank}, forward, up)
    formationSlot({-0.7 * rank, -0.7 * rank, -0.5 * rank}, forward, up)
end
