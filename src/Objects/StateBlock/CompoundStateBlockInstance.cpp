/*
 * Gives an object its own pass mask and variables, taken from the block as it stands at
 * construction.
 */
#include "Objects/StateBlock/CompoundStateBlockInstance.h"

CompoundStateBlockInstance::CompoundStateBlockInstance(CompoundStateBlock* block)
    : m_block(block), m_blockMask(block->getBlockMask()) {
    for (unsigned i = 0; i < block->getNumVariables(); ++i)
        m_variables.addVariable(block->getVariable(i)->name, block->getVariable(i)->type);
}
