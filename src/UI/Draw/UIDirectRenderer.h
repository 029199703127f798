#pragma once

#include "Lumenor/RenderTypes.h"
#include "Math/Matrix.h"
#include "UI/Draw/UIRenderProxy.h"

#include <memory>
#include <vector>

class ClipRect;
class CompoundStateBlock;

/// The one drawing interface: draws each primitive at once through the renderer, timing each kind. Owned by the screen
/// manager. Clipping applies to quads only and is off after construction and after every beginFrame. Without the
/// "blackAndWhite" block a greyscale quad is drawn plain. A frame draws over the whole window: beginFrame takes the
/// viewport's size as the display size of the drawing functions and sets up flat, blended drawing in the unit square;
/// endFrame puts the renderer back as it was.
class UIDirectRenderer final : public UIRenderProxy {
public:
    UIDirectRenderer();
    ~UIDirectRenderer() override;

    /// Statistics to zero, clipping off.
    void beginFrame() override;
    void endFrame() override;
    void drawEffectQuad(const FatVertex (&quad)[4], Texture* texture, std::int32_t effect) override;
    void drawTexturedQuad(const FatVertex (&quad)[4], Texture* texture) override;
    void drawQuad(const FatVertex (&quad)[4]) override;
    void drawText(float x, float y, std::string_view text, const UITextFormat& format) override;
    void drawLabel(const UI::ElementText& style, UIFontLabel label) override;
    void drawLine(const FatVertex (&line)[2]) override;
    void drawCustom(const UICustomDraw& custom) override;
    void setClipRect(float left, float top, float right, float bottom) override;
    void clearClipRect() override { m_clipping = false; }

private:
    bool m_clipping = false;
    std::unique_ptr<ClipRect> m_clip;
    std::vector<CompoundStateBlock*> m_effects;  ///< by effect number; owned by the state-block manager, may be null

    // What endFrame puts back.
    bool m_inFrame = false;
    RenderStateSet m_savedStates;
    matrix4 m_savedProjection;
    matrix4 m_savedModelView;
    BlendFactor m_savedBlendSource{};
    BlendFactor m_savedBlendDest{};
};
