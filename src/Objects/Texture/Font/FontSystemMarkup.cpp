// The operations of FontSystem on text with markup.

#include "Lumenor/RenderScope.h"
#include "Objects/Texture/Font/BitmapFont.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/Font/Markup.h"

#include <algorithm>
#include <utility>

namespace {

using Kind = MarkupPiece::Kind;

// 0xFF8000 gives red 1.0, green 128 / 255, about 0.5, and blue 0. The cast keeps the low eight
// bits of the shifted value.
vector4 colourOfTag(std::uint32_t rgb, float alpha) {
    const auto channel = [rgb](int shift) { return static_cast<std::uint8_t>(rgb >> shift) / 255.0f; };
    return {channel(16), channel(8), channel(0), alpha};
}

/// Collects text, and breaks its lines where they would grow too wide.
class LineWrapper {
public:
    explicit LineWrapper(float width) : m_width(width) {}

    // A tag has no width. One at the start of a word lies after m_wordStart, so a break inserted
    // there takes it to the next line with the word.
    void addTag(std::u16string_view tag) { m_text += tag; }

    void addLineBreak() {
        m_text += u'\n';
        m_lineWidth = 0.0f;
        startWord();
    }

    /// A space never breaks a line, and stays at the end of the line before a break.
    void addSpace(float advance) {
        m_text += u' ';
        m_lineWidth += advance;
        startWord();
    }

    void addCharacter(char16_t character, float advance) {
        // With a width of 6 and advances of 1, the third b of "aaa bbbb" would make 7, so a break
        // goes in after the space and the line's width restarts at 2. A character at the start of
        // a line stays there, however wide it is.
        if (advance > 0.0f && m_lineWidth != 0.0f && m_lineWidth + advance > m_width) {
            // A word that fills the line is cut at this character, since moving it whole would
            // leave an empty line. The floats can be compared exactly: while a line holds one
            // word, both sums add the same advances from 0.
            const bool wordFillsLine = m_wordWidth == m_lineWidth;
            if (wordFillsLine) {
                startWord();
            }
            // The increment puts m_wordStart behind the break, at the word's new beginning.
            m_text.insert(m_wordStart++, 1, u'\n');
            m_lineWidth = m_wordWidth;
        }
        m_text += character;
        m_lineWidth += advance;
        m_wordWidth += advance;
    }

    std::u16string takeText() { return std::move(m_text); }

private:
    void startWord() {
        m_wordStart = m_text.size();
        m_wordWidth = 0.0f;
    }

    float m_width;
    std::u16string m_text;
    std::size_t m_wordStart = 0;
    float m_lineWidth = 0.0f;
    float m_wordWidth = 0.0f;
};

}  // namespace

// In "<b>x</b>" the opening tag stores the normal typeface in m_lastTypeface and selects bold, and
// the closing tag swaps the two back. A tag for a style that the font lacks changes neither.
void FontSystem::applyStyleTag(const MarkupPiece& piece) {
    if (piece.kind == Kind::Style && hasStyle(piece.style)) {
        m_lastTypeface = std::exchange(m_state.typeface, &m_state.font->getTypeface(piece.style));
    } else if (piece.kind == Kind::StyleEnd && m_lastTypeface) {
        std::swap(m_state.typeface, m_lastTypeface);
    }
}

template <class Visit>
void FontSystem::walkMarkup(std::u16string_view text, Visit visit) {
    // Without a typeface nothing is visited, so the visitors may use m_state.typeface unchecked.
    Typeface* const startTypeface = m_state.typeface;
    while (startTypeface && !text.empty()) {
        const MarkupPiece piece = MarkupPiece::takeFrom(text);
        // The style changes before the visit, so that the visitor measures and draws with the new
        // typeface. The colour is saved before it too, because layOutFancy() takes a tag's alpha
        // from m_lastColour.
        applyStyleTag(piece);
        if (piece.kind == Kind::Colour) {
            m_lastColour = m_gl->getColour();
        }
        visit(piece);
    }
    m_state.typeface = startTypeface;
}

template <class Place>
void FontSystem::layOutFancy(vector2 start, std::u16string_view text, Place place) {
    // Taken once at the start, so a style tag doesn't change the line spacing.
    const float lineHeight = getFontHeight();
    vector2 pen = start;
    walkMarkup(text, [&](const MarkupPiece& piece) {
        if (piece.kind == Kind::Characters) {
            place(pen, piece.text);
            pen.x += m_state.typeface->getPrintWidth(piece.text);
        } else if (piece.kind == Kind::NewLine) {
            // From a start of (0.1, 0.5) with a line height of 0.03, the second line begins at
            // (0.1, 0.47).
            pen = {start.x, pen.y - lineHeight};
        } else if (piece.kind == Kind::Colour) {
            m_state.colour = colourOfTag(piece.rgb, m_lastColour.w);
        } else if (piece.kind == Kind::ColourEnd) {
            m_state.colour = m_lastColour;
        }
    });
}

void FontSystem::printFancy(float x, float y, const PrintText& text) {
    // walkMarkup() reads the colour to return to from the renderer, so the renderer has to hold
    // the text's colour beforehand.
    const ScopedColour startColour(*m_gl, m_state.colour);
    layOutFancy({x, y}, text.all(), [this](vector2 position, std::u16string_view run) {
        m_state.typeface->print(*m_gl, position, m_state.colour, run);
    });
}

void FontSystem::compileFancy(Handle handle, float x, float y, const vector4& clip, const PrintText& text) {
    if (Label* label = beginLabel(handle, clip)) {
        layOutFancy({x, y}, text.all(),
                    [&](vector2 position, std::u16string_view run) { compileText(*label, position, run); });
    }
}

vector2 FontSystem::getPrintFancySize(const PrintText& text) {
    const float lineHeight = getFontHeight();
    // Empty text is one line high, and a line break at the end adds a further line.
    vector2 size{0.0f, lineHeight};
    float lineWidth = 0.0f;
    walkMarkup(text.all(), [&](const MarkupPiece& piece) {
        if (piece.kind == Kind::Characters) {
            lineWidth += m_state.typeface->getPrintWidth(piece.text);
            size.x = std::max(size.x, lineWidth);
        } else if (piece.kind == Kind::NewLine) {
            lineWidth = 0.0f;
            size.y += lineHeight;
        }
    });
    return size;
}

vector2 FontSystem::getPrintFancyCharOffset(const PrintText& text, std::size_t count) {
    vector2 offset;
    walkMarkup(text.all(), [&](const MarkupPiece& piece) {
        // With a count of 5, "<b>abc" spends 3 on the tag and 2 on "ab". Once the count is 0,
        // later pieces are cut to nothing and a line break no longer moves the offset.
        const std::u16string_view counted = piece.text.substr(0, count);
        count -= counted.size();
        if (piece.kind == Kind::Characters) {
            offset.x += m_state.typeface->getPrintWidth(counted);
        } else if (piece.kind == Kind::NewLine && !counted.empty()) {
            offset = {0.0f, offset.y - getFontHeight()};
        }
    });
    return offset;
}

std::u16string FontSystem::wrapStringFancy(const PrintText& text, float width) {
    // walkMarkup() would visit nothing here, and the text would be lost.
    if (!m_state.typeface) {
        return std::u16string(text.all());
    }
    LineWrapper wrapper(width);
    const auto addCharacter = [&](char16_t character) {
        const float advance = m_state.typeface->getPrintWidth({&character, 1});
        character == u' ' ? wrapper.addSpace(advance) : wrapper.addCharacter(character, advance);
    };
    walkMarkup(text.all(), [&](const MarkupPiece& piece) {
        if (piece.kind == Kind::Characters) {
            std::ranges::for_each(piece.text, addCharacter);
        } else if (piece.kind == Kind::NewLine) {
            wrapper.addLineBreak();
        } else {
            // Tags are copied as they stand, so the result can go to printFancy().
            wrapper.addTag(piece.text);
        }
    });
    return wrapper.takeText();
}

std::u16string FontSystem::makeNotFancy(const PrintText& text) {
    return stripMarkup(text.all());
}
