/*
 * Turns each shape into a list of flat vertices in one colour and sends it to the renderer at
 * once, with nothing queued. The public shape functions work out the corners and pass them to
 * drawShape, or to drawLines when a line width matters; rectTexture fills the vertices itself to
 * add texture coordinates. They share the buffer m_vertices, which each shape overwrites. begin2D
 * and end2D bracket overlay drawing, and m_before2D both holds the saved state and marks the mode
 * as on.
 */
#include "Objects/Core/Draw.h"

#include "Lumenor/RenderScope.h"
#include "Objects/StateBlock/Material.h"
#include "Objects/Texture/Texture.h"

#include <utility>

namespace {

constexpr VertexMask kFlatVertex = VertexComponent::Position2D | VertexComponent::Colour;
// Left, right, bottom, top, in the order ortho2D takes them.
constexpr vector4 kUnitWindow{0.0f, 1.0f, 0.0f, 1.0f};
// In the order of cornersOf, and must stay so: the corner at (x, y) gets (0, 1), and the one above
// it gets (0, 0).
constexpr vector2 kCornerTexCoords[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
constexpr int kFewestCircleSegments = 3;

/// Blends by alpha while it lives, if asked to.
class OptionalBlending {
public:
    // With blend false both members stay empty, and the caller's blending state holds for the
    // shape.
    OptionalBlending(const rndTable& gl, bool blend) {
        if (blend) {
            m_factors.emplace(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
            m_state.emplace(gl, RenderState::Blend, true);
        }
    }

private:
    // Members are destroyed in reverse order, so the blend switch is put back before the factors.
    std::optional<ScopedBlendFactors> m_factors;
    std::optional<ScopedState> m_state;
};

// Runs round the rectangle from (x, y), along the width first. A rectangle at (1, 2) of size 3 by
// 4 gives (1, 2), (4, 2), (4, 6), (1, 6). Both the quad and the line loop need this order; a
// zigzag would cross itself.
std::array<vector2, 4> cornersOf(const PrimRectangle& rect) {
    const float right = rect.x + rect.width;
    const float top = rect.y + rect.height;
    return {{{rect.x, rect.y}, {right, rect.y}, {right, top}, {rect.x, top}}};
}

}  // namespace

Draw* Draw::s_instance = nullptr;

Draw::Draw() : m_defaultMaterial(Material::create()) {}

// Material is a complete type here, whereas Draw.h only declares it.
Draw::~Draw() = default;

Draw* Draw::getInstance() {
    if (!s_instance)
        s_instance = new Draw;
    return s_instance;
}

// The pointer is null before the destructor runs, and a later getInstance makes a new object.
// Pointers got earlier are then dangling. Without an instance this deletes null, which does
// nothing, and still returns true.
bool Draw::releaseDrawInstance() {
    delete std::exchange(s_instance, nullptr);
    return true;
}

bool Draw::begin2D(const vector4* window) {
    if (is2D())
        return false;
    // From here on is2D() is true, so a second begin2D is refused and cannot overwrite the saved
    // state.
    SavedState& saved = m_before2D.emplace(SavedState{});
    if (window)
        m_window = *window;

    // The projection is saved as a copy and the model-view matrix on its stack, and end2D undoes
    // each in the same way. Code between the two must therefore leave the model-view stack as deep
    // as it found it.
    const MatrixMode selected = m_gl->setMatrixMode(MatrixMode::Projection);
    saved.projection = m_gl->getMatrix();
    m_gl->loadIdentity();
    // With a window of {0, 800, 0, 600}, the point (400, 300) falls in the middle of the screen.
    const vector4 edges = m_window.value_or(kUnitWindow);
    m_gl->ortho2D(edges.x, edges.y, edges.z, edges.w);

    m_gl->setMatrixMode(MatrixMode::ModelView);
    m_gl->pushMatrix();
    m_gl->loadIdentity();
    m_gl->setMatrixMode(selected);

    applyDefaultMaterial();
    // Without the depth test the scene cannot hide the overlay, and without culling shapes show
    // whichever way their points run. The values that setState returns are kept by index for
    // end2D.
    for (std::size_t i = 0; i < kStatesOffIn2D.size(); ++i)
        saved.states[i] = m_gl->setState(kStatesOffIn2D[i], false);
    return true;
}

bool Draw::end2D() {
    if (!is2D())
        return false;
    const MatrixMode selected = m_gl->setMatrixMode(MatrixMode::Projection);
    m_gl->loadMatrix(m_before2D->projection);
    m_gl->setMatrixMode(MatrixMode::ModelView);
    m_gl->popMatrix();
    m_gl->setMatrixMode(selected);

    for (std::size_t i = 0; i < kStatesOffIn2D.size(); ++i)
        m_gl->setState(kStatesOffIn2D[i], m_before2D->states[i]);
    m_before2D.reset();
    // Forgets the window, so the next begin2D without one gets the unit square again.
    m_window.reset();
    return true;
}

void Draw::applyDefaultMaterial() {
    m_defaultMaterial->apply();
}

void Draw::pointSolid(float x, float y, const vector4& colour, float) {
    drawShape(PrimitiveType::Points, std::array{vector2(x, y)}, colour);
}

void Draw::lineSolid(float x0, float y0, float x1, float y1, const vector4& colour, float width) {
    drawLines(PrimitiveType::Lines, std::array{vector2(x0, y0), vector2(x1, y1)}, colour, width);
}

// The blending object must outlive the drawing call, as its destructor restores the state. The
// other alpha variants work the same way.
void Draw::lineAlpha(float x0, float y0, float x1, float y1, const vector4& colour, float width, bool blend) {
    const OptionalBlending blending(*m_gl, blend);
    lineSolid(x0, y0, x1, y1, colour, width);
}

void Draw::lineStrip(std::span<const vector2> points, const vector4& colour, float width) {
    drawLines(PrimitiveType::LineStrip, points, colour, width);
}

void Draw::polygonSolid(std::span<const vector2> points, const vector4& colour) {
    drawShape(PrimitiveType::Polygon, points, colour);
}

void Draw::polygonAlpha(std::span<const vector2> points, const vector4& colour, bool blend) {
    const OptionalBlending blending(*m_gl, blend);
    polygonSolid(points, colour);
}

// The loop joins the last point to the first, so callers do not repeat the first point.
void Draw::polygonOutline(std::span<const vector2> points, const vector4& colour, float width) {
    drawLines(PrimitiveType::LineLoop, points, colour, width);
}

void Draw::rectSolid(const PrimRectangle& rect, const vector4& colour) {
    drawShape(PrimitiveType::Quads, cornersOf(rect), colour);
}

void Draw::rectAlpha(const PrimRectangle& rect, const vector4& colour, bool blend) {
    const OptionalBlending blending(*m_gl, blend);
    rectSolid(rect, colour);
}

void Draw::rectOutline(const PrimRectangle& rect, const vector4& colour, float width) {
    polygonOutline(cornersOf(rect), colour, width);
}

void Draw::rectTexture(const PrimRectangle& rect, const vector4& colour, Texture* texture, bool enableTexturing) {
    if (!texture)
        return;
    setVertices(cornersOf(rect), colour);
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        m_vertices[i].uv[0] = kCornerTexCoords[i];

    // Declared outside the if so that texturing stays on until after the draw. With
    // enableTexturing false, the caller's Texture0 state decides whether the texture shows.
    std::optional<ScopedState> texturing;
    if (enableTexturing)
        texturing.emplace(*m_gl, RenderState::Texture0, true);
    texture->bind();
    m_gl->drawImmediate(PrimitiveType::Quads, std::ssize(m_vertices), m_vertices.data(),
                        kFlatVertex | VertexComponent::TexCoord0);
}

void Draw::circleOutline(float x, float y, float radius, const vector4& colour, int segments, float width) {
    // Comes before the vector is sized, so a negative count never becomes a huge size, nor zero a
    // divisor.
    if (segments < kFewestCircleSegments)
        return;
    std::vector<vector2> points(segments);
    float angle = 0.0f;
    for (vector2& point : points) {
        // Starts at the right and goes towards positive y. Four segments of radius 1 round (0, 0)
        // give about (1, 0), (0, 1), (-1, 0) and (0, -1).
        point = {x + radius * Math::cos(angle), y + radius * Math::sin(angle)};
        angle += kTwoPi / static_cast<float>(segments);
    }
    polygonOutline(points, colour, width);
}

// Replaces the contents of m_vertices, so the previous shape must already have been drawn.
void Draw::setVertices(std::span<const vector2> points, const vector4& colour) {
    m_vertices.clear();
    for (const vector2& point : points)
        m_vertices.push_back({.position = {point.x, point.y, 0.0f, 1.0f}, .colour = colour});
}

void Draw::drawShape(PrimitiveType primitive, std::span<const vector2> points, const vector4& colour) {
    setVertices(points, colour);
    m_gl->drawImmediate(primitive, std::ssize(m_vertices), m_vertices.data(), kFlatVertex);
}

// The width is set for this one draw and put back when the scope ends.
void Draw::drawLines(PrimitiveType primitive, std::span<const vector2> points, const vector4& colour, float width) {
    const ScopedLineWidth lineWidth(*m_gl, width);
    drawShape(primitive, points, colour);
}
