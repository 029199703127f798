#pragma once

#include "Objects/StateBlock/StateValue.h"

#include <span>
#include <string_view>
#include <vector>

/// One drawn object's values for the variables of a compound state block: its textures, colours and weights.
///
/// Values start as zero. A lookup that finds nothing, or a value of the wrong type, gives false or -1 and changes
/// nothing. Keys come from StateBlockManager::getVariableKey.
class StateVariableInstance {
public:
    static constexpr std::size_t kMaxVariables = 24;

    struct Var {
        std::uint32_t key = 0;
        StateVarType type = StateVarType::Bool;
        int blockIndex = 0;  // the variable's position in the compound block
        StateValue value;
        int textureIndex = -1;        // as a mesh file gave it: a position in that file's texture list
        std::uint32_t textureID = 0;  // the texture's handle in the renderer, for the checksum
    };

    /// The new variable's position; -1 when the name is taken or the set is full.
    int addVariable(std::string_view name, StateVarType type);

    int findVariable(std::uint32_t key) const;
    int findVariable(std::string_view name) const;
    unsigned getNumVariables() const { return static_cast<unsigned>(m_variables.size()); }
    const Var& getVariables(unsigned i) const { return m_variables[i]; }
    std::span<const Var> getVariables() const { return m_variables; }

    /// Equal for two sets that hold the same textures in the same order; 0 for a set without texture variables.
    std::uint32_t getTextureCRC() const { return m_textureCRC; }

    /// T is one of the alternatives of StateValue. A colour can be written but not read back.
    template <class T>
    bool getVariable(std::uint32_t key, T& out) const {
        const int i = findVariable(key);
        if (i < 0 || m_variables[i].type == StateVarType::Colour || !std::holds_alternative<T>(m_variables[i].value))
            return false;
        out = std::get<T>(m_variables[i].value);
        return true;
    }

    bool setVariable(std::uint32_t key, const StateValue& value) { return setVariableData(findVariable(key), value); }
    bool setVariable(std::string_view name, const StateValue& value);
    /// By position.
    bool setVariableData(int i, const StateValue& value);

    /// Sets a variable from the little-endian bytes that a mesh file stores for it; missing bytes count as zero. A
    /// texture variable gets its textureIndex and no texture: the loader sets that once it has read the textures.
    bool setStoredValue(int i, std::span<const std::uint8_t> bytes);

    /// Takes the other set's values position by position, wherever the types agree.
    void copyValuesFrom(const StateVariableInstance& other);

private:
    void updateTextureCRC();

    std::vector<Var> m_variables;
    std::uint32_t m_textureCRC = 0;
};
