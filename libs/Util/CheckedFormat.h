// printf-style substitution for formats that come from data, which printf itself must never see.
//
// The usual conversions, flags, widths and precisions work, and "%2$s" picks an argument by position, for languages
// that order words differently. Size prefixes are ignored, as the arguments know their own types. No format is an
// error: a number under "%s" is printed, a text under "%d" is inserted, and a conversion that is unknown or has no
// argument stays as it is written.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

/// One argument of a checked format. It borrows texts.
struct FormatArg {
    FormatArg(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
    FormatArg(std::floating_point auto number) : value(static_cast<double>(number)) {}
    FormatArg(const std::convertible_to<std::string_view> auto& text) : value(std::string_view(text)) {}
    FormatArg(const std::convertible_to<std::u16string_view> auto& text) : value(std::u16string_view(text)) {}

    std::variant<std::int64_t, double, std::string_view, std::u16string_view> value;
};

std::string formatCheckedList(std::string_view format, std::span<const FormatArg> arguments);
std::u16string formatCheckedList(std::u16string_view format, std::span<const FormatArg> arguments);

template <class... Arguments>
std::string formatChecked(std::string_view format, const Arguments&... arguments) {
    return formatCheckedList(format, std::initializer_list<FormatArg>{FormatArg(arguments)...});
}

template <class... Arguments>
std::u16string formatChecked(std::u16string_view format, const Arguments&... arguments) {
    return formatCheckedList(format, std::initializer_list<FormatArg>{FormatArg(arguments)...});
}
