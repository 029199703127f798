#pragma once

#include "Objects/Texture/Font/FontStyle.h"
#include "Objects/Texture/Font/Typeface.h"

#include <array>
#include <string>

/// One font: a typeface for each style that it has, in the size that suits the screen.
///
/// It is read from a FontFile. A name that is no file is a SystemFontDescription, and gives only the normal style.
class BitmapFont {
public:
    /// A file without a sound typeface is a fatal error.
    BitmapFont(std::string_view file, int screenWidth, int screenHeight);

    /// The widest screen among those that fonts are made for that this one can hold at 4:3.
    static int sizeClassFor(int screenWidth, int screenHeight);

    const std::string& getFileName() const { return m_fileName; }

    bool hasStyle(FontStyle style) const;
    /// A style that the font lacks is drawn with an installed font from now on.
    Typeface& getTypeface(FontStyle style);

private:
    void loadFile(std::vector<std::uint8_t> bytes, int sizeClass);
    std::unique_ptr<Typeface> createSystemTypeface(FontStyle style) const;

    std::string m_fileName;
    std::array<std::unique_ptr<Typeface>, kFontStyleCount> m_typefaces;
};
