#pragma once

#include "UI/UIGraphic.h"

/// A textured rectangle, tinted by its colour when one is given; "justifyRight" and "justifyTop" mirror it.
class UIGraphicTexture2D final : public UIGraphic2D {
public:
    /// From the script's current table: "colour", "renderFlags", "LODs" (texture names).
    explicit UIGraphicTexture2D(Scriptory& config);
    /// The pixels of the first level's texture, whichever level is current.
    void getSize(float& width, float& height) const override;
    void draw(const Rect& rect, float lodMetric, float time) override;
};
