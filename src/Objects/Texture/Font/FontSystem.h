#pragma once

#include "Objects/Core/TextJustification.h"
#include "Objects/Texture/Font/ClipRect.h"
#include "Objects/Texture/Font/CompiledText.h"
#include "Objects/Texture/Font/FontStyle.h"
#include "Objects/Texture/Font/PrintText.h"
#include "Objects/Texture/Font/TextRenderState.h"

#include <cstdint>
#include <optional>

class BitmapFont;
struct MarkupPiece;

/// Keeps the loaded fonts, and prints, measures and wraps text in the current font, style and colour.
///
/// Positions and sizes are in screen units: 0 to 1 from the left and from the bottom. Text is drawn at one texel to a
/// pixel, upwards from its position, between setAll(true) and setAll(false). Text that is drawn every frame can be
/// compiled into a label once. The "Fancy" operations obey line breaks and markup (see MarkupPiece), and ignore the
/// justification. Without a font, nothing is drawn and every size is 0.
class FontSystem final : public Core {
public:
    using Style = FontStyle;
    using Justification = TextJustification;
    /// From the name that callers use to a font file or a SystemFontDescription. "default" serves the names it lacks.
    using FontNameMap = std::map<std::string, std::string>;
    using Handle = unsigned;

    static constexpr Handle INVALID_HANDLE = 0xFFFFFFFF;

    static bool Startup();
    static bool Shutdown();
    /// Null outside Startup() and Shutdown().
    static FontSystem* instance();
    bool release() override { return Shutdown(); }
    ~FontSystem() override;

    // Fonts. Freeing them leaves no current font, and empties the labels.

    /// Chooses which size of a font file later loads take.
    void setResolution(int width, int height);
    /// Frees all fonts. The caller keeps the map alive; it may be null.
    void setFontNameMap(const FontNameMap* map);
    /// The first font loaded becomes the current one.
    bool loadBitmapFont(std::string_view name);
    bool reloadAllBitmapFonts();
    /// Counts the times the fonts were freed, which empties every label: a label compiled at another count holds no
    /// glyphs and must be compiled again.
    std::uint32_t getFontGeneration() const { return m_fontGeneration; }

    // The current state

    /// Selects a loaded font in its normal style. False, with nothing changed, also when it is the current one.
    bool setFont(std::string_view name);
    bool hasStyle(Style style) const;
    bool setStyle(Style style);
    void setColour(const vector4& colour) { m_state.colour = colour; }
    void setColour(float r, float g, float b, float a) { setColour({r, g, b, a}); }
    void setShadowColour(const vector4& colour) { m_state.shadowColour = colour; }
    void setShadowColour(float r, float g, float b, float a) { setShadowColour({r, g, b, a}); }
    void setDropShadow(bool on) { m_state.dropShadow = on; }
    void setDropShadowOffset(float x, float y) { m_state.shadowOffset = {x, y}; }
    void setJustification(Justification justification) { m_state.justification = justification; }
    float getFontHeight() const;
    /// Saves all of the above in the one slot, or restores it.
    void stateSaver(bool save);

    /// The statistics display shows this count, which no operation raises.
    int getStatCount() const { return m_statCount; }
    void resetStatCount() { m_statCount = 0; }

    // Render state: see TextRenderState.

    void setAll(bool set) { m_renderState.setAll(*m_gl, set); }
    void setBlending(bool set) { m_renderState.setBlending(*m_gl, set); }
    void setProjection(bool set) { m_renderState.setProjection(*m_gl, set); }

    // Plain text

    void print(float x, float y, const PrintText& text);
    void printSubString(float x, float y, const PrintText& text, std::size_t count);
    /// Width and height.
    vector2 getPrintSize(const PrintText& text);
    vector2 getSubStringPrintSize(const PrintText& text, std::size_t count);
    /// How far the pen has moved after `count` characters.
    float getPrintCharOffset(const PrintText& text, std::size_t count);

    // Text with markup. A colour tag that is left open becomes the current colour. Tags do not nest.

    /// Draws no drop shadow.
    void printFancy(float x, float y, const PrintText& text);
    vector2 getPrintFancySize(const PrintText& text);
    /// The characters of tags count too. Each line break makes y more negative.
    vector2 getPrintFancyCharOffset(const PrintText& text, std::size_t count);
    /// Inserts line breaks after spaces, and inside the words that are wider than a line.
    std::u16string wrapStringFancy(const PrintText& text, float width);
    static std::u16string makeNotFancy(const PrintText& text);

    // Labels. They keep the state that they were compiled with. A handle that is not alive is ignored.

    Handle labelCreate();
    void labelDestroy(Handle handle);
    /// The clip rectangle is left, top, right and bottom, as ClipRect takes them.
    void compile(Handle handle, float x, float y, const vector4& clip, const PrintText& text);
    /// A colour tag takes its alpha from the RENDERER's current colour, and "</c>" goes to that colour.
    void compileFancy(Handle handle, float x, float y, const vector4& clip, const PrintText& text);
    void print(Handle handle);

private:
    friend class Constructor;

    struct State {
        BitmapFont* font = nullptr;
        Typeface* typeface = nullptr;
        std::string fontName;
        vector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
        Justification justification = Justification::Left;
        bool dropShadow = false;
        vector4 shadowColour{0.0f, 0.0f, 0.0f, 1.0f};
        vector2 shadowOffset;
    };

    struct Label {
        CompiledText text;
        CompiledText shadow;
        ClipRect clip;
        bool alive = true;
    };

    FontSystem();

    std::string fileForFont(const std::string& name) const;
    void selectFont(BitmapFont& font, std::string_view name);
    void freeBitmaps();

    vector2 justify(float x, float y, std::u16string_view text) const;
    vector4 shadowColour() const;
    Label* findLabel(Handle handle);
    /// Null when there is no such label or no font.
    Label* beginLabel(Handle handle, const vector4& clip);
    void compileText(Label& label, vector2 position, std::u16string_view text);

    /// Calls visit(piece) for each piece, with the style tags in force; then puts the typeface back.
    template <class Visit>
    void walkMarkup(std::u16string_view text, Visit visit);
    /// Calls place(position, characters) for each run, with the colour tags in force too.
    template <class Place>
    void layOutFancy(vector2 start, std::u16string_view text, Place place);
    void applyStyleTag(const MarkupPiece& piece);

    std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> m_fonts;  ///< Names of one file share its font.
    const FontNameMap* m_fontNameMap = nullptr;
    int m_resolutionWidth = 800;
    int m_resolutionHeight = 600;
    int m_statCount = 0;

    State m_state;
    std::optional<State> m_savedState;
    TextRenderState m_renderState;

    // What closing tags return to.
    vector4 m_lastColour{1.0f, 1.0f, 1.0f, 1.0f};
    Typeface* m_lastTypeface = nullptr;

    std::vector<Label> m_labels;  ///< By handle.
    std::uint32_t m_fontGeneration = 0;
    std::vector<Handle> m_freeHandles;
};
