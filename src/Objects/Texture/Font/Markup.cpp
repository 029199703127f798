/*
 * Splits text with markup into pieces, and strips its tags. takeFrom() cuts the next piece off the
 * front of the caller's view, so calling it until the view is empty walks the text in order; the
 * pieces point into that text and copy nothing. What matches no tag shape counts as plain
 * characters. stripMarkup() goes by rules of its own and returns a new string.
 */
#include "Objects/Texture/Font/Markup.h"

#include "Util/WideText.h"

#include <algorithm>
#include <optional>

namespace {

using Kind = MarkupPiece::Kind;

constexpr std::u16string_view kHexDigits = u"0123456789abcdef";
constexpr std::u16string_view kColourOpening = u"<c=";

/// In a shape, "." stands for any character.
struct TagShape {
    std::u16string_view shape;
    Kind kind;
    FontStyle style = FontStyle::Normal;
};

// The first match wins, so "</c>" has to stand before "</.>", which matches it too.
constexpr TagShape kTagShapes[] = {
    {u"<c.......>", Kind::Colour},
    {u"</c>", Kind::ColourEnd},
    {u"<b>", Kind::Style, FontStyle::Bold},
    {u"<i>", Kind::Style, FontStyle::Italic},
    {u"<u>", Kind::Style, FontStyle::Underline},
    {u"</.>", Kind::StyleEnd},
};

constexpr std::u16string_view kStrippedTags[] = {u"<b>", u"<i>", u"<u>", u"</b>", u"</i>", u"</u>", u"</c>"};

bool startsWithShape(std::u16string_view text, std::u16string_view shape) {
    if (text.size() < shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // The shapes are in lower case, so lowering the text lets "<B>" match "<b>".
        if (shape[i] != u'.' && shape[i] != wideLower(text[i])) {
            return false;
        }
    }
    return true;
}

/// The hexadecimal number that the text starts with.
std::optional<std::uint32_t> leadingHex(std::u16string_view text) {
    std::optional<std::uint32_t> value;
    for (const char16_t character : text) {
        const std::size_t digit = kHexDigits.find(wideLower(character));
        if (digit == std::u16string_view::npos) {
            break;
        }
        // "1f" gives 1, then 1 * 16 + 15 = 31. Beyond eight digits the low 32 bits remain.
        value = static_cast<std::uint32_t>(value.value_or(0) * kHexDigits.size() + digit);
    }
    return value;
}

std::optional<MarkupPiece> leadingControl(std::u16string_view text) {
    if (text.front() == u'\n') {
        return MarkupPiece{Kind::NewLine, text.substr(0, 1)};
    }
    if (text.front() != u'<') {
        return std::nullopt;
    }
    for (const TagShape& tag : kTagShapes) {
        if (startsWithShape(text, tag.shape)) {
            constexpr std::uint32_t White = 0xFFFFFF;
            // Each shape has at least three characters, so substr() stays in range. The number
            // matters for a colour tag, where "<c=zzzzzz>" gives white; for "<b>add" it is 0xADD
            // and means nothing.
            const std::uint32_t rgb = leadingHex(text.substr(kColourOpening.size())).value_or(White);
            return MarkupPiece{tag.kind, text.substr(0, tag.shape.size()), rgb, tag.style};
        }
    }
    return std::nullopt;
}

/// 0 when the text starts with no tag that is stripped. A colour tag that is never closed runs to the end.
std::size_t strippedLength(std::u16string_view text) {
    if (text.starts_with(kColourOpening) && leadingHex(text.substr(kColourOpening.size()))) {
        // In "<c=ff0000>" the ">" is at 9, so the length is 10. Without one, find() gives npos and
        // size() - 1 takes its place.
        return std::min(text.find(u'>'), text.size() - 1) + 1;
    }
    for (const std::u16string_view tag : kStrippedTags) {
        if (startsWithShape(text, tag)) {
            return tag.size();
        }
    }
    return 0;
}

}  // namespace

MarkupPiece MarkupPiece::takeFrom(std::u16string_view& text) {
    std::size_t plain = 0;
    // The caller passes text that isn't empty. If no plain character comes first, a control does,
    // which makes the dereference below valid and the piece non-empty, so a loop over takeFrom()
    // ends.
    while (plain < text.size() && !leadingControl(text.substr(plain))) {
        ++plain;
    }
    const MarkupPiece piece = plain > 0 ? MarkupPiece{Kind::Characters, text.substr(0, plain)} : *leadingControl(text);
    text.remove_prefix(piece.text.size());
    return piece;
}

std::u16string stripMarkup(std::u16string_view text) {
    std::u16string plain;
    while (!text.empty()) {
        const std::size_t tagLength = strippedLength(text);
        if (tagLength == 0) {
            plain += text.front();
        }
        // A step of at least one character takes the loop past plain text.
        text.remove_prefix(std::max<std::size_t>(tagLength, 1));
    }
    return plain;
}
