-- How the in-game interface weighs what lies under the mouse and inside a band box.
--
-- An object's score is (1 - its distance on screen from the mouse) * dist2DModifier + its priority
-- + (depthLogMax - ln(its distance from the camera)) * depthModifier. Objects farther than e^depthLogMax are never
-- picked: 13 reaches some 440,000 units, past the far side of the largest level.
--
-- A priority is the type's selectionPriority times the factors below for the command mode in force: by sob type, by
-- the owner's relation to the player (SOS_), and by what the object is doing (AB_). Lists alternate a key and its
-- factor. A factor of 0 makes the object unpickable in that mode.

MouseOverMix = {
    dist2DModifier = 1,
    depthModifier = 1,
    depthLogMax = 13,
    priorityMin = 0.9,
}

BandBoxMix = {
    dist2DModifier = 1,
    depthModifier = 1,
    depthLogMax = 13,
    -- A band box keeps what scores at least this share of the best: warships and collectors alike, not the rocks.
    priorityMin = 0.5,
}

MouseOverPriorities = {
    {
        mode = MUI_CM_Normal,
        byType = { SobType_Ship, 2, SobType_SubSystem, 1.5, SobType_Asteroid, 0.5, SobType_Missile, 0.2 },
    },
    {
        mode = MUI_CM_Attack,
        byOwner = { SOS_Enemy, 3, SOS_Friendly, 0.2 },
    },
    {
        mode = MUI_CM_Harvest,
        byType = { SobType_Asteroid, 3, SobType_Salvage, 3 },
    },
    {
        mode = MUI_CM_Dock,
        byOwner = { SOS_Friendly, 3 },
    },
    {
        mode = MUI_CM_Guard,
        byOwner = { SOS_Friendly, 2, SOS_Allied, 2, SOS_Enemy, 0.2 },
    },
    {
        mode = MUI_CM_Repair,
        byOwner = { SOS_Friendly, 2, SOS_Allied, 2, SOS_Enemy, 0 },
    },
    {
        mode = MUI_CM_Capture,
        byOwner = { SOS_Enemy, 3, SOS_Neutral, 3 },
    },
}

BandBoxPriorities = {
    {
        mode = MUI_CM_Normal,
        -- Ships over the subsystems on them, and over anything else the box happens to cover.
        byType = { SobType_Ship, 2, SobType_SubSystem, 0.5, SobType_Asteroid, 0, SobType_Salvage, 0 },
    },
    {
        mode = MUI_CM_Attack,
        byOwner = { SOS_Enemy, 2, SOS_Friendly, 0 },
    },
    {
        mode = MUI_CM_Harvest,
        byType = { SobType_Asteroid, 2, SobType_Salvage, 2 },
    },
}

-- The modes that the selected ships vote for, from the least wanted; a later entry wins a tie.
ModeOrder = {
    MUI_CM_Normal,
    MUI_CM_Move,
    MUI_CM_ShipRelativeMove,
    MUI_CM_Guard,
    MUI_CM_WaypointMove,
    MUI_CM_Salvage,
    MUI_CM_Capture,
    MUI_CM_Repair,
    MUI_CM_Dock,
    MUI_CM_Harvest,
    MUI_CM_HyperspaceViaGate,
    MUI_CM_FormGate,
    MUI_CM_Attack,
}
