/*
 * Rewrites Lua 4.0 source as a chunk for the Lua 5.1 interpreter. translate() runs one Translator
 * over the source: chunk() parses statements and expressions, and the rules hand their text up to
 * be joined. The output keeps the source's line numbers, so that messages and traces fit the
 * script. Where the languages differ, the text is reshaped or calls a helper named with L4_, which
 * the chunk takes as an argument. m_functions holds the functions that are open, by which names
 * are resolved. A breach of the grammar ends the whole run with a SyntaxError.
 */
#include "Scriptory/Language/Translator.h"

#include "Util/Text.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace Lua4 {
namespace {

/// Starts every name that the translation brings in. A script's own names with it are renamed.
constexpr std::string_view kPrefix = "L4_";
/// In the order of pushHelpers.
constexpr std::string_view kPrologue =
    "local L4_globals,L4_concat,L4_power,L4_walk,L4_pack,L4_pass=...;return function() ";

constexpr int kMaxNesting = 180;             // the interpreter takes 200
constexpr std::size_t kMaxConcatGroup = 32;  // operands wait in registers, of which a function has 250
// The interpreter's compiler walks the jumps of a chain of `and' and `or' once for each operator that it adds, so a
// chain costs the square of its length: this bound keeps a whole file's translation in proportion to its size.
constexpr int kMaxLogicalChain = 200;

/// How tightly operators bind.
enum Priority { NoOperator, Logical, Comparison, Concatenation, Sum, Product, Unary, Power };

// `and` and `or` share one priority here, though the interpreter binds `and` more tightly;
// binaryExpression() makes up for the difference with parentheses.
Priority priorityOf(const Token& token) {
    constexpr std::pair<std::string_view, Priority> kOperators[] = {
        {"and", Logical},  {"or", Logical},    {"==", Comparison}, {"~=", Comparison},    {"<", Comparison},
        {">", Comparison}, {"<=", Comparison}, {">=", Comparison}, {"..", Concatenation}, {"+", Sum},
        {"-", Sum},        {"*", Product},     {"/", Product},     {"^", Power}};
    for (const auto& [symbol, priority] : kOperators) {
        if (token.is(symbol))
            return priority;
    }
    return NoOperator;
}

// `true`, `false` and `in` are plain names in Lua 4.0 but reserved words for the interpreter. A
// name that begins with the prefix could collide with the translation's own.
bool needsRenaming(std::string_view name) {
    return name == "true" || name == "false" || name == "in" || name.starts_with(kPrefix);
}

std::string localName(const std::string& name) {
    return needsRenaming(name) ? "L4_local_" + name : name;
}

// The key stays the same and only its spelling changes: t.in becomes t["in"].
std::string fieldAccess(const std::string& name) {
    return needsRenaming(name) ? "[" + quote(name) + "]" : "." + name;
}

std::string globalAccess(const std::string& name) {
    if (name == kGlobalsName)
        return "L4_globals";
    return needsRenaming(name) ? "L4_globals" + fieldAccess(name) : name;
}

// Cannot meet a name of the script, since localName() moves those with the prefix to L4_local_.
std::string upvalueName(const std::string& name) {
    return "L4_up_" + name;
}

std::string commaList(std::span<const std::string> items) {
    std::string list;
    for (const std::string& item : items)
        list += (list.empty() ? "" : ",") + item;
    return list;
}

/// A translated expression.
struct Expression {
    enum class Kind {
        Value,
        Variable,     ///< can be assigned to
        Call,         ///< may give any number of values
        Test,         ///< gives a boolean, fit only for a condition
        Alternative,  ///< ends in `or`, which a following `and` must not split
    };

    std::string text;
    Kind kind = Kind::Value;

    // Comparisons and `not` give 1 or nil in Lua 4.0, not booleans, so a < b used as a value
    // becomes (a < b and 1 or nil). Conditions take the bare text instead.
    std::string value() && { return kind == Kind::Test ? "(" + text + " and 1 or nil)" : std::move(text); }
    // The parentheses cut a call down to one value where its further values would spill into a
    // list.
    std::string singleValue() && { return kind == Kind::Call ? "(" + text + ")" : std::move(*this).value(); }
};
using Kind = Expression::Kind;

/// The names known in one function that is being translated.
struct FunctionScope {
    // In order of declaration and in the script's own spelling; block() cuts the list back to its
    // old length when a block ends.
    std::vector<std::string> locals;
    std::vector<std::string> upvalues;
    // Kept for each function, so that a `break` cannot reach a loop around the function it stands
    // in.
    int openLoops = 0;

    bool hasLocal(const std::string& name) const { return std::ranges::find(locals, name) != locals.end(); }
};

/// A recursive-descent parser in which each rule returns its translation. Rules run in source order, and so can put in
/// the line ends that have passed; each reads into a variable first where C++ would leave the order open.
class Translator {
public:
    Translator(std::string_view source, Dialect dialect) : m_lexer(source), m_dialect(dialect) {
        m_next = m_lexer.next();
        advance();
    }

    // The main function needs its scope before block() runs. Calling the result with the helpers
    // as arguments gives the script as a function. block() also stops at a stray `end` or `else`,
    // which the check for the end of the source then refuses.
    std::string chunk() {
        m_functions.emplace_back();
        const std::string body = block();
        if (m_token.kind != Token::Kind::End)
            fail("<eof> expected");
        return std::string(kPrologue) + body + " end";
    }

private:
    /// Bounds the recursion.
    struct Nesting {
        explicit Nesting(Translator& translator) : depth(translator.m_nesting) {
            if (++depth > kMaxNesting)
                translator.fail("nested too deeply");
        }
        ~Nesting() { --depth; }
        int& depth;
    };

    // Tokens

    [[noreturn]] void fail(const std::string& message) const {
        throw SyntaxError{m_token.line,
                          strFormat("%s; last token read: `%.50s'", message.c_str(), m_token.text.c_str())};
    }

    std::string advance() { return std::exchange(m_token, std::exchange(m_next, m_lexer.next())).text; }

    bool accept(std::string_view symbol) {
        if (!m_token.is(symbol))
            return false;
        advance();
        return true;
    }

    void expect(std::string_view symbol) {
        if (!accept(symbol))
            fail("`" + std::string(symbol) + "' expected");
    }

    void expectClosing(const char* symbol, const char* opening, int line) {
        if (!m_token.is(symbol) && line != m_token.line)
            fail(strFormat("`%s' expected (to close `%s' at line %d)", symbol, opening, line));
        expect(symbol);
    }

    std::string name() {
        if (m_token.kind != Token::Kind::Name)
            fail("<name> expected");
        return advance();
    }

    /// The line ends that bring the output to the current token's line.
    std::string lineEnds() { return std::string(m_token.line - std::exchange(m_outputLine, m_token.line), '\n'); }

    // Called wherever the source would loop, define a function or call one, so that saved data can
    // do none of these.
    void requireCode() const {
        if (m_dialect == Dialect::DataOnly)
            fail("only assignments are allowed in saved data");
    }

    // Names

    FunctionScope& scope() { return m_functions.back(); }

    /// 0 for a local of this function, 1 for one of the function around it, and so on; negative for a global.
    int levelOf(const std::string& variable) const {
        // Searches from the innermost function outwards: with main and two nested functions open,
        // a local of main is at level 2.
        const auto owner = std::find_if(m_functions.rbegin(), m_functions.rend(),
                                        [&](const FunctionScope& each) { return each.hasLocal(variable); });
        return owner == m_functions.rend() ? -1 : static_cast<int>(owner - m_functions.rbegin());
    }

    // Lua 4.0 reaches an outer function's local only through `%`, so a plain use of one is an
    // error and does not fall back to a global.
    std::string access(const std::string& variable) const {
        const int level = levelOf(variable);
        if (level > 0)
            fail("cannot access a variable in outer scope (`" + variable + "')");
        return level == 0 ? localName(variable) : globalAccess(variable);
    }

    std::string upvalue() {
        const std::string variable = name();
        if (m_functions.size() == 1)
            fail("cannot access upvalue in main");
        // A global (-1) and a local of the function just outside (1) pass; a local of this
        // function or of one further out fails.
        if (const int level = levelOf(variable); level == 0 || level > 1)
            fail("upvalue must be global or local to immediately outer scope (`" + variable + "')");
        if (std::ranges::find(scope().upvalues, variable) == scope().upvalues.end())
            scope().upvalues.push_back(variable);
        return upvalueName(variable);
    }

    /// Brings the names into scope and lists them.
    std::string declare(std::vector<std::string> names) {
        for (std::string& each : names) {
            // The scope keeps the script's spelling, which levelOf() compares; the returned list
            // has the output's. Callers translate initial values first, so that `local x = x`
            // reads the outer x.
            scope().locals.push_back(each);
            each = localName(each);
        }
        return commaList(names);
    }

    // Statements

    bool atBlockEnd() const {
        return m_token.kind == Token::Kind::End || m_token.is("end") || m_token.is("else") || m_token.is("elseif") ||
               m_token.is("until");
    }

    std::string block() {
        const Nesting nesting(*this);
        const std::size_t outerLocals = scope().locals.size();
        std::string text = " ";
        for (bool last = false; !last && !atBlockEnd();) {
            // Nothing may follow `return` or `break` in a block; the loop stops, and the caller's
            // check for the closing word refuses what does.
            last = m_token.is("return") || m_token.is("break");
            text += lineEnds();
            // The semicolon keeps a statement that begins with a parenthesis from being read as
            // the arguments of the one before.
            text += statement() + ";";
            accept(";");
        }
        scope().locals.resize(outerLocals);
        return text + lineEnds();
    }

    std::string blockToEnd(const char* opening, int line) {
        const std::string text = block();
        expectClosing("end", opening, line);
        return text + "end";
    }

    std::string loopBlock() {
        requireCode();
        ++scope().openLoops;
        std::string text = block();
        --scope().openLoops;
        return text;
    }

    std::string loopBody(const char* opening, int line) {
        expect("do");
        const std::string text = loopBlock();
        expectClosing("end", opening, line);
        return " do" + text + "end";
    }

    std::string statement() {
        const int line = m_token.line;
        if (m_token.kind == Token::Kind::Name || m_token.is("%"))
            return callOrAssignment();
        if (accept("if"))
            return ifStatement(line);
        if (accept("while"))
            return whileStatement(line);
        if (accept("do"))
            return "do" + blockToEnd("do", line);
        if (accept("for"))
            return forStatement(line);
        if (accept("repeat"))
            return repeatStatement(line);
        if (accept("function"))
            return functionStatement(line);
        if (accept("local"))
            return localStatement();
        if (accept("return"))
            return returnStatement();
        if (m_token.is("break")) {
            if (scope().openLoops == 0)
                fail("no loop to break");
            return advance();
        }
        fail("<statement> expected");
    }

    // Each round ends in `else`, which joins the `if` of the next round to make `elseif`, so that
    // one `end` closes the whole chain. With no else part the last `else` stays empty: `if a then
    // elseif b then else end`.
    std::string ifStatement(int line) {
        std::string text;
        do {
            text += "if " + expression().text;
            expect("then");
            text += " then" + block() + "else";
        } while (accept("elseif"));
        text += accept("else") ? block() : " ";
        expectClosing("end", "if", line);
        return text + "end";
    }

    std::string whileStatement(int line) {
        const std::string head = "while " + expression().text;
        return head + loopBody("while", line);
    }

    // The inner block hides the body's locals from the condition.
    std::string repeatStatement(int line) {
        const std::string body = loopBlock();
        expectClosing("until", "repeat", line);
        return "repeat do" + body + "end until " + expression().text;
    }

    std::string forStatement(int line) {
        std::vector<std::string> variables{name()};
        std::string range;
        if (accept("=")) {
            range = "=" + expression().value();
            expect(",");
            range += "," + expression().value();
            if (accept(","))
                range += "," + expression().value();
        } else if (accept(",")) {
            variables.push_back(name());
            // `in` is no reserved word to the lexer, so it is told by its text; name() then
            // refuses a string that reads the same.
            if (m_token.text != "in")
                fail("`in' expected");
            name();
            range = " in L4_walk(" + expression().singleValue() + ")";
        } else {
            fail("`=' or `,' expected");
        }
        const std::size_t outerLocals = scope().locals.size();
        // The variables are declared only after the range is translated, so that `for i = i, 10`
        // starts from the outer i.
        std::string text = "for " + declare(variables) + range;
        text += loopBody("for", line);
        scope().locals.resize(outerLocals);
        return text;
    }

    std::string functionStatement(int line) {
        std::string target = access(name());
        while (accept("."))
            target += fieldAccess(name());
        const bool isMethod = accept(":");
        if (isMethod)
            target += fieldAccess(name());
        // Written as an assignment, since the body may come back wrapped in a call and the target
        // may hold a bracketed key, neither of which fits the form `function name()`.
        return target + "=" + functionBody(isMethod, line);
    }

    std::string localStatement() {
        std::vector<std::string> names;
        do
            names.push_back(name());
        while (accept(","));
        const std::string values = accept("=") ? "=" + commaList(expressionList()) : "";
        return "local " + declare(names) + values;
    }

    // A proper tail call would drop the caller from tracebacks, and turn runaway recursion from an error into a hang.
    std::string returnStatement() {
        if (atBlockEnd() || m_token.is(";"))
            return "return";
        Expression first = expression();
        if (accept(","))
            return "return " + std::move(first).value() + "," + commaList(expressionList());
        return first.kind == Kind::Call ? "return L4_pass(" + first.text + ")" : "return " + std::move(first).value();
    }

    std::string callOrAssignment() {
        Expression target = suffixedExpression();
        if (target.kind == Kind::Call)
            return target.text;
        std::string text;
        while (true) {
            // `%x = 1` fails here because an upvalue is a plain value, while `%t.x = 1` passes, as
            // the field makes it a variable.
            if (target.kind != Kind::Variable)
                fail("syntax error");
            text += target.text;
            if (!accept(","))
                break;
            // expression() puts in its own line ends but suffixedExpression() does not, so they
            // are added here.
            text += "," + lineEnds();
            target = suffixedExpression();
        }
        expect("=");
        return text + "=" + commaList(expressionList());
    }

    // Functions

    std::string functionBody(bool isMethod, int line) {
        requireCode();
        m_functions.emplace_back();
        std::string text = "function" + parameterList(isMethod);
        text += blockToEnd("function", line);
        // Taken out before pop_back() destroys the scope. The originals are looked up after it, so
        // that each name means what it does in the function around.
        const std::vector<std::string> upvalues = std::move(scope().upvalues);
        m_functions.pop_back();
        if (upvalues.empty())
            return text;

        std::vector<std::string> copies;
        std::vector<std::string> originals;
        for (const std::string& each : upvalues) {
            copies.push_back(upvalueName(each));
            originals.push_back(access(each));
        }
        // Calling the wrapper copies the values at the moment the function is made: function()
        // return %x end becomes (function(L4_up_x) return function() return L4_up_x; end end)(x).
        // A bare closure would follow later changes of x.
        return "(function(" + commaList(copies) + ") return " + text + " end)(" + commaList(originals) + ")";
    }

    std::string parameterList(bool isMethod) {
        std::vector<std::string> names;
        if (isMethod)
            names.emplace_back("self");
        bool takesMore = false;
        expect("(");
        if (!m_token.is(")")) {
            do {
                takesMore = accept("...");
                if (!takesMore)
                    names.push_back(name());
            } while (!takesMore && accept(","));
        }
        expect(")");
        const std::string list = "(" + declare(names);
        if (!takesMore)
            return list + ")";
        // The further arguments are packed into a local `arg`, declared so that the body finds it:
        // (a, ...) gives (a,...) local arg=L4_pack(...);
        return list + (names.empty() ? "" : ",") + "...) local " + declare({"arg"}) + "=L4_pack(...);";
    }

    bool atArguments() const { return m_token.is("(") || m_token.is("{") || m_token.kind == Token::Kind::String; }

    std::vector<std::string> arguments() {
        requireCode();
        if (!atArguments())
            fail("function arguments expected");
        const int line = m_token.line;
        if (!accept("("))
            return {simpleExpression().text};
        std::vector<std::string> values;
        if (!m_token.is(")"))
            values = expressionList();
        expectClosing(")", "(", line);
        return values;
    }

    std::string methodCall(const std::string& object) {
        const std::string method = name();
        std::vector<std::string> values = arguments();
        if (!needsRenaming(method))
            return object + ":" + method + "(" + commaList(values) + ")";
        // A bracketed key cannot follow a colon, so a small function takes the object, evaluated
        // once, and indexes it. The object's parentheses hold a call to one value, as its further
        // values would spill into the arguments: f():in() passes (f()).
        values.insert(values.begin(), "(" + object + ")");
        return "(function(o,...) return o" + fieldAccess(method) + "(o,...) end)(" + commaList(values) + ")";
    }

    // Expressions

    std::vector<std::string> expressionList() {
        std::vector<std::string> values;
        do
            values.push_back(expression().value());
        while (accept(","));
        return values;
    }

    /// Takes the operators that bind more tightly than `limit`.
    Expression expression(int limit = NoOperator) {
        const Nesting nesting(*this);
        const std::string lead = lineEnds();
        Expression left = unaryExpression();
        int logicalOperators = 0;
        // The comparison is strict, so operators of equal priority group from the left: in a - b -
        // c the right operand of the first minus stops at the second, which this loop then takes.
        for (Priority priority; (priority = priorityOf(m_token)) > limit;) {
            if (priority == Logical && ++logicalOperators > kMaxLogicalChain)
                fail(strFormat("expression too complex (more than %d `and' and `or' in a row)", kMaxLogicalChain));
            left = binaryExpression(std::move(left), priority);
        }
        left.text.insert(0, lead);
        return left;
    }

    // Of the binary operators only `^` binds more tightly than the limit passed here, so -a^b is
    // -(a^b), and `not a == b` compares the result of `not a`. The space after the minus keeps two
    // in a row from starting a comment.
    Expression unaryExpression() {
        if (accept("not"))
            return {"not " + expression(Unary).text, Kind::Test};
        if (accept("-"))
            return {"- " + expression(Unary).value()};
        return simpleExpression();
    }

    Expression binaryExpression(Expression left, Priority priority) {
        if (priority == Concatenation)
            return concatenation(std::move(left));
        const std::string symbol = advance();
        // The right operand is read with the lower limit Unary, so powers group from the right and
        // an exponent may have a sign: 2^3^2 is 2^9, or 512.
        if (priority == Power)
            return {"(L4_power(" + std::move(left).value() + "," + expression(Unary).singleValue() + "))"};

        // The parser reads `a or b and c` from the left, as (a or b) and c; without parentheses
        // the interpreter would take it as a or (b and c). For `a and b or c` both agree.
        const bool splits = symbol == "and" && left.kind == Kind::Alternative;
        std::string text = splits ? "(" + left.text + ")" : std::move(left).value();
        text += " " + symbol + " " + expression(priority).value();
        return {std::move(text), priority == Comparison ? Kind::Test
                                 : symbol == "or"       ? Kind::Alternative
                                                        : Kind::Value};
    }

    Expression concatenation(Expression first) {
        // The first operand can stay bare even if it is a call: another one follows it, and a call
        // that is not last in a list gives one value.
        std::vector<std::string> operands{std::move(first).value()};
        const auto joined = [&] { return "L4_concat(" + commaList(operands) + ")"; };
        while (accept("..")) {
            // A full group becomes the first operand of the next: 33 operands give a call with two
            // arguments, the joined first 32 and the last.
            if (operands.size() == kMaxConcatGroup)
                operands = {joined()};
            operands.push_back(expression(Concatenation).singleValue());
        }
        return {"(" + joined() + ")"};
    }

    Expression simpleExpression() {
        const int line = m_token.line;
        if (m_token.kind == Token::Kind::Number || m_token.is("nil"))
            return {advance()};
        // A string over several lines comes out on one; the next lineEnds() puts back the line
        // ends it held.
        if (m_token.kind == Token::Kind::String)
            return {quote(advance())};
        if (m_token.kind == Token::Kind::Name || m_token.is("%"))
            return suffixedExpression();
        if (accept("{"))
            return {constructor(line)};
        if (accept("function"))
            return {functionBody(false, line)};
        if (!accept("("))
            fail("<expression> expected");

        Expression inner = expression();
        expectClosing(")", "(", line);
        // A call in parentheses keeps all its values here. The interpreter would cut it to one, so
        // the parentheses are dropped.
        if (inner.kind == Kind::Call)
            return inner;
        // Parentheses make an Alternative a Value, as no `and` can split it any more; a Test stays
        // one, so that it is turned into 1 or nil only where a value is needed.
        return {"(" + inner.text + ")", inner.kind == Kind::Test ? Kind::Test : Kind::Value};
    }

    Expression suffixedExpression() {
        Expression result = accept("%") ? Expression{upvalue()} : Expression{access(name()), Kind::Variable};
        while (true) {
            if (accept(".")) {
                result.text += fieldAccess(name());
                result.kind = Kind::Variable;
            } else if (accept("[")) {
                result.text += bracketedKey();
                result.kind = Kind::Variable;
            } else if (accept(":")) {
                result = {methodCall(result.text), Kind::Call};
            } else if (atArguments()) {
                result.text += "(" + commaList(arguments()) + ")";
                result.kind = Kind::Call;
            } else {
                return result;
            }
        }
    }

    std::string bracketedKey() {
        const std::string key = "[" + expression().value() + "]";
        expect("]");
        return key;
    }

    // Tables: a list part, a record part, or one of each with a semicolon between

    struct TablePart {
        bool isRecord = false;
        std::vector<std::string> items;
    };

    std::string constructor(int line) {
        TablePart first = tablePart();
        if (accept(";")) {
            const TablePart second = tablePart();
            if (!first.items.empty() && !second.items.empty() && first.isRecord == second.isRecord)
                fail("invalid constructor syntax");
            // The interpreter stores a list last of all; with explicit keys, a record part after it can override it.
            if (second.isRecord) {
                // {"a","b"; [1]="c"} gives {[1]="a",[2]="b",[1]="c"}, which leaves "c" at 1.
                int index = 0;
                for (std::string& item : first.items)
                    item = strFormat("[%d]=", ++index) + item;
            }
            first.items.insert(first.items.end(), second.items.begin(), second.items.end());
        }
        expectClosing("}", "{", line);
        return "{" + commaList(first.items) + "}";
    }

    TablePart tablePart() {
        // The first item decides for the whole part. The token after it tells {x=1} from {x}; `==`
        // is a token of its own, so {x==1} is a list.
        TablePart part{m_token.is("[") || (m_token.kind == Token::Kind::Name && m_next.is("="))};
        while (!m_token.is(";") && !m_token.is("}")) {
            // Each list item takes one place, so even a call at the end adds just one value.
            part.items.push_back(part.isRecord ? recordField() : expression().singleValue());
            if (!accept(","))
                break;
        }
        return part;
    }

    std::string recordField() {
        if (m_token.kind != Token::Kind::Name && !m_token.is("["))
            fail("<name> or `[' expected");
        // Quoting the name makes renaming needless: {in=1} gives {["in"]=1}.
        const std::string key = accept("[") ? bracketedKey() : "[" + quote(name()) + "]";
        expect("=");
        return key + "=" + expression().value();
    }

    Lexer m_lexer;
    Dialect m_dialect;
    Token m_token;
    Token m_next;
    // The line that the output has reached. It must not pass m_token.line, or lineEnds() would get
    // a negative count.
    int m_outputLine = 1;
    int m_nesting = 0;
    std::vector<FunctionScope> m_functions;
};

}  // namespace

// Throws SyntaxError from the lexer and the parser alike, in which case no part of the output is
// returned.
std::string translate(std::string_view source, Dialect dialect) {
    return Translator(source, dialect).chunk();
}

}  // namespace Lua4
