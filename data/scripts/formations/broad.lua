-- Line abreast: every gun bears.

local forward, up = {0, 0, 1}, {0, 1, 0}

formationSlot({0, 0, 0}, forward, up)
for rank = 1, 8 do
    formationSlot({-rank, 0, 0}, forward, up)
    formationSlot({rank, 0, 0}, forward, up)
end
