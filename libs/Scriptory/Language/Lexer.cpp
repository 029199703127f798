/*
 * Turns Lua 4.0 source into tokens for the translator, and writes text back as string literals.
 * next() skips blanks and comments, picks a reader by the first character and returns one token;
 * at the end of the source it keeps returning End. The readers share one position and one line
 * count, which only move forward. Whatever may hold a line end has to go through take(), because
 * accept() leaves the line count alone.
 */
#include "Scriptory/Language/Lexer.h"

#include "Util/Text.h"

#include <algorithm>
#include <climits>

namespace Lua4 {
namespace {

constexpr std::string_view kReservedWords[] = {"and", "break",    "do",     "else",  "elseif", "end",
                                               "for", "function", "if",     "local", "nil",    "not",
                                               "or",  "repeat",   "return", "then",  "until",  "while"};
// Longer symbols stand before their own beginnings: with ".." first, "..." would come out as ".."
// and ".".
constexpr std::string_view kLongSymbols[] = {"...", "..", "==", "~=", "<=", ">="};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isReserved(std::string_view word) {
    return std::ranges::find(kReservedWords, word) != std::end(kReservedWords);
}

bool startsName(char c) {
    return isAsciiLetter(c) || c == '_';
}

bool continuesName(char c) {
    return startsName(c) || isAsciiDigit(c);
}

// The cast keeps bytes from 0x80 up, which are negative where char is signed, from counting as
// control characters.
bool isControl(char c) {
    return static_cast<unsigned char>(c) < ' ' || c == '\x7F';
}

}  // namespace

bool isName(std::string_view text) {
    return !text.empty() && startsName(text.front()) && std::ranges::all_of(text, continuesName) && !isReserved(text);
}

// Control characters become escapes of exactly three digits, so that a digit after them stays
// apart: byte 1 followed by '2' gives \0012, which reads back as \001 and '2'.
std::string quote(std::string_view text) {
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            literal += {'\\', c};
        else if (isControl(c))
            literal += strFormat("\\%03d", c);
        else
            literal += c;
    }
    return literal + '"';
}

Lexer::Lexer(std::string_view source) : m_source(source) {
    accept(kByteOrderMark);
    if (peek() == '#')
        skipLine();
}

Token Lexer::next() {
    skipBlanksAndComments();
    const int line = m_line;
    if (atEnd())
        return {Token::Kind::End, "<eof>", line};
    if (startsName(peek())) {
        std::string word = readName();
        return {isReserved(word) ? Token::Kind::Symbol : Token::Kind::Name, word, line};
    }
    // A dot starts a number only with a digit behind it: ".5" is a number, ".." a symbol.
    if (isAsciiDigit(peek()) || (peek() == '.' && isAsciiDigit(peek(1))))
        return {Token::Kind::Number, readNumber(), line};
    if (peek() == '"' || peek() == '\'')
        return {Token::Kind::String, readQuotedString(), line};
    if (accept("[["))
        return {Token::Kind::String, readLongString(), line};
    return {Token::Kind::Symbol, readSymbol(), line};
}

// Gives '\0' past the end, which stops the loops over names and digits; a NUL in the source looks
// the same, so only atEnd() tells the two apart.
char Lexer::peek(std::size_t ahead) const {
    return m_position + ahead < m_source.size() ? m_source[m_position + ahead] : '\0';
}

// Either kind of line end comes out as '\n'.
char Lexer::take() {
    if (peek() == '\r' && peek(1) == '\n')
        ++m_position;
    const char c = peek();
    ++m_position;
    if (c == '\n')
        ++m_line;
    return c;
}

// Does not count lines, so the text must hold no line end.
bool Lexer::accept(std::string_view text) {
    if (atEnd() || !m_source.substr(m_position).starts_with(text))
        return false;
    m_position += text.size();
    return true;
}

void Lexer::skipLine() {
    m_position = std::min(m_source.find('\n', m_position), m_source.size());
}

void Lexer::skipDigits() {
    while (isAsciiDigit(peek()))
        ++m_position;
}

void Lexer::skipBlanksAndComments() {
    while (!atEnd()) {
        if (isAsciiSpace(peek()))
            take();
        else if (accept("--"))
            skipLine();
        else
            break;
    }
}

std::string Lexer::readName() {
    std::string name;
    while (continuesName(peek()))
        name += take();
    return name;
}

std::string Lexer::readNumber() {
    const std::size_t start = m_position;
    skipDigits();
    if (accept(".")) {
        if (peek() == '.')
            throw SyntaxError{m_line, "ambiguous syntax (decimal point x string concatenation)"};
        skipDigits();
    }
    if (accept("e") || accept("E")) {
        if (!accept("+"))
            accept("-");
        if (!isAsciiDigit(peek()))
            throw SyntaxError{m_line, "malformed number"};
        skipDigits();
    }
    return std::string(m_source.substr(start, m_position - start));
}

std::string Lexer::readQuotedString() {
    const char delimiter = take();
    std::string value;
    while (peek() != delimiter) {
        // A line end is an error here unless a backslash stands before it: then readEscape() takes
        // it, and '\n' joins the value.
        if (atEnd() || peek() == '\n' || (peek() == '\r' && peek(1) == '\n'))
            throw SyntaxError{m_line, "unfinished string"};
        const char c = take();
        value += c == '\\' ? readEscape() : c;
    }
    take();
    return value;
}

char Lexer::readEscape() {
    constexpr std::string_view kLetters = "abfnrtv";
    constexpr std::string_view kMeanings = "\a\b\f\n\r\t\v";
    constexpr int kMaxDigits = 3;

    if (!isAsciiDigit(peek())) {
        const char c = take();
        const std::size_t letter = kLetters.find(c);
        return letter == std::string_view::npos ? c : kMeanings[letter];
    }
    int code = 0;
    // At most three digits belong to the escape: \0651 gives 'A' and then '1', while \300 is over
    // 255 and fails.
    for (int digit = 0; digit < kMaxDigits && isAsciiDigit(peek()); ++digit)
        code = code * 10 + (take() - '0');
    if (code > UCHAR_MAX)
        throw SyntaxError{m_line, "escape sequence too large"};
    return static_cast<char>(code);
}

std::string Lexer::readLongString() {
    const int firstLine = m_line;
    std::string value;
    int nesting = 0;
    while (!atEnd()) {
        if (accept("[[")) {
            ++nesting;
            value += "[[";
        } else if (accept("]]")) {
            // Inner pairs stay in the value, and only the outermost closing pair ends it:
            // [[a[[b]]c]] gives a[[b]]c.
            if (nesting-- == 0)
                return value;
            value += "]]";
        } else {
            value += take();
        }
    }
    throw SyntaxError{firstLine, "unfinished long string"};
}

std::string Lexer::readSymbol() {
    for (const std::string_view symbol : kLongSymbols) {
        if (peek() == symbol.front() && accept(symbol))
            return std::string(symbol);
    }
    if (isControl(peek()))
        throw SyntaxError{m_line, "invalid control char"};
    // Any other character becomes a symbol of its own, which the parser refuses where no rule
    // expects it.
    return std::string(1, take());
}

}  // namespace Lua4
