/*
 * Stores a typed value and copies it into every field bound to it. The constructor picks the
 * variant's alternative from the type, and setValue and addInstance refuse any other, so the
 * std::get calls cannot meet a wrong one.
 */
#include "Objects/StateBlock/Shader/ShaderParam.h"

namespace {

ShaderParam::Value zeroOf(ShaderParam::Type type) {
    switch (type) {
    case ShaderParam::Type::Long: return std::int32_t{0};
    case ShaderParam::Type::Float: return 0.0f;
    case ShaderParam::Type::Texture: return static_cast<Texture*>(nullptr);
    }
    return std::int32_t{0};
}

}  // namespace

ShaderParam::ShaderParam(Type type, std::string name) : m_type(type), m_name(std::move(name)), m_value(zeroOf(type)) {
    if (m_name.size() > kLongestName)
        m_name.resize(kLongestName);
}

bool ShaderParam::setValue(const Value& value) {
    // Value and Destination list their types in the same order, so equal indices mean matching
    // types.
    if (value.index() != m_value.index())
        return false;
    m_value = value;
    return true;
}

bool ShaderParam::addInstance(Destination destination) {
    if (destination.index() != m_value.index())
        return false;
    m_instances.push_back(destination);
    // The field's pointer type selects the alternative: a float* reads the float.
    std::visit([&](auto* field) { *field = std::get<std::remove_pointer_t<decltype(field)>>(m_value); }, destination);
    return true;
}

void ShaderParam::updateInstances() const {
    // Writes through plain pointers, so the bound fields must still exist.
    for (const Destination& destination : m_instances)
        std::visit([&](auto* field) { *field = std::get<std::remove_pointer_t<decltype(field)>>(m_value); },
                   destination);
}

ShaderParam* findParam(std::span<ShaderParam* const> params, std::string_view name) {
    for (ShaderParam* param : params) {
        if (param->getName() == name)
            return param;
    }
    return nullptr;
}
