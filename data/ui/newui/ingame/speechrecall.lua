-- The lines spoken so far, to read again. It stands as high as the build and research windows, so that a line of
-- speech shows whole below it (txtSpeech of subtitles.lua), clear of its Close button.
SpeechRecall = {
    size = {120, 36, 560, 420};
    { type = "Frame", name = "frmRecall", style = "GamePanel", position = {0, 0}, size = {560, 420};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {542, 26},
          Text = {textStyle = "TitleText"}, text = "Transmissions" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 30}, size = {542, 1}, resizeToParent = 0 },
        -- The newest lines that fit; one longer than the whole window scrolls within it, with the bar at the right.
        { type = "ScrollView", name = "frmLines", scrollViewStyle = "PlainScrollView", position = {0, 38},
          size = {542, 328}, backgroundColor = "HullSunk", borderColor = "BrassDim", borderWidth = 1,
          HorzScrollBar = {scrollBarStyle = "TrimScrollBar", orientation = "Horizontal", visible = 0};
            { type = "TextLabel", name = "tplLine", position = {6, 2}, size = {516, 16}, wrapping = 1, autosize = 1,
              text = "", visible = 0 },
            { type = "TextLabel", name = "lblEmpty", position = {0, 154}, size = {542, 20},
              Text = {textStyle = "CaptionText", hAlign = "Center"}, text = "" },
        },
        { type = "TextButton", name = "btnClose", buttonStyle = "ActionButton", position = {400, 374},
          size = {142, 26}, text = "Close" },
    },
}
