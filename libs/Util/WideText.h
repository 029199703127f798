// Wide text, which is what the player reads and types: one char16_t to a character. Narrow text is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Stands for a character that is malformed or does not fit 16 bits.
inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

/// Converts at most maxCount characters; nothing when one of them is malformed.
std::optional<std::u16string> utf8ToWide(std::string_view text, std::size_t maxCount = std::string_view::npos);

/// Never fails: a byte that is not UTF-8 is taken as Latin-1, which is what older data files hold.
std::u16string toWide(std::string_view text);

std::string wideToMultibyte(std::u16string_view text);

/// Folds ASCII and Latin-1 letters.
char16_t wideLower(char16_t c);
int wideCompareNoCase(std::u16string_view a, std::u16string_view b);
inline bool wideEqualNoCase(std::u16string_view a, std::u16string_view b) {
    return wideCompareNoCase(a, b) == 0;
}

/// The length of the sequence that this byte starts, or 0 when it starts none.
int utf8SequenceLength(char lead);
/// Whether every byte after the first is a continuation byte.
bool utf8SequenceValid(std::string_view sequence);
/// The character of one valid sequence.
char16_t utf8Decode(std::string_view sequence);
