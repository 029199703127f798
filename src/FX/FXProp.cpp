/*
 * Looks up properties by name or index and reads or writes the owner's fields through the
 * functions that addProperty() stored.
 */
#include "FX/FXProp.h"

#include "Util/Text.h"

namespace {

// "art\fx\Ring.LUA" becomes "Ring". Text without the extension keeps its folders and only has its
// slashes turned.
void normaliseName(std::string& text) {
    std::ranges::replace(text, '\\', '/');
    constexpr std::string_view extension = ".lua";
    if (!endsWithNoCase(text, extension))
        return;
    text.resize(text.size() - extension.size());
    if (const std::size_t slash = text.rfind('/'); slash != std::string::npos)
        text.erase(0, slash + 1);
}

}  // namespace

std::vector<FXPropInfo> FXPropertyTable::listProperties() const {
    std::vector<FXPropInfo> list;
    // The size of the list so far is the next index, and the first one past the table ends the
    // loop.
    while (std::optional<FXPropInfo> info = getPropertyInfo(list.size()))
        list.push_back(std::move(*info));
    return list;
}

std::optional<FXPropInfo> FXPropertyTable::getPropertyInfo(std::size_t index) const {
    if (index >= m_properties.size())
        return std::nullopt;
    const FXProp& property = m_properties[index];
    return FXPropInfo{property.name, property.help, property.getValue()};
}

std::optional<FXVar> FXPropertyTable::getProperty(std::string_view name) const {
    const FXProp* property = find(name);
    return property ? std::optional(property->getValue()) : std::nullopt;
}

bool FXPropertyTable::setProperty(std::string_view name, FXVar value) {
    // Applies to every string value, whatever the property is for.
    if (std::string* text = std::get_if<std::string>(&value))
        normaliseName(*text);
    const FXProp* property = find(name);
    return property && property->setValue(value);
}

const FXPropertyTable::FXProp* FXPropertyTable::find(std::string_view name) const {
    // Names must match in case too, and the first of two equal ones wins.
    const auto found = std::ranges::find_if(m_properties, [name](const FXProp& each) { return each.name == name; });
    return found == m_properties.end() ? nullptr : &*found;
}
