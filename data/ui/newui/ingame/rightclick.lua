-- The context menu of the game view: orders for the selection and the settings of the tactical overlay. The orders
-- that aim at something (attack, guard, harvest, dock, capture, the special attack) aim at what lay under the pointer
-- as the menu opened; with nothing there, they wait for a click as their keys do.
RightClickMenu = {
    size = {0, 0, 170, 394};
    { type = "Frame", name = "frmContext", style = "Panel", position = {0, 0}, size = {170, 394};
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
        { type = "TextButton", name = "btnParade", buttonStyle = "MenuRow", position = {0, 170}, size = {152, 18}, text = "Parade" },
        { type = "TextButton", name = "btnRetire", buttonStyle = "MenuRow", position = {0, 189}, size = {152, 18}, text = "Retire" },
        { type = "TextButton", name = "btnStop", buttonStyle = "MenuRow", position = {0, 208}, size = {152, 18}, text = "Stop" },
        { type = "TextButton", name = "btnFocus", buttonStyle = "MenuRow", position = {0, 227}, size = {152, 18}, text = "Focus camera" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 252}, size = {152, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblOverlay", position = {2, 258}, size = {150, 16},
          Text = {textStyle = "CaptionText"}, text = "Tactical overlay" },
        { type = "TextButton", name = "btnOverlay0", buttonStyle = "MenuRow", position = {0, 276}, size = {152, 18}, text = "Icons only" },
        { type = "TextButton", name = "btnOverlay1", buttonStyle = "MenuRow", position = {0, 295}, size = {152, 18}, text = "Icons and spheres" },
        { type = "TextButton", name = "btnOverlay2", buttonStyle = "MenuRow", position = {0, 314}, size = {152, 18}, text = "Distant icons" },
        { type = "TextButton", name = "btnOverlay3", buttonStyle = "MenuRow", position = {0, 333}, size = {152, 18}, text = "Everything" },
        { type = "TextButton", name = "btnOverlayOff", buttonStyle = "MenuRow", position = {0, 352}, size = {152, 18}, text = "None" },
    },
}
