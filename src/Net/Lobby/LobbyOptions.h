#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What a lobby says about a hosted game: an ordered list of named texts. Keys are unique (a setter replaces the value
/// in place) and compared exactly; the order is that of first insertion; numbers are kept as their decimal text.
///
/// | key          | value                                                   |
/// |--------------|---------------------------------------------------------|
/// | "name"       | the game's name                                         |
/// | "url", "port"| the host's address text and port, to join it            |
/// | "password"   | 1 when the game asks for one, else 0 (never the password)|
/// | "map", "gamemode", "version" | display texts                           |
/// | "numplayers", "maxplayers"   | players in the game and its places      |
/// | "ping"       | round trip to the host in milliseconds                  |
/// | "id"         | the game's index in the listing                         |
/// | "opt_" NAME  | the text of the choice made for that game option        |
class LobbyOptions {
public:
    static constexpr std::string_view kGameOptionPrefix = "opt_";

    void clear() { m_entries.clear(); }
    /// The entry's index; -1 when absent.
    int find(std::string_view key) const;
    /// False, with `value` untouched, when absent. The text reads as a C integer does: white space, a sign, digits up
    /// to the first other character, 0 when there are none.
    bool getInt(std::string_view key, int& value) const;
    /// Null when absent.
    const std::u16string* getString(std::string_view key) const;
    /// An empty key changes nothing.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::u16string_view value);

    int size() const { return int(m_entries.size()); }
    /// Null when `index` is not below size().
    const std::string* keyAt(int index) const;
    const std::u16string* valueAt(int index) const;

private:
    std::vector<std::pair<std::string, std::u16string>> m_entries;
};

namespace Net {

/// The name under which the service libraries carry every game option, as the option's key, "|" and its value.
inline constexpr const char* kGameTypeOptionParam = "CK_GameTypeOption";
/// The longest key or value on either side of that "|".
inline constexpr std::size_t kLongestGameTypeOptionPart = 255;

std::string lobbyNarrow(std::u16string_view text);
/// Empty when the text is not UTF-8.
std::u16string lobbyWiden(std::string_view text);

/// The options as a service descriptor's parameters.
template <class Desc>
void packOptions(const LobbyOptions& options, Desc& desc) {
    desc.Clear();
    for (int i = 0; i < options.size(); ++i) {
        const std::string* key = options.keyAt(i);
        const std::u16string* value = options.valueAt(i);
        if (key == nullptr || value == nullptr)
            continue;
        if (!key->starts_with(LobbyOptions::kGameOptionPrefix))
            desc.SetParam(key->c_str(), lobbyNarrow(*value).c_str());
        else
            desc.SetParam(kGameTypeOptionParam, (*key + "|" + lobbyNarrow(*value)).c_str());
    }
}

/// A game option's parameter "key|value" as its key and value, each cut to the longest part; nothing without a "|",
/// which a foreign host may send.
std::optional<std::pair<std::string, std::string>> splitGameTypeOption(std::string_view param);

/// The descriptor's parameters as options; returns the last parameter count. Parameters without a name or value, and
/// game options without a "|", are skipped.
template <class Desc>
int unpackOptions(const Desc& desc, LobbyOptions& options) {
    options.clear();
    int count = desc.GetParamCount();
    for (int i = 0; i < count; count = desc.GetParamCount(), ++i) {
        const char* name = desc.GetName(i);
        const char* value = desc.GetValue(i);
        if (name == nullptr || value == nullptr)
            continue;
        if (std::string_view(name).starts_with(kGameTypeOptionParam)) {
            if (const auto option = splitGameTypeOption(value))
                options.setString(option->first, lobbyWiden(option->second));
        } else {
            options.setString(name, lobbyWiden(value));
        }
    }
    return count;
}

}  // namespace Net
