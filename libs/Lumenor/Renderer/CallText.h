#pragma once

// Writes a call of a table entry as text, for the call log.

#include "Lumenor/RenderTypes.h"
#include "Math/Vector.h"
#include "Util/Text.h"

#include <string>
#include <type_traits>

/// Numbers and codes come out in decimal, and what has no short form as "_".
template <class T>
std::string argumentText(const T& value) {
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        return std::to_string(static_cast<long long>(value));
    else if constexpr (std::is_same_v<T, float>)
        return formatNumber(value);
    else if constexpr (std::is_same_v<T, const char*>)
        return value ? value : "";
    else if constexpr (std::is_same_v<T, vector4>)
        return '{' + formatNumber(value.x) + ", " + formatNumber(value.y) + ", " + formatNumber(value.z) + ", " +
               formatNumber(value.w) + '}';
    else if constexpr (std::is_same_v<T, PixelRect>)
        return strFormat("{%d, %d, %d, %d}", value.x, value.y, value.width, value.height);
    else
        return "_";
}

template <class... Arguments>
std::string callText(const char* name, const Arguments&... arguments) {
    std::string text = std::string(name) + '(';
    [[maybe_unused]] const char* separator = "";
    ((text += separator + argumentText(arguments), separator = ", "), ...);
    return text + ')';
}
