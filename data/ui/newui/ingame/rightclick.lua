-- The context menu of the game view: orders for the selection and the settings of the tactical overlay. The orders
-- that aim at something (attack, guard, harvest, dock, capture, the special attack) aim at what lay under the pointer
-- as the menu opened; over nothing that they can aim at (empty space, or one of the selected ships) they go as their
-- keys give them. An order that no selected ship can give, or that the mission switched off (its command or the key
-- that gives it), shows dimmed and takes no click.
RightClickMenu = {
    size = {0, 0, 170, 508};
    { type = "Frame", name = "frmContext", style = "Panel", position = {0, 0}, size = {170, 508};
        { type = "TextLabel", name = "lblOrders", position = {2, 0}, size = {150, 16},
          Text = {textStyle = "CaptionText"}, text = "Orders" },
        { type = "TextButton", name = "btnMove", buttonStyle = "MenuRow", position = {0, 18}, size = {152, 18}, text = "Move" },
        { type = "TextButton", name = "btnAttackMove", buttonStyle = "MenuRow", position = {0, 37}, size = {152, 18}, text = "Attack move" },
        { type = "TextButton", name = "btnAttack", buttonStyle = "MenuRow", position = {0, 56}, size = {152, 18}, text = "Attack" },
        { type = "TextButton", name = "btnGuard", buttonStyle = "MenuRow", position = {0, 75}, size = {152, 18}, text = "Guard" },
        { type = "TextButton", name = "btnHarvest", buttonStyle = "MenuRow", position = {0, 94}, size = {152, 18}, text = "Harvest" },
        { type = "TextButton", name = "btnDock", buttonStyle = "MenuRow", position = {0, 113}, size = {152, 18}, text = "Dock" },
        { type = "TextButton", name = "btnCapture", buttonStyle = "MenuRow", position = {0, 132}, size = {152, 18}, text = "Capture" },
        { type = "TextButton", name = "btnSpecialAttack", buttonStyle = "MenuRow", position = {0, 151}, size = {152, 18}, text = "Special attack" },
        { type = "TextButton", name = "btnCloak", buttonStyle = "MenuRow", position = {0, 170}, size = {152, 18}, text = "Cloak" },
        { type = "TextButton", name = "btnDefenseField", buttonStyle = "MenuRow", position = {0, 189}, size = {152, 18}, text = "Defense field" },
        { type = "TextButton", name = "btnSensorPing", buttonStyle = "MenuRow", position = {0, 208}, size = {152, 18}, text = "Sensor ping" },
        { type = "TextButton", name = "btnLayMines", buttonStyle = "MenuRow", position = {0, 227}, size = {152, 18}, text = "Lay mines" },
        { type = "TextButton", name = "btnRallyPoint", buttonStyle = "MenuRow", position = {0, 246}, size = {152, 18}, text = "Rally point" },
        { type = "TextButton", name = "btnParade", buttonStyle = "MenuRow", position = {0, 265}, size = {152, 18}, text = "Parade" },
        { type = "TextButton", name = "btnRetire", buttonStyle = "MenuRow", position = {0, 284}, size = {152, 18}, text = "Retire" },
        { type = "TextButton", name = "btnScuttle", buttonStyle = "MenuRow", position = {0, 303}, size = {152, 18}, text = "Scuttle" },
        { type = "TextButton", name = "btnStop", buttonStyle = "MenuRow", position = {0, 322}, size = {152, 18}, text = "Stop" },
        { type = "TextButton", name = "btnFocus", buttonStyle = "MenuRow", position = {0, 341}, size = {152, 18}, text = "Focus camera" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 366}, size = {152, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblOverlay", position = {2, 372}, size = {150, 16},
          Text = {textStyle = "CaptionText"}, text = "Tactical overlay" },
        { type = "TextButton", name = "btnOverlay0", buttonStyle = "MenuRow", position = {0, 390}, size = {152, 18}, text = "Icons only" },
        { type = "TextButton", name = "btnOverlay1", buttonStyle = "MenuRow", position = {0, 409}, size = {152, 18}, text = "Icons and spheres" },
        { type = "TextButton", name = "btnOverlay2", buttonStyle = "MenuRow", position = {0, 428}, size = {152, 18}, text = "Distant icons" },
        { type = "TextButton", name = "btnOverlay3", buttonStyle = "MenuRow", position = {0, 447}, size = {152, 18}, text = "Everything" },
        { type = "TextButton", name = "btnOverlayOff", buttonStyle = "MenuRow", position = {0, 466}, size = {152, 18}, text = "None" },
    },
}
