#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlayerProfile;

struct ProfileEntry {
    std::u16string name;
    std::string folder;  ///< under "profiles:"
};

/// The players of this installation, one folder each. At most one is current, and "player:" then names its folder.
///
/// Names are compared ignoring case, and only their first kMaxNameLength characters count.
class PlayerProfileManager {
public:
    static constexpr std::size_t kMaxNameLength = 16;

    static bool startup();
    static bool shutdown();
    /// Null while the application is not running.
    static PlayerProfileManager* i();

    ~PlayerProfileManager();

    PlayerProfile* getCurrentProfile() const { return m_current.get(); }
    bool hasCurrentProfile() const { return m_current != nullptr; }
    /// Hands the current profile's options to sound, interface and graphics. False when nobody is logged in.
    bool applyCurrentOptions() const;
    std::size_t getProfileCount() const { return m_entries.size(); }
    const std::u16string& getProfileName(std::size_t index) const { return m_entries.at(index).name; }
    bool profileExists(std::u16string_view name) const;

    /// Does not select it. False when the name is taken or the folder cannot be written.
    bool createProfile(std::u16string_view name);
    /// Deletes the folder with everything in it, saved games included. False for an unknown name.
    bool deleteProfile(std::u16string_view name);

    /// Saves the current profile first. An unknown name changes nothing.
    bool selectProfile(std::u16string_view name);
    /// An unknown folder leaves no profile current.
    void selectProfileByFolder(std::string_view folder);
    /// Selects the profile and applies its options.
    bool loginProfile(std::u16string_view name);
    /// Unless one is current, logs in the first profile, which is created under this name if there is none.
    bool loginAnyProfile(std::u16string_view nameIfNone);
    /// Does not save.
    void unselectProfile();

    void saveCurrentProfile();
    /// Nothing when no profile is current.
    std::optional<std::string> saveCurrentAndGetFolder();

private:
    void scanProfiles();
    std::vector<ProfileEntry>::const_iterator findEntry(std::u16string_view name) const;
    std::int64_t nextProfileNumber() const;
    void activateProfile(const ProfileEntry& entry);

    std::vector<ProfileEntry> m_entries;
    std::unique_ptr<PlayerProfile> m_current;
    std::string m_currentFolder;
};
