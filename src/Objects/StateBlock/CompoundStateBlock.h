#pragma once

#include "Objects/StateBlock/StateCommandBlock.h"
#include "Objects/StateBlock/StateVariableInstance.h"

#include <bitset>
#include <memory>
#include <string>
#include <vector>

/// A shader: an ordered list of passes, each with the inverse block that undoes it. StateBlockManager owns them all.
///
/// To draw with one, for each pass: write the object's values, execute getBlock(i), draw, execute getInvBlock(i).
/// The commands are shared by all who draw with the block, so writing values counts as drawing and not as a change.
class CompoundStateBlock {
public:
    static constexpr std::size_t kMaxPasses = 32;
    using BlockMask = std::bitset<kMaxPasses>;
    using BlockList = std::vector<std::shared_ptr<StateCommandBlock>>;

    /// Chooses what executeVariables() writes and runs.
    class ExecuteVarFilter {
    public:
        virtual bool acceptVariable(const StateVariableInstance::Var& variable) const = 0;
        virtual bool acceptCommand(const StateCommand& command) const = 0;

    protected:
        ~ExecuteVarFilter() = default;
    };

    explicit CompoundStateBlock(const rndTable* gl, std::string_view name = {});
    CompoundStateBlock(const CompoundStateBlock&) = delete;
    CompoundStateBlock& operator=(const CompoundStateBlock&) = delete;

    void setName(std::string_view name);
    const std::string& getName() const { return m_name; }
    std::uint32_t getNameKey() const { return m_nameKey; }

    /// Adds a pass and merges its variables, by name, with those of the others. Throws std::out_of_range when full.
    void appendStateBlock(std::shared_ptr<StateCommandBlock> block, bool active);

    // While the manager has an override block, these three answer for that block.
    int getNumBlocks() const;
    const std::shared_ptr<StateCommandBlock>& getBlock(int i) const;
    const std::shared_ptr<StateCommandBlock>& getInvBlock(int i) const;

    const BlockList& getBlocks() const { return m_blocks; }
    const BlockList& getInvBlocks() const { return m_inverseBlocks; }
    BlockList& getInvBlocks() { return m_inverseBlocks; }

    /// The passes that a new instance draws.
    const BlockMask& getBlockMask() const { return m_blockMask; }
    bool isBlockActive(unsigned i) const { return m_blockMask.test(i); }

    /// Calls draw() once between each pass and its inverse, whatever the mask says.
    template <class Draw>
    void forEachPass(Draw&& draw) const {
        for (int i = 0; i < getNumBlocks(); ++i) {
            getBlock(i)->execute();
            draw();
            getInvBlock(i)->execute();
        }
    }

    // The variables of all passes, in the order they first appear. Names match without regard to case.
    unsigned getNumVariables() const { return static_cast<unsigned>(m_variables.size()); }
    bool hasVariables() const { return !m_variables.empty(); }
    const StateVariable* getVariable(unsigned i) const { return &m_variables[i]; }
    const StateVariable* findVariable(std::uint32_t key) const;
    const StateVariable* findVariable(std::string_view name) const;
    int findVariableIndex(std::uint32_t key) const;
    int findVariableIndex(std::string_view name) const;

    // Static variables are those that a model must supply.
    void setStaticVariables(std::vector<std::string> names) { m_staticVariables = std::move(names); }
    unsigned getNumStaticVariables() const { return static_cast<unsigned>(m_staticVariables.size()); }
    const char* getStaticVariable(unsigned i) const { return m_staticVariables[i].c_str(); }
    bool findStaticVariable(std::string_view name, unsigned& index) const;

    /// Writes one value into every pass; false for a wrong index or type.
    bool setVariable(int index, const StateValue& value) const;
    /// Writes an object's values into the commands and runs nothing.
    void setVariables(const StateVariableInstance& values) const;
    /// Writes an object's values and runs each command as it is written.
    void executeVariables(const StateVariableInstance& values, const ExecuteVarFilter* filter = nullptr) const;

private:
    const CompoundStateBlock& drawnBlock() const;
    const StateVariable* variableAt(int index) const;

    const rndTable* m_gl;
    std::string m_name;
    std::uint32_t m_nameKey = 0;
    BlockList m_blocks;
    BlockList m_inverseBlocks;
    BlockMask m_blockMask = BlockMask().set();
    std::vector<StateVariable> m_variables;
    std::vector<std::string> m_staticVariables;
};
