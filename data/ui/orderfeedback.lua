-- The lines that confirm an order. Times in seconds; colours red, green, blue, alpha from 0 to 1.
fadeTime = 3
pingLifetime = 0.4

Default = {
    showFeedback = 1,
    pulseSize = 0.15,
    pulseHertz = 0.8,
    pulseColour = {1, 1, 1, 0.9},
    headColour = {0.4, 0.8, 1, 0.8},
    tailColour = {0.4, 0.8, 1, 0.1},
}
Idle = { showFeedback = 0 }
Build = { showFeedback = 0 }
Launch = { showFeedback = 0 }
Despawn = { showFeedback = 0 }
Attack = {
    pulseColour = {1, 0.8, 0.7, 0.9},
    headColour = {1, 0.3, 0.2, 0.8},
    tailColour = {1, 0.3, 0.2, 0.1},
}
AttackMove = {
    pulseColour = {1, 0.8, 0.7, 0.9},
    headColour = {1, 0.5, 0.2, 0.8},
    tailColour = {1, 0.5, 0.2, 0.1},
}
Resource = {
    headColour = {0.9, 0.8, 0.3, 0.8},
    tailColour = {0.9, 0.8, 0.3, 0.1},
}
Dock = {
    headColour = {0.3, 1, 0.5, 0.8},
    tailColour = {0.3, 1, 0.5, 0.1},
}
Guard = {
    headColour = {0.3, 1, 0.9, 0.8},
    tailColour = {0.3, 1, 0.9, 0.1},
}
WaypointMove = {
    headColour = {0.4, 1, 0.5, 0.8},
    tailColour = {0.4, 1, 0.5, 0.1},
}
Hyperspace = {
    headColour = {0.8, 0.55, 1, 0.8},
    tailColour = {0.8, 0.55, 1, 0.1},
}
LayMines = {
    headColour = {1, 0.6, 0.2, 0.8},
    tailColour = {1, 0.6, 0.2, 0.1},
}
