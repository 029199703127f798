/*
 * Draws quads, lines, text and callbacks at once through the render table and the font system,
 * between a beginFrame that saves matrices and blending and an endFrame that puts them back.
 * Coordinates arrive in window units from 0 to 1 with y up, which is what the projection set in
 * beginFrame expects. The drawing calls time themselves with a Counted guard and the quad calls
 * add a Clipped guard, so both are closed when the call returns. A quad that lacks its effect or
 * texture is passed on to the plainer call, which then does the counting.
 */
#include "UI/Draw/UIDirectRenderer.h"

#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"
#include "Objects/StateBlock/CompoundStateBlock.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/StateBlock/StateCommandBlock.h"
#include "Objects/Texture/Font/ClipRect.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/Texture.h"
#include "Platform/Timer.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/Widgets/ElementText.h"

namespace {

constexpr VertexMask kColoured = VertexComponent::Position4D | VertexComponent::Colour;
constexpr VertexMask kTextured = kColoured | VertexComponent::TexCoord0;

/// Times one drawing call into its statistics entry.
class Counted {
public:
    // The entry is written when the guard goes out of scope, so it has to be a named local: a
    // temporary would end at once and time nothing.
    explicit Counted(UIDraw::RenderStatKind kind) : m_kind(kind), m_timer(Timer::Resolution::Milliseconds) {
        m_timer.start();
    }
    ~Counted() { UIDraw::countRenderStat(m_kind, m_timer.getElapsedTimeReal()); }

private:
    UIDraw::RenderStatKind m_kind;
    Timer m_timer;
};

/// The quads honour the clip rectangle while clipping is on.
class Clipped {
public:
    // Whether to clip is decided once, here, and the destructor ends just what was begun, even if
    // the flag has changed in between.
    Clipped(ClipRect& clip, bool on) : m_clip(on ? &clip : nullptr) {
        if (m_clip) {
            m_clip->ClipBegin();
        }
    }
    ~Clipped() {
        if (m_clip) {
            m_clip->ClipEnd();
        }
    }

private:
    ClipRect* m_clip;
};

vector4 colourOf(UIColor colour) {
    constexpr float k = 1.0f / 255.0f;
    return {colour.r * k, colour.g * k, colour.b * k, colour.a * k};
}

// Settings whose flag is missing are written too, with a default, so that a text does not inherit
// them from the one before. An unknown style or justification and a font that does not load are
// the exceptions: they leave the font system's current choice in place.
void applyFormat(FontSystem& fonts, const UITextFormat& format) {
    using Flag = std::uint32_t;
    const Flag flags = format.flags;
    if (flags & UITextFormatFlag::Style) {
        // The unsigned cast makes negative styles fail this test as well.
        if (static_cast<std::uint32_t>(format.style) <= 3) {
            fonts.setStyle(static_cast<FontSystem::Style>(format.style));
        }
    } else {
        fonts.setStyle(FontSystem::Style::Normal);
    }
    if (flags & UITextFormatFlag::Justification) {
        switch (format.justification) {
        case UITextFormat::Justification::Left: fonts.setJustification(FontSystem::Justification::Left); break;
        case UITextFormat::Justification::Right: fonts.setJustification(FontSystem::Justification::Right); break;
        case UITextFormat::Justification::Centre: fonts.setJustification(FontSystem::Justification::Centre); break;
        default: break;
        }
    } else {
        fonts.setJustification(FontSystem::Justification::Left);
    }
    const float* c = format.colour;
    fonts.setColour(flags & UITextFormatFlag::Colour ? vector4{c[0], c[1], c[2], c[3]} : vector4{1, 1, 1, 1});
    fonts.setDropShadow((flags & UITextFormatFlag::DropShadow) != 0 && format.dropShadow);
    const float* s = format.shadowColour;
    fonts.setShadowColour(flags & UITextFormatFlag::ShadowColour ? vector4{s[0], s[1], s[2], s[3]}
                                                                 : vector4{0, 0, 0, 1});
    const UIDraw::UICanvasMap& map = UIDraw::canvasMap();
    if (flags & UITextFormatFlag::ShadowOffset) {
        // Offsets are canvas units with y down, hence the negative divisor: 3 units down on a map
        // of height 1 give -0.005.
        fonts.setDropShadowOffset(format.shadowOffsetX / 800.0f * map.width,
                                  format.shadowOffsetY / -600.0f * map.height);
    } else {
        fonts.setDropShadowOffset(0, 0);
    }
    const std::string font = flags & UITextFormatFlag::Font ? format.font : std::string("default");
    if (fonts.loadBitmapFont(font)) {
        fonts.setFont(font);
    }
}

}  // namespace

UIDirectRenderer::UIDirectRenderer() : m_clip(std::make_unique<ClipRect>()) {
    UIDraw::resetRenderStats();
    CompoundStateBlock* blackAndWhite = nullptr;
    if (StateBlockManager* blocks = StateBlockManager::instance()) {
        blackAndWhite = blocks->findCompoundStateBlock("blackAndWhite");
    }
    // Added even when null, so that index 0 exists either way and drawEffectQuad can fall back to
    // the plain image.
    m_effects.push_back(blackAndWhite);
}

UIDirectRenderer::~UIDirectRenderer() {
    if (m_inFrame) {
        endFrame();
    }
}

void UIDirectRenderer::beginFrame() {
    UIDraw::resetRenderStats();
    m_clipping = false;
    rndTable* gl = Core::getTable();
    // Beginning twice must not reach the saving below: it would store the frame's own matrices and
    // blending over the outer ones, and endFrame could no longer restore those.
    if (!gl || m_inFrame) {
        return;
    }
    const PixelRect viewport = gl->getViewport();
    // Has to come before the frame's drawing, because the drawing functions convert with the map
    // computed from this size. A viewport without area leaves the earlier map in force.
    UIDraw::setDisplaySize(viewport.width, viewport.height);
    m_savedStates = gl->pushAttributes({RenderState::Blend});
    m_savedBlendSource = gl->getBlendSource();
    m_savedBlendDest = gl->getBlendDest();
    gl->setBlendSource(BlendFactor::SrcAlpha);
    gl->setBlendDest(BlendFactor::InvSrcAlpha);
    gl->setMatrixMode(MatrixMode::Projection);
    // Each matrix is read after its mode is selected and before loadIdentity replaces it; in
    // another order endFrame would load the wrong one.
    m_savedProjection = gl->getMatrix();
    gl->loadIdentity();
    gl->ortho2D(0, 1, 0, 1);
    gl->setMatrixMode(MatrixMode::ModelView);
    m_savedModelView = gl->getMatrix();
    gl->loadIdentity();
    m_inFrame = true;
}

void UIDirectRenderer::endFrame() {
    rndTable* gl = Core::getTable();
    if (!gl || !m_inFrame) {
        return;
    }
    gl->setMatrixMode(MatrixMode::Projection);
    gl->loadMatrix(m_savedProjection);
    gl->setMatrixMode(MatrixMode::ModelView);
    gl->loadMatrix(m_savedModelView);
    gl->setBlendSource(m_savedBlendSource);
    gl->setBlendDest(m_savedBlendDest);
    gl->popAttributes(m_savedStates);
    m_inFrame = false;
}

void UIDirectRenderer::drawEffectQuad(const FatVertex (&quad)[4], Texture* texture, std::int32_t effect) {
    const CompoundStateBlock* block =
        effect >= 0 && static_cast<std::size_t>(effect) < m_effects.size() ? m_effects[effect] : nullptr;
    if (!block || !texture) {
        // Without the effect, or without a texture to feed it, the image is drawn as it is.
        drawTexturedQuad(quad, texture);
        return;
    }
    const Counted counted(UIDraw::RenderStatKind::TexturedQuad);
    const Clipped clipped(*m_clip, m_clipping);
    // The effect's first static variable is the texture it draws.
    int variable = block->getNumStaticVariables() > 0 ? block->findVariableIndex(block->getStaticVariable(0)) : 0;
    // An effect without static variables, or with a negative index for the first one, gets the
    // texture in variable 0.
    block->setVariable(variable < 0 ? 0 : variable, static_cast<const Texture*>(texture));
    rndTable* gl = Core::getTable();
    // One pass for each block: it runs, the quad is drawn, and the paired inverse block runs
    // before the next pass. An effect of two blocks thus draws the same quad twice, the second
    // over the first.
    for (int i = 0; i < block->getNumBlocks(); ++i) {
        block->getBlock(i)->execute();
        gl->drawImmediate(PrimitiveType::Quads, 4, quad, kTextured);
        block->getInvBlock(i)->execute();
    }
}

void UIDirectRenderer::drawTexturedQuad(const FatVertex (&quad)[4], Texture* texture) {
    if (!texture) {
        // A missing texture leaves its box in the quad's colour.
        drawQuad(quad);
        return;
    }
    const Counted counted(UIDraw::RenderStatKind::TexturedQuad);
    const Clipped clipped(*m_clip, m_clipping);
    rndTable* gl = Core::getTable();
    // The earlier switch is kept and put back after the draw, so that untextured quads and lines
    // that follow are not affected by this texture.
    const bool wasTextured = gl->setState(RenderState::Texture0, true);
    texture->bind();
    gl->drawImmediate(PrimitiveType::Quads, 4, quad, kTextured);
    gl->setState(RenderState::Texture0, wasTextured);
}

void UIDirectRenderer::drawQuad(const FatVertex (&quad)[4]) {
    const Counted counted(UIDraw::RenderStatKind::UntexturedQuad);
    const Clipped clipped(*m_clip, m_clipping);
    Core::getTable()->drawImmediate(PrimitiveType::Quads, 4, quad, kColoured);
}

void UIDirectRenderer::drawText(float x, float y, std::string_view text, const UITextFormat& format) {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts) {
        return;
    }
    const Counted counted(UIDraw::RenderStatKind::Text);
    // The format is applied and the text printed while both switches are on; they are turned off
    // in reverse order.
    fonts->stateSaver(true);
    fonts->setAll(true);
    applyFormat(*fonts, format);
    fonts->print(x, y, text);
    fonts->setAll(false);
    fonts->stateSaver(false);
}

void UIDirectRenderer::drawLabel(const UI::ElementText& style, UIFontLabel label) {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts) {
        return;
    }
    const Counted counted(UIDraw::RenderStatKind::Label);
    const UIDraw::UICanvasMap& map = UIDraw::canvasMap();
    fonts->stateSaver(true);
    fonts->setAll(true);
    // The label already holds the position and clip it was compiled with, so only the look is set
    // here. Justification and shadow offset repeat those of compileText for plain text; change the
    // two together.
    fonts->setColour(colourOf(style.m_colour));
    fonts->setJustification(FontSystem::Justification::Left);
    fonts->setDropShadow(style.m_dropShadow);
    // One canvas unit to the right and one down, at every window size; negative because y goes up
    // in window units.
    fonts->setDropShadowOffset(map.width / 800.0f, -map.height / 600.0f);
    if (fonts->loadBitmapFont(style.m_font)) {
        fonts->setFont(style.m_font);
    }
    fonts->print(label);
    fonts->setAll(false);
    fonts->stateSaver(false);
}

void UIDirectRenderer::drawLine(const FatVertex (&line)[2]) {
    const Counted counted(UIDraw::RenderStatKind::Line);
    Core::getTable()->drawImmediate(PrimitiveType::Lines, 2, line, kColoured);
}

void UIDirectRenderer::drawCustom(const UICustomDraw& custom) {
    const Counted counted(UIDraw::RenderStatKind::Custom);
    // A null function draws nothing but still counts as one custom call.
    if (custom.function) {
        custom.function(custom.data);
    }
}

void UIDirectRenderer::setClipRect(float left, float top, float right, float bottom) {
    // The rectangle is only stored here; each quad call applies it for its own duration while the
    // flag is on. With y up, top is the larger of the two y values.
    m_clip->Set(left, top, right, bottom);
    m_clipping = true;
}
