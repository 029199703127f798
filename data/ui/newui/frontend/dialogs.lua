-- The notices that stand over any screen: a message to acknowledge, a question to answer, and a movie.
ErrorMessage = {
    size = {200, 210, 400, 180},
    -- Escape answers as Cancel does where the message offers it, else as OK does.
    Hotkeys = {{1, "if not MenuSupport_PressButton(\"btnCancel\") then MenuSupport_PressButton(\"btnOk\") end",
                INKE_KeyDown, 0, "Cancel", {ESCKEY}}};
    { type = "Frame", name = "frmErrorMessage", style = "MenuDialog", position = {0, 0}, size = {400, 180};
        { type = "TextLabel", name = "lblErrorTitle", position = {0, 0}, size = {376, 26},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "Notice" },
        { type = "Frame", name = "lblMessage", position = {0, 34}, size = {376, 88};
            { type = "TextLabel", name = "lblMessageLine1", position = {0, 0}, size = {376, 22},
              Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" },
            { type = "TextLabel", name = "lblMessageLine2", position = {0, 22}, size = {376, 22},
              Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" },
            { type = "TextLabel", name = "lblMessageLine3", position = {0, 44}, size = {376, 22},
              Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" },
            { type = "TextLabel", name = "lblMessageLine4", position = {0, 66}, size = {376, 22},
              Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" },
        },
        { type = "TextButton", name = "btnDontShow", buttonStyle = "ToggleButton", position = {0, 128},
          size = {150, 30}, text = "Do not show again", visible = 0 },
        { type = "TextButton", name = "btnCancel", buttonStyle = "MenuButton", position = {158, 128}, size = {104, 30},
          text = "Cancel" },
        { type = "TextButton", name = "btnOk", buttonStyle = "MenuPrimaryButton", position = {270, 128},
          size = {104, 30}, text = "OK" },
    },
}

YesNoDialog = {
    size = {200, 220, 400, 160},
    -- Escape answers the question as No does.
    Hotkeys = {{1, "MenuSupport_PressButton(\"btnNo\")", INKE_KeyDown, 0, "No", {ESCKEY}}};
    { type = "Frame", name = "frmYesNo", style = "MenuDialog", position = {0, 0}, size = {400, 160};
        { type = "TextLabel", name = "m_lblTitle", position = {0, 0}, size = {376, 26},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "Confirm" },
        { type = "Frame", name = "m_lblMessage", position = {0, 34}, size = {376, 66};
            { type = "TextLabel", name = "lblQuestionLine1", position = {0, 0}, size = {376, 22},
              Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" },
            { type = "TextLabel", name = "lblQuestionLine2", position = {0, 22}, size = {376, 22},
              Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" },
            { type = "TextLabel", name = "lblQuestionLine3", position = {0, 44}, size = {376, 22},
              Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" },
        },
        { type = "TextButton", name = "btnNo", buttonStyle = "MenuButton", position = {158, 108}, size = {104, 30},
          text = "No" },
        { type = "TextButton", name = "btnYes", buttonStyle = "MenuPrimaryButton", position = {270, 108},
          size = {104, 30}, text = "Yes" },
    },
}

MovieScreen = {
    size = {0, 0, 800, 600},
    -- Escape or Space cuts the movie short; the screens under it wait for its end.
    Hotkeys = {{1, "MenuSupport_SkipMovie()", INKE_KeyDown, 0, "Skip", {ESCKEY}},
               {2, "MenuSupport_SkipMovie()", INKE_KeyDown, 0, "Skip", {SPACEKEY}}};
    { type = "Frame", name = "frmMovieNight", position = {0, 0}, size = {800, 600}, backgroundColor = "Ink" },
    { type = "Movie", name = "movMovie", position = {0, 0}, size = {800, 600}, fixedAspectRatio = 1 },
}
