-- The context menu of the game view: orders for the selection and the settings of the tactical overlay.
RightClickMenu = {
    size = {0, 0, 170, 318};
    { type = "Frame", name = "frmContext", style = "Panel", position = {0, 0}, size = {170, 318};
        { type = "TextLabel", name = "lblOrders", position = {2, 0}, size = {150, 16},
          Text = {textStyle = "CaptionText"}, text = "Orders" },
        { type = "TextButton", name = "btnMove", buttonStyle = "MenuRow", position = {0, 18}, size = {152, 18}, text = "Move" },
        { type = "TextButton", name = "btnAttackMove", buttonStyle = "MenuRow", position = {0, 37}, size = {152, 18}, text = "Attack move" },
        { type = "TextButton", name = "btnGuard", buttonStyle = "MenuRow", position = {0, 56}, size = {152, 18}, text = "Guard" },
        { type = "TextButton", name = "btnHarvest", buttonStyle = "MenuRow", position = {0, 75}, size = {152, 18}, text = "Harvest" },
        { type = "TextButton", name = "btnDock", buttonStyle = "MenuRow", position = {0, 94}, size = {152, 18}, text = "Dock" },
        { type = "TextButton", name = "btnParade", buttonStyle = "MenuRow", position = {0, 113}, size = {152, 18}, text = "Parade" },
        { type = "TextButton", name = "btnStop", buttonStyle = "MenuRow", position = {0, 132}, size = {152, 18}, text = "Stop" },
        { type = "TextButton", name = "btnFocus", buttonStyle = "MenuRow", position = {0, 151}, size = {152, 18}, text = "Focus camera" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 176}, size = {152, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblOverlay", position = {2, 182}, size = {150, 16},
          Text = {textStyle = "CaptionText"}, text = "Tactical overlay" },
        { type = "TextButton", name = "btnOverlay0", buttonStyle = "MenuRow", position = {0, 200}, size = {152, 18}, text = "Icons only" },
        { type = "TextButton", name = "btnOverlay1", buttonStyle = "MenuRow", position = {0, 219}, size = {152, 18}, text = "Icons and spheres" },
        { type = "TextButton", name = "btnOverlay2", buttonStyle = "MenuRow", position = {0, 238}, size = {152, 18}, text = "Distant icons" },
        { type = "TextButton", name = "btnOverlay3", buttonStyle = "MenuRow", position = {0, 257}, size = {152, 18}, text = "Everything" },
        { type = "TextButton", name = "btnOverlayOff", buttonStyle = "MenuRow", position = {0, 276}, size = {152, 18}, text = "None" },
    },
}
