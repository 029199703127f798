/*
 * Reads an effect definition, a style and a list of typed properties, from a Lua file and writes
 * it back. The type name of a property selects the alternative of FXVar, and readValue() and
 * writeValue() then choose the layout from the C++ type at compile time, so the two must change
 * together. Reading is all or nothing: one bad property rejects the whole file.
 */
#include "FX/FXFile.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"

#include <array>

namespace {

// The position of a name is the value of its FXStyle, as read() casts one to the other, so the
// order must match the enum.
constexpr std::array<std::string_view, 9> kStyleNames = {"STYLE_SPRAY", "STYLE_RING",       "STYLE_BEAM",
                                                         "STYLE_TRAIL", "STYLE_COMBO",      "STYLE_CONDITIONAL",
                                                         "STYLE_LIGHT", "STYLE_HYPERSPACE", "STYLE_LENSFLARE"};
// Ordered like the alternatives of FXVar. The compiler checks the count but not the order, and a
// swapped pair would read values as the wrong type.
constexpr std::array<std::string_view, std::variant_size_v<FXVar>> kVarTypeNames = {"VARTYPE_FLOAT",
                                                                                    "VARTYPE_BOOL",
                                                                                    "VARTYPE_INT",
                                                                                    "VARTYPE_VECTOR3",
                                                                                    "VARTYPE_STRING",
                                                                                    "VARTYPE_COLOUR",
                                                                                    "VARTYPE_ARRAY_FLOAT",
                                                                                    "VARTYPE_ARRAY_VECTOR3",
                                                                                    "VARTYPE_ARRAY_COLOUR",
                                                                                    "VARTYPE_ARRAY_TIMEFLOAT",
                                                                                    "VARTYPE_ARRAY_TIMEVECTOR3",
                                                                                    "VARTYPE_ARRAY_TIMECOLOUR"};

using Numbers = std::span<const float>;

// Vectors, colours and the keys of their curves are arrays of an exact length.

bool fromNumbers(Numbers n, vector3& out) {
    if (n.size() == 3)
        out = {n[0], n[1], n[2]};
    return n.size() == 3;
}

bool fromNumbers(Numbers n, vector4& out) {
    if (n.size() != 4)
        return false;
    out = {n[0], n[1], n[2], n[3]};
    // Components outside 0 to 1 are pulled into range, not rejected.
    out.clampComponents(0.0f, 1.0f);
    return true;
}

// A key is its time followed by its value, so a vector3 key takes exactly 4 numbers and a vector4
// key 5. The rest after the time goes to the overloads above, which check the length.
bool fromNumbers(Numbers n, auto& key) {
    if (n.empty())
        return false;
    key.time = n[0];
    return fromNumbers(n.subspan(1), key.value);
}

std::vector<float> toNumbers(const vector3& v) {
    return {v.x, v.y, v.z};
}

std::vector<float> toNumbers(const vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

std::vector<float> toNumbers(const auto& key) {
    std::vector<float> numbers = toNumbers(key.value);
    numbers.insert(numbers.begin(), key.time);
    return numbers;
}

bool readArray(Scriptory& lua, const LuaKey& key, auto& out) {
    std::vector<float> numbers;
    return lua.Get(key, numbers) && fromNumbers(numbers, out);
}

// Numbers are padded to two digits: entry_00, entry_07, entry_12.
std::string entryKey(std::size_t index) {
    return strFormat("entry_%02zu", index);
}

template <class T>
constexpr bool kIsVector = std::is_same_v<T, vector3> || std::is_same_v<T, vector4>;
template <class T>
constexpr bool kIsPlain =
    std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<float>>;

template <class T>
bool readValue(Scriptory& lua, T& out) {
    if constexpr (kIsPlain<T>) {
        return lua.Get("value", out);
    } else if constexpr (kIsVector<T>) {
        return readArray(lua, "value", out);
    } else if constexpr (std::is_same_v<T, FXFloatCurve>) {
        // A float curve is one flat array of time and value pairs: {0, 1, 0.5, 2} becomes the keys
        // (0, 1) and (0.5, 2). An odd number at the end has no partner and is ignored.
        std::vector<float> numbers;
        if (!lua.Get("value", numbers))
            return false;
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
            out.keys.push_back({numbers[i], numbers[i + 1]});
        return true;
    } else if constexpr (requires { out.keys; }) {
        // Other curves are read as their list of keys, by the last branch. The float curve also
        // has keys, so its own branch must stay ahead of this one.
        return readValue(lua, out.keys);
    } else {
        const auto entries = lua.Enter("value");
        // The size of the list is the next index to look for, so reading ends at the first gap:
        // with entry_00 and entry_02 only the first is read.
        while (lua.DoesExist(entryKey(out.size()))) {
            // Made before emplace_back(), which would raise the size and with it the index.
            const std::string key = entryKey(out.size());
            if (!readArray(lua, key, out.emplace_back()))
                return false;
        }
        return static_cast<bool>(entries);
    }
}

template <class T>
void writeValue(Scriptory& lua, const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        lua.SetNumber("value", value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        lua.SetString("value", value);
    } else if constexpr (kIsPlain<T>) {
        lua.SetNumberArray("value", Numbers(value));
    } else if constexpr (kIsVector<T>) {
        writeValue(lua, toNumbers(value));
    } else if constexpr (std::is_same_v<T, FXFloatCurve>) {
        std::vector<float> numbers;
        for (const auto& key : value.keys)
            numbers.insert(numbers.end(), {key.time, key.value});
        // Goes back in as a plain array of numbers, the flat layout that readValue() expects.
        writeValue(lua, numbers);
    } else if constexpr (requires { value.keys; }) {
        writeValue(lua, value.keys);
    } else {
        const auto entries = lua.EnterOrCreate("value");
        for (std::size_t i = 0; i < value.size(); ++i)
            lua.SetNumberArray(entryKey(i), Numbers(toNumbers(value[i])));
    }
}

/// An empty value of the type with that name.
template <std::size_t Index = 0>
std::optional<FXVar> makeVar(std::string_view typeName) {
    // Tries the names one by one through recursion at compile time, as an alternative can only be
    // chosen by a constant index. Past the last name the type is unknown.
    if constexpr (Index == kVarTypeNames.size())
        return std::nullopt;
    else
        return typeName == kVarTypeNames[Index] ? FXVar(std::in_place_index<Index>) : makeVar<Index + 1>(typeName);
}

std::optional<FXPropInfo> readProperty(Scriptory& lua) {
    std::string name;
    std::optional<FXVar> value = makeVar(lua.GetOr("type", ""));
    // The value is tested before std::visit() dereferences it. The visit then fills the
    // alternative that makeVar() chose.
    if (!lua.Get("name", name) || !value || !std::visit([&](auto& out) { return readValue(lua, out); }, *value))
        return std::nullopt;
    return FXPropInfo{std::move(name), {}, std::move(*value)};
}

}  // namespace

std::optional<FXFile::Definition> FXFile::read(std::string_view path) {
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile(path))
        return std::nullopt;
    const auto fx = lua.Enter("fx");
    const auto style = std::ranges::find(kStyleNames, lua.GetOr("style", ""));
    if (style == kStyleNames.end())
        return std::nullopt;
    // The table is optional, but if present it must hold timeStart as numbers. They serve only as
    // a check and are not kept. The scope ends before the properties are entered, which lie beside
    // this table and not in it.
    if (std::vector<float> times; lua.GetType("frames") == LuaType::Table) {
        const auto frames = lua.Enter("frames");
        if (!lua.Get("timeStart", times))
            return std::nullopt;
    }
    const auto properties = lua.Enter("properties");
    if (!properties)
        return std::nullopt;

    Definition definition{static_cast<FXStyle>(style - kStyleNames.begin()), {}};
    // Properties are taken under whatever key they have; their names come from inside the tables.
    for (const Scriptory::Entry& entry : lua.Entries()) {
        const auto table = lua.Enter(entry.key);
        std::optional<FXPropInfo> property = readProperty(lua);
        if (!property)
            return std::nullopt;
        definition.properties.push_back(std::move(*property));
    }
    return definition;
}

bool FXFile::write(std::string_view path, const Definition& definition) {
    Scriptory lua{{}, Scriptory::DataBudget};
    {
        // The block closes the nested tables before saving, as SaveVar() names fx from the top
        // level.
        const auto fx = lua.EnterOrCreate("fx");
        lua.SetString("style", styleName(definition.style));
        const auto properties = lua.EnterOrCreate("properties");
        int index = 0;
        for (const FXPropInfo& property : definition.properties) {
            // Keys are numbered in list order, property_00, property_01 and so on.
            const auto table = lua.EnterOrCreate(strFormat("property_%02d", index++));
            lua.SetString("name", property.name);
            lua.SetString("type", varTypeName(property.value));
            std::visit([&](const auto& value) { writeValue(lua, value); }, property.value);
        }
    }
    return lua.StartSave(path) && lua.SaveVar("fx") && lua.EndSave();
}

std::string_view FXFile::styleName(FXStyle style) {
    const auto index = static_cast<std::size_t>(style);
    // A style outside the table gives an empty name.
    return index < kStyleNames.size() ? kStyleNames[index] : std::string_view();
}

std::string_view FXFile::varTypeName(const FXVar& value) {
    return kVarTypeNames[value.index()];
}
