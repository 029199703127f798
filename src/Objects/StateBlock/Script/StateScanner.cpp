/*
 * Cuts one token at a time off the front of the text that is left. next() first drops spacing and
 * comments, then tries number, mark and word in turn; a try that fails consumes nothing, so the
 * next starts at the same character. Marks come before words because "static_opt" holds an
 * underscore, at which the word scan would stop after "static". Token texts are views, so the
 * script must outlive them.
 */
#include "Objects/StateBlock/Script/StateScanner.h"

#include "Objects/StateBlock/Script/StateStatements.h"
#include "Util/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

using Kind = StateToken::Kind;

constexpr std::size_t kMaxTokenLength = 8191;

struct Spelling {
    std::string_view text;
    const char* name;
};

/// Tokens that end at their last character, whatever follows.
constexpr Spelling kMarks[] = {
    {"(", "OPENBRACKET"},           {")", "CLOSEBRACKET"}, {"{", "OPENBRACE"}, {"}", "CLOSEBRACE"}, {",", "COMMA"},
    {"#define", "DEFINE"},          {">=", "GE"},          {"<=", "LE"},       {"==", "EQ"},        {"!=", "NE"},
    {"static_opt", "STATICOPTVAR"},
};

/// The keywords that no statement has. The last five are reserved.
constexpr std::string_view kKeywords[] = {"static", "simple", "compound", "addPass",      "while",
                                          "if",     "else",   "print",    "textureMatrix"};

/// In the order of StateVarType.
constexpr std::string_view kTypeNames[] = {"Bool", "Float", "Int", "Vector", "Colour", "Texture"};

bool isHexDigit(char c) {
    return isAsciiDigit(c) || (asciiLower(c) >= 'a' && asciiLower(c) <= 'f');
}

bool isLetterOrDigit(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// Gives '\0' past the end, so that callers can look ahead without testing the length.
char charAt(std::string_view text, std::size_t position) {
    return position < text.size() ? text[position] : '\0';
}

// Stops at the end of the text too, because the '\0' found there is neither a digit nor a letter.
std::size_t endOfRun(std::string_view text, std::size_t position, bool (*belongs)(char)) {
    while (belongs(charAt(text, position)))
        ++position;
    return position;
}

/// Only a number with a fraction may have an exponent.
std::size_t decimalLength(std::string_view text) {
    // "1.5e3" gives 5, but "1e3" and "1." both give 1, leaving the rest for other tokens. Text
    // that does not start with a digit gives 0.
    const std::size_t whole = endOfRun(text, 0, isAsciiDigit);
    if (charAt(text, whole) != '.' || !isAsciiDigit(charAt(text, whole + 1)))
        return whole;
    const std::size_t fraction = endOfRun(text, whole + 1, isAsciiDigit);
    if (asciiLower(charAt(text, fraction)) != 'e')
        return fraction;
    const char sign = charAt(text, fraction + 1);
    const std::size_t exponent = fraction + (sign == '+' || sign == '-' ? 2 : 1);
    // Without a digit to follow, the 'e' is not part of the number: "1.5e+" gives 3.
    return isAsciiDigit(charAt(text, exponent)) ? endOfRun(text, exponent, isAsciiDigit) : fraction;
}

}  // namespace

// The names stand in the order of Kind.
std::string tokenName(Kind kind) {
    constexpr const char* kNames[] = {"$end", "VARIABLE", "STRING", "STATEVARTYPE", "LONG", "FLOAT", "BOOL", "KEYWORD"};
    return kNames[static_cast<int>(kind)];
}

// "{" gives OPENBRACE and "addPass" gives ADDPASS. Only "static" needs a name of its own among the
// plain keywords.
std::string tokenName(std::string_view keyword) {
    if (const auto* mark = std::ranges::find(kMarks, keyword, &Spelling::text); mark != std::end(kMarks))
        return mark->name;
    return keyword == "static" ? "STATICVAR" : toUpper(keyword);
}

// Once the text is used up, each call returns a token of kind End with an empty text.
StateToken StateScanner::next() {
    StateToken token;
    while (!m_rest.empty()) {
        // Starts the loop again rather than going on, since the skipping may have used up the text
        // and the scans read its first character.
        if (skipSpacingOrComment())
            continue;
        if (scanNumber(token) || scanMark(token) || scanWord(token))
            break;
        std::putchar(take(1).front());
    }
    return token;
}

bool StateScanner::skipSpacingOrComment() {
    std::size_t last = 0;
    if (m_rest.starts_with("//") || m_rest.starts_with("--")) {
        last = m_rest.find('\n');
        if (last == std::string_view::npos)
            return false;
    } else if (m_rest[0] != ' ' && m_rest[0] != '\t' && m_rest[0] != '\n') {
        return false;
    }
    // `last` is the last character to drop: the newline that ends a comment, or the single space,
    // tab or newline at the front. A newline is counted in both cases.
    m_line += m_rest[last] == '\n';
    m_rest.remove_prefix(last + 1);
    return true;
}

bool StateScanner::scanNumber(StateToken& token) {
    constexpr std::string_view kHexPrefix = "0x";
    // "0x" without a hexadecimal digit behind it falls through to the decimal scan, which takes
    // just the "0".
    if (m_rest.starts_with(kHexPrefix) && isHexDigit(charAt(m_rest, kHexPrefix.size()))) {
        const std::string_view text = take(endOfRun(m_rest, kHexPrefix.size(), isHexDigit));
        std::uint32_t value = std::numeric_limits<std::uint32_t>::max();  // stays when the number is too large
        // from_chars() does not accept the prefix, so the conversion starts behind it.
        std::from_chars(text.data() + kHexPrefix.size(), text.data() + text.size(), value, 16);
        token = {Kind::Long, text, value};
        return true;
    }
    const std::size_t length = decimalLength(m_rest);
    if (length == 0)
        return false;
    const std::string_view text = take(length);
    // Capped before the cast, because converting a double beyond the range of float is undefined.
    // A whole number such as "3" becomes a Float as well.
    token = {Kind::Float, text, static_cast<float>(std::min<double>(strtodEnglish(text), kFloatMax))};
    return true;
}

bool StateScanner::scanMark(StateToken& token) {
    // No mark is the beginning of another, so the first match is the right one.
    for (const Spelling& mark : kMarks) {
        if (m_rest.starts_with(mark.text)) {
            token = {Kind::Keyword, take(mark.text.size())};
            return true;
        }
    }
    return false;
}

bool StateScanner::scanWord(StateToken& token) {
    const bool isVariable = m_rest[0] == '$';
    if (!isAsciiLetter(charAt(m_rest, isVariable ? 1 : 0)))
        return false;

    // Starting at 1 passes over the '$' or the letter tested above. The '$' stays in the token's
    // text.
    const std::string_view word = take(endOfRun(m_rest, 1, isLetterOrDigit));
    // The place in the list doubles as the StateVarType. Case counts: "Float" is a type, "float"
    // an ordinary String.
    const auto* typeName = std::ranges::find(kTypeNames, word);
    if (isVariable)
        token = {Kind::Variable, word};
    else if (word == "true" || word == "false")
        token = {Kind::Bool, word, word == "true"};
    else if (typeName != std::end(kTypeNames))
        token = {Kind::VarType, word, {}, static_cast<StateVarType>(typeName - std::begin(kTypeNames))};
    else if (std::ranges::count(kKeywords, word) || isStatementKeyword(word))
        token = {Kind::Keyword, word};
    else
        token = {Kind::String, word};
    return true;
}

std::string_view StateScanner::take(std::size_t length) {
    if (length > kMaxTokenLength)
        dbFatalf("Error at line %d: token too long", m_line);
    const std::string_view taken = m_rest.substr(0, length);
    m_rest.remove_prefix(length);
    return taken;
}
