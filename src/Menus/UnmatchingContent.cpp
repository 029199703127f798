#include "Menus/UnmatchingContent.h"

#include "Menus/NetworkScreenParts.h"
#include "Scriptory/Scriptory.h"
#include "Util/WideText.h"

#include <algorithm>

namespace UI {

namespace {

constexpr const char* kTableFile = "data:ui/newui/unmatchingmodstable.lua";
constexpr const char* kTable = "UnmatchingModsTable";
constexpr std::size_t kMostRows = 64;

bool has(const std::vector<std::u16string>& names, const std::u16string& name) {
    return std::ranges::find(names, name) != names.end();
}

std::u16string missingText() {
    Scriptory table("UnmatchingModsTable");
    std::u16string text = u"-";
    if (table.LoadFile(kTableFile))
        if (const auto scope = table.Enter(kTable))
            table.Get("MissingText", text);
    return text;
}

}  // namespace

std::vector<UnmatchingContentRow> unmatchingContentRows(const std::vector<std::u16string>& local,
                                                        const std::vector<std::u16string>& host) {
    std::vector<UnmatchingContentRow> rows;
    for (const std::u16string& name : local)
        if (has(host, name))
            rows.push_back({name, name, false, false});
    for (const std::u16string& name : local)
        if (!has(host, name))
            rows.push_back({name, u"", false, true});
    for (const std::u16string& name : host)
        if (!has(local, name))
            rows.push_back({u"", name, true, false});
    if (rows.size() > kMostRows)
        rows.resize(kMostRows);
    return rows;
}

void showUnmatchingContent(const std::vector<std::u16string>& local, const std::vector<std::u16string>& host) {
    const std::u16string missing = missingText();
    std::u16string text = localText(1205);
    for (const UnmatchingContentRow& row : unmatchingContentRows(local, host))
        text += u"\\n" + (row.localMissing ? missing : row.local) + u"  |  " + (row.hostMissing ? missing : row.host);
    // PENDING(Menus): the table itself on the message screen, its missing entries in "MissingModColor"
    showNetworkText(text);
}

}  // namespace UI
