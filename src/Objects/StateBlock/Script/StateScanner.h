#pragma once

#include "Objects/StateBlock/StateValue.h"

#include <string>
#include <string_view>

/// A word, number or mark of a state script.
struct StateToken {
    enum class Kind {
        End,
        Variable,
        String,
        VarType,
        Long,
        Float,
        Bool,
        Keyword,  // punctuation and operators too: they are told apart by their text
    };

    Kind kind = Kind::End;
    std::string_view text;
    StateValue value = {};                   // of a Long, Float or Bool
    StateVarType type = StateVarType::Bool;  // of a VarType
};

/// The name by which syntax messages call a kind of token.
std::string tokenName(StateToken::Kind kind);
/// The same for a keyword or mark.
std::string tokenName(std::string_view keyword);

/// Cuts a state script into tokens, longest match first. A character that starts none is echoed and skipped.
class StateScanner {
public:
    explicit StateScanner(std::string_view text) : m_rest(text) {}

    StateToken next();
    /// Counted from 0.
    int line() const { return m_line; }

private:
    bool skipSpacingOrComment();
    bool scanNumber(StateToken& token);
    bool scanMark(StateToken& token);
    bool scanWord(StateToken& token);
    std::string_view take(std::size_t length);

    std::string_view m_rest;
    int m_line = 0;
};
