-- The keys of the game. Each binding is
--
--     {id, action, key event, argument, name, {keys}}
--
-- id         a number of its own, by which a player's changes and the help texts refer to it
-- action     one of the e... constants, or a script in quotes
-- key event  INKE_KeyDown or INKE_KeyUp
-- argument   handed to the action
-- name       a text of keys.dat
-- keys       up to five; the last is pressed while the others are held

keys = {
    -- Selection and orders
    {1, eCancel, INKE_KeyDown, 0, "$9001", {ESCKEY}},
    {2, eMove, INKE_KeyDown, 0, "$9002", {MKEY}},
    {3, eMoveAttack, INKE_KeyDown, 0, "$9003", {CONTROLKEY, AKEY}},
    {4, eCancelOrders, INKE_KeyDown, 0, "$9004", {SKEY}},
    {5, eGuard, INKE_KeyDown, 0, "$9005", {GKEY}},
    {6, eHarvest, INKE_KeyDown, 0, "$9006", {HKEY}},
    {7, eDock, INKE_KeyDown, 0, "$9007", {DKEY}},
    {8, eParade, INKE_KeyDown, 0, "$9008", {PKEY}},
    {9, eHyperspace, INKE_KeyDown, 0, "$9009", {JKEY}},
    {10, eRepair, INKE_KeyDown, 0, "$9010", {YKEY}},
    {11, eCapture, INKE_KeyDown, 0, "$9011", {CKEY}},
    {12, eWaypointMode, INKE_KeyDown, 0, "$9012", {WKEY}},
    {13, eSelectAllVisible, INKE_KeyDown, 0, "$9013", {EKEY}},
    {14, ePreviousTactic, INKE_KeyDown, 0, "$9014", {LBRACK}},
    {15, eNextTactic, INKE_KeyDown, 0, "$9015", {RBRACK}},
    {36, eWaypoint, INKE_KeyDown, 0, "$9033", {QKEY}},
    {37, eTempWaypoint, INKE_KeyDown, 0, "$9034", {TKEY}},
    {38, eDelete, INKE_KeyDown, 0, "$9035", {DELETEKEY}},
    -- Strike groups: the selected squadrons form one, in a formation of scripts/strike groups/strikegroups.lua by its
    -- place there, or leave theirs
    {46, "formStrikeGroup(0)", INKE_KeyDown, 0, "$9080", {ZKEY}},
    {47, "formStrikeGroup(1)", INKE_KeyDown, 0, "$9081", {XKEY}},
    {48, "formStrikeGroup(2)", INKE_KeyDown, 0, "$9082", {NKEY}},
    {49, "leaveStrikeGroup()", INKE_KeyDown, 0, "$9083", {KKEY}},
    -- Groups: Ctrl with a digit makes the selection that group, the digit alone selects it (twice quickly, the camera
    -- goes to it); 0 is group 10
    {70, eGroup, INKE_KeyDown, 1, "$9042", {CONTROLKEY, ONEKEY}},
    {71, eGroup, INKE_KeyDown, 2, "$9043", {CONTROLKEY, TWOKEY}},
    {72, eGroup, INKE_KeyDown, 3, "$9044", {CONTROLKEY, THREEKEY}},
    {73, eGroup, INKE_KeyDown, 4, "$9045", {CONTROLKEY, FOURKEY}},
    {74, eGroup, INKE_KeyDown, 5, "$9046", {CONTROLKEY, FIVEKEY}},
    {75, eGroup, INKE_KeyDown, 6, "$9047", {CONTROLKEY, SIXKEY}},
    {76, eGroup, INKE_KeyDown, 7, "$9048", {CONTROLKEY, SEVENKEY}},
    {77, eGroup, INKE_KeyDown, 8, "$9049", {CONTROLKEY, EIGHTKEY}},
    {78, eGroup, INKE_KeyDown, 9, "$9050", {CONTROLKEY, NINEKEY}},
    {79, eGroup, INKE_KeyDown, 10, "$9051", {CONTROLKEY, ZEROKEY}},
    {80, eSelectGroup, INKE_KeyDown, 1, "$9070", {ONEKEY}},
    {81, eSelectGroup, INKE_KeyDown, 2, "$9071", {TWOKEY}},
    {82, eSelectGroup, INKE_KeyDown, 3, "$9072", {THREEKEY}},
    {83, eSelectGroup, INKE_KeyDown, 4, "$9073", {FOURKEY}},
    {84, eSelectGroup, INKE_KeyDown, 5, "$9074", {FIVEKEY}},
    {85, eSelectGroup, INKE_KeyDown, 6, "$9075", {SIXKEY}},
    {86, eSelectGroup, INKE_KeyDown, 7, "$9076", {SEVENKEY}},
    {87, eSelectGroup, INKE_KeyDown, 8, "$9077", {EIGHTKEY}},
    {88, eSelectGroup, INKE_KeyDown, 9, "$9078", {NINEKEY}},
    {89, eSelectGroup, INKE_KeyDown, 10, "$9079", {ZEROKEY}},
    -- Views and screens
    {16, eFocus, INKE_KeyDown, 0, "$9016", {FKEY}},
    {17, eFocusHome, INKE_KeyDown, 0, "$9017", {HOMEKEY}},
    {18, ePreviousFocus, INKE_KeyDown, 0, "$9018", {PAGEDOWNKEY}},
    {19, eNextFocus, INKE_KeyDown, 0, "$9019", {PAGEUPKEY}},
    {20, eSensorsManager, INKE_KeyDown, 0, "$9020", {SPACEKEY}},
    {21, eTacticalOverlay, INKE_KeyDown, 0, "$9021", {TABKEY}},
    {22, eBuildManager, INKE_KeyDown, 0, "$9022", {BKEY}},
    {23, eResearchManager, INKE_KeyDown, 0, "$9023", {RKEY}},
    {24, eLaunchManager, INKE_KeyDown, 0, "$9024", {LKEY}},
    -- The game
    {25, eMenu, INKE_KeyDown, 0, "$9025", {F10KEY}},
    {26, ePause, INKE_KeyDown, 0, "$9026", {PAUSEKEY}},
    {27, eQuickSave, INKE_KeyDown, 0, "$9027", {CONTROLKEY, F5KEY}},
    {28, eQuickLoad, INKE_KeyDown, 0, "$9028", {CONTROLKEY, F9KEY}},
    {29, eScreenShot, INKE_KeyDown, 0, "$9029", {PRINTKEY}},
    {39, eExit, INKE_KeyDown, 0, "$9041", {ALTKEY, F4KEY}},
    {40, eChat, INKE_KeyDown, 0, "$9036", {ENTERKEY}},
    -- The game's speed, not in a game between machines: the argument times a half multiplies it, 2 puts it back
    {41, eTurboEnable, INKE_KeyDown, 4, "$9037", {PLUSKEY}},
    {42, eTurboEnable, INKE_KeyDown, 1, "$9038", {MINUSKEY}},
    {43, eTurboEnable, INKE_KeyDown, 2, "$9039", {BACKSPACEKEY}},
    {44, eTurboEnable, INKE_KeyDown, 4, "$9037", {NUMPLUSKEY}},
    {45, eTurboEnable, INKE_KeyDown, 1, "$9038", {NUMMINUSKEY}},
    -- Modifiers: each is bound on its press (argument 0) and on its release (argument 1), so the interface knows
    -- while it is held
    {30, eShiftModifier, INKE_KeyDown, 0, "$9030", {SHIFTKEY}},
    {31, eShiftModifier, INKE_KeyUp, 1, "$9030", {SHIFTKEY}},
    {32, eControlModifier, INKE_KeyDown, 0, "$9031", {CONTROLKEY}},
    {33, eControlModifier, INKE_KeyUp, 1, "$9031", {CONTROLKEY}},
    {34, eFocusModifier, INKE_KeyDown, 0, "$9032", {ALTKEY}},
    {35, eFocusModifier, INKE_KeyUp, 1, "$9032", {ALTKEY}},
    -- The view's developer tools: each key switches its overlay on and off
    {60, "vkrInfoShown = 1 - (vkrInfoShown or 0) ShowInfo(vkrInfoShown)", INKE_KeyDown, 0, "$9060", {CONTROLKEY, SHIFTKEY, IKEY}},
    {61, "vkrVolumesShown = 1 - (vkrVolumesShown or 0) ShowLevelVolumes(vkrVolumesShown)", INKE_KeyDown, 0, "$9061", {CONTROLKEY, SHIFTKEY, VKEY}},
    {62, "vkrPathsShown = 1 - (vkrPathsShown or 0) ShowAIPaths(vkrPathsShown)", INKE_KeyDown, 0, "$9062", {CONTROLKEY, SHIFTKEY, PKEY}},
    {66, "vkrToleranceShown = 1 - (vkrToleranceShown or 0) ShowPathTolerance(vkrToleranceShown)", INKE_KeyDown, 0, "$9066", {CONTROLKEY, SHIFTKEY, TKEY}},
    {67, "vkrCapsShown = 1 - (vkrCapsShown or 0) ShowUnitCaps(vkrCapsShown)", INKE_KeyDown, 0, "$9067", {CONTROLKEY, SHIFTKEY, UKEY}},
    {68, "vkrResourcesShown = 1 - (vkrResourcesShown or 0) ShowResourceDebug(vkrResourcesShown)", INKE_KeyDown, 0, "$9068", {CONTROLKEY, SHIFTKEY, RKEY}},
    {69, "vkrWeaponsShown = 1 - (vkrWeaponsShown or 0) ShowWeaponDebug(vkrWeaponsShown)", INKE_KeyDown, 0, "$9069", {CONTROLKEY, SHIFTKEY, WKEY}},
    -- The mission's developer tools: the rule profiler and the value watcher switch on and off, the last measures one frame
    {63, "rulesProfilerToggle()", INKE_KeyDown, 0, "$9063", {CONTROLKEY, F6KEY}},
    {64, "SYWatcher_Toggle()", INKE_KeyDown, 0, "$9064", {CONTROLKEY, F7KEY}},
    {65, "stateBlockMeasure()", INKE_KeyDown, 0, "$9065", {CONTROLKEY, F8KEY}},
}

-- The keys of the front end, in the same form: the interface's screens hear them while no text input has the keys.
fekeys = {
    {101, eCancel, INKE_KeyDown, 0, "$9040", {ESCKEY}},
    {102, eScreenShot, INKE_KeyDown, 0, "$9029", {PRINTKEY}},
    {103, eExit, INKE_KeyDown, 0, "$9041", {ALTKEY, F4KEY}},
    {104, eShiftModifier, INKE_KeyDown, 0, "$9030", {SHIFTKEY}},
    {105, eShiftModifier, INKE_KeyUp, 1, "$9030", {SHIFTKEY}},
    {106, eControlModifier, INKE_KeyDown, 0, "$9031", {CONTROLKEY}},
    {107, eControlModifier, INKE_KeyUp, 1, "$9031", {CONTROLKEY}},
}
