#include "App/Data/DataPaths.h"

#include "App/Data/Archives.h"
#include "App/Data/BuiltinSource.h"
#include "App/SteamServices.h"
#include "Objects/Core/MemoryTracker.h"
#include "Platform/CmdLine.h"
#include "Platform/SysUtilInterface.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

constexpr const char* kDataMarker = "Keeper.txt";

struct UserFolder {
    const char* alias;
    const char* folder;
};

constexpr UserFolder kUserFolders[] = {
    {"screen", "..\\ScreenShots\\"},
    {"cache", "..\\Cache\\"},
    {"stats", "..\\Stats\\"},
    {"sync", "..\\SyncError\\"},
    {"patch", "..\\Patch\\"},
    {"gamerules", "..\\GameRules\\"},
    {"bin", "..\\"},
    {"executable", ".\\"},
    {"workshop", "..\\..\\DataWorkshopMODs\\"},
};

std::optional<std::string> rootFolder() {
    return SysUtilInterface::i()->getEnvironmentVariable("VKR_Root");
}

std::vector<std::string> listOption(const char* name) {
    std::string value;
    CmdLine::Get(name, value);
    return splitText(value, " ,;");
}

bool addFolder(std::string_view alias, std::string_view label, int priority, std::string_view folder, StreamMode mode) {
    return FilePath::AddAlias(alias, label, priority, FilePathHD::Create(folder, mode));
}

/// The memory statistics are written beside the files that they describe.
StreamMode dataFolderMode() {
    return CmdLine::Exist(memtracker::dumpMemoryStatisticsCMDLine) ? StreamMode::ReadWrite : StreamMode::Read;
}

std::string localeFolder(const std::string& dataFolder, const std::string& language) {
    return dataFolder + "\\locale\\" + language;
}

bool addUserFolders() {
    const auto add = [](const UserFolder& user) {
        return addFolder(user.alias, "hd", DataPriority::UserFolder, user.folder, StreamMode::ReadWrite);
    };
    std::string logFolder = "..\\LogFiles\\";
    CmdLine::Get("logfiles", logFolder);
    return add({"log", logFolder.c_str()}) && std::ranges::all_of(kUserFolders, add);
}

void addModDataPaths(const std::string& language) {
    for (const std::string& mod : listOption("moddatapath")) {
        const auto folder = findUpward(mod, "keeper.txt");
        if (!folder)
            continue;
        addFolder("data", "Raw Mod " + mod + " Data", DataPriority::FirstMod, *folder, dataFolderMode());
        addFolder("locale", "Mod Localizer " + mod + " Data", DataPriority::FirstMod, localeFolder(*folder, language),
                  StreamMode::Read);
    }
}

bool addDataFolders(const std::string& dataFolder, const std::string& language) {
    addModDataPaths(language);
    const int priority =
        CmdLine::Exist("overrideBigFile") ? DataPriority::OverridingDataFolder : DataPriority::DataFolder;
    return addFolder("data", "Raw HD Data", priority, dataFolder, dataFolderMode());
}

/// False when neither a folder nor an archive has the texts.
bool addLanguage(const std::string& dataFolder, const std::string& language) {
    const std::string folder = localeFolder(dataFolder, language);
    if (FilePath::GetFileType(folder) == FileType::Folder)
        addFolder("locale", "Localizer Data", DataPriority::LocaleFolder, folder, StreamMode::Read);

    const std::string archive = editionArchiveName(language);
    if (mountArchiveIfPresent(archive, DataPriority::LanguageArchive) != ArchiveManager::InvalidArchiveID ||
        FilePath::ContainsAlias("locale:"))
        return true;
    dbTracef("There is no folder %s", folder.c_str());
    dbTracef("Didn't find path '%s' or English.big", archive.c_str());
    return false;
}

bool addPersistFolder() {
    const auto root = rootFolder();
    if (!CmdLine::Exist("persist") || !root)
        return true;
    return addFolder("persistpath", "Persistent Data", DataPriority::PersistFolder, *root, StreamMode::Read);
}

void mountMods(const std::string& language) {
    int priority = DataPriority::FirstMod;
    for (const std::string& mod : listOption("mod")) {
        if (mod.starts_with('@'))
            priority = mountModList(mod, priority);
        else
            mountArchive(mod, priority++);
    }

    priority = DataPriority::FirstMod;
    for (const std::string& mod : listOption("workshopmod"))
        mountArchive(mod, priority++, ArchiveFolder::Workshop);

    if (std::string campaign; CmdLine::Get("dlccampaign", campaign) && !campaign.empty())
        mountCampaignArchives(campaign, language);
}

std::optional<std::string> steamLanguage() {
    const std::string answer = SteamServices::getGameLanguage().value_or("");
    for (const char* language : {"English", "French", "German", "Italian", "Spanish", "Russian"})
        if (strEqualNoCase(answer, language))
            return language;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> findUpward(std::string_view subFolder, std::string_view marker) {
    std::error_code error;
    for (std::filesystem::path folder = std::filesystem::current_path(error);; folder = folder.parent_path()) {
        const std::filesystem::path candidate = subFolder.empty() ? folder : folder / subFolder;
        if (FilePath::FileExists((candidate / marker).string()))
            return candidate.string();
        if (!folder.has_relative_path())
            return std::nullopt;
    }
}

std::optional<std::string> findDataFolder() {
    if (std::string given; CmdLine::Get("datapath", given))
        return given;
    for (const char* subFolder : {"data", ""})
        for (const char* marker : {mainArchiveName(), kDataMarker})
            if (auto folder = findUpward(subFolder, marker))
                return folder;
    if (const auto root = rootFolder())
        return *root + "\\data";
    dbTracef("No folder with %s or %s was found; name one with -datapath.", mainArchiveName(), kDataMarker);
    return std::nullopt;
}

std::string chooseLanguage() {
    std::string language = steamLanguage().value_or("English");
    CmdLine::Get("locale", language);
    return language;
}

bool setupPathAliases(const std::string& dataFolder, const std::string& language) {
    if (!addUserFolders() || !addDataFolders(dataFolder, language)) {
        dbTracef("GAME -- Failed to setup filepath aliases");
        return false;
    }
    FilePath::AddAlias("builtin", "builtin", 0, std::make_shared<BuiltinSource>());
    mountArchiveIfPresent(mainArchiveName(), DataPriority::MainArchive);
    if (!addLanguage(dataFolder, language) || !addPersistFolder())
        return false;
    mountMods(language);
    return true;
}
