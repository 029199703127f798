/*
 * Finds ".big" archives and mounts them with a priority. The mounting functions all go through
 * mountArchive, which tries the folder and then the plain name; the others add a check beforehand,
 * a warning afterwards, or a list of names to work through. A failed mount is reported as
 * kNoArchive.
 */
#include "App/Data/Archives.h"

#include "App/Data/DataPaths.h"
#include "Platform/CmdLine.h"
#include "Util/Text.h"

namespace {

constexpr ArchiveID kNoArchive = ArchiveManager::InvalidArchiveID;

}  // namespace

const char* mainArchiveName() {
    return CmdLine::Exist("classic") ? "Velkaris2Classic.big" : "Velkaris2.big";
}

std::string editionArchiveName(std::string_view stem) {
    // For the stem "Music" this gives "Music.big", or "MusicVKRClassic.big" with the option
    // "classic".
    return std::string(stem) + (CmdLine::Exist("classic") ? "VKRClassic.big" : ".big");
}

ArchiveID mountArchive(const std::string& name, int priority, ArchiveFolder folder) {
    std::string path = (folder == ArchiveFolder::Workshop ? "workshop:" : "Data:") + name;
    FilePath::ConvertFromAlias(path, StreamMode::Read);

    ArchiveID id = ArchiveManager::Instance()->LoadArchive(path);
    // The name is tried as given only after the folder has failed, so a copy in the folder wins
    // over one elsewhere.
    if (id == kNoArchive)
        id = ArchiveManager::Instance()->LoadArchive(name);
    if (id == kNoArchive) {
        dbTracef("Failed to Load Archive '%s'", path.c_str());
        return kNoArchive;
    }
    mapArchiveWithLocale(id, priority);
    dbTracef("Loaded Archive: '%s'", name.c_str());
    return id;
}

namespace {

// Looks in the same two places as mountArchive; keep the two in step, or callers will skip or warn
// about archives that could be mounted.
bool archiveExists(const std::string& name, ArchiveFolder folder) {
    std::string path = (folder == ArchiveFolder::Workshop ? "workshop:" : "Data:") + name;
    FilePath::ConvertFromAlias(path, StreamMode::Read);
    return FilePath::FileExists(path) || FilePath::FileExists(name);
}

}  // namespace

ArchiveID mountArchiveIfPresent(const std::string& name, int priority) {
    // Asked first because mountArchive would trace a failure for a missing archive.
    if (!archiveExists(name, ArchiveFolder::Data))
        return kNoArchive;
    return mountArchive(name, priority);
}

ArchiveID mountModArchive(const std::string& name, int priority, ArchiveFolder folder) {
    const ArchiveID id = mountArchive(name, priority, folder);
    // An archive that is there but cannot be read has been told of by the archive manager already.
    if (id == kNoArchive && !archiveExists(name, folder))
        dbWarningf("The mod archive %s is not used: no file of that name was found in the %s folder or as a path",
                   name.c_str(), folder == ArchiveFolder::Workshop ? "workshop" : "data");
    return id;
}

int mountModList(const std::string& token, int firstPriority) {
    // Drops the leading "@", so the token must not be empty: substr(1) would throw.
    const std::string file = token.substr(1);
    const auto text = FilePath::ReadTextFile(file);
    if (!text)
        dbFatalf("Can't open mod-listing file '%s'", file.c_str());

    int priority = firstPriority;
    // A line uses up its priority even when its archive fails to mount. Three lines from priority
    // 10 take 10, 11 and 12, and 13 is returned.
    for (const std::string& line : splitText(*text, "\r\n"))
        mountModArchive(line, priority++);
    return priority;
}

ArchiveID mountCampaignArchives(const std::string& name, const std::string& language) {
    const struct {
        const char* kind;
        std::string file;
        int priority;
    } archives[] = {
        {"", name, DataPriority::CampaignArchive},
        {"Localized Data ", language + name, DataPriority::CampaignLanguageArchive},
        {"Speech ", language + "Speech" + name, DataPriority::CampaignLanguageArchive},
        {"Music ", "Music" + name, DataPriority::CampaignLanguageArchive},
    };

    ArchiveID id = kNoArchive;
    for (const auto& archive : archives) {
        id = mountArchive(archive.file, archive.priority);
        // The order of the table matters, as one failure ends the loop. With the speech missing,
        // the music is not tried and kNoArchive is returned, though the campaign and its texts
        // stay mounted.
        if (id == kNoArchive)
            break;
        dbTracef("Loaded DLC Campaign %sArchive: '%s'", archive.kind, archive.file.c_str());
    }
    return id;
}

void mountSoundArchives(const std::string& language) {
    mountArchiveIfPresent(editionArchiveName(language + "Speech"), DataPriority::LanguageArchive);
    mountArchiveIfPresent(editionArchiveName("Music"), DataPriority::LanguageArchive);
}
