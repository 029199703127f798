-- The fleet that this mission is balanced for.

RUs = 1500
multiplierForExtraShips = 0.75
multiplierForExtraRU = 0.5

Fleet = {
    {Type = "Kor_Mothership", Number = 1},
    {Type = "Kor_Fighter", Number = 2},
}
