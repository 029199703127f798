-- The graphic that stands for each stance: Aggressive, Defensive and Passive. A stance may have none. The overlay shows
-- it beside a selected ship's group number, over its health bar (data:UI/ATI/ati.lua).
icons = {
    Aggressive = {colour = {1, 0.3, 0.25, 1}, LODs = {0, "UI/TacticsIcons/aggressive.tga"}},
    Defensive = {colour = {0.5, 0.8, 1, 1}, LODs = {0, "UI/TacticsIcons/defensive.tga"}},
    Passive = {colour = {0.8, 0.85, 0.8, 1}, LODs = {0, "UI/TacticsIcons/passive.tga"}},
}
