#pragma once

#include <string>
#include <string_view>

namespace Lua4 {

struct SyntaxError {
    int line = 0;
    std::string message;
};

struct Token {
    enum class Kind { End, Name, Number, String, Symbol };  // reserved words are symbols

    Kind kind = Kind::End;
    std::string text;  ///< for a string its value, escapes resolved
    int line = 1;      ///< where it starts

    bool is(std::string_view symbol) const { return kind == Kind::Symbol && text == symbol; }
};

/// Cuts Lua 4.0 source into tokens. Throws SyntaxError.
class Lexer {
public:
    explicit Lexer(std::string_view source);

    Token next();

private:
    bool atEnd() const { return m_position >= m_source.size(); }
    char peek(std::size_t ahead = 0) const;
    char take();
    bool accept(std::string_view text);
    void skipLine();
    void skipDigits();
    void skipBlanksAndComments();

    std::string readName();
    std::string readNumber();
    std::string readQuotedString();
    char readEscape();
    std::string readLongString();
    std::string readSymbol();

    std::string_view m_source;
    std::size_t m_position = 0;
    int m_line = 1;
};

/// Whether the text can stand in source as the name of a variable or field.
bool isName(std::string_view text);

/// The text as a string literal on one line, which Lua 4.0 and 5.1 read alike.
std::string quote(std::string_view text);

}  // namespace Lua4
