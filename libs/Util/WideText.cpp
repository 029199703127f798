/*
 * Converts text between UTF-8 and 16-bit characters and compares wide text with case folded. Both
 * readers take one sequence at a time off the front through firstSequence(); utf8ToWide() gives up
 * where that finds none, while toWide() takes a single byte and goes on. The writer picks its byte
 * count from the same tables that the readers check against, so both directions change with them.
 */
#include "Util/WideText.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int kLongestSequence = 4;
constexpr int kBitsPerContinuation = 6;
constexpr unsigned kContinuationMark = 0x80;
constexpr unsigned kContinuationBits = 0x3F;

/// By sequence length: the smallest character that needs so many bytes, and the mark on the first of them.
constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
constexpr unsigned kLeadMark[] = {0, 0, 0xC0, 0xE0, 0xF0};

constexpr char16_t kHighSurrogates = 0xD800;
constexpr char16_t kLowSurrogates = 0xDC00;
constexpr int kBitsPerSurrogate = 10;

// Shifting out the low ten bits leaves 0x36 for 0xD800 to 0xDBFF and 0x37 for 0xDC00 to 0xDFFF.
bool isSurrogate(char32_t c, char16_t range) {
    return c >> kBitsPerSurrogate == char32_t{range} >> kBitsPerSurrogate;
}

char32_t codePoint(std::string_view sequence) {
    // The size indexes the table, so it must be 1 to 4. For E2 82 AC the value goes 2, 0x82,
    // 0x20AC.
    char32_t value = static_cast<unsigned char>(sequence.front()) & ~kLeadMark[sequence.size()];
    for (char byte : sequence.substr(1))
        value = value << kBitsPerContinuation | (byte & kContinuationBits);
    return value;
}

/// The well-formed sequence at the front of the text; empty when there is none.
std::string_view firstSequence(std::string_view text) {
    const std::size_t length = utf8SequenceLength(text.front());
    const std::string_view sequence = text.substr(0, length);
    // substr() clips at the end of the text, so a smaller size means a sequence cut short. The
    // last test refuses overlong forms: C0 80 gives 0, which is below 0x80.
    const bool wellFormed = length > 0 && sequence.size() == length && utf8SequenceValid(sequence) &&
                            codePoint(sequence) >= kSmallestOfLength[length];
    return wellFormed ? sequence : std::string_view();
}

void appendUtf8(std::string& text, char32_t c) {
    int length = kLongestSequence;
    while (c < kSmallestOfLength[length])
        --length;
    // U+20AC has length 3: shift starts at 12 and the bytes are E2, 82, AC. A one-byte character
    // starts at 0 and skips the loop below.
    int shift = (length - 1) * kBitsPerContinuation;
    text += static_cast<char>(kLeadMark[length] | c >> shift);
    while ((shift -= kBitsPerContinuation) >= 0)
        text += static_cast<char>(kContinuationMark | (c >> shift & kContinuationBits));
}

}  // namespace

int utf8SequenceLength(char lead) {
    const int ones = std::countl_one(static_cast<unsigned char>(lead));
    if (ones == 0)
        return 1;
    // A single leading one marks a continuation byte, which starts no sequence.
    return ones >= 2 && ones <= kLongestSequence ? ones : 0;
}

bool utf8SequenceValid(std::string_view sequence) {
    return !sequence.empty() && std::ranges::all_of(sequence.substr(1), [](unsigned char byte) {
        return (byte & ~kContinuationBits) == kContinuationMark;
    });
}

char16_t utf8Decode(std::string_view sequence) {
    const bool fits = !sequence.empty() && sequence.size() < kLongestSequence;
    return fits ? static_cast<char16_t>(codePoint(sequence)) : kReplacementCharacter;
}

std::optional<std::u16string> utf8ToWide(std::string_view text, std::size_t maxCount) {
    std::u16string wide;
    // The limit is tested before the next sequence is read, so malformed bytes past maxCount do
    // not matter.
    while (!text.empty() && wide.size() < maxCount) {
        const std::string_view sequence = firstSequence(text);
        if (sequence.empty())
            return std::nullopt;
        wide += utf8Decode(sequence);
        text.remove_prefix(sequence.size());
    }
    return wide;
}

std::u16string toWide(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    while (!text.empty()) {
        const std::string_view sequence = firstSequence(text);
        // A Latin-1 é is the byte E9, which as a lead asks for two continuation bytes; with a
        // space after it, it becomes U+00E9.
        wide += sequence.empty() ? static_cast<unsigned char>(text.front()) : utf8Decode(sequence);
        text.remove_prefix(std::max<std::size_t>(sequence.size(), 1));
    }
    return wide;
}

std::string wideToMultibyte(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i steps over the second
        // half.
        if (isSurrogate(c, kHighSurrogates) && i + 1 < text.size() && isSurrogate(text[i + 1], kLowSurrogates))
            c = kSmallestOfLength[kLongestSequence] + ((c - kHighSurrogates) << kBitsPerSurrogate) +
                (text[++i] - kLowSurrogates);
        else if (isSurrogate(c, kHighSurrogates) || isSurrogate(c, kLowSurrogates))
            c = kReplacementCharacter;
        appendUtf8(narrow, c);
    }
    return narrow;
}

char16_t wideLower(char16_t c) {
    // Capitals lie 32 below their small letters in both ranges; × sits among them and would turn
    // into ÷.
    const bool isCapital = (c >= u'A' && c <= u'Z') || (c >= u'À' && c <= u'Þ' && c != u'×');
    return isCapital ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

int wideCompareNoCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (const int difference = wideLower(a[i]) - wideLower(b[i]))
            return difference;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}
