// A small tokenizer over a whole text, with one token of lookahead, for shader scripts and the cinematics' event
// scripts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The current token is always read already; each match either consumes it, reading the next, or leaves it.
///
/// Tokens: "#" and "//" start comments to the end of the line, "/*" one to "*/". A double-quoted text is one token
/// without its quotes. A number is a run of digits, ".", "-", "+" and "e" that begins with a digit, or with "-", "+"
/// or "." before a digit. "(", ")", ",", ".", "/", "[", "]", "{" and "}" stand alone only where a token begins with
/// them; any other word runs to the next white space.
class Parser {
public:
    Parser() = default;
    explicit Parser(std::string text) { setData(std::move(text)); }

    /// False, changing nothing, when the file cannot be read.
    bool loadFile(std::string_view fileName);
    void setData(std::string text);

    /// The current token; none at the end of the text.
    const std::optional<std::string>& returnLookahead() const { return m_token; }
    bool atEnd() const { return !m_token; }
    /// The line on which the current token stands, from 1.
    int getLineNum() const { return m_lineNum; }
    /// Bytes after the current token.
    std::size_t lenDataLeft() const { return m_text.size() - m_cursor; }

    void matchAny();
    /// Consumes the current token when it is the word, in any case.
    bool matchString(std::string_view word);
    /// Compares byte for byte, and never consumes.
    bool isNextMatch(std::string_view word) const { return m_token && *m_token == word; }
    /// "TRUE" or "FALSE" in any case.
    bool matchBoolean(bool& out);
    /// Converts the leading decimal number of the current token (0 when it has none) and consumes it; false only at
    /// the end of the text.
    bool matchFloat(float& out);
    bool matchInt(int& out);
    /// Drops the current token and the rest of its line.
    void matchLine();
    /// The current token and the rest of its line, consuming nothing. A token longer than a token may be is cut, but
    /// its line is given whole.
    std::string returnLine() const;

    /// The leading decimal number of a word, read without the locale; none when the word does not begin with one.
    static std::optional<float> leadingFloat(std::string_view word);
    static std::optional<int> leadingInt(std::string_view word);

private:
    static constexpr std::size_t kLongestToken = 255;

    void readToken();
    void skipSpaceAndComments();

    std::string m_text;
    std::size_t m_cursor = 0;
    int m_line = 1;     // of the cursor
    int m_lineNum = 1;  // of the current token
    std::optional<std::string> m_token;
    std::size_t m_tokenStart = 0;  // in the text
    bool m_tokenCut = false;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);
