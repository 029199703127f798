-- What the Drakth may be given against a fleet that is stronger than the reference fleet.

Reinforcements = {
    {Type = "Drk_Fighter", Weight = 30},
    {Type = "Drk_Corvette", Weight = 20},
    {Type = "Drk_AssaultFrigate", Weight = 10},
}
