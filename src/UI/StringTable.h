#pragma once

#include <map>
#include <string>
#include <string_view>

/// Ready-to-show texts by short keys ("ExitMsg", "ProfileDelete"), read from the interface's string table file so that
/// code can fetch a message by a fixed key while the text or its localisation number lives in data. Keys compare
/// exactly; the first text of a key stays. Texts that callers fill in are formats for UI::formatDataText, never for
/// printf. Exists from the screen manager's start-up to its shut-down; never created on demand.
class StringTable {
public:
    /// Creates and reads the table unless it exists; true in both cases.
    static bool startup();
    static bool shutdown();
    /// Null before start-up.
    static StringTable* instance();

    /// Copies the text into `out`; false with the trace "%s does not exist in the string table", `out` unchanged.
    bool lookup(std::string_view key, std::u16string& out) const;
    /// False with a trace when the key exists, keeping the first text.
    bool add(std::string_view key, std::u16string_view text);
    /// Reads one section of one file; a file or section that is missing warns and adds nothing.
    void load(std::string_view file, std::string_view section);

    static constexpr std::string_view kFile = "data:\\UI\\NewUI\\UIStringTable.lua";
    static constexpr std::string_view kSection = "StringTable";
    /// Longest text kept, in wide characters.
    static constexpr std::size_t kMaxTextLength = 1024;

private:
    std::map<std::string, std::u16string, std::less<>> m_texts;
};
