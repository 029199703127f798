/*
 * Merges the variables of several passes into one list, so that a value given once reaches the
 * commands that use it in every pass. appendStateBlock() builds the list, and a
 * StateVariableInstance supplies values with indices into it; setVariables() only writes them,
 * while executeVariables() also runs the commands. The numbered pass accessors may answer for the
 * manager's override block, but the variable methods always work on this block's own list.
 */
#include "Objects/StateBlock/CompoundStateBlock.h"

#include "Objects/StateBlock/StateBlockManager.h"
#include "Util/Text.h"

#include <algorithm>
#include <stdexcept>

namespace {

template <class Predicate>
int indexOf(const std::vector<StateVariable>& variables, Predicate matches) {
    const auto found = std::ranges::find_if(variables, matches);
    return found == variables.end() ? -1 : static_cast<int>(found - variables.begin());
}

}  // namespace

CompoundStateBlock::CompoundStateBlock(const rndTable* gl, std::string_view name) : m_gl(gl) {
    setName(name);
}

void CompoundStateBlock::setName(std::string_view name) {
    m_name = name;
    // The key is looked up again with each change of name so that the two agree. The manager must
    // therefore exist before a block is constructed.
    m_nameKey = StateBlockManager::i()->getVariableKey(name);
}

void CompoundStateBlock::appendStateBlock(std::shared_ptr<StateCommandBlock> block, bool active) {
    // Checked before anything changes, so a full block is left as it was. The bitset's operator[]
    // would not check the position itself.
    if (m_blocks.size() == kMaxPasses)
        throw std::out_of_range("invalid bitset<N> position");
    m_blockMask[m_blocks.size()] = active;

    for (const StateVariable& variable : block->getVariables()) {
        // If pass 0 has "a" and "b" and pass 1 has "B" and "c", the list becomes a, b, c, and b
        // holds the uses of both passes. The first appearance decides name, key and type.
        // Variables are only added at the end, so indices already handed out stay valid.
        const int index = findVariableIndex(variable.name);
        if (index < 0) {
            m_variables.push_back(variable);
        } else {
            auto& uses = m_variables[index].uses;
            uses.insert(uses.end(), variable.uses.begin(), variable.uses.end());
        }
    }
    m_blocks.push_back(std::move(block));
}

// The override is looked up on every call, so it must not change between getBlock() and
// getInvBlock() of one pass. An override is read directly and is not itself overridden.
const CompoundStateBlock& CompoundStateBlock::drawnBlock() const {
    const CompoundStateBlock* overrideBlock = StateBlockManager::i()->getOverrideBlock();
    return overrideBlock ? *overrideBlock : *this;
}

int CompoundStateBlock::getNumBlocks() const {
    return static_cast<int>(drawnBlock().m_blocks.size());
}

const std::shared_ptr<StateCommandBlock>& CompoundStateBlock::getBlock(int i) const {
    return drawnBlock().m_blocks[i];
}

const std::shared_ptr<StateCommandBlock>& CompoundStateBlock::getInvBlock(int i) const {
    // The inverse list is filled separately, through getInvBlocks(), and must have an entry for
    // `i`; the index is not checked.
    return drawnBlock().m_inverseBlocks[i];
}

const StateVariable* CompoundStateBlock::variableAt(int index) const {
    // Turns the -1 of a failed search into null, so lookups can be passed straight in.
    return index >= 0 && index < std::ssize(m_variables) ? &m_variables[index] : nullptr;
}

const StateVariable* CompoundStateBlock::findVariable(std::uint32_t key) const {
    return variableAt(findVariableIndex(key));
}

const StateVariable* CompoundStateBlock::findVariable(std::string_view name) const {
    return variableAt(findVariableIndex(name));
}

int CompoundStateBlock::findVariableIndex(std::uint32_t key) const {
    return indexOf(m_variables, [&](const StateVariable& variable) { return variable.key == key; });
}

int CompoundStateBlock::findVariableIndex(std::string_view name) const {
    return indexOf(m_variables, [&](const StateVariable& variable) { return strEqualNoCase(variable.name, name); });
}

bool CompoundStateBlock::findStaticVariable(std::string_view name, unsigned& index) const {
    // The caller's `index` is the loop counter: after a miss it equals the number of static
    // variables.
    for (index = 0; index < m_staticVariables.size(); ++index) {
        if (strEqualNoCase(m_staticVariables[index], name))
            return true;
    }
    return false;
}

bool CompoundStateBlock::setVariable(int index, const StateValue& value) const {
    const StateVariable* variable = variableAt(index);
    return variable && variable->write(value);
}

void CompoundStateBlock::setVariables(const StateVariableInstance& values) const {
    // The result is ignored on purpose of the loop: a record with a wrong index or type is skipped
    // and the others are still written.
    for (const StateVariableInstance::Var& record : values.getVariables())
        setVariable(record.blockIndex, record.value);
}

void CompoundStateBlock::executeVariables(const StateVariableInstance& values, const ExecuteVarFilter* filter) const {
    for (const StateVariableInstance::Var& record : values.getVariables()) {
        if (filter && !filter->acceptVariable(record))
            continue;
        const StateVariable* variable = variableAt(record.blockIndex);
        // The type is checked here because the assignment below bypasses StateVariable::write().
        if (!variable || !variable->takes(record.value))
            continue;
        for (const StateVariable::Use& use : variable->uses) {
            // Asked before the write, so a refused command keeps its old value as well as not
            // running.
            if (filter && !filter->acceptCommand(*use.command))
                continue;
            // The command carries its own value, so it has to be stored before the command runs.
            use.value() = record.value;
            executeStateCommand(*m_gl, *use.command);
        }
    }
}
