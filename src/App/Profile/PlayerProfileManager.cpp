/*
 * Keeps a list of the profile folders on disk and makes one of them current. startup() scans the
 * folders into m_entries, and creating or deleting a profile changes both the disk and that list.
 * Selecting looks up an entry, saves and drops the current profile, then points the player alias
 * at the new folder and loads from there. The alias, m_current and m_currentFolder are set and
 * cleared together, because a profile reads and writes its files through the alias.
 */
#include "App/Profile/PlayerProfileManager.h"

#include "App/Data/DataPaths.h"
#include "App/Profile/PlayerProfile.h"
#include "Orvask/FilePath.h"
#include "Platform/SysUtilInterface.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>

namespace {

constexpr const char* kProfilesFolder = "Profiles";
constexpr std::string_view kFolderPrefix = "Profile";
constexpr const char* kDefaultProfileFolder = "Data:DefProfile\\";
// The alias is removed by this same label, so adding and removing must agree on it.
constexpr const char* kPlayerAliasLabel = "current profile";

/// name.dat is this mark and then the name, both in little-endian UTF-16.
constexpr const char* kNameFile = "name.dat";
constexpr char16_t kByteOrderMark = 0xFEFF;

std::unique_ptr<PlayerProfileManager> s_instance;

// Applied to stored names and to those looked up, so that an overlong name still finds its entry.
// The length counts UTF-16 units.
std::u16string cut(std::u16string_view name) {
    return std::u16string(name.substr(0, PlayerProfileManager::kMaxNameLength));
}

std::string profileFolderPath(const std::string& folder) {
    return "profiles:" + folder + '\\';
}

std::string chooseProfilesFolder() {
    const auto root = SysUtilInterface::i()->getEnvironmentVariable("VKR_Root");
    if (!root) {
        dbTracef("Could not find VKR_Root\\, using ..profiles\\");
        return userPath(kProfilesFolder);
    }
    // Used only if the folder is already there; it is not created, and the user's own folder
    // serves instead.
    std::string candidate = *root + "\\bin\\Profiles";
    if (!(Plat::File::GetFileAttr(candidate) & Plat::File::Present)) {
        dbTracef("Could not find VKR_Root\\bin\\profiles\\, using ..profiles\\");
        return userPath(kProfilesFolder);
    }
    dbTracef("Using VKR_Root\\bin\\profiles for profiles folder");
    return candidate;
}

std::optional<std::u16string> readProfileNameFile(const std::string& folderPath) {
    const auto bytes = FilePath::ReadFile(folderPath + kNameFile);
    if (!bytes)
        return std::nullopt;
    std::u16string text;
    // Low byte first: FF FE 41 00 gives the mark 0xFEFF and then 0x0041, an "A". An odd last byte
    // is ignored.
    for (std::size_t i = 0; i + 1 < bytes->size(); i += 2)
        text += static_cast<char16_t>((*bytes)[i] | (*bytes)[i + 1] << 8);
    if (!text.starts_with(kByteOrderMark))
        return std::nullopt;
    // Skips the mark and reads up to the first null character, so whatever follows one is dropped.
    // A file with nothing but the mark gives an empty name.
    return cut(text.c_str() + 1);
}

bool writeProfileNameFile(const std::string& folderPath, std::u16string_view name) {
    std::vector<std::uint8_t> bytes;
    // Writes what readProfileNameFile() expects. The name goes out in full and is cut when it is
    // read back.
    for (const char16_t unit : kByteOrderMark + std::u16string(name))
        bytes.insert(bytes.end(), {std::uint8_t(unit), std::uint8_t(unit >> 8)});
    return FilePath::WriteFile(folderPath + kNameFile, bytes);
}

/// Both paths end in a separator.
void copyFolder(const std::string& from, const std::string& to) {
    FilePath::MakeFolder(to);
    // Files already in the target are overwritten, and a file that cannot be read is left out
    // without stopping the copy.
    for (const std::string& name : FilePath::Find(from + "*.*")) {
        if (FilePath::GetFileType(from + name) == FileType::Folder)
            copyFolder(from + name + '\\', to + name + '\\');
        else if (const auto bytes = FilePath::ReadFile(from + name))
            FilePath::WriteFile(to + name, *bytes);
    }
}

}  // namespace

bool PlayerProfileManager::startup() {
    s_instance = std::make_unique<PlayerProfileManager>();
    s_instance->scanProfiles();
    // The profile is asked for at each use, so a change of profile is followed at once. The result
    // is null while none is selected.
    ProfileProgress::setSource(
        []() -> ProfileProgress* { return s_instance ? s_instance->getCurrentProfile() : nullptr; });
    return true;
}

bool PlayerProfileManager::shutdown() {
    // Taken away before the manager that it refers to is destroyed.
    ProfileProgress::setSource(nullptr);
    s_instance.reset();
    return true;
}

PlayerProfileManager* PlayerProfileManager::i() {
    return s_instance.get();
}

PlayerProfileManager::~PlayerProfileManager() {
    // Does not save. Changes that should last need saveCurrentProfile() beforehand.
    unselectProfile();
}

void PlayerProfileManager::scanProfiles() {
    FilePath::MakeFolder(userPath(kProfilesFolder));
    // The alias has to exist before the search below, which goes through it.
    FilePath::AddAlias("profiles", "profiles directory", DataPriority::UserFolder,
                       FilePathHD::Create(chooseProfilesFolder(), StreamMode::ReadWrite));
    m_entries.clear();
    // A folder without a readable name file is not listed. The order of the search is the order of
    // the entries, and so decides which profile loginAnyProfile() takes first.
    for (const std::string& folder : FilePath::Find("profiles:" + std::string(kFolderPrefix) + '*'))
        if (const auto name = readProfileNameFile(profileFolderPath(folder)))
            m_entries.push_back({*name, folder});
}

std::vector<ProfileEntry>::const_iterator PlayerProfileManager::findEntry(std::u16string_view name) const {
    // Names that differ only in case, or only beyond the maximum length, count as the same
    // profile.
    return std::ranges::find_if(m_entries,
                                [&](const ProfileEntry& entry) { return wideEqualNoCase(entry.name, cut(name)); });
}

bool PlayerProfileManager::applyCurrentOptions() const {
    if (m_current)
        m_current->getOptions().apply();
    return m_current != nullptr;
}

bool PlayerProfileManager::profileExists(std::u16string_view name) const {
    return findEntry(name) != m_entries.end();
}

std::int64_t PlayerProfileManager::nextProfileNumber() const {
    // Gaps are not filled: Profile1 and Profile3 lead to 4, and an empty list to 1.
    std::int64_t highest = 0;
    for (const ProfileEntry& entry : m_entries)
        highest = std::max<std::int64_t>(highest, parseLeadingInt(entry.folder.substr(kFolderPrefix.size())));
    return highest + 1;
}

bool PlayerProfileManager::createProfile(std::u16string_view name) {
    if (profileExists(name))
        return false;
    const std::string folder = std::string(kFolderPrefix) + std::to_string(nextProfileNumber());
    const std::string path = profileFolderPath(folder);
    // The name file comes first; if it cannot be written, nothing is copied and no entry is added.
    if (!writeProfileNameFile(path, name))
        return false;
    dbTracef("Creating new profile name:%s folder:%s", wideToMultibyte(name).c_str(), path.c_str());
    copyFolder(kDefaultProfileFolder, path);
    m_entries.push_back({cut(name), folder});
    return true;
}

bool PlayerProfileManager::deleteProfile(std::u16string_view name) {
    const auto entry = findEntry(name);
    if (entry == m_entries.end())
        return false;
    // The current profile is dropped before its folder goes, so that the alias does not outlive
    // it.
    if (entry->folder == m_currentFolder)
        unselectProfile();
    FilePath::RemoveFolder(profileFolderPath(entry->folder));
    m_entries.erase(entry);
    return true;
}

bool PlayerProfileManager::selectProfile(std::u16string_view name) {
    const auto entry = findEntry(name);
    if (entry == m_entries.end())
        return false;
    selectProfileByFolder(entry->folder);
    return true;
}

void PlayerProfileManager::selectProfileByFolder(std::string_view folder) {
    const auto entry =
        std::ranges::find_if(m_entries, [&](const ProfileEntry& e) { return strEqualNoCase(e.folder, folder); });
    // Saving has to come before unselecting, which removes the alias that the files are written
    // through. Both happen even for an unknown folder, which leaves no profile current.
    saveCurrentProfile();
    unselectProfile();
    if (entry != m_entries.end())
        activateProfile(*entry);
}

bool PlayerProfileManager::loginProfile(std::u16string_view name) {
    // m_current is set whenever selectProfile() succeeds. If apply() fails, the result is false
    // but the profile stays selected.
    return selectProfile(name) && m_current->getOptions().apply();
}

void PlayerProfileManager::activateProfile(const ProfileEntry& entry) {
    std::string path = profileFolderPath(entry.folder);
    // Turns the profiles alias into a real path in place, and the player alias is then built on
    // that.
    FilePath::ConvertFromAlias(path, StreamMode::ReadWrite);
    FilePath::AddAlias("player", kPlayerAliasLabel, DataPriority::UserFolder,
                       FilePathHD::Create(path, StreamMode::ReadWrite));
    m_currentFolder = entry.folder;
    m_current = std::make_unique<PlayerProfile>(entry.name);
    m_current->load();
    dbTracef("GAME -- Using player profile %s", wideToMultibyte(entry.name).c_str());
}

bool PlayerProfileManager::loginAnyProfile(std::u16string_view nameIfNone) {
    if (hasCurrentProfile())
        return true;
    // The name is fetched only after a profile may have been created, so with an empty list entry
    // 0 is the new one. A profile that was already current is not applied again.
    return (getProfileCount() > 0 || createProfile(nameIfNone)) && loginProfile(getProfileName(0));
}

void PlayerProfileManager::unselectProfile() {
    if (!m_current)
        return;
    FilePath::RemoveAlias("player", kPlayerAliasLabel);
    m_current.reset();
    // Left in place, the name would make deleteProfile() take a profile that is no longer selected
    // for the current one.
    m_currentFolder.clear();
}

void PlayerProfileManager::saveCurrentProfile() {
    if (m_current)
        m_current->save();
}

std::optional<std::string> PlayerProfileManager::saveCurrentAndGetFolder() {
    if (!m_current)
        return std::nullopt;
    m_current->save();
    // Returned as a copy that outlasts the selection, in the form that selectProfileByFolder()
    // takes.
    return m_currentFolder;
}
