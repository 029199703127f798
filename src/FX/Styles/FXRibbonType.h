// What the types of beams and trails share: they draw one repeating texture as strips.
#pragma once

#include "FX/FXTexture.h"
#include "FX/FXType.h"
#include "FX/Styles/FXRibbon.h"
#include "Objects/Core/Core.h"

#include <optional>
#include <string>

/// Holds the texture while the manager keeps the type prepared, and the strips' drawing state around the drawing of its
/// effects.
struct FXRibbonType : FXManager::Type {
    void prepare() override { texture.emplace(textureName, blending, TextureWrap::Repeat); }
    void release() override { texture.reset(); }
    void beginRender() override { state.emplace(*Core::getTable()); }
    void endRender() override { state.reset(); }

    int blending = FXBlending::Alpha;
    std::string textureName = kDefaultEffectTexture;

    std::optional<FXTexture> texture;
    std::optional<FXRibbonState> state;
};
