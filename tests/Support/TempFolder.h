#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// A fresh folder that is removed, with the aliases mounted on it, when the test ends. A process that is killed, or
/// that crashes, leaves its folders behind: the first folder of the next test program removes them. With the
/// environment's VKR_KEEP_TEST_FOLDERS naming a folder, a copy of each is left there when it is removed.
///
///     TempFolder files{"data", "log"};
///     files.write("data/scripts/race.lua", "name = 'Oru'");  // now "data:scripts/race.lua"
class TempFolder {
public:
    /// Mounts each alias on the sub-folder of its name.
    TempFolder(std::initializer_list<std::string_view> aliases = {});
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    /// Removes the folders of test programs that ended without removing them; those of running ones stay.
    static void removeAbandoned();

    const std::filesystem::path& path() const { return m_path; }
    /// The full path of something inside.
    std::string operator/(std::string_view relative) const { return (m_path / relative).string(); }

    /// Mounts the sub-folder of the alias's name, for reading and writing.
    void mount(std::string_view alias, int priority = 100) { mount(alias, alias, priority); }
    /// Mounts a sub-folder; or, given a full path, any folder, for reading only.
    void mount(std::string_view alias, const std::filesystem::path& folder, int priority);
    /// Makes a sub-folder the working folder until the test ends.
    void enter(std::string_view relative);

    /// These take exact names relative to the folder, not aliases. Writing creates folders and gives the full path.
    std::string write(std::string_view relative, std::string_view contents) const;
    std::string write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
    /// A ".big" file; the keys are member names such as "data/scripts/race.lua".
    std::string writeArchive(std::string_view relative, const std::map<std::string, std::string>& members) const;
    /// Empty when the file is missing.
    std::string read(std::string_view relative) const;
    bool exists(std::string_view relative) const { return std::filesystem::exists(m_path / relative); }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_earlierWorkingFolder;
    std::vector<std::string> m_aliases;
    int m_lock = -1;  // held while the folder lives, so that no other process takes it for abandoned
};
