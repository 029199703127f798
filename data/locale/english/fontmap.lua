-- Chooses the fonts by the size of the screen. The table FontMap<N> applies from a width of N pixels upward (on a wide
-- screen, the width of the 4:3 picture that fits it). Each entry maps a name that the interface uses to a font file, or
-- to an installed font written as its face and its height in pixels. "default" serves every name that is not listed.
-- The smallest table also serves a window narrower than its width.
FontMap640 = {title = "DejaVu Sans22", default = "DejaVu Sans11", heading = "DejaVu Sans16"}
FontMap800 = {title = "DejaVu Sans28", default = "DejaVu Sans14", heading = "DejaVu Sans20"}
FontMap1024 = {title = "DejaVu Sans32", default = "DejaVu Sans16", heading = "DejaVu Sans23"}
FontMap1440 = {title = "DejaVu Sans44", default = "DejaVu Sans22", heading = "DejaVu Sans31"}
FontMap1920 = {title = "DejaVu Sans58", default = "DejaVu Sans29", heading = "DejaVu Sans41"}
FontMap2880 = {title = "DejaVu Sans88", default = "DejaVu Sans44", heading = "DejaVu Sans62"}
