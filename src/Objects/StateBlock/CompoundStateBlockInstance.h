#pragma once

#include "Objects/StateBlock/CompoundStateBlock.h"
#include "Objects/StateBlock/StateVariableInstance.h"

/// What one object owns of a shader: its values for the variables, and which passes it draws.
class CompoundStateBlockInstance {
public:
    /// The block must outlive the instance.
    explicit CompoundStateBlockInstance(CompoundStateBlock* block);

    CompoundStateBlock* getBlock() const { return m_block; }
    StateVariableInstance& getVariables() { return m_variables; }
    const StateVariableInstance& getVariables() const { return m_variables; }

    // A pass number of 32 or more throws std::out_of_range.
    const CompoundStateBlock::BlockMask& getBlockMask() const { return m_blockMask; }
    bool isBlockActive(unsigned i) const { return m_blockMask.test(i); }
    void setBlockActive(unsigned i, bool active) { m_blockMask.set(i, active); }

private:
    CompoundStateBlock* m_block;
    StateVariableInstance m_variables;
    CompoundStateBlock::BlockMask m_blockMask;
};
