-- The colours in which the reach of a modifier is shown, by the name of the ability or the figure that it changes.
Abilities = {
    Hyperspace = {colour = {0.55, 0.45, 1, 0.25}},
    Cloak = {colour = {0.6, 0.6, 0.7, 0.25}},
}

Multipliers = {
    WeaponAccuracy = {colour = {1, 0.55, 0.2, 0.2}},
    ShieldRegenerationRate = {colour = {0.3, 0.7, 1, 0.2}},
    SensorDistortion = {colour = {0.6, 0.6, 0.7, 0.2}},
}
