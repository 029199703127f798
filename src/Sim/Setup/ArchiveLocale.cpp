/*
 * Picks one table aliased "Locale" from an archive and maps the archive's tables under a given
 * priority. Both public functions share mapArchive(), which differs only in whether other tables
 * come along.
 */
#include "Sim/Setup/ArchiveLocale.h"

#include "Platform/CmdLine.h"
#include "Util/Text.h"

namespace {

bool isLocale(const TOCProxy& toc) {
    return strEqualNoCase(toc.GetTOCAlias(), "Locale");
}

bool mapArchive(ArchiveID id, int priority, bool localeOnly) {
    ArchiveManager& manager = *ArchiveManager::Instance();
    const Archive* archive = manager.GetArchive(id);
    if (!archive)
        return false;
    const TOCProxy* chosen = chooseLocaleTOC(*archive);
    // The chosen table is recognised by its address. When none was chosen, the full mapping takes
    // every table and the locale-only one takes none.
    manager.MapArchiveFilePath(id, priority, [&](const TOCProxy& toc) {
        return &toc == chosen || (!localeOnly && (!chosen || !isLocale(toc)));
    });
    return chosen != nullptr;
}

}  // namespace

const TOCProxy* chooseLocaleTOC(const Archive& archive) {
    std::string language = "English";
    CmdLine::Get("locale", language);

    const TOCProxy* fallback = nullptr;
    for (const TOCProxy& toc : archive.GetTOCs()) {
        if (!isLocale(toc))
            continue;
        if (containsNoCase(toc.GetTOCName(), language))
            return &toc;
        // The search goes on, since a later table may still match the wanted language.
        if (containsNoCase(toc.GetTOCName(), "English"))
            fallback = &toc;
    }
    return fallback;
}

bool mapArchiveWithLocale(ArchiveID id, int priority) {
    return mapArchive(id, priority, false);
}

bool mapArchiveLocaleOnly(ArchiveID id, int priority) {
    return mapArchive(id, priority, true);
}
