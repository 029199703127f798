-- An upright sheet.

local forward, up = {0, 0, 1}, {0, 1, 0}

formationSlot({0, 0, 0}, forward, up)
formationSlot({-1, 0, 0}, forward, up)
formationSlot({1, 0, 0}, forward, up)
for rank = 1, 2 do
    for side = -1, 1, 2 do
        formationSlot({0, side * rank, 0}, forward, up)
        formationSlot({-1, side * rank, 0}, forward, up)
        formationSlot({1, side * rank, 0}, forward, up)
    end
end
