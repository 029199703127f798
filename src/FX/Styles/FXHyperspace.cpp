/*
 * Draws flat rectangular windows, each with an optional textured fill and two textured outlines.
 * Rendering an effect only puts a window in its type's queue; the type draws the whole queue at
 * the end of its render pass and empties it. That lets the windows share texture bindings, and
 * puts all fills before all outlines. The textures exist between prepare and release, so drawing
 * has to happen in between.
 */
#include "FX/FXTexture.h"
#include "FX/Styles/FXRibbon.h"
#include "FX/Styles/FXStyles.h"

namespace FXHyperspace {
namespace {

/// A window that waits to be drawn.
struct Window {
    vector3 centre;
    // This and `up` reach from the centre to the sides, so they are half the window's extent.
    vector3 right;
    vector3 up;
    // Both colours have the fade worked in already, because the fade is known only while the
    // effect is rendered.
    vector4 colour;
    vector4 edgeColour;
    // In seconds. The line width and the edges' texture coordinates are worked out from it when
    // the window is drawn.
    float age = 0.0f;
};

/// One of the two lines around a window.
struct Edge {
    FXFloatCurve uOffset = FXFloatCurve::constant(0.0f);
    FXFloatCurve uRepeat = FXFloatCurve::constant(1.0f);
    std::string textureName = kDefaultEffectTexture;
    std::optional<FXTexture> texture;
};

struct Type final : FXManager::Type {
    Type() {
        addProperty("Width", width, 0, 10000);
        addProperty("Height", height, 0, 10000);
        addProperty("Offset", offset);
        addProperty("LineWidth", lineWidth, 0, 10, "The width of the vector lines");
        addProperty("EdgeTexture_U_Offset", edges[0].uOffset, -10, 10);
        addProperty("EdgeTexture_U_Repeat", edges[0].uRepeat, 0, 100);
        addProperty("EdgeTexture2_U_Offset", edges[1].uOffset, -10, 10);
        addProperty("EdgeTexture2_U_Repeat", edges[1].uRepeat, 0, 100);
        addProperty("Colour", colour);
        addProperty("EdgeColour", edgeColour, {}, "The colour of the vector edge");
        // The lower limit stays above zero, as ages are divided by the duration.
        addProperty("Duration", duration, 0.1f, 30);
        // Applies to the fill; prepare gives the edges a blending of their own.
        addProperty("Blending", blending, FXBlending::None, FXBlending::AdditiveAlpha, FXBlending::kHelp);
        addProperty("Texture", textureName, {}, "Name of texture");
        addProperty("EdgeTexture", edges[0].textureName, {}, "Name of edge texture");
        addProperty("EdgeTexture2", edges[1].textureName, {}, "Name of edge texture");
    }

    FXStyle getStyle() const override { return FXStyle::Hyperspace; }
    float getDuration() const override { return duration; }
    std::unique_ptr<FXManager::Object> createObject(FXHandle handle, FXHandle parent) override;
    void prepare() override;
    void release() override;
    void endRender() override;

    void drawEdge(const Edge& edge, const Window& window) const;

    FXFloatCurve width = FXFloatCurve::constant(1.0f);
    FXFloatCurve height = FXFloatCurve::constant(1.0f);
    FXVectorCurve offset = FXVectorCurve::constant({});
    FXFloatCurve lineWidth = FXFloatCurve::constant(1.0f);
    Edge edges[2];
    FXColourCurve colour = FXColourCurve::ramp({1, 0, 0, 1}, {0, 1, 0, 1});
    FXColourCurve edgeColour = FXColourCurve::constant({1, 1, 1, 1});
    float duration = 5.0f;
    int blending = FXBlending::Alpha;
    std::string textureName = kDefaultEffectTexture;

    std::optional<FXTexture> fill;
    std::vector<Window> queue;
};

class Obj final : public FXManager::Object {
public:
    Obj(Type& type, FXHandle handle, FXHandle parent) : Object(handle, parent), m_type(type) {}

    /// Where the window stands along its way, until the next update.
    std::optional<vector3> getVectorValue() const override { return m_offset; }
    bool setVectorValue(const vector3& offset) override {
        m_offset = offset;
        return true;
    }
    /// The height is scaled by this, as the width is by the effect's scale.
    bool setScalarValue(float heightScale) override {
        m_heightScale = heightScale;
        return true;
    }

    bool update(float dt) override {
        // Unlike a beam, a window ends at its first update after a stop, even in mid-duration.
        if (m_stopRequested || advance(dt, m_type.duration, false))
            return true;
        m_offset = m_type.offset.evaluate(time());
        // The sphere reaches a corner of the window as it stands out along z. Half sizes of 3 and
        // 4 with z at 12 and a length of 1 give a radius of 13.
        setOuterRadius(vector3(halfWidth(), halfHeight(), m_offset.z * m_length).length());
        return false;
    }

    void render(float fade) override {
        // Negative sizes are dropped here, while zero still goes into the queue.
        if (halfWidth() < 0.0f || halfHeight() < 0.0f)
            return;
        // The length stretches the offset before the transform places it, so it moves the window
        // without resizing it.
        m_type.queue.push_back({m_transform * (m_offset * m_length), m_transform.right() * halfWidth(),
                                m_transform.up() * halfHeight(),
                                FXBlending::faded(m_type.colour.evaluate(time()), fade, m_type.blending),
                                FXBlending::faded(m_type.edgeColour.evaluate(time()), fade, m_type.blending), m_age});
    }

private:
    float time() const { return m_age / m_type.duration; }
    // The curve times the scale is the distance from centre to side: a width of 3 at scale 2 makes
    // a window 12 across.
    float halfWidth() const { return m_type.width.evaluate(time()) * m_scale; }
    float halfHeight() const { return m_type.height.evaluate(time()) * m_heightScale; }

    // Not const, because rendering adds to the type's queue.
    Type& m_type;
    float m_heightScale = 1.0f;
    vector3 m_offset;
};

std::unique_ptr<FXManager::Object> Type::createObject(FXHandle handle, FXHandle parent) {
    return std::make_unique<Obj>(*this, handle, parent);
}

void Type::prepare() {
    // With no texture name there is no fill, and just the outlines are drawn. The edges are made
    // even when their names are empty.
    if (!textureName.empty())
        fill.emplace(textureName, blending, TextureWrap::Clamp);
    for (Edge& edge : edges)
        edge.texture.emplace(edge.textureName, FXBlending::AdditiveAlpha, TextureWrap::Repeat);
}

void Type::release() {
    fill.reset();
    for (Edge& edge : edges)
        edge.texture.reset();
}

void Type::endRender() {
    const rndTable& gl = *Core::getTable();
    // This and the polygon offset state live to the end of the function, and so span fills and
    // outlines.
    const FXRibbonState state(gl);
    const ScopedState polygonOffset(gl, RenderState::PolygonOffset, true);
    gl.setPolygonOffset(-2.0f, -2.0f);
    if (fill) {
        // The block ends the batch's life before the edges are bound. Without it the last run of
        // fills would be drawn after the outlines.
        FXQuadBatch batch(*fill);
        for (const Window& window : queue) {
            batch.add(window.centre, window.right, window.up, window.colour,
                      fill->textureOfFrame(fill->frameAt(window.age)), FXTexture::kWholeTexture);
        }
    }
    // Goes edge by edge rather than window by window, so each edge texture is bound once for the
    // whole queue. Binding at time 0 keeps a flip book on the frame for that time.
    for (const Edge& edge : edges) {
        edge.texture->bindAt(0.0f);
        for (const Window& window : queue)
            drawEdge(edge, window);
    }
    // Cleared last, since the fill and both edges walk the same windows. Any left over would be
    // drawn again in the next pass.
    queue.clear();
}

void Type::drawEdge(const Edge& edge, const Window& window) const {
    // Across, upward, and how far around the window it is.
    constexpr vector3 kOutline[] = {{0, 1, 0},        {1, 1, 0.125f},  {1, -1, 0.375f},
                                    {-1, -1, 0.625f}, {-1, 1, 0.875f}, {0, 1, 1}};
    const float t = window.age / duration;
    FatVertex vertices[std::size(kOutline)];
    int count = 0;
    for (const auto& [x, y, around] : kOutline) {
        // With an offset of 0.25 and a repeat of 4, u is 0.75 at the top right corner and 4.25
        // back at the top.
        vertices[count++] = fxVertex(window.centre + window.right * x + window.up * y, window.edgeColour,
                                     {edge.uOffset.evaluate(t) + edge.uRepeat.evaluate(t) * around, 0.5f});
    }
    const rndTable& gl = *Core::getTable();
    // Windows of different ages can differ in line width, so each gets a draw call of its own.
    gl.setLineWidth(lineWidth.evaluate(t));
    gl.drawImmediate(PrimitiveType::LineLoop, count, vertices, kEffectTexturedVertex);
}

}  // namespace

std::unique_ptr<FXManager::Type> makeType() {
    return std::make_unique<Type>();
}

}  // namespace FXHyperspace
