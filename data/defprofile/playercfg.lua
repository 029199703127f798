-- What a new player starts with. This folder is copied into every new profile, and a profile's own values are laid
-- over this file's whenever it is loaded. Switches are 0 or 1; colours are red, green and blue from 0 to 255.

-- A profile with another version is replaced by this one, progress included.
version = 1

PlayerSetup = {
    emblem = "builtin:badges\\default.tga",
    teamcolour = {64, 120, 200},
    stripecolour = {235, 235, 235},
    record = 0,
    taskbar = 0,
    -- The palette of the player set-up screen.
    colorswatches = {
        {64, 120, 200}, {200, 60, 50}, {70, 165, 90}, {230, 170, 40},
        {145, 85, 190}, {50, 175, 180}, {235, 235, 235}, {45, 45, 55},
    },
}

-- How each computer player looks, counted from 0.
CPUSettings = {
    [0] = {teamcolour = {200, 60, 50}, stripecolour = {45, 45, 55}, emblem = "builtin:badges\\4.tga"},
    [1] = {teamcolour = {230, 170, 40}, stripecolour = {45, 45, 55}, emblem = "builtin:badges\\0.tga"},
    [2] = {teamcolour = {70, 165, 90}, stripecolour = {235, 235, 235}, emblem = "builtin:badges\\3.tga"},
    [3] = {teamcolour = {145, 85, 190}, stripecolour = {230, 170, 40}, emblem = "builtin:badges\\6.tga"},
    [4] = {teamcolour = {50, 175, 180}, stripecolour = {45, 45, 55}, emblem = "builtin:badges\\7.tga"},
    [5] = {teamcolour = {220, 110, 45}, stripecolour = {235, 235, 235}, emblem = "builtin:badges\\5.tga"},
}

-- Every key below must be present: a profile that lacks one gets all its options from here again.
Options = {
    AudioOptions = {
        sfxVolume = 0.8, -- volumes run from 0 to 1
        speechVolume = 0.9,
        musicVolume = 0.6,
        uiVolume = 0.7,
        sfxChannels = 32,
        soundQuality = 2,
        enableBattleChatter = 1,
        enableSelectionSpeech = 1,
        voiceFrequency = 1, -- scales how often the fleet chatters
    },
    VideoOptions = {
        screenResolutionW = 1280, -- the options -w and -h win over these
        screenResolutionH = 720,
        textureQuality = 2,
        anisotropicFiltering = 4,
        minLOD = 0,
        maxLOD = 3,
        enableVsync = 1,
        antiAliasing = 4, -- samples of each pixel that smooth the edges, where the driver offers them; 0 for none
    },
    GameplayOptions = {
        enableNLIPS = 1, -- draw small ships larger at a distance
        enablePan = 1, -- pan when the mouse touches the edge of the screen
        enableMilitary = 0,
        enableRightClickMenu = 1,
        orderFeedbackDelay = 0.5, -- 0 to 1
        mouseSensitivity = 0.5,
    },
    -- Only the bindings that differ from locale:scripts/keybindings.lua are kept here.
    ControlsOptions = {keys = {}},
    FXOptions = {
        shadows = 1,
        distanceFog = 1,
        damageFX = 1, -- battle scars
        weaponFX = 1,
        hyperspaceQuality = 1,
        lightLOD = 2, -- 0 effects cast no light, 1 the major ones do, 2 all do, 3 navigation lights do too
        goblins = 1, -- small hull details
        autoLOD = 1,
    },
}
