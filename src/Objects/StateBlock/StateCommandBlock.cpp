/*
 * Records renderer calls with their arguments and replays them in order. Adding a command also
 * notes which arguments stand for a named variable, so a later write goes straight into the
 * recorded arguments and execute needs no lookup. Names are turned into keys by StateBlockManager,
 * which must therefore be started before a block or variable is made.
 */
#include "Objects/StateBlock/StateCommandBlock.h"

#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/Texture/MiscTextureManager.h"
#include "Util/Text.h"

#include <algorithm>

StateVariable::StateVariable(std::string_view name, StateVarType type)
    : type(type), name(name), key(StateBlockManager::i()->getVariableKey(name)),
      m_alternative(zeroStateValue(type).index()) {}

// The type is checked once for all uses, by variant alternative, so a Vector variable also takes a
// colour. A variable without uses still reports success.
bool StateVariable::write(const StateValue& value) const {
    if (!takes(value))
        return false;
    for (const Use& use : uses)
        use.value() = value;
    return true;
}

StateCommandBlock::StateCommandBlock(const rndTable* gl, std::string_view name) : m_gl(gl) {
    setName(name);
}

void StateCommandBlock::setName(std::string_view name) {
    m_name = name;
    m_nameKey = StateBlockManager::i()->getVariableKey(name);
}

void StateCommandBlock::addCommand(StateFuncID type, StateFunc entryPoint,
                                   const std::vector<StateParserVariable>& values) {
    addCommand({this, type, entryPoint, {}});
    // Each command has its own heap allocation, so this reference and the pointers kept in uses
    // stay valid while m_commands grows.
    StateCommand& command = *m_commands.back();
    for (const StateParserVariable& value : values) {
        if (!value.name.empty()) {
            if (!findVariable(value.name))
                addVariable(value.name, value.type);
            // The size before the push is the index that this value is about to get. For the
            // values ($a, 1, $a) the uses of $a are arguments 0 and 2. An index is kept because
            // the argument vector may reallocate as it grows.
            findVariable(value.name)->uses.push_back({&command, command.arguments.size()});
        }
        command.arguments.push_back(value.value);
    }
}

void StateCommandBlock::addCommand(StateCommand command) {
    m_commands.push_back(std::make_unique<StateCommand>(std::move(command)));
}

void StateCommandBlock::addVariable(std::string_view name, StateVarType type) {
    m_variables.emplace_back(name, type);
}

// The pointer is good only until the next addVariable, which may move the variables.
StateVariable* StateCommandBlock::findVariable(std::string_view name) {
    const auto found = std::ranges::find_if(
        m_variables, [&](const StateVariable& variable) { return strEqualNoCase(variable.name, name); });
    return found == m_variables.end() ? nullptr : &*found;
}

bool StateCommandBlock::setVariable(int index, const StateValue& value) {
    return index >= 0 && index < std::ssize(m_variables) && m_variables[index].write(value);
}

void StateCommandBlock::resetVariables() {
    const MiscTextureManager* textures = MiscTextureManager::i();
    const Texture* white =
        textures ? textures->getGeneratedTexture(MiscTextureManager::GeneratedTextures::White) : nullptr;
    for (const StateVariable& variable : m_variables) {
        for (const StateVariable::Use& use : variable.uses) {
            const Texture** texture = std::get_if<const Texture*>(&use.value());
            // A null texture stays null, and literals are never reached because only uses are
            // walked. Without a texture manager, white is null and the arguments are cleared.
            if (texture && *texture)
                *texture = white;
        }
    }
}

void StateCommandBlock::execute(const ExecuteFilter* filter) const {
    for (const auto& command : m_commands) {
        if (!filter || filter->accept(*command))
            executeStateCommand(*m_gl, *command);
    }
}
