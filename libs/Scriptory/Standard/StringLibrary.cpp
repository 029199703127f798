#include "Scriptory/Standard/Standard.h"
#include "Util/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <vector>

namespace Lua4 {
namespace {

constexpr std::size_t kMaxPatternLength = 2048;  // the matcher recurses once for each item
constexpr std::int64_t kMaxRepeatedLength = 1 << 28;
constexpr std::size_t kMaxFormatDigits = 2;
// The interpreter's matcher backtracks: at each place where a search starts, each repeated item may try every length
// that is left of the text, so the work can grow as the text's length to the power of the number of such choices. A
// search whose bound lies above this many steps (about a tenth of a second) is refused before it starts.
constexpr double kMaxMatchSteps = 1e8;

/// Positions start at 1; negative ones count from the end.
std::int64_t fromStart(int position, std::string_view text) {
    return position >= 0 ? position : std::ssize(text) + position + 1;
}

int length(lua_State* lua) {
    return returnNumber(lua, static_cast<double>(checkText(lua, 1).size()));
}

int lower(lua_State* lua) {
    return returnText(lua, toLower(checkText(lua, 1)));
}

int upper(lua_State* lua) {
    const std::string_view text = checkText(lua, 1);
    constexpr std::size_t kShort = 64;  // names, mostly: made on the stack
    if (text.size() > kShort)
        return returnText(lua, toUpper(text));
    std::array<char, kShort> upper;
    std::ranges::transform(text, upper.begin(), asciiUpper);
    return returnText(lua, {upper.data(), text.size()});
}

int substring(lua_State* lua) {
    const std::string_view text = checkText(lua, 1);
    const auto first = std::max<std::int64_t>(fromStart(checkInt(lua, 2), text), 1);
    const auto last = std::min<std::int64_t>(fromStart(optionalInt(lua, 3, -1), text), std::ssize(text));
    return returnText(lua, first <= last ? text.substr(first - 1, last - first + 1) : "");
}

int repeat(lua_State* lua) {
    const std::string_view text = checkText(lua, 1);
    const std::int64_t total = std::ssize(text) * checkInt(lua, 2);
    luaL_argcheck(lua, total <= kMaxRepeatedLength, 2, "result too long");
    std::string result;
    while (std::ssize(result) < total)
        result += text;
    return returnText(lua, result);
}

int byteAt(lua_State* lua) {
    const std::string_view text = checkText(lua, 1);
    const std::int64_t position = fromStart(optionalInt(lua, 2, 1), text);
    luaL_argcheck(lua, position >= 1 && position <= std::ssize(text), 2, "out of range");
    return returnNumber(lua, static_cast<unsigned char>(text[position - 1]));
}

int fromBytes(lua_State* lua) {
    std::string text;
    for (int index = 1; index <= lua_gettop(lua); ++index) {
        const int code = checkInt(lua, index);
        luaL_argcheck(lua, code >= 0 && code <= UCHAR_MAX, index, "invalid value");
        text += static_cast<char>(code);
    }
    return returnText(lua, text);
}

// Patterns, matched by the interpreter

std::string_view checkPattern(lua_State* lua) {
    const std::string_view pattern = checkText(lua, 2);
    luaL_argcheck(lua, pattern.size() <= kMaxPatternLength, 2, "pattern too long");
    return pattern;
}

bool hasCaptures(std::string_view pattern) {
    bool inSet = false;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '%')
            at += !inSet && pattern.substr(at).starts_with("%b") ? 3 : 1;
        else if (inSet)
            inSet = pattern[at] != ']';
        else if (pattern[at] == '[')
            inSet = true;
        else if (pattern[at] == '(')
            return true;
    }
    return false;
}

/// Whether the character is of the class that the letter after a `%' names; another character stands for itself.
bool inClass(unsigned char c, char letter) {
    constexpr std::pair<char, int (*)(int)> kClasses[] = {
        {'a', std::isalpha}, {'c', std::iscntrl}, {'d', std::isdigit}, {'l', std::islower}, {'p', std::ispunct},
        {'s', std::isspace}, {'u', std::isupper}, {'w', std::isalnum}, {'x', std::isxdigit}};
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    bool found = lower == 'z' ? c == 0 : false;
    const auto named = std::ranges::find(kClasses, lower, &std::pair<char, int (*)(int)>::first);
    if (named != std::end(kClasses))
        found = named->second(c) != 0;
    else if (lower != 'z')
        return c == static_cast<unsigned char>(letter);
    return std::isupper(static_cast<unsigned char>(letter)) ? !found : found;
}

/// One item of a pattern, as far as a bound on the matcher's work needs it: which single characters it takes, and
/// whether it makes the matcher choose among lengths.
class PatternItem {
public:
    /// Takes the item at the start of the pattern off it.
    explicit PatternItem(std::string_view& pattern) {
        std::size_t length = 1;
        if (pattern.starts_with("%b"))
            length = 4;
        else if (pattern.starts_with('%'))
            length = 2;
        else if (pattern.starts_with('['))
            length = setLength(pattern);
        m_text = pattern.substr(0, length);
        pattern.remove_prefix(m_text.size());
        m_scans = m_text.starts_with("%b") || (m_text.size() == 2 && m_text[0] == '%' && isAsciiDigit(m_text[1]));
        if (!pattern.empty() && std::string_view("*+-?").find(pattern.front()) != std::string_view::npos) {
            m_choices = pattern.front() == '?' ? 2 : Run;
            pattern.remove_prefix(1);
        }
    }

    /// How many ways the item may match at one place: an optional one in two, a repeated one in as many as the
    /// longest run of the characters it takes, plus one; a balance or a repeated capture compares up to the whole rest.
    double choicesIn(std::string_view text) const {
        if (m_scans || m_choices == Run)
            return static_cast<double>(m_scans ? text.size() : longestRun(text)) + 1;
        return m_choices;
    }
    bool choosesLength() const { return m_scans || m_choices != 1; }

    bool takes(unsigned char c) const {
        if (m_text.starts_with('%'))
            return m_text.size() > 1 && inClass(c, m_text[1]);
        if (!m_text.starts_with('['))
            return m_text == "." || c == static_cast<unsigned char>(m_text.front());
        return setTakes(c);
    }

private:
    /// Up to its `]', of which the first after the opening (or after `^') is a member.
    static std::size_t setLength(std::string_view pattern) {
        std::size_t at = pattern.substr(1).starts_with('^') ? 2 : 1;
        for (bool first = true; at < pattern.size() && (first || pattern[at] != ']'); first = false)
            at += pattern[at] == '%' ? 2 : 1;
        return std::min(at + 1, pattern.size());
    }

    bool setTakes(unsigned char c) const {
        std::string_view members = m_text.substr(1, m_text.ends_with(']') ? m_text.size() - 2 : m_text.size() - 1);
        const bool negated = members.size() > 1 && members.starts_with('^');
        members.remove_prefix(negated);
        bool found = false;
        for (std::size_t at = 0; at < members.size() && !found; ++at) {
            if (members[at] == '%' && at + 1 < members.size())
                found = inClass(c, members[++at]);
            else if (at + 2 < members.size() && members[at + 1] == '-')
                found =
                    static_cast<unsigned char>(members[at]) <= c && c <= static_cast<unsigned char>(members[at += 2]);
            else
                found = c == static_cast<unsigned char>(members[at]);
        }
        return found != negated;
    }

    std::size_t longestRun(std::string_view text) const {
        if (m_text == ".")
            return text.size();
        std::size_t longest = 0;
        for (std::size_t run = 0; const char c : text)
            longest = std::max(longest, run = takes(static_cast<unsigned char>(c)) ? run + 1 : 0);
        return longest;
    }

    static constexpr int Run = -1;  ///< in m_choices, for a repeated item

    std::string_view m_text;
    int m_choices = 1;
    bool m_scans = false;
};

/// Refuses a search of the text that could take longer than the game can wait for. The matcher may start at every
/// place in the text, unless the pattern is anchored, and try each of the ways of every item: the product of these
/// bounds its work.
void checkMatchWork(lua_State* lua, std::string_view text, std::string_view pattern) {
    const bool anchored = pattern.starts_with('^');
    pattern.remove_prefix(anchored);
    std::vector<PatternItem> choices;
    while (!pattern.empty()) {
        if (PatternItem item(pattern); item.choosesLength())
            choices.push_back(item);
    }
    const double starts = anchored ? 1.0 : static_cast<double>(text.size()) + 1;
    if (starts * std::pow(std::max<double>(static_cast<double>(text.size()) + 1, 2), std::ssize(choices)) <=
        kMaxMatchSteps)
        return;  // the usual case, which needs no look at the text
    double steps = starts;
    for (const PatternItem& item : choices) {
        steps *= item.choicesIn(text);
        if (steps > kMaxMatchSteps)
            luaL_error(lua, "pattern too complex for a text of %d characters", static_cast<int>(text.size()));
    }
}

int find(lua_State* lua) {
    static const LuaCFunction match = borrowFunction(luaopen_string, "find");
    const std::string_view text = checkText(lua, 1);
    const std::string_view pattern = checkPattern(lua);
    const std::int64_t start = fromStart(optionalInt(lua, 3, 1), text);
    luaL_argcheck(lua, start >= 1 && start <= std::ssize(text) + 1, 3, "out of range");
    if (!lua_toboolean(lua, 4))
        checkMatchWork(lua, text.substr(start - 1), pattern);
    return match(lua);
}

// Upvalues: the script's function, and whether the pattern has captures. What is not a text replaces the match by
// nothing.
int callReplacement(lua_State* lua) {
    if (!lua_toboolean(lua, lua_upvalueindex(2)))
        lua_settop(lua, 0);
    lua_pushvalue(lua, lua_upvalueindex(1));
    lua_insert(lua, 1);
    lua_call(lua, lua_gettop(lua) - 1, 1);
    return luaToText(lua, -1) ? 1 : returnText(lua, "");
}

int substitute(lua_State* lua) {
    static const LuaCFunction replace = borrowFunction(luaopen_string, "gsub");
    const std::string_view text = checkText(lua, 1);
    const std::string_view pattern = checkPattern(lua);
    checkMatchWork(lua, text, pattern);
    if (lua_isfunction(lua, 3)) {
        lua_pushvalue(lua, 3);
        lua_pushboolean(lua, hasCaptures(pattern));
        lua_pushcclosure(lua, callReplacement, 2);
        lua_replace(lua, 3);
    } else {
        luaL_argcheck(lua, luaToText(lua, 3), 3, "string or function expected");
    }
    return replace(lua);
}

// format

std::string_view takeWhile(std::string_view& text, std::string_view characters) {
    const std::string_view taken = text.substr(0, text.find_first_not_of(characters));
    text.remove_prefix(taken.size());
    return taken;
}

/// What stands between a "%" and its conversion letter.
struct Layout {
    std::string_view flags;
    std::string_view width;
    std::optional<std::string_view> precision;

    Layout(lua_State* lua, std::string_view& format) {
        constexpr std::string_view kDigits = "0123456789";
        flags = takeWhile(format, "-+ #0");
        width = takeWhile(format, kDigits);
        if (format.starts_with('.')) {
            format.remove_prefix(1);
            precision = takeWhile(format, kDigits);
        }
        if (width.size() > kMaxFormatDigits || precision.value_or("").size() > kMaxFormatDigits)
            luaL_error(lua, "invalid format (width or precision too long)");
    }

    /// Safe to hand to printf: every piece has been checked.
    template <class Number>
    std::string number(char conversion, Number value) const {
        std::string format = "%" + std::string(flags) + std::string(width);
        if (precision)
            format += "." + std::string(*precision);
        return strFormat((format + conversion).c_str(), value);
    }

    std::string text(std::string_view value) const {
        std::string result(precision ? value.substr(0, parseLeadingInt(*precision)) : value);
        const auto padding = std::max<std::int64_t>(0, parseLeadingInt(width) - std::ssize(result));
        return result.insert(flags.find('-') == std::string_view::npos ? 0 : result.size(), padding, ' ');
    }
};

std::string quoted(std::string_view text) {
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\' || c == '\n')
            literal += '\\';
        literal += c == '\0' ? "\\000" : std::string(1, c);
    }
    return literal + '"';
}

std::string convert(lua_State* lua, int argument, const Layout& layout, char conversion) {
    const auto among = [=](std::string_view letters) { return letters.find(conversion) != std::string_view::npos; };
    if (among("di"))
        return layout.number(conversion, checkInt(lua, argument));
    if (among("ouxX"))
        return layout.number(conversion, static_cast<unsigned>(toInt<std::int64_t>(luaL_checknumber(lua, argument))));
    if (among("eEfgG"))
        return layout.number(conversion, luaL_checknumber(lua, argument));
    if (conversion == 'c')
        return layout.text(std::string(1, static_cast<char>(checkInt(lua, argument))));
    if (conversion == 'q')
        return quoted(checkText(lua, argument));
    if (conversion != 's')
        luaL_error(lua, "invalid option in `format'");
    return layout.text(checkText(lua, argument));
}

int format(lua_State* lua) {
    std::string_view rest = checkText(lua, 1);
    std::string result;
    int argument = 1;
    while (!rest.empty()) {
        if (rest.front() != '%' || rest.starts_with("%%")) {
            result += rest.front();
            rest.remove_prefix(rest.front() == '%' ? 2 : 1);
            continue;
        }
        rest.remove_prefix(1);
        if (rest.size() >= 2 && isAsciiDigit(rest[0]) && rest[1] == '$') {  // "%2$s" picks its argument
            argument = rest[0] - '0';
            rest.remove_prefix(2);
        }
        if (++argument > lua_gettop(lua))
            luaL_argerror(lua, argument, "value expected");
        const Layout layout(lua, rest);
        result += convert(lua, argument, layout, rest.empty() ? '\0' : rest.front());
        rest.remove_prefix(1);
        luaL_argcheck(lua, std::ssize(result) <= kMaxRepeatedLength, argument, "result too long");
    }
    return returnText(lua, result);
}

constexpr luaL_Reg kFunctions[] = {
    {"ascii", byteAt},      {"format", format},    {"gsub", substitute}, {"strbyte", byteAt},
    {"strchar", fromBytes}, {"strfind", find},     {"strlen", length},   {"strlower", lower},
    {"strrep", repeat},     {"strsub", substring}, {"strupper", upper},
};

}  // namespace

void openStringLibrary(lua_State* lua) {
    setGlobalFunctions<kFunctions>(lua);
}

}  // namespace Lua4
