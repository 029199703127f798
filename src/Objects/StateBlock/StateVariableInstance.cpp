/*
 * Keeps one object's variable values in a flat list, addressed by position or by name key. The
 * setters all end in setVariableData, which checks position and type and, for a texture, refreshes
 * the handle and the checksum over all handles. Bytes from a mesh file are first decoded into a
 * StateValue and then take the same path.
 */
#include "Objects/StateBlock/StateVariableInstance.h"

#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/Texture/Texture.h"
#include "Orvask/CRC.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// Surplus bytes are ignored and absent ones stay zero: the two bytes 01 02 read as a 32-bit
// integer give 0x0201, or 513. The bytes are reinterpreted in native order, hence the
// little-endian assertion.
template <class T>
T decode(std::span<const std::uint8_t> bytes) {
    static_assert(std::endian::native == std::endian::little);
    std::array<std::uint8_t, sizeof(T)> padded{};
    std::ranges::copy(bytes.first(std::min(bytes.size(), padded.size())), padded.begin());
    return std::bit_cast<T>(padded);
}

StateValue decodeValue(StateVarType type, std::span<const std::uint8_t> bytes) {
    switch (type) {
    // Read as a byte and compared, since a bool may not hold a bit pattern other than those of
    // false and true.
    case StateVarType::Bool: return decode<std::uint8_t>(bytes) != 0;
    case StateVarType::Float: return decode<float>(bytes);
    case StateVarType::Int: return decode<std::uint32_t>(bytes);
    case StateVarType::Vector:
    case StateVarType::Colour: return decode<vector4>(bytes);
    case StateVarType::Matrix: return decode<matrix4>(bytes);
    case StateVarType::Texture: break;
    }
    return zeroStateValue(type);
}

}  // namespace

// Positions follow the order of the calls and never change, as nothing is removed. That keeps
// blockIndex equal to the index in m_variables, which the setters rely on.
int StateVariableInstance::addVariable(std::string_view name, StateVarType type) {
    const std::uint32_t key = StateBlockManager::i()->getVariableKey(name);
    if (m_variables.size() == kMaxVariables || findVariable(key) >= 0)
        return -1;
    const int position = static_cast<int>(m_variables.size());
    m_variables.push_back({key, type, position, zeroStateValue(type)});
    return position;
}

int StateVariableInstance::findVariable(std::uint32_t key) const {
    for (const Var& variable : m_variables) {
        if (variable.key == key)
            return variable.blockIndex;
    }
    return -1;
}

int StateVariableInstance::findVariable(std::string_view name) const {
    return findVariable(StateBlockManager::i()->getVariableKey(name));
}

bool StateVariableInstance::setVariable(std::string_view name, const StateValue& value) {
    return setVariableData(findVariable(name), value);
}

// Callers pass the result of findVariable unchecked; its -1 for an unknown name is refused here.
// Types are compared by variant alternative, so a Vector and a Colour accept each other's values.
bool StateVariableInstance::setVariableData(int i, const StateValue& value) {
    if (i < 0 || i >= std::ssize(m_variables) || m_variables[i].value.index() != value.index())
        return false;
    m_variables[i].value = value;
    if (const auto* texture = std::get_if<const Texture*>(&value)) {
        m_variables[i].textureID = *texture ? (*texture)->getHandle() : 0;
        updateTextureCRC();
    }
    return true;
}

bool StateVariableInstance::setStoredValue(int i, std::span<const std::uint8_t> bytes) {
    if (i < 0 || i >= std::ssize(m_variables))
        return false;
    Var& variable = m_variables[i];
    // The index is kept apart because the decoded value of a texture is always null, which also
    // sets its handle to 0.
    if (variable.type == StateVarType::Texture)
        variable.textureIndex = decode<std::int32_t>(bytes);
    return setVariableData(i, decodeValue(variable.type, bytes));
}

void StateVariableInstance::copyValuesFrom(const StateVariableInstance& other) {
    for (std::size_t i = 0; i < std::min(m_variables.size(), other.m_variables.size()); ++i) {
        // Keys are not compared, so both sets should list their variables in the same order. The
        // textureIndex follows only when the value was accepted, because setVariableData leaves it
        // alone.
        if (setVariableData(static_cast<int>(i), other.m_variables[i].value))
            m_variables[i].textureIndex = other.m_variables[i].textureIndex;
    }
}

void StateVariableInstance::updateTextureCRC() {
    CRC crc;
    for (const Var& variable : m_variables) {
        // A null texture still contributes its handle of 0, so the handles 0, 5 and 5, 0 feed
        // different bytes to the checksum.
        if (variable.type == StateVarType::Texture)
            crc.AddValues(&variable.textureID, sizeof variable.textureID);
    }
    m_textureCRC = crc.GetCRC();
}
