-- The looks of subtitles: themes by speaker, and the regions of the subtitle screen they are written to.
--
--     addTheme(index, {red, green, blue}, fade-in seconds, fade-out seconds, style, icon pattern, icon count)
--     addRegion(index, text element, icon element, alternative text element)
--
-- An icon pattern names the pictures in Data:UI/SpeechIcons/, its "#" standing for the picture's number.

addTheme(0, {150, 210, 255}, 0.3, 0.4, 0, "analyst#.tga", 0)      -- the analyst
addTheme(1, {255, 255, 255}, 0.3, 0.4, 0, "commander#.tga", 0)    -- the fleet commander
addTheme(2, {255, 170, 120}, 0.3, 0.4, 0, "zorvek#.tga", 0)
addTheme(3, {190, 255, 170}, 0.3, 0.4, 0, "ostrel#.tga", 0)
addTheme(4, {255, 220, 140}, 0.3, 0.4, 0, "maruun#.tga", 0)
addTheme(5, {220, 180, 255}, 0.3, 0.4, 0, "pellani#.tga", 0)
addTheme(6, {255, 140, 140}, 0.3, 0.4, 0, "verrach#.tga", 0)
addTheme(7, {170, 240, 240}, 0.3, 0.4, 0, "tessik#.tga", 0)
addTheme(8, {200, 200, 200}, 0.3, 0.4, 0, "shipyard#.tga", 0)
addTheme(9, {240, 200, 170}, 0.3, 0.4, 0, "brenmoor#.tga", 0)
addTheme(10, {180, 220, 180}, 0.2, 0.3, 0, "fleet#.tga", 0)       -- all ships
addTheme(11, {180, 220, 180}, 0.2, 0.3, 0, "fleet#.tga", 0)
addTheme(12, {180, 220, 180}, 0.2, 0.3, 0, "fleet#.tga", 0)
addTheme(13, {255, 235, 160}, 0, 0, 0, "", 0)                     -- countdowns
addTheme(14, {255, 255, 255}, 0.3, 0.4, 0, "", 0)
addTheme(15, {230, 230, 255}, 0.8, 0.8, 1, "", 0)                 -- location cards and messages

addRegion(0, "txtNIS", "", "")
addRegion(1, "txtSpeech", "imgSpeaker", "txtSpeechWide")
addRegion(2, "txtIntel", "imgIntel", "")
addRegion(3, "txtLocationCard", "", "")
addRegion(4, "txtCounter", "", "")
addRegion(5, "txtMessage", "", "")
addRegion(6, "txtEvent", "", "")
