-- The table of content that differs from the host's, shown when a game refuses this machine's content.
UnmatchingModsTable = {
    MissingModColor = {220, 90, 70, 255},
    MissingText = "(missing)",
}
