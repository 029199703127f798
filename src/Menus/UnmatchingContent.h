#pragma once

#include <string>
#include <vector>

namespace UI {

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

/// Shows on the message screen which content of this machine differs from the host's, with the look and texts of
/// "data:ui/newui/unmatchingmodstable.lua" (table "UnmatchingModsTable": "MissingText" stands in a missing entry).
void showUnmatchingContent(const std::vector<std::u16string>& local, const std::vector<std::u16string>& host);

}  // namespace UI
