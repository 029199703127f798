-- Where the subtitle regions of data:ui/subtitle.lua write, each element named as a region names it: the lines of a
-- cinematic low in the letterbox, speech with its speaker across the lower middle, intelligence at the upper left,
-- the location card near the top, events at the right. It takes no clicks. The intelligence and the events start
-- below the title rows of the task bar's windows (which stand at 36 and keep their title above 76), so that a line
-- over an open window leaves its title to be read. The mission's messages and its countdown stand in the strip above
-- those windows, which none of them covers: a message that comes while the transmissions, the build or the research
-- window is open shows whole, on two lines at most, and the countdown keeps off the windows' title rows.
SubtitleScreen = {
    size = {0, 0, 800, 600},
    clickThrough = 1;
    { type = "TextLabel", name = "txtNIS", position = {100, 540}, size = {600, 44}, wrapping = 1, visible = 0,
      Text = {textStyle = "BodyText", hAlign = "Center", vAlign = "Top", dropShadow = 1}, text = "" },
    { type = "Frame", name = "imgSpeaker", position = {150, 462}, size = {56, 56}, visible = 0,
      borderColor = "BrassDim", borderWidth = 1 },
    { type = "TextLabel", name = "txtSpeech", position = {214, 462}, size = {436, 60}, wrapping = 1, visible = 0,
      Text = {textStyle = "BodyText", hAlign = "Left", vAlign = "Top", dropShadow = 1}, text = "" },
    { type = "TextLabel", name = "txtSpeechWide", position = {150, 462}, size = {500, 60}, wrapping = 1,
      visible = 0, Text = {textStyle = "TitleText", hAlign = "Center", vAlign = "Top"}, text = "" },
    { type = "Frame", name = "imgIntel", position = {12, 80}, size = {48, 48}, visible = 0,
      borderColor = "BrassDim", borderWidth = 1 },
    { type = "TextLabel", name = "txtIntel", position = {66, 80}, size = {300, 60}, wrapping = 1, visible = 0,
      Text = {textStyle = "BodyText", vAlign = "Top", dropShadow = 1}, text = "" },
    { type = "TextLabel", name = "txtLocationCard", position = {100, 150}, size = {600, 30}, visible = 0,
      Text = {textStyle = "BannerText"}, text = "" },
    { type = "TextLabel", name = "txtCounter", position = {604, 7}, size = {186, 22}, visible = 0,
      Text = {textStyle = "ReadoutText"}, text = "" },
    { type = "TextLabel", name = "txtMessage", position = {10, 1}, size = {588, 34}, wrapping = 1, visible = 0,
      Text = {textStyle = "BodyText", hAlign = "Right", vAlign = "Top", dropShadow = 1}, text = "" },
    { type = "TextLabel", name = "txtEvent", position = {440, 124}, size = {340, 40}, wrapping = 1, visible = 0,
      Text = {textStyle = "CaptionText", hAlign = "Right", vAlign = "Top"}, text = "" },
}
