#pragma once

#include "UI/UIGraphic.h"

/// A flat mesh fitted into a rectangle: triangles in its colour, or a line list when it has no indices. The mesh lies
/// in x and z; z is drawn as the screen's y. The render flags scale, stretch, align and clip it, the last by `fill`.
class UIGraphicMesh2D final : public UIGraphic2D {
public:
    /// From the script's current table: "colour", "lineWeight", "renderFlags", "LODs" (mesh names), "texture".
    explicit UIGraphicMesh2D(Scriptory& config);
    void draw(const Rect& rect, float lodMetric, float time) override;

private:
    /// The size and the stretch anchors of every level, from its vertices.
    void fitMeshes();
};
