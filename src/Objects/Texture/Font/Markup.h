#pragma once

#include "Objects/Texture/Font/FontStyle.h"

#include <cstdint>
#include <string>
#include <string_view>

/// One piece of text with markup. "<c=RRGGBB>" sets a colour until "</c>"; "<b>", "<i>" and "<u>" set a style until
/// any other closing tag. A "<" that begins no tag is an ordinary character.
struct MarkupPiece {
    enum class Kind { Characters, NewLine, Colour, ColourEnd, Style, StyleEnd };

    Kind kind = Kind::Characters;
    std::u16string_view text;  ///< All that the piece takes up in the string.
    std::uint32_t rgb = 0;     ///< Of a Colour: 0xRRGGBB.
    FontStyle style = FontStyle::Normal;

    /// Removes the first piece from the text, which must not be empty.
    static MarkupPiece takeFrom(std::u16string_view& text);
};

/// The text without its tags. It is laxer than printing about the number of digits of a colour, and stricter about
/// the letters of closing tags.
std::u16string stripMarkup(std::u16string_view text);
