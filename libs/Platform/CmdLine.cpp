/*
 * Turns the command line into a list of words and a map of options, both shared by the whole
 * process. Parse() and the argc form of Set() end in the Set() that takes words, which replaces
 * both. The Get() functions look in the map, while GetEntireString() rebuilds a line from the
 * words.
 */
#include "Platform/CmdLine.h"

#include "Util/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr std::string_view kFalseWords[] = {"0", "false", "no", "off"};

std::vector<std::string> g_words;
std::map<std::string, std::optional<std::string>, LessNoCase> g_options;

// A name made of dashes alone becomes empty.
std::string_view withoutDashes(std::string_view name) {
    return name.substr(std::min(name.find_first_not_of('-'), name.size()));
}

bool namesOption(std::string_view word) {
    return word.starts_with('-') && !tryParseDouble(word);
}

// Null stands both for an absent option and for one without a value; Get() for bool tells them
// apart with Exist(). The pointer lasts until the next Set().
const std::string* findValue(std::string_view name) {
    const auto option = g_options.find(withoutDashes(name));
    return option != g_options.end() && option->second ? &*option->second : nullptr;
}

}  // namespace

void CmdLine::Set(int argc, const char* const* argv) {
    // With an argc of 0 there is no program name to skip, and the range is empty.
    Set(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

void CmdLine::Set(std::vector<std::string> words) {
    g_words = std::move(words);
    g_options.clear();
    for (std::size_t index = 0; index < g_words.size(); ++index) {
        if (!namesOption(g_words[index])) {
            continue;
        }
        const std::string_view option = withoutDashes(g_words[index]);
        const std::size_t equals = option.find('=');
        std::optional<std::string> value;
        if (equals != std::string_view::npos) {
            value = option.substr(equals + 1);
        } else if (index + 1 < g_words.size() && !namesOption(g_words[index + 1])) {
            // The word is not consumed: the loop meets it next and passes over it, as it names no
            // option.
            value = g_words[index + 1];
        }
        // For "-size=4" the name is "size" and the value "4". Without an equals sign the position
        // is npos, and the name is the whole word. "-size=" has an empty value, which still counts
        // as one.
        g_options.insert_or_assign(std::string(option.substr(0, equals)), std::move(value));
    }
}

void CmdLine::Parse(std::string_view text) {
    std::vector<std::string> words;
    bool inWord = false;
    bool inQuotes = false;
    for (const char c : text) {
        if (isAsciiSpace(c) && !inQuotes) {
            inWord = false;
            continue;
        }
        // A quote also starts a word, so a pair of quotes with nothing between them gives an empty
        // word. Quotes may open in mid-word: -name="a b" is the single word -name=a b.
        if (!inWord) {
            words.emplace_back();
            inWord = true;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
        } else {
            words.back() += c;
        }
    }
    Set(std::move(words));
}

bool CmdLine::Exist(std::string_view name) {
    return g_options.contains(withoutDashes(name));
}

bool CmdLine::Get(std::string_view name, std::string& value) {
    const std::string* text = findValue(name);
    if (text) {
        value = *text;
    }
    return text != nullptr;
}

bool CmdLine::Get(std::string_view name, int& value) {
    const std::string* text = findValue(name);
    const auto number = text ? tryParseInt(*text) : std::nullopt;
    value = number.value_or(value);
    return number.has_value();
}

bool CmdLine::Get(std::string_view name, float& value) {
    const std::string* text = findValue(name);
    const auto number = text ? tryParseDouble(*text) : std::nullopt;
    // Tested as a float, because 1e300 is finite as a double but not as a float.
    if (!number || !std::isfinite(static_cast<float>(*number))) {
        return false;
    }
    value = static_cast<float>(*number);
    return true;
}

bool CmdLine::Get(std::string_view name, bool& value) {
    if (!Exist(name)) {
        return false;
    }
    const std::string* text = findValue(name);
    value = !text || std::ranges::find(kFalseWords, toLower(*text)) == std::end(kFalseWords);
    return true;
}

std::string CmdLine::GetEntireString() {
    std::string line;
    for (const std::string& word : g_words) {
        line += line.empty() ? "" : " ";
        // An empty word is quoted too; otherwise Parse() would lose it.
        line += word.empty() || std::ranges::any_of(word, isAsciiSpace) ? '"' + word + '"' : word;
    }
    return line;
}
