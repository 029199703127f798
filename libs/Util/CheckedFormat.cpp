/*
 * Expands printf-like formats in narrow or UTF-16 text. substitute goes from one per cent sign to
 * the next, ConversionReader parses what follows it, and convert turns the chosen argument into
 * text of the output's character type. Only numbers reach the C formatter, through print, whose
 * format is put together from flags and letters found in the sets below.
 */
#include "Util/CheckedFormat.h"

#include "Math/Scalar.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>
#include <clocale>
#include <optional>

namespace {

/// Keeps a format from asking for gigabytes of padding.
constexpr int kLargestField = 256;

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kSizePrefixes = "hlLjzt";
constexpr std::string_view kSignedKinds = "di";
constexpr std::string_view kUnsignedKinds = "uxXo";
constexpr std::string_view kRealKinds = "fFeEgG";
constexpr std::string_view kTextKinds = "sS";
constexpr std::string_view kCharacterKinds = "cC";

// Compares at full width, so that a wide character is not mistaken for the ASCII letter in its low
// byte: U+0164 is no 'd'.
bool isOneOf(char32_t c, std::string_view set) {
    return std::ranges::any_of(set, [c](char member) { return c == static_cast<char32_t>(member); });
}

/// What follows a per cent sign.
struct Conversion {
    // Counted from zero, so "%2$s" holds 1; unset when the conversion takes the next argument in
    // turn.
    std::optional<std::size_t> position;
    std::string flags;
    int width = 0;
    int precision = -1;  // negative for none, as printf takes it
    char kind = 0;
};

/// Reads one conversion off the front of a format.
template <class Char>
class ConversionReader {
public:
    explicit ConversionReader(std::basic_string_view<Char> text) : m_rest(text) {}

    // Gives nothing when no known letter ends the conversion. How far the reader got then means
    // nothing, and substitute does not ask for rest().
    std::optional<Conversion> read() {
        Conversion conversion;
        // Leading digits may be a position or a width, which only the dollar sign tells. For
        // "%05d" there is none, so reading starts over, and the 0 is taken as a flag and the 5 as
        // the width.
        const auto start = m_rest;
        if (const int position = number(); position > 0 && take("$"))
            conversion.position = position - 1;
        else
            m_rest = start;

        while (const char flag = take(kFlags))
            conversion.flags += flag;
        conversion.width = number();
        // A point without digits means precision 0, as in printf, because number() gives 0 when it
        // finds none.
        if (take("."))
            conversion.precision = number();
        while (take(kSizePrefixes)) {
        }
        for (std::string_view kinds : {kSignedKinds, kUnsignedKinds, kRealKinds, kTextKinds, kCharacterKinds}) {
            if ((conversion.kind = take(kinds)))
                return conversion;
        }
        return std::nullopt;
    }

    std::basic_string_view<Char> rest() const { return m_rest; }

private:
    /// The next character if it is one of these, else 0.
    char take(std::string_view set) {
        if (m_rest.empty() || !isOneOf(m_rest.front(), set))
            return 0;
        // The character has matched an ASCII set, so narrowing it loses nothing.
        const char taken = static_cast<char>(m_rest.front());
        m_rest.remove_prefix(1);
        return taken;
    }

    int number() {
        int value = 0;
        // The limit is applied at each digit, so the sum never passes 2569 and cannot overflow,
        // while surplus digits are still consumed: "99999" gives 256.
        while (const char digit = take("0123456789"))
            value = std::min(value * 10 + (digit - '0'), kLargestField);
        return value;
    }

    std::basic_string_view<Char> m_rest;
};

/// Calls printf in the plain locale, with a format rebuilt from checked pieces.
std::string print(const Conversion& conversion, const std::string& kind, auto number) {
    // Made once and kept. uselocale switches only the calling thread, and the locale it had is put
    // back below.
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    // Width and precision go in through the stars: flag "-" and kind "lld" give "%-*.*lld". C
    // takes a negative precision as none, so -1 needs no format of its own.
    const std::string format = '%' + conversion.flags + "*.*" + kind;
    const locale_t previous = uselocale(plain);
    std::string text = strFormat(format.c_str(), conversion.width, conversion.precision, number);
    uselocale(previous);
    return text;
}

std::string printNumber(const Conversion& conversion, const FormatArg& argument) {
    const double* real = std::get_if<double>(&argument.value);
    // std::get throws on a text, so convert must call this for numbers only.
    const long long whole = real ? toInt<long long>(*real) : std::get<std::int64_t>(argument.value);
    const std::string kind(1, conversion.kind);

    if (isOneOf(conversion.kind, kRealKinds))
        return print(conversion, kind, real ? *real : static_cast<double>(whole));
    if (isOneOf(conversion.kind, kSignedKinds))
        return print(conversion, "ll" + kind, whole);
    // A negative number is cut to 32 bits before it is printed as a long long, so -1 under "%x"
    // gives ffffffff and not sixteen digits.
    if (isOneOf(conversion.kind, kUnsignedKinds))
        return print(conversion, "ll" + kind, whole < 0 ? static_cast<std::uint32_t>(whole) : whole);
    if (isOneOf(conversion.kind, kCharacterKinds))
        return wideToMultibyte(std::u16string(1, static_cast<char16_t>(whole)));
    // A number under a text letter is printed bare; convert then cuts and pads it like any text,
    // so 12 under "%.1s" gives "1".
    return real ? print({}, "g", *real) : std::to_string(whole);
}

// These overloads let convert fill either kind of output, changing the encoding only where the two
// sides differ.
void assign(std::string& out, std::string_view text) {
    out = text;
}
void assign(std::string& out, std::u16string_view text) {
    out = wideToMultibyte(text);
}
void assign(std::u16string& out, std::string_view text) {
    out = toWide(text);
}
void assign(std::u16string& out, std::u16string_view text) {
    out = text;
}

template <class Char>
std::basic_string<Char> convert(const Conversion& conversion, const FormatArg& argument) {
    std::basic_string<Char> text;
    if (const auto* narrow = std::get_if<std::string_view>(&argument.value))
        assign(text, *narrow);
    else if (const auto* wide = std::get_if<std::u16string_view>(&argument.value))
        assign(text, *wide);
    else
        assign(text, printNumber(conversion, argument));

    // Cuts before padding, and counts units of the output's type: "abc" under "%5.2s" becomes
    // three spaces and "ab".
    if (isOneOf(conversion.kind, kTextKinds) && conversion.precision >= 0)
        text.resize(std::min<std::size_t>(text.size(), conversion.precision));
    // printf has already padded what it printed to this width, so this serves texts, single
    // characters and numbers under "%s". The signed size keeps the comparison with the int width
    // signed.
    if (std::ssize(text) < conversion.width)
        text.insert(isOneOf('-', conversion.flags) ? text.size() : 0, conversion.width - text.size(), ' ');
    return text;
}

template <class Char>
std::basic_string<Char> substitute(std::basic_string_view<Char> format, std::span<const FormatArg> arguments) {
    std::basic_string<Char> result;
    std::size_t nextArgument = 0;
    for (std::size_t mark; (mark = format.find('%')) != format.npos;) {
        result += format.substr(0, mark);
        format.remove_prefix(mark + 1);

        ConversionReader<Char> reader(format);
        const std::optional<Conversion> conversion = reader.read();
        // A failed read gets an index past the end, which sends it down the same path as a missing
        // argument.
        const std::size_t index = conversion ? conversion->position.value_or(nextArgument) : arguments.size();
        if (index < arguments.size()) {
            result += convert<Char>(*conversion, arguments[index]);
            format = reader.rest();
            // A position moves the count too: after "%2$s", a plain "%s" takes the third argument.
            nextArgument = index + 1;
        } else {
            result += '%';
            // Of "%%" the second sign is dropped. After any other failed conversion only the sign
            // has been written, and the text behind it is copied on the next round, so "%q" stays
            // "%q".
            format.remove_prefix(format.starts_with('%') ? 1 : 0);
        }
    }
    return result += format;
}

}  // namespace

std::string formatCheckedList(std::string_view format, std::span<const FormatArg> arguments) {
    return substitute(format, arguments);
}

std::u16string formatCheckedList(std::u16string_view format, std::span<const FormatArg> arguments) {
    return substitute(format, arguments);
}
