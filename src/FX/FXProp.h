#pragma once

#include "FX/FXVar.h"

#include <functional>
#include <optional>
#include <string_view>

struct FXPropInfo {
    std::string name;
    std::string help;
    FXVar value;
};

// What a property accepts. For a curve the test applies to the value of each key.
struct FXPropPredUnchecked {
    bool operator()(const auto&) const { return true; }
};
struct FXPropPredLimit {
    float min = 0.0f;
    float max = 0.0f;
    bool operator()(auto value) const { return static_cast<float>(value) >= min && static_cast<float>(value) <= max; }
};
struct FXPropPredVolume {
    bool operator()(const vector3& size) const { return size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f; }
};

/// Lets definition files and tools reach the fields of an effect type by name. It points into its owner.
class FXPropertyTable {
public:
    FXPropertyTable() = default;
    FXPropertyTable(const FXPropertyTable&) = delete;
    FXPropertyTable& operator=(const FXPropertyTable&) = delete;

    std::vector<FXPropInfo> listProperties() const;
    std::optional<FXPropInfo> getPropertyInfo(std::size_t index) const;
    std::optional<FXVar> getProperty(std::string_view name) const;
    /// False, with nothing changed, for an unknown name and for a value of another type or outside the limits.
    /// A path to a definition file becomes the bare name of its effect.
    bool setProperty(std::string_view name, FXVar value);

protected:
    ~FXPropertyTable() = default;

    template <class T, class Predicate = FXPropPredUnchecked>
    void addProperty(const char* name, T& field, Predicate predicate = {}, const char* help = "") {
        m_properties.push_back({name, help, [&field] { return FXVar(field); },
                                [&field, predicate](const FXVar& value) {
                                    const T* typed = std::get_if<T>(&value);
                                    if (!typed || !passes(*typed, predicate))
                                        return false;
                                    field = *typed;
                                    return true;
                                }});
    }
    template <class T>
    void addProperty(const char* name, T& field, float min, float max, const char* help = "") {
        addProperty(name, field, FXPropPredLimit{min, max}, help);
    }

private:
    struct FXProp {
        const char* name;
        const char* help;
        std::function<FXVar()> getValue;
        std::function<bool(const FXVar&)> setValue;
    };

    static bool passes(const auto& value, const auto& predicate) { return predicate(value); }
    template <class T>
    static bool passes(const FXTimeArray<T>& curve, const auto& predicate) {
        return !curve.keys.empty() && std::ranges::all_of(curve.keys, predicate, &FXTimeArray<T>::Key::value);
    }
    const FXProp* find(std::string_view name) const;

    std::vector<FXProp> m_properties;
};
