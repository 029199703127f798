-- The families that definitions sort their types into. Saved games know a family by its place, so add at the end.

-- What a weapon's accuracy, and a ship's choice of target, go by. With a numParam of 0 it is never a target.
attackFamily = {
    {name = "Fighter", numParam = 1},
    {name = "Corvette", numParam = 1},
    {name = "Frigate", numParam = 1},
    {name = "Capital", numParam = 1},
    {name = "Mothership", numParam = 1},
    {name = "Utility", numParam = 1},
    {name = "SubSystem", numParam = 1},
    {name = "Munition", numParam = 1},
    {name = "Scenery", numParam = 0},
}

-- What a weapon's damage is scaled by.
armourFamily = {
    {name = "Unarmoured"},
    {name = "Light"},
    {name = "Medium"},
    {name = "Heavy"},
    {name = "SubSystem"},
    {name = "Rock"},
}

-- A ship gives way to whatever has a numParam as high as its own.
avoidanceFamily = {
    {name = "DontAvoid", numParam = 0},
    {name = "Fighter", numParam = 1},
    {name = "Corvette", numParam = 2},
    {name = "Utility", numParam = 3},
    {name = "SmallRock", numParam = 4},
    {name = "Frigate", numParam = 5},
    {name = "Capital", numParam = 6},
    {name = "BigRock", numParam = 7},
    {name = "Mothership", numParam = 8},
}

-- Shots hit "Small" types by their boxes and others by their hulls. Nothing shoves the "Unmoveable".
collisionFamily = {
    {name = "Small"},
    {name = "Big"},
    {name = "Unmoveable"},
}

-- Which dock paths a ship may use. The models name these too.
dockFamily = {
    {name = "Fighter"},
    {name = "Corvette"},
    {name = "Resource"},
    {name = "Frigate"},
    {name = "Utility"},
    {name = "Capital"},
}

-- Which builders can make a type.
buildFamily = {
    {name = "Fighter"},
    {name = "Corvette"},
    {name = "Frigate"},
    {name = "Capital"},
    {name = "Utility"},
    {name = "Module"},
    {name = "Carrier"},
}

-- The tabs of the build menu.
displayFamily = {
    {name = "Fighter", stringParam = "$61200"},
    {name = "Corvette", stringParam = "$61201"},
    {name = "Frigate", stringParam = "$61202"},
    {name = "Capital", stringParam = "$61203"},
    {name = "Utility", stringParam = "$61204"},
    {name = "Module", stringParam = "$61205"},
}

-- Squadrons that are sent somewhere together form a wall for each family, the highest numParam at the rear.
autoFormationFamily = {
    {name = "Fighter", numParam = 1},
    {name = "Corvette", numParam = 2},
    {name = "Frigate", numParam = 3},
    {name = "Capital", numParam = 4},
    {name = "Utility", numParam = 5},
    {name = "Mothership", numParam = 6},
}

-- The groups, and the single types, whose numbers the unit caps limit.
unitcapsFamily = {
    {name = "Fighter"},
    {name = "Corvette"},
    {name = "Frigate"},
    {name = "Capital"},
    {name = "Utility"},
    {name = "Mothership"},
}

unitcapsShipType = {
    {name = "Scout"},
    {name = "Fighter"},
    {name = "Bomber"},
    {name = "Corvette"},
    {name = "Minelayer"},
    {name = "Collector"},
    {name = "Refinery"},
    {name = "GateShip"},
    {name = "AssaultFrigate"},
    {name = "BeamFrigate"},
    {name = "BoardingFrigate"},
    {name = "Destroyer"},
    {name = "Carrier"},
    {name = "Mothership"},
    {name = "FieldFrigate"},
    {name = "Infiltrator"},
}
