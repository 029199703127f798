/*
 * Decides where the player's files and the game's data lie, and registers those places as sources
 * of path aliases. The user and data folders come from a command line option where one is given,
 * otherwise from a search through the working folder, the environment and fixed places.
 * prepareUserFolder creates what userFolder and logFolder name; findDataFolder and chooseLanguage
 * produce the two values that setupPathAliases takes. That function adds the sources step by step,
 * and the DataPriority numbers settle which of two equally named files is used. No answer is
 * cached, so a changed option or working folder changes it.
 */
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

// Each folder is relative to the user folder. userPath joins the two texts as they stand, so a
// folder has to bring its own closing slash.
constexpr UserFolder kUserFolders[] = {
    {"screen", "ScreenShots/"}, {"cache", "Cache/"},         {"stats", "Stats/"}, {"sync", "SyncError/"},
    {"patch", "Patch/"},        {"gamerules", "GameRules/"}, {"bin", ""},         {"workshop", "DataWorkshopMODs/"},
};

/// Where earlier versions kept the player's files, below the user folder.
constexpr const char* kEarlierUserFolder = "bin";
/// The working folder that earlier versions were started in, inside kEarlierUserFolder: nothing of the player's.
constexpr const char* kEarlierWorkingFolder = "run";

/// Moves up what earlier versions kept in kEarlierUserFolder, unless this version has already started here or the
/// same name is already taken: nothing is replaced, and what cannot move stays where it was.
void moveEarlierFiles(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path earlier = folder / kEarlierUserFolder;
    // A local.ini in the user folder is the sign that this version has started here before, which
    // keeps the move from being repeated.
    if (!fs::is_directory(earlier, error) || fs::exists(folder / "local.ini", error))
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(earlier, error)) {
        const fs::path name = entry.path().filename();
        // A rename takes a sub-folder with all its contents. Its error is dropped, so that one
        // entry that cannot move does not hold back the rest.
        if (name != kEarlierWorkingFolder && !fs::exists(folder / name, error))
            fs::rename(entry.path(), folder / name, error);
    }
}

// Follows the kernel's link to the running executable, so the result does not depend on the
// working folder or on how the program was called. An unreadable link gives an empty path, not an
// exception.
std::filesystem::path programFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

std::optional<std::string> rootFolder() {
    return SysUtilInterface::i()->getEnvironmentVariable("VKR_Root");
}

// One option can carry several values, separated by spaces, commas or semicolons: "a,b;c" stands
// for a, b and c.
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
    const auto add = [](std::string_view alias, const std::string& folder) {
        return addFolder(alias, "hd", DataPriority::UserFolder, folder, StreamMode::ReadWrite);
    };
    // The program's folder is only read (the player's scripts of a game's start and end): whatever a script or a
    // mod names there must not replace the program's files.
    return add("log", logFolder()) &&
           addFolder("executable", "hd", DataPriority::UserFolder, programFolder().string() + '/', StreamMode::Read) &&
           std::ranges::all_of(kUserFolders,
                               [&](const UserFolder& user) { return add(user.alias, userPath(user.folder)); });
}

// Every mod folder gets the same priority, 102, unlike the mod archives, which count upwards. A
// folder that cannot be found is skipped with a warning and does not stop the start.
void addModDataPaths(const std::string& language) {
    for (const std::string& mod : listOption("moddatapath")) {
        const auto folder = findUpward(mod, "keeper.txt");
        if (!folder) {  // most often a mistyped path, or a mod without its marker: the game would run without it
            dbWarningf("The mod folder %s is not used: no folder of that name with a keeper.txt in it was found, here "
                       "or in a folder above",
                       mod.c_str());
            continue;
        }
        addFolder("data", "Raw Mod " + mod + " Data", DataPriority::FirstMod, *folder, dataFolderMode());
        addFolder("locale", "Mod Localizer " + mod + " Data", DataPriority::FirstMod, localeFolder(*folder, language),
                  StreamMode::Read);
    }
}

bool addDataFolders(const std::string& dataFolder, const std::string& language) {
    addModDataPaths(language);
    // By default the folder (99) yields to the main archive (100) and to mods (102 and up). With
    // -overrideBigFile it has 1000 and wins over all of them.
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
    // The archive is tried first, so it is mounted even when the folder was found; the folder's
    // files (101) then win over the archive's (50). The alias may also come from a mod folder,
    // since addDataFolders runs earlier.
    if (mountArchiveIfPresent(archive, DataPriority::LanguageArchive) != ArchiveManager::InvalidArchiveID ||
        FilePath::ContainsAlias("locale:"))
        return true;
    dbTracef("There is no folder %s", folder.c_str());
    dbTracef("Didn't find path '%s' or English.big", archive.c_str());
    return false;
}

// The folder is optional: without -persist, or without the environment variable, this counts as
// success. Only a failed registration returns false.
bool addPersistFolder() {
    const auto root = rootFolder();
    if (!CmdLine::Exist("persist") || !root)
        return true;
    return addFolder("persistpath", "Persistent Data", DataPriority::PersistFolder, *root, StreamMode::Read);
}

void mountMods(const std::string& language) {
    // Later mods win over earlier ones: for "a,b", a gets 102 and b gets 103. An entry that starts
    // with @ names a list, and mountModList returns the priority to go on with.
    int priority = DataPriority::FirstMod;
    for (const std::string& mod : listOption("mod")) {
        if (mod.starts_with('@'))
            priority = mountModList(mod, priority);
        else
            mountModArchive(mod, priority++);
    }

    // Workshop mods count from 102 again, so the first of them shares its priority with the first
    // entry of -mod.
    priority = DataPriority::FirstMod;
    for (const std::string& mod : listOption("workshopmod"))
        mountModArchive(mod, priority++, ArchiveFolder::Workshop);

    if (std::string campaign; CmdLine::Get("dlccampaign", campaign) && !campaign.empty())
        mountCampaignArchives(campaign, language);
}

// Compares without regard to case but returns the spelling of this list, because the name becomes
// part of folder and archive names. A language outside the list, or no answer from Steam, gives
// nothing, and chooseLanguage then falls back to English.
std::optional<std::string> steamLanguage() {
    const std::string answer = SteamServices::getGameLanguage().value_or("");
    for (const char* language : {"English", "French", "German", "Italian", "Spanish", "Russian"})
        if (strEqualNoCase(answer, language))
            return language;
    return std::nullopt;
}

}  // namespace

std::string standardUserFolder() {
    SysUtilInterface& system = *SysUtilInterface::i();
    // A relative XDG_DATA_HOME is ignored, as the XDG convention demands. If HOME is of no use
    // either, the last resort is a folder relative to the working folder.
    if (const auto data = system.getEnvironmentVariable("XDG_DATA_HOME"); data && data->starts_with('/'))
        return *data + "/velkaris2/";
    if (const auto home = system.getEnvironmentVariable("HOME"); home && !home->empty())
        return *home + "/.local/share/velkaris2/";
    return "velkaris2/";
}

std::string userFolder() {
    // Callers append names directly to the result, so a missing closing slash is added: "/tmp/p"
    // becomes "/tmp/p/". An empty option counts as not given.
    if (std::string given; CmdLine::Get("userfolder", given) && !given.empty())
        return given.ends_with('/') || given.ends_with('\\') ? given : given + '/';
    std::error_code error;
    // Started in /games/x/run, the program uses /games/x/. If the working folder cannot be read,
    // its path is empty and the standard folder is used.
    if (const auto working = std::filesystem::current_path(error); working.filename() == kEarlierWorkingFolder)
        return working.parent_path().string() + '/';
    return standardUserFolder();
}

std::string userPath(std::string_view relative) {
    return userFolder() + std::string(relative);
}

std::string logFolder() {
    // The default is filled in first and stands unless the option replaces it. The option's text
    // is taken as it is, without the closing slash that userFolder would add.
    std::string folder = userPath("LogFiles/");
    CmdLine::Get("logfiles", folder);
    return folder;
}

bool prepareUserFolder() {
    namespace fs = std::filesystem;
    const std::string folder = userFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    fs::create_directories(logFolder(), error);
    // Only the standard folder had the earlier layout. Elsewhere (a folder given by -userfolder, or the one above a
    // "run" folder) a "bin" is none of ours: it may be the player's own programs.
    if (folder == standardUserFolder())
        moveEarlierFiles(folder);
    // Success is judged by what exists now, since create_directories also returns false for a
    // folder that was already there.
    return fs::is_directory(folder, error) && fs::is_directory(logFolder(), error);
}

std::optional<std::string> findUpward(std::string_view subFolder, std::string_view marker) {
    std::error_code error;
    // From /a/b with "data" the candidates are /a/b/data, /a/data and /data. The root is still
    // tried before the loop ends, because the test for a remaining relative part comes after the
    // marker test; without that test the loop would stay at the root forever.
    for (std::filesystem::path folder = std::filesystem::current_path(error);; folder = folder.parent_path()) {
        const std::filesystem::path candidate = subFolder.empty() ? folder : folder / subFolder;
        if (FilePath::FileExists((candidate / marker).string()))
            return candidate.string();
        if (!folder.has_relative_path())
            return std::nullopt;
    }
}

std::optional<std::string> findDataFolder() {
    // A folder named by the option is returned without looking for a marker in it, and so is the
    // one from the environment below.
    if (std::string given; CmdLine::Get("datapath", given))
        return given;
    // The sub-folder is the outer loop: a "data" folder with either marker, even far above the
    // working folder, is taken before the next entry is tried. For each sub-folder the search for
    // the main archive goes all the way up before the one for Keeper.txt starts.
    for (const char* subFolder : {"data", ""})
        for (const char* marker : {mainArchiveName(), kDataMarker})
            if (auto folder = findUpward(subFolder, marker))
                return folder;
    if (const auto root = rootFolder())
        return *root + "\\data";
    // These are relative to the program's folder, not the working folder: from /usr/bin the second
    // gives /usr/share/velkaris2/data. Here only Keeper.txt counts as a marker.
    for (const char* beside : {"../../share/velkaris2/data", "../share/velkaris2/data", "../data"})
        if (const auto folder = (programFolder() / beside).lexically_normal();
            FilePath::FileExists((folder / kDataMarker).string()))
            return folder.string();
    dbTracef("No folder with %s or %s was found; name one with -datapath.", mainArchiveName(), kDataMarker);
    return std::nullopt;
}

std::string chooseLanguage() {
    std::string language = steamLanguage().value_or("English");
    // The option replaces Steam's answer and is not held against the list of known languages.
    CmdLine::Get("locale", language);
    return language;
}

// False means that the user folders, the data folder, the texts or a requested persistent folder
// could not be set up; sources added until then stay registered. A missing main archive does not
// make it fail.
bool setupPathAliases(const std::string& dataFolder, const std::string& language) {
    if (!addUserFolders() || !addDataFolders(dataFolder, language)) {
        dbTracef("GAME -- Failed to setup filepath aliases");
        return false;
    }
    // Priority 0 is below all the DataPriority values, so a badge from a folder or an archive
    // replaces the built-in one.
    FilePath::AddAlias("builtin", "builtin", 0, std::make_shared<BuiltinSource>());
    mountArchiveIfPresent(mainArchiveName(), DataPriority::MainArchive);
    if (!addLanguage(dataFolder, language) || !addPersistFolder())
        return false;
    mountMods(language);
    return true;
}
