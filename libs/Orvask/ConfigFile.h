#pragma once

#include <string>
#include <string_view>
#include <vector>

/// An ini file of "key = value" lines. Keys ignore case. Comments (";" or "#") and section headings mean nothing to
/// it, and are kept when it is saved.
class ConfigFile {
public:
    /// A missing file gives an empty one.
    explicit ConfigFile(std::string_view path);

    /// False, with the value unchanged, when the key is absent.
    bool GetString(std::string_view key, std::string& value) const;
    /// The value ends at its first line break.
    void SetString(std::string_view key, std::string_view value);
    /// Without a path, saves to where the file was loaded from.
    bool Save(std::string_view path = {}) const;

private:
    std::string m_path;
    std::vector<std::string> m_lines;
};
