/*
 * Keeps an ini file as a list of lines and searches them afresh for each key. The constructor
 * loads them, SetString() changes the list in memory, and the file itself changes only with
 * Save().
 */
#include "Orvask/ConfigFile.h"

#include "Orvask/FilePath.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

constexpr std::string_view kLineBreaks = "\r\n";

/// A comment never matches, because its mark is part of what stands before the equals sign.
auto setsKey(std::string_view key) {
    return [key](std::string_view line) {
        const std::size_t equals = line.find('=');
        return equals != std::string_view::npos && strEqualNoCase(trim(line.substr(0, equals)), key);
    };
}

}  // namespace

ConfigFile::ConfigFile(std::string_view path) : m_path(path) {
    // Fixed now, because the working folder may have changed by the time of saving.
    if (!FilePath::ContainsAlias(m_path)) {
        // On failure the path stays as it was given.
        FilePath::ConvertFromAlias(m_path, StreamMode::ReadWrite);
    }
    m_lines = splitText(FilePath::ReadTextFile(m_path).value_or(""), kLineBreaks);
}

bool ConfigFile::GetString(std::string_view key, std::string& value) const {
    // When two lines set the same key the first one counts, here and in SetString().
    const auto line = std::ranges::find_if(m_lines, setsKey(key));
    if (line == m_lines.end()) {
        return false;
    }
    // Cuts at the first equals sign, so "a = b = c" gives "b = c".
    value = trim(std::string_view(*line).substr(line->find('=') + 1));
    return true;
}

void ConfigFile::SetString(std::string_view key, std::string_view value) {
    // A line break inside the value would turn its rest into a separate line at the next loading.
    std::string text = std::string(key) + " = " + std::string(value.substr(0, value.find_first_of(kLineBreaks)));
    if (const auto line = std::ranges::find_if(m_lines, setsKey(key)); line != m_lines.end()) {
        *line = std::move(text);
    } else {
        // A new key goes below the last line, whatever section that belongs to.
        m_lines.push_back(std::move(text));
    }
}

bool ConfigFile::Save(std::string_view path) const {
    std::string text;
    for (const std::string& line : m_lines) {
        text += line + '\n';
    }
    return FilePath::WriteFile(path.empty() ? std::string_view(m_path) : path, text);
}
