-- The races. Slots, saved games and unit caps know a race by its place in this list, counted from 0, so add new ones
-- at the end. The first is never offered to players.
--
-- Each has, in this order: its name, which is also its folder in "scripts/building and research"; its display name;
-- the visual and the sound of its hyperspace window, and the seconds that the window takes, for ships that name none
-- of their own; whether players may choose it; and the four characters with which its ship types' names begin.
races = {
    {"None", "$60000", "", "", 0, 0, ""},
    {"Korvessan", "$60001", "hyperspace_window", "", 6, 1, "Kor_"},
    {"Drakth", "$60002", "hyperspace_window", "", 6, 1, "Drk_"},
}
