-- The table of content that differs from the host's, shown on the message screen under its first line when a game
-- refuses this machine's content: this machine's entries on the left, the host's on the right. An entry that one side
-- lacks reads MissingText, in MissingModColor.
UnmatchingModsTable = {
    type = "Table", name = "tblUnmatchingContent", tableStyle = "LedgerTable", position = {0, 24}, size = {376, 64},
    showRowTitles = 0, titleWidth = 0, defaultRowHeight = 18,
    Columns = {
        { width = 180, TitleCell = { type = "TextTableCell", name = "ttlThisMachine",
                                     TextButton = { buttonStyle = "LedgerTitle", text = "This machine" } } },
        { width = 180, TitleCell = { type = "TextTableCell", name = "ttlHost",
                                     TextButton = { buttonStyle = "LedgerTitle", text = "Host" } } },
    },
    DefaultCell = { type = "TextTableCell", TextButton = { buttonStyle = "LedgerCell", text = "" } },
    MissingModColor = {220, 90, 70, 255},
    MissingText = "(missing)",
}
