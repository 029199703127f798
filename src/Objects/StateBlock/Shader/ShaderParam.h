// A named value that a shader script declares, and the pass fields that follow it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

class Texture;

/// Binding a field copies the value into it at once; later values reach the fields at `updateInstances`. A field
/// binds only to a parameter of its own type, so a number never lands in a texture field or the other way round.
class ShaderParam {
public:
    enum class Type : std::int32_t { Long = 0, Float = 1, Texture = 2 };  // the words "long", "float", "texture"
    using Value = std::variant<std::int32_t, float, Texture*>;
    using Destination = std::variant<std::int32_t*, float*, Texture**>;

    /// The value starts at zero of the type.
    ShaderParam(Type type, std::string name);

    Type getType() const { return m_type; }
    const std::string& getName() const { return m_name; }
    const Value& getValue() const { return m_value; }
    /// False, changing nothing, for a value of another type.
    bool setValue(const Value& value);

    /// False, binding nothing, for a field of another type.
    bool addInstance(Destination destination);
    void updateInstances() const;
    std::span<const Destination> getInstances() const { return m_instances; }
    int getNumInstances() const { return static_cast<int>(m_instances.size()); }
    void clearInstances() { m_instances.clear(); }

private:
    static constexpr std::size_t kLongestName = 63;

    Type m_type;
    std::string m_name;
    Value m_value;
    std::vector<Destination> m_instances;
};

using ShaderParamList = std::vector<ShaderParam*>;

/// The first parameter of exactly that name.
ShaderParam* findParam(std::span<ShaderParam* const> params, std::string_view name);
