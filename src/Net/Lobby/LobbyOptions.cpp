/*
 * Keeps a hosted game's description as an ordered list of named texts, and converts those texts to
 * and from the narrow form that service descriptors carry. Setters and getters all go through
 * find, which keeps each key unique, and numbers pass through setString and getString as decimal
 * text. Both limits on converted text apply here, so callers can pass texts of any length.
 */
#include "Net/Lobby/LobbyOptions.h"

#include "Util/WideText.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kLongestNarrow = 1023;  // bytes
constexpr std::size_t kLongestWide = 1024;    // characters

bool isSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

/// As the C runtime reads an integer from text, saturating instead of overflowing.
int readInteger(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    long long value = 0;
    // The cap of 2^32 lies beyond int's range, so endless digits cannot overflow the sum and the
    // clamp below still sees them as too large: 99999999999 stops at 4294967296 and ends as
    // 2147483647.
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = std::min<long long>(value * 10 + (text[at] - u'0'), 1LL << 32);
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::u16string decimal(int value) {
    const std::string text = std::to_string(value);
    // Digits and the minus sign are ASCII, so each char widens to the same character.
    return std::u16string(text.begin(), text.end());
}

}  // namespace

int LobbyOptions::find(std::string_view key) const {
    const auto found =
        std::ranges::find(m_entries, key, [](const auto& entry) { return std::string_view(entry.first); });
    return found == m_entries.end() ? -1 : int(found - m_entries.begin());
}

bool LobbyOptions::getInt(std::string_view key, int& value) const {
    const std::u16string* text = getString(key);
    if (text == nullptr)
        return false;
    value = readInteger(*text);
    return true;
}

const std::u16string* LobbyOptions::getString(std::string_view key) const {
    const int index = find(key);
    return index < 0 ? nullptr : &m_entries[std::size_t(index)].second;
}

void LobbyOptions::setInt(std::string_view key, int value) {
    setString(key, decimal(value));
}

void LobbyOptions::setString(std::string_view key, std::u16string_view value) {
    if (key.empty())
        return;
    const int index = find(key);
    // Replacing in place keeps the entry's index, which keyAt and valueAt callers count on.
    if (index >= 0)
        m_entries[std::size_t(index)].second = value;
    else
        m_entries.emplace_back(std::string(key), std::u16string(value));
}

const std::string* LobbyOptions::keyAt(int index) const {
    return index >= 0 && index < size() ? &m_entries[std::size_t(index)].first : nullptr;
}

const std::u16string* LobbyOptions::valueAt(int index) const {
    return index >= 0 && index < size() ? &m_entries[std::size_t(index)].second : nullptr;
}

namespace Net {

std::string lobbyNarrow(std::u16string_view text) {
    std::string narrow = wideToMultibyte(text);
    if (narrow.size() > kLongestNarrow) {
        // The loop steps back from the first byte to be cut until that byte starts a character. If
        // a three-byte character begins at 1022, the text ends at 1022 bytes.
        std::size_t end = kLongestNarrow;
        while (end > 0 && (std::uint8_t(narrow[end]) & 0xC0) == 0x80)
            --end;  // never half a character
        narrow.resize(end);
    }
    return narrow;
}

std::u16string lobbyWiden(std::string_view text) {
    return utf8ToWide(text, kLongestWide).value_or(u"");
}

std::optional<std::pair<std::string, std::string>> splitGameTypeOption(std::string_view param) {
    const std::size_t bar = param.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    // Only the first bar divides: "a|b|c" gives "a" and "b|c".
    return std::pair{std::string(param.substr(0, std::min(bar, kLongestGameTypeOptionPart))),
                     std::string(param.substr(bar + 1, kLongestGameTypeOptionPart))};
}

}  // namespace Net
