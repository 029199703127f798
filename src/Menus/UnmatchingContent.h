#pragma once

#include "UI/Draw/UIColor.h"

#include <memory>
#include <string>
#include <vector>

namespace UI {

class Table;

/// One row of the table of content that differs from the host's: this machine's entry and the host's, either of which
/// may be missing.
struct UnmatchingContentRow {
    std::u16string local;
    std::u16string host;
    bool localMissing = false;
    bool hostMissing = false;
    bool operator==(const UnmatchingContentRow&) const = default;
};

/// The rows of the table: first every name that both have, in this machine's order, then the names that only one has.
std::vector<UnmatchingContentRow> unmatchingContentRows(const std::vector<std::u16string>& local,
                                                        const std::vector<std::u16string>& host);

/// What "data:ui/newui/unmatchingmodstable.lua" gives (table "UnmatchingModsTable"): the table's layout, and the
/// text ("MissingText") and colour ("MissingModColor") of an entry that one side lacks. Without the file, or with
/// one that holds no table, there is no table and the entries read "-".
struct UnmatchingContentLook {
    UnmatchingContentLook();
    UnmatchingContentLook(UnmatchingContentLook&&) noexcept;
    UnmatchingContentLook& operator=(UnmatchingContentLook&&) noexcept;
    ~UnmatchingContentLook();

    std::u16string missingText = u"-";
    UIColor missingColour{220, 90, 70, 255};
    std::unique_ptr<Table> table;
};
UnmatchingContentLook loadUnmatchingContentLook();
/// The table of the look with one row for each of the rows; null when the look has no table of two columns.
std::unique_ptr<Table> unmatchingContentTable(const std::vector<UnmatchingContentRow>& rows,
                                              UnmatchingContentLook look);

/// Shows on the message screen which content of this machine differs from the host's, with the look and texts of
/// "data:ui/newui/unmatchingmodstable.lua": the message's first line, and the table under it until it is answered.
void showUnmatchingContent(const std::vector<std::u16string>& local, const std::vector<std::u16string>& host);

}  // namespace UI
