/*
 * Compares, splits, parses and prints narrow text by ASCII rules. The comparisons without case
 * rest on strCompareNoCase, apart from the search in containsNoCase. The parsers share
 * skipToNumber and std::from_chars, and differ in what they make of trailing text and of values
 * out of range.
 */
#include "Util/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool equalLetters(char a, char b) {
    return asciiLower(a) == asciiLower(b);
}

std::string_view trimFront(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

/// Skips what the C library accepts before a number and std::from_chars does not.
std::string_view skipToNumber(std::string_view text) {
    text = trimFront(text);
    // "+-5" keeps its plus, so that from_chars refuses it instead of reading -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

/// std::from_chars does not tell overflow from underflow.
double outOfRangeValue(const std::string& number) {
    // strtod does tell them apart, giving an infinity for overflow and zero or a tiny value for
    // underflow. It follows the locale, hence the plain one, and needs the terminator that a
    // std::string supplies.
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(number.c_str(), nullptr, plain);
}

}  // namespace

std::string toLower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), asciiLower);
    return result;
}

std::string toUpper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), asciiUpper);
    return result;
}

bool strEqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strCompareNoCase(a, b) == 0;
}

int strCompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        const int left = static_cast<unsigned char>(asciiLower(a[i]));
        const int right = static_cast<unsigned char>(asciiLower(b[i]));
        if (left != right)
            return left - right;
    }
    // When the common part is equal the shorter text sorts first: "ab" against "abc" gives -1.
    return (a.size() > b.size()) - (a.size() < b.size());
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // substr stops at the end of a shorter text, which then fails on its length.
    return strEqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size is tested first, as the subtraction would wrap around for a longer suffix.
    return text.size() >= suffix.size() && strEqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool containsNoCase(std::string_view text, std::string_view part) {
    // An empty part needs its own test: in an empty text, search returns the end even on success.
    return part.empty() || std::search(text.begin(), text.end(), part.begin(), part.end(), equalLetters) != text.end();
}

std::string_view trim(std::string_view text) {
    text = trimFront(text);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> splitText(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    for (std::size_t start = text.find_first_not_of(separators); start != text.npos;) {
        const std::size_t end = text.find_first_of(separators, start);
        // For the last piece end is npos; substr then takes what is left, and the next search from
        // npos ends the loop.
        pieces.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return pieces;
}

double strtodEnglish(std::string_view text, std::size_t* used) {
    const std::string_view number = skipToNumber(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        value = outOfRangeValue(std::string(number.data(), end));
    // number is a view into text, so the count includes the skipped space and plus: " +2.5x" gives
    // 5.
    if (used)
        *used = error == std::errc::invalid_argument ? 0 : end - text.data();
    return value;
}

std::optional<double> tryParseDouble(std::string_view text) {
    std::size_t used = 0;
    const double value = strtodEnglish(text, &used);
    // The test for 0 also refuses an empty text, where used and size agree. White space after the
    // number is refused too.
    if (used == 0 || used != text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> tryParseInt(std::string_view text, int base) {
    text = skipToNumber(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Overflow gives nothing here, unlike in parseLeadingInt. from_chars knows no "0x", so "0x1F"
    // fails even in base 16.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

float parseFloat(std::string_view text) {
    const float value = static_cast<float>(tryParseDouble(text).value_or(0.0));
    // A finite double can be too large for a float: "1e39" ends up as 0.
    return std::isfinite(value) ? value : 0.0f;
}

int parseLeadingInt(std::string_view text) {
    text = skipToNumber(text);
    int value = 0;
    // from_chars leaves value alone when it finds no number, so the 0 set above is returned.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return value;
}

std::string formatNumber(double value, int significantDigits) {
    constexpr int kMostDigits = 40;
    // to_chars' error is not looked at, so the buffer must hold the longest output: the clamped
    // digits plus sign, point, leading zeros and exponent.
    std::array<char, kMostDigits + sizeof("-0.000e+308")> buffer;
    const int digits = std::clamp(significantDigits, 1, kMostDigits);
    return {buffer.data(), std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::general, digits).ptr};
}

std::string formatNumber(float value) {
    // Nine significant digits are enough to tell any two floats apart, so the sample text is as
    // long as the result can get.
    std::array<char, sizeof("-1.23456789e+38")> buffer;
    return {buffer.data(), std::to_chars(buffer.begin(), buffer.end(), value).ptr};
}
