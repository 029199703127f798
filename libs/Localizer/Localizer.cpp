#include "Localizer/Localizer.h"

#include "Orvask/FilePath.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>
#include <charconv>
#include <list>
#include <unordered_map>

namespace Localizer {
namespace {

constexpr char kIdentifierMark = '$';
constexpr std::string_view kByteOrderMark = "\uFEFF";

struct LoadedDictionary {
    std::string path;  // in comparable form
    std::unordered_map<LocID, std::u16string> texts;
};

std::list<LoadedDictionary> s_dictionaries;  // the latest first

std::string comparablePath(std::string_view path) {
    std::string result = toLower(path);
    std::ranges::replace(result, '\\', '/');
    return result;
}

std::optional<LocID> parseNumber(std::string_view digits) {
    LocID id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    return error == std::errc() && end == digits.data() + digits.size() ? std::optional(id) : std::nullopt;
}

/// A backslash before any other character is just a backslash.
std::string unescape(std::string_view text) {
    constexpr std::string_view kLetters = "nt\\";
    constexpr std::string_view kMeanings = "\n\t\\";
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t escape = text[i] == '\\' && i + 1 < text.size() ? kLetters.find(text[i + 1]) : kLetters.npos;
        if (escape == kLetters.npos) {
            result += text[i];
        } else {
            result += kMeanings[escape];
            ++i;
        }
    }
    return result;
}

bool addEntry(LoadedDictionary& dictionary, std::string_view line) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t numberEnd = std::min(line.find_first_of(kBlanks), line.size());
    const std::size_t textStart = std::min(line.find_first_not_of(kBlanks, numberEnd), line.size());
    const std::optional<LocID> id = parseNumber(line.substr(0, numberEnd));
    if (id)
        dictionary.texts[*id] = toWide(unescape(line.substr(textStart)));
    return id.has_value();
}

bool addDictionary(std::string_view path, std::string_view contents) {
    if (contents.starts_with(kByteOrderMark))
        contents.remove_prefix(kByteOrderMark.size());

    LoadedDictionary dictionary{comparablePath(path)};
    for (const std::string& line : splitText(contents, "\r\n")) {
        if (isAsciiDigit(line.front()) && !addEntry(dictionary, line)) {
            dbWarningf("Dictionary '%s' has a line with a bad number: %.40s", std::string(path).c_str(), line.c_str());
            return false;
        }
    }
    s_dictionaries.push_front(std::move(dictionary));
    return true;
}

/// The number of the first line, counted from 1, that is not UTF-8 text; 0 when every line is. Lines end as the
/// dictionary reads them: in a line feed, a carriage return and a line feed, or a carriage return alone.
std::size_t firstLineNotUtf8(std::string_view contents) {
    std::size_t line = 1;
    for (std::size_t at = 0; at < contents.size();) {
        const bool crBeforeLf = contents[at] == '\r' && at + 1 < contents.size() && contents[at + 1] == '\n';
        if ((contents[at] == '\n' || contents[at] == '\r') && !crBeforeLf)
            ++line;
        const std::size_t length = std::max<std::size_t>(utf8SequenceLength(contents[at]), 1);
        if (!utf8ToWide(contents.substr(at, length)))
            return line;
        at += length;
    }
    return 0;
}

std::u16string fromLittleEndian(std::string_view bytes) {
    std::u16string text;
    for (; bytes.size() >= 2; bytes.remove_prefix(2))
        text += static_cast<char16_t>(static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8);
    return text;
}

}  // namespace

bool Initialize() {
    s_dictionaries.clear();
    return true;
}

bool Shutdown() {
    s_dictionaries.clear();
    return true;
}

bool TxtLoad(std::string_view path) {
    const std::optional<std::string> contents = FilePath::ReadTextFile(path);
    // An editor's "Unicode" is UTF-16, whose every other byte is zero: read as UTF-8, no line would count.
    if (contents && (contents->starts_with("\xFF\xFE") || contents->starts_with("\xFE\xFF"))) {
        dbWarningf("Dictionary '%s' is UTF-16 text: a .dat file is read as UTF-8, and UTF-16 belongs in a .ucs file",
                   std::string(path).c_str());
        return false;
    }
    // Text saved in an older 8-bit code page still reads, each byte that is not UTF-8 as its Latin-1 character, but
    // the characters that code page puts elsewhere come out wrong: the file is named so that it is saved again.
    if (const std::size_t line = contents ? firstLineNotUtf8(*contents) : 0; line != 0)
        dbWarningf("Dictionary '%s' has a line that is not UTF-8 text, line %zu: a .dat file is read as UTF-8, and "
                   "what is not is read as Latin-1",
                   std::string(path).c_str(), line);
    return contents && addDictionary(path, *contents);
}

bool UCSLoad(std::string_view path) {
    const std::optional<std::string> contents = FilePath::ReadTextFile(path);
    if (contents && contents->size() % sizeof(char16_t) != 0) {
        dbWarningf("Dictionary '%s' ends in the middle of a character", std::string(path).c_str());
        return false;
    }
    return contents && addDictionary(path, wideToMultibyte(fromLittleEndian(*contents)));
}

bool ResUnload(std::string_view path) {
    const auto dictionary = std::ranges::find(s_dictionaries, comparablePath(path), &LoadedDictionary::path);
    if (dictionary == s_dictionaries.end())
        return false;
    s_dictionaries.erase(dictionary);
    return true;
}

std::optional<LocID> ParseLocID(std::string_view text) {
    return text.starts_with(kIdentifierMark) ? parseNumber(text.substr(1)) : std::nullopt;
}

const std::u16string* FindText(LocID id) {
    for (const LoadedDictionary& dictionary : s_dictionaries) {
        if (const auto entry = dictionary.texts.find(id); entry != dictionary.texts.end())
            return &entry->second;
    }
    return nullptr;
}

std::u16string ConvertLocIDToLocalized(LocID id) {
    const std::u16string* text = FindText(id);
    return text ? *text : toWide(kIdentifierMark + std::to_string(id));
}

std::u16string ConvertLocIDToLocalized(std::string_view text) {
    const std::optional<LocID> id = ParseLocID(text);
    return id ? ConvertLocIDToLocalized(*id) : toWide(text);
}

std::u16string String2LocString(std::string_view text) {
    return toWide(text);
}

std::string LocString2String(std::u16string_view text) {
    return wideToMultibyte(text);
}

}  // namespace Localizer
