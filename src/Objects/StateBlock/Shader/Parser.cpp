/*
 * Turns a whole text into tokens, one at a time, and lets callers test and consume the token in
 * front. setData rewinds and reads the first token, and each successful match ends in readToken,
 * so m_token is ready between calls and empty only at the end of the text. m_cursor stands just
 * behind the current token, which is what matchLine and returnLine build on. Line counting runs
 * along with the cursor, and the current token keeps the line it began on.
 */
#include "Objects/StateBlock/Shader/Parser.h"

#include "Orvask/FilePath.h"

#include <charconv>
#include <cmath>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// Signs and "e" count anywhere in a number, so "1e-5" is one token, and so is "1-2", of which the
// conversions read the leading 1.
bool isNumberPart(char c) {
    return isDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e';
}
bool isSingle(char c) {
    return c == '(' || c == ')' || c == ',' || c == '.' || c == '/' || c == '[' || c == ']' || c == '{' || c == '}';
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool Parser::loadFile(std::string_view fileName) {
    std::optional<std::string> text = FilePath::ReadTextFile(fileName);
    if (!text)
        return false;
    setData(std::move(*text));
    return true;
}

void Parser::setData(std::string text) {
    m_text = std::move(text);
    m_cursor = 0;
    m_line = 1;
    readToken();
}

void Parser::skipSpaceAndComments() {
    // Reads past the end give a zero byte, so looking one character ahead needs no bounds check.
    const auto at = [&](std::size_t i) { return i < m_text.size() ? m_text[i] : '\0'; };
    for (;;) {
        while (m_cursor < m_text.size() && isSpace(m_text[m_cursor])) {
            if (m_text[m_cursor] == '\n')
                ++m_line;
            ++m_cursor;
        }
        const char c = at(m_cursor);
        if (c == '#' || (c == '/' && at(m_cursor + 1) == '/')) {
            // The newline itself is left for the white space loop, which counts it.
            while (m_cursor < m_text.size() && m_text[m_cursor] != '\n')
                ++m_cursor;
        } else if (c == '/' && at(m_cursor + 1) == '*') {
            m_cursor += 2;
            while (m_cursor < m_text.size() && !(m_text[m_cursor] == '*' && at(m_cursor + 1) == '/')) {
                if (m_text[m_cursor] == '\n')
                    ++m_line;
                ++m_cursor;
            }
            // An unclosed comment leaves the cursor at the end already; the limit keeps the added
            // 2 from passing it.
            m_cursor = std::min(m_cursor + 2, m_text.size());
        } else {
            return;
        }
    }
}

void Parser::readToken() {
    skipSpaceAndComments();
    // Taken before the token is read, so a quoted text over several lines reports its first.
    m_lineNum = m_line;
    // A zero byte met where a token would begin ends the text for good: the cursor jumps to the
    // end, so lenDataLeft gives 0.
    if (m_cursor >= m_text.size() || m_text[m_cursor] == '\0') {
        m_cursor = m_text.size();
        m_token.reset();
        return;
    }
    const auto at = [&](std::size_t i) { return i < m_text.size() ? m_text[i] : '\0'; };
    const std::size_t start = m_cursor;
    const char c = m_text[m_cursor];
    std::string token;
    if (c == '"') {
        const std::size_t close = m_text.find('"', start + 1);
        // Without a closing quote the token takes all the remaining text.
        const std::size_t end = close == std::string::npos ? m_text.size() : close;
        token = m_text.substr(start + 1, end - start - 1);
        for (const char inside : token)
            m_line += inside == '\n' ? 1 : 0;
        m_cursor = close == std::string::npos ? end : end + 1;
    } else if (isDigit(c) || ((c == '-' || c == '+' || c == '.') && isDigit(at(start + 1))) ||
               ((c == '-' || c == '+') && at(start + 1) == '.' && isDigit(at(start + 2)))) {
        while (m_cursor < m_text.size() && isNumberPart(m_text[m_cursor]))
            ++m_cursor;
        token = m_text.substr(start, m_cursor - start);
    } else if (isSingle(c)) {
        token = std::string(1, c);
        ++m_cursor;
    } else {
        // Brackets and commas do not end a word: "glow," is one token, and "skin )" needs its
        // space to give two.
        while (m_cursor < m_text.size() && !isSpace(m_text[m_cursor]) && m_text[m_cursor] != '\0')
            ++m_cursor;
        token = m_text.substr(start, m_cursor - start);
    }
    m_tokenStart = start;
    // Only the stored token is shortened. The cursor is past the whole of it, so the cut part is
    // never read as a token of its own.
    m_tokenCut = token.size() > kLongestToken;
    if (m_tokenCut)
        token.resize(kLongestToken);
    m_token = std::move(token);
}

void Parser::matchAny() {
    readToken();
}

bool Parser::matchString(std::string_view word) {
    if (!m_token || !equalsIgnoringCase(*m_token, word))
        return false;
    readToken();
    return true;
}

// Leaves `out` alone and consumes nothing when the token is neither word.
bool Parser::matchBoolean(bool& out) {
    if (matchString("TRUE"))
        return out = true, true;
    if (matchString("FALSE"))
        return out = false, true;
    return false;
}

std::optional<float> Parser::leadingFloat(std::string_view word) {
    // from_chars takes a leading "-" but no "+".
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also accepts words that begin with "inf" or "nan"; the finite test makes these
    // count as no number.
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> Parser::leadingInt(std::string_view word) {
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    int value = 0;
    // Stops at the first character that is no digit, so "2.7" gives 2; a number too large for int
    // gives none.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc())
        return std::nullopt;
    return value;
}

bool Parser::matchFloat(float& out) {
    if (!m_token)
        return false;
    out = leadingFloat(*m_token).value_or(0.0f);
    readToken();
    return true;
}

bool Parser::matchInt(int& out) {
    if (!m_token)
        return false;
    out = leadingInt(*m_token).value_or(0);
    readToken();
    return true;
}

void Parser::matchLine() {
    while (m_cursor < m_text.size() && m_text[m_cursor] != '\n')
        ++m_cursor;
    readToken();
}

std::string Parser::returnLine() const {
    if (!m_token)
        return {};
    // Stopping at "\r" as well keeps it out of the result when lines end in "\r\n".
    const std::size_t end = m_text.find_first_of("\r\n", m_cursor);
    const std::size_t lineEnd = end == std::string::npos ? m_text.size() : end;
    // A token that was cut is no text of the line: the line is taken as it stands.
    if (m_tokenCut) {
        const std::size_t from = std::min(m_tokenStart, lineEnd);
        return m_text.substr(from, lineEnd - from);
    }
    return *m_token + m_text.substr(m_cursor, lineEnd - m_cursor);
}
