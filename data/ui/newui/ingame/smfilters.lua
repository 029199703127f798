-- What the sensors view shows, along its foot above the task bar while it is on: the strip at the top is where a
-- mission's message and its countdown are written, and the spoken line stands just above the filters.
SMFiltersMenu = {
    size = {230, 524, 300, 40};
    { type = "Frame", name = "frmFilters", style = "GamePanel", position = {0, 0}, size = {300, 40};
        { type = "TextButton", name = "btnFriendly", buttonStyle = "ToggleButton", position = {0, 0}, size = {90, 22},
          text = "Friendly" },
        { type = "TextButton", name = "btnEnemy", buttonStyle = "ToggleButton", position = {96, 0}, size = {90, 22},
          text = "Enemy" },
        { type = "TextButton", name = "btnResources", buttonStyle = "ToggleButton", position = {192, 0},
          size = {90, 22}, text = "Resources" },
    },
}
