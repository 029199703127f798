/*
 * Reads a textured rectangle from a script table and draws it through DebugRender. Drawing picks a
 * level by the metric it is given, while the reported size comes from the first level, so layout
 * does not change as levels switch.
 */
#include "UI/UIGraphicTexture2D.h"

#include "Objects/Core/DebugRender/DebugRender.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureProxy.h"
#include "Scriptory/Scriptory.h"

#include <utility>

UIGraphicTexture2D::UIGraphicTexture2D(Scriptory& config) : UIGraphic2D(Kind::Texture2D) {
    colour = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool colourKey = config.DoesExist("colour");
    readCommon(config, false);
    // Set after readCommon, so nothing that call stores in renderFlags can drop it.
    if (colourKey)
        renderFlags |= UIRenderFlag::ColourGiven;
    parseLODTextures(config);
}

// Zero by zero when there is no level or its texture is not there.
void UIGraphicTexture2D::getSize(float& width, float& height) const {
    width = 0.0f;
    height = 0.0f;
    if (m_lods.empty() || !m_lods.front().texture)
        return;
    if (const Texture* texture = m_lods.front().texture->GetTexture()) {
        width = static_cast<float>(texture->getWidth());
        height = static_cast<float>(texture->getHeight());
    }
}

void UIGraphicTexture2D::draw(const Rect& rect, float lodMetric, float time) {
    selectLod(lodMetric);
    const Lod* lod = currentLod();
    if (!lod || !lod->texture)
        return;
    lod->texture->SetTime(time);
    Texture* texture = lod->texture->GetTexture();
    if (!texture)
        return;
    vector2 from{rect.x, rect.y};
    vector2 to{rect.x + rect.w, rect.y + rect.h};
    // Swapped corners mirror the picture: x 10 and width 30 run from 40 to 10.
    if (renderFlags & UIRenderFlag::JustifyRight)
        std::swap(from.x, to.x);
    if (renderFlags & UIRenderFlag::JustifyTop)
        std::swap(from.y, to.y);
    const vector4 tint = renderFlags & UIRenderFlag::ColourGiven ? colour : vector4{1.0f, 1.0f, 1.0f, 1.0f};
    DebugRender::Draw(DebugRender::Texture2D{from, to, texture, tint}, getDisplay());
}
