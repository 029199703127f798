#pragma once

#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

class Material;
class Texture;

/// A rectangle by one corner and its size.
struct PrimRectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// Draws flat shapes in one colour straight through the renderer, for overlays rather than bulk geometry.
///
/// Shapes go through whatever matrices are current. Between begin2D and end2D that is the unit square, with its origin
/// at the bottom left of the screen. Line widths are in pixels, and every operation restores the state it changes.
class Draw final : public Core {
public:
    /// Makes the one instance on first use.
    static Draw* getInstance();
    static Draw* create() { return getInstance(); }
    static bool releaseDrawInstance();
    bool release() override { return releaseDrawInstance(); }

    /// The window gives the coordinates of the screen's left, right, bottom and top edges, if they are not to be 0 and
    /// 1. The mode does not nest: both are false, and do nothing, when there is nothing to change.
    bool begin2D(const vector4* window = nullptr);
    bool end2D();
    bool is2D() const { return m_before2D.has_value(); }
    /// Null unless begin2D was given a window.
    const vector4* getWindow() const { return m_window ? &*m_window : nullptr; }

    void applyDefaultMaterial();

    /// The size is not applied: the renderer's point size holds.
    void pointSolid(float x, float y, const vector4& colour, float size);

    void lineSolid(float x0, float y0, float x1, float y1, const vector4& colour, float width);
    void lineAlpha(float x0, float y0, float x1, float y1, const vector4& colour, float width, bool blend);
    void lineStrip(std::span<const vector2> points, const vector4& colour, float width);

    void polygonSolid(std::span<const vector2> points, const vector4& colour);
    void polygonAlpha(std::span<const vector2> points, const vector4& colour, bool blend);
    void polygonOutline(std::span<const vector2> points, const vector4& colour, float width);

    void rectSolid(const PrimRectangle& rect, const vector4& colour);
    void rectAlpha(const PrimRectangle& rect, const vector4& colour, bool blend);
    void rectOutline(const PrimRectangle& rect, const vector4& colour, float width);
    /// The texture's first row is at y + height. Nothing is drawn for null.
    void rectTexture(const PrimRectangle& rect, const vector4& colour, Texture* texture, bool enableTexturing);

    /// Nothing is drawn for fewer than three segments.
    void circleOutline(float x, float y, float radius, const vector4& colour, int segments, float width);

private:
    static constexpr std::array kStatesOffIn2D{RenderState::DepthTest, RenderState::CullFace, RenderState::Lighting};

    /// What end2D puts back.
    struct SavedState {
        matrix4 projection;
        std::array<bool, kStatesOffIn2D.size()> states{};
    };

    Draw();
    ~Draw() override;

    void setVertices(std::span<const vector2> points, const vector4& colour);
    void drawShape(PrimitiveType primitive, std::span<const vector2> points, const vector4& colour);
    void drawLines(PrimitiveType primitive, std::span<const vector2> points, const vector4& colour, float width);

    static Draw* s_instance;

    CorePtr<Material> m_defaultMaterial;
    std::optional<SavedState> m_before2D;
    std::optional<vector4> m_window;
    std::vector<FatVertex> m_vertices;  // kept for its capacity
};
