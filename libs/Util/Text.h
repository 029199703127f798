// Narrow text. Case means ASCII case, and nothing here depends on the locale.
#pragma once

#include "Debug/Debug.h"  // strFormat

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isAsciiLetter(char c) {
    return asciiLower(c) >= 'a' && asciiLower(c) <= 'z';
}
constexpr bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

bool strEqualNoCase(std::string_view a, std::string_view b);
/// Negative, zero or positive as a sorts before, with or after b, both in lower case.
int strCompareNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);
bool containsNoCase(std::string_view text, std::string_view part);

/// Orders the keys of a map or set without regard to case; lookups take any kind of string.
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return strCompareNoCase(a, b) < 0; }
};

/// Without the white space at either end.
std::string_view trim(std::string_view text);

/// The pieces between any of the separator characters; empty pieces are dropped.
std::vector<std::string> splitText(std::string_view text, std::string_view separators);

/// Reads a decimal number after any white space, as strtod does in an English locale. `used` gets the count of
/// characters taken: 0, like the result, when there is no number. One too large gives an infinity.
double strtodEnglish(std::string_view text, std::size_t* used = nullptr);

/// The whole text as a number; nothing when it is none, is not finite, or something follows it.
std::optional<double> tryParseDouble(std::string_view text);
std::optional<int> tryParseInt(std::string_view text, int base = 10);

/// The whole text as a number, or else 0.
float parseFloat(std::string_view text);

/// The integer that the text starts with, as atoi reads it: 0 when there is none, the nearest limit when too large.
int parseLeadingInt(std::string_view text);

/// As "%.*g" prints it.
std::string formatNumber(double value, int significantDigits);
/// The shortest text that reads back as the same float.
std::string formatNumber(float value);
