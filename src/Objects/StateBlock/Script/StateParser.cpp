/*
 * Turns a state script into the one simple or compound block that the caller asks for, reading it
 * once from front to back with a single token of lookahead. Small test-and-take helpers carry the
 * grammar; a fault ends the parse through dbFatalf, and parseStateFile() puts the script's path in
 * front of the message. In compound mode the simple blocks are collected as they are read, so a
 * pass can name only a block that stands before it. Token texts are views into the script, which
 * must outlive the parser.
 */
#include "Objects/StateBlock/Script/StateParser.h"

#include "Debug/Debug.h"
#include "Objects/StateBlock/Script/StateScanner.h"
#include "Objects/StateBlock/Script/StateStatements.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

using Kind = StateToken::Kind;

/// The token that starts a literal parameter, and the type of a variable in its place.
struct ParameterForm {
    // A Symbol shows why both fields are needed: it is written as a name (String), while a
    // variable in its place holds an Int. For Colour and Vector this is the kind of the first of
    // four numbers.
    Kind literal;
    StateVarType type;
};

/// In the order of StateParam.
constexpr ParameterForm kParameterForms[] = {
    {Kind::Bool, StateVarType::Bool},    {Kind::Float, StateVarType::Float},    {Kind::Float, StateVarType::Float},
    {Kind::Long, StateVarType::Int},     {Kind::String, StateVarType::Int},     {Kind::Float, StateVarType::Colour},
    {Kind::Float, StateVarType::Vector}, {Kind::String, StateVarType::Texture},
};

/// Reads one script by recursive descent:
///
///     file     = {"#define" name hex} {("static" | "static_opt") type $variable} {simple | compound}
///     simple   = "simple" name "(" [type $variable {"," type $variable}] ")" "{" {statement} "}"
///     compound = "compound" name "(" the same ")" "{" {"addPass" name [number]} "}"
class StateParser {
public:
    StateParser(std::string_view text, const StateRequest& request, StateSymbols& symbols)
        : m_scanner(text), m_request(request), m_symbols(symbols) {}

    // The sections have a fixed order: a "#define" after the first static variable or block is a
    // syntax error. The result is moved out, so a parser serves for one call.
    StateParseResult parse() {
        while (accept("#define"))
            parseDefine();
        // Only looked at here, because parseStaticVariable() still needs the keyword to tell the
        // two apart.
        while (at("static") || at("static_opt"))
            parseStaticVariable();
        while (!at(Kind::End)) {
            if (accept("simple"))
                parseSimpleBlock();
            else if (accept("compound"))
                parseCompoundBlock();
            else
                syntaxError({tokenName(Kind::End)});
        }
        return std::move(m_result);
    }

private:
    // A token is scanned only when it is looked at, so that reports name the line of the last one.
    const StateToken& peek() {
        if (!m_lookahead)
            m_lookahead = m_scanner.next();
        return *m_lookahead;
    }

    // Returns a copy, since the reset destroys the token that peek() refers to.
    StateToken take() {
        const StateToken token = peek();
        m_lookahead.reset();
        return token;
    }

    bool at(Kind kind) { return peek().kind == kind; }
    bool at(std::string_view keyword) { return at(Kind::Keyword) && peek().text == keyword; }

    // Consumes the token only on a match, so a failed try leaves it for the next alternative.
    bool accept(std::string_view keyword) {
        if (!at(keyword))
            return false;
        take();
        return true;
    }

    // Takes a Kind or the text of a keyword; at() and tokenName() have an overload for each.
    template <class Wanted>
    StateToken expect(Wanted wanted) {
        if (!at(wanted))
            syntaxError({tokenName(wanted)});
        return take();
    }

    // With ')' where '(' should stand, the message says "unexpected CLOSEBRACKET, expecting
    // OPENBRACKET". Further names are joined with "or", and an empty list leaves the expectation
    // out.
    [[noreturn]] void syntaxError(const std::vector<std::string>& expected) {
        const StateToken token = peek();
        std::string message = "syntax error, unexpected ";
        message += token.kind == Kind::Keyword ? tokenName(token.text) : tokenName(token.kind);
        for (std::size_t i = 0; i < expected.size(); ++i)
            message += (i == 0 ? ", expecting " : " or ") + expected[i];
        dbFatalf("Error(line:%d) : %s at '%s'\n", m_scanner.line(), message.c_str(), std::string(token.text).c_str());
    }

    // For faults of meaning in text whose syntax is right. The line is that of the last token
    // scanned, which may come after the name.
    [[noreturn]] void fail(const char* fault, std::string_view name) {
        dbFatalf("Error at line %d: %s '%s'", m_scanner.line(), fault, std::string(name).c_str());
    }

    // A repeated name takes the new value, even if an earlier script defined it, because the map
    // belongs to the caller.
    void parseDefine() {
        const std::string name(expect(Kind::String).text);
        const std::uint32_t value = std::get<std::uint32_t>(expect(Kind::Long).value);
        m_symbols[name] = value;
    }

    // Both forms are checked alike, but only "static" records its name, with the '$' included. The
    // type is required and then dropped.
    void parseStaticVariable() {
        const bool required = take().text == "static";
        expect(Kind::VarType);
        const std::string_view name = expect(Kind::Variable).text;
        if (required)
            m_staticVariables.emplace(name);
    }

    // An empty list is allowed, but a comma must be followed by another type and variable.
    std::vector<StateVariable> parseDeclarations() {
        std::vector<StateVariable> declared;
        expect("(");
        // Tested ahead of the loop so that the message can offer both a type and ')'.
        if (!at(Kind::VarType) && !at(")"))
            syntaxError({tokenName(Kind::VarType), tokenName(")")});
        if (at(Kind::VarType)) {
            do {
                const StateVarType type = expect(Kind::VarType).type;
                declared.emplace_back(expect(Kind::Variable).text, type);
            } while (accept(","));
        }
        if (!accept(")"))
            syntaxError({tokenName(")"), tokenName(",")});
        return declared;
    }

    // Parses the block in full even if it is not the one requested, so a fault in it is fatal all
    // the same. The declared variables go in before the statements, whose uses are checked against
    // them.
    void parseSimpleBlock() {
        const auto block = std::make_shared<StateCommandBlock>(m_request.gl, expect(Kind::String).text);
        for (const StateVariable& variable : parseDeclarations())
            block->addVariable(variable.name, variable.type);
        expect("{");
        while (!accept("}"))
            parseStatement(*block);

        // If names repeat, a single-block request gets the last such block, while addPass finds
        // the first.
        if (m_request.mode == StateRequest::Mode::Compound)
            m_simpleBlocks.push_back(block);
        else if (block->getName() == m_request.name)
            m_result.simple = block;
    }

    // Parameters follow one another without separators. Each yields exactly one value, a Colour's
    // four numbers included, so the values match the statement's parameter list in number and
    // order.
    void parseStatement(StateCommandBlock& block) {
        const StateStatement& statement = parseStatementKeywords();
        std::vector<StateParserVariable> values;
        for (const StateParam parameter : statement.parameters) {
            if (at(Kind::Variable))
                values.push_back(parseVariableUse(parameter, block));
            else
                values.push_back({parseLiteral(parameter)});
        }
        block.addCommand(statement.type, statement.entryPoint, values);
    }

    // For "combinerParam constColour1" the keyword yields four forms; the options of the first two
    // do not match and the third is accepted. A form without an option matches at once. The
    // reference points into the static table and stays valid.
    const StateStatement& parseStatementKeywords() {
        const std::span<const StateStatement> forms = findStatements(peek().text);
        if (forms.empty())
            syntaxError({});
        take();
        std::vector<std::string> options;
        for (const StateStatement& form : forms) {
            if (form.option.empty() || accept(form.option))
                return form;
            options.push_back(tokenName(form.option));
        }
        syntaxError(options);
    }

    // The first use of an undeclared variable gives it its type, and later uses must agree. A
    // Count is normally a Float, but a variable already known as Int keeps that type, so
    // "activeTexture $unit" works with either. The value returned is only a zero of the right
    // type.
    StateParserVariable parseVariableUse(StateParam parameter, StateCommandBlock& block) {
        const std::string_view name = take().text;
        StateVarType type = kParameterForms[static_cast<int>(parameter)].type;
        if (const StateVariable* known = block.findVariable(name)) {
            if (parameter == StateParam::Count && known->type == StateVarType::Int)
                type = StateVarType::Int;
            requireType(*known, type);
        } else {
            block.addVariable(name, type);
        }
        return {zeroStateValue(type), std::string(name), type};
    }

    void requireType(const StateVariable& variable, StateVarType type) {
        if (!areInterchangeable(variable.type, type))
            fail("conflicting types for variable", variable.name);
    }

    StateValue parseLiteral(StateParam parameter) {
        const Kind first = kParameterForms[static_cast<int>(parameter)].literal;
        // parseStatement() has already ruled out a variable, so the message offers one beside the
        // literal.
        if (!at(first))
            syntaxError({tokenName(Kind::Variable), tokenName(first)});

        switch (parameter) {
        case StateParam::Symbol: return symbolValue(take().text);
        case StateParam::Texture: return findTexture(take().text);
        case StateParam::Colour:
        case StateParam::Vector: return parseFourNumbers();
        // The scanner has already stored a bool, a float or a 32-bit integer in the token.
        default: return take().value;
        }
    }

    // Reads four bare numbers, such as "1 0 0 1"; a comma between them is a syntax error.
    vector4 parseFourNumbers() {
        vector4 numbers;
        for (int i = 0; i < 4; ++i)
            numbers[i] = std::get<float>(expect(Kind::Float).value);
        return numbers;
    }

    // Names are resolved while parsing: the number, not the name, goes into the command.
    std::uint32_t symbolValue(std::string_view name) {
        const auto symbol = m_symbols.find(name);
        if (symbol == m_symbols.end())
            fail("undefined symbol", name);
        return symbol->second;
    }

    // Null without a registry; the texture statements then bind nothing.
    static const Texture* findTexture(std::string_view name) {
        TextureRegistry* registry = TextureRegistry::i();
        return registry ? registry->find(std::string(name).c_str(), true, true, false, "def") : nullptr;
    }

    void parseCompoundBlock() {
        auto block = std::make_unique<CompoundStateBlock>(m_request.gl, expect(Kind::String).text);
        parseDeclarations();  // for the reader only: the variables come from the passes
        expect("{");
        while (accept("addPass"))
            parsePass(*block);
        if (!accept("}"))
            syntaxError({tokenName("}"), tokenName("addPass")});

        // With an empty request name the last compound block of the script remains, as each one
        // replaces the one before. Blocks that do not match have been checked and are now
        // discarded.
        if (m_request.name.empty() || block->getName() == m_request.name) {
            block->setStaticVariables({m_staticVariables.begin(), m_staticVariables.end()});
            m_result.compound = std::move(block);
        }
    }

    void parsePass(CompoundStateBlock& block) {
        const std::string_view name = expect(Kind::String).text;
        const auto pass = std::ranges::find(m_simpleBlocks, name, &StateCommandBlock::getName);
        if (pass == m_simpleBlocks.end())
            fail("undefined state block", name);
        if (block.getBlocks().size() == CompoundStateBlock::kMaxPasses)
            fail("too many passes in", block.getName());
        // A variable that passes share by name must have a compatible type in each of them.
        for (const StateVariable& variable : (*pass)->getVariables()) {
            if (const StateVariable* known = block.findVariable(variable.name))
                requireType(*known, variable.type);
        }

        // The number is optional: "addPass glow" and "addPass glow 1" hand over true, "addPass
        // glow 0" hands over false.
        block.appendStateBlock(*pass, !at(Kind::Float) || std::get<float>(take().value) != 0.0f);
        // Tested after the append, because the pass brings its variables with it.
        if (block.getNumVariables() > StateVariableInstance::kMaxVariables)
            fail("too many variables in", block.getName());
    }

    StateScanner m_scanner;
    // Empty until peek() needs a token, and again after take().
    std::optional<StateToken> m_lookahead;
    const StateRequest& m_request;
    StateSymbols& m_symbols;
    // Sorted and free of duplicates, so the compound block receives the names in sorted order, not
    // in script order.
    std::set<std::string> m_staticVariables;
    CompoundStateBlock::BlockList m_simpleBlocks;
    StateParseResult m_result;
};

}  // namespace

// Symbols defined before a fault stay in the map. An empty text yields a result with both pointers
// null.
StateParseResult parseStateFile(const std::string& path, const StateRequest& request, StateSymbols& symbols) {
    // Must live until the parse is over, since the scanner and its tokens only view it.
    const std::string text = FilePath::ReadTextFile(path).value_or("");
    try {
        return StateParser(text, request, symbols).parse();
    } catch (const FatalError& error) {
        throw FatalError(path + ": " + error.what(), error.file(), error.line());
    }
}
