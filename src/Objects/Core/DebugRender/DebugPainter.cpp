/*
 * Draws debug records by turning most of them into vertices of one shared batch, which flush sends
 * to the renderer and empties. The world's records go first, through the camera's matrices; the
 * screen's follow in coordinates from 0 to 1, with depth ignored. A batch has one primitive type
 * and one renderer state, so it must be flushed before either changes. Texts go through the font
 * system instead, and those placed in the world are projected to the screen first.
 */
#include "Objects/Core/DebugRender/DebugPainter.h"

#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/Texture.h"

#include <algorithm>

namespace {

constexpr VertexMask kColouredVertex = VertexComponent::Position | VertexComponent::Colour;
constexpr float kScreenDepth = 1.0f;
constexpr int kDiscSegments = 16;
constexpr vector4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr std::string_view kDefaultFont = "default";

/// A quad as two triangles, by the texture coordinates of their corners.
constexpr vector2 kQuadCorners[] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};

// The matrix is read from the selected mode, so the mode is switched for the reading and then put
// back.
matrix4 currentMatrix(const rndTable& gl, MatrixMode mode) {
    const MatrixMode selected = gl.setMatrixMode(mode);
    const matrix4 matrix = gl.getMatrix();
    gl.setMatrixMode(selected);
    return matrix;
}

void setShadow(FontSystem& fonts, const DebugRender::WText2D& text) {
    fonts.setDropShadow(text.dropShadow);
    if (text.dropShadow) {
        fonts.setShadowColour(kBlack);
        fonts.setDropShadowOffset(text.shadowOffset.x, text.shadowOffset.y);
    }
}

/// The default font first, then the others from the last name to the first.
template <class Text>
void sortByFont(std::vector<Text>& texts) {
    // Texts of one font end up together and keep their queued order, while overlapping texts of
    // different fonts stack by font. Fonts "a", "" and "b" are drawn as "", "b", "a". Two empty
    // names compare as equal, which the sort needs.
    std::ranges::stable_sort(texts, [](const Text& a, const Text& b) {
        return a.font.empty() || b.font.empty() ? a.font.empty() && !b.font.empty() : a.font > b.font;
    });
}

}  // namespace

// The camera's matrices are copied once, and addDisc and onScreen work from these copies.
DebugPainter::DebugPainter(const rndTable& gl)
    : m_gl(gl), m_attributes(gl, {RenderState::Blend}), m_blending(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha),
      m_view(currentMatrix(gl, MatrixMode::ModelView)), m_projection(currentMatrix(gl, MatrixMode::Projection)) {}

template <class Text>
void DebugPainter::paintTexts(const std::vector<Text>& texts) {
    if (texts.empty())
        return;
    FontSystem& fonts = *FontSystem::instance();
    const ScopedColour colour(m_gl, kBlack);
    fonts.setAll(true);
    for (const Text& text : texts) {
        fonts.setFont(text.font.empty() ? kDefaultFont : text.font);
        fonts.setColour(text.colour);
        fonts.setJustification(text.justification);
        if constexpr (std::is_same_v<Text, DebugRender::WText2D>)
            setShadow(fonts, text);

        // Records with a vertical offset have a position in the world. The offset is added after
        // projection, in screen units, so it does not shrink with distance.
        vector2 position;
        if constexpr (requires { text.verticalOffset; })
            position = onScreen(text.position) + vector2(0.0f, text.verticalOffset);
        else
            position = text.position;
        fonts.print(position.x, position.y, text.text);
    }
    fonts.setAll(false);
}

void DebugPainter::paint(DebugRecords& records) {
    paintWorld(records);
    paintScreen(records);
}

void DebugPainter::paintWorld(DebugRecords& records) {
    for (const auto& point : records.all<DebugRender::Point>())
        add(point.position, point.colour);
    flush(PrimitiveType::Points);

    for (const auto& line : records.all<DebugRender::Line>()) {
        add(line.from, line.colour);
        add(line.to, line.colour);
    }
    flush(PrimitiveType::Lines);

    for (const auto& face : records.all<DebugRender::Tri>()) {
        for (const vector3& corner : face.corners)
            add(corner, face.colour);
    }
    // Discs are made of triangles too, so they share the batch and the draw call of the faces.
    for (const auto& sphere : records.all<DebugRender::Sphere>())
        addDisc(sphere);
    flush(PrimitiveType::Triangles);

    paintTexts(records.all<DebugRender::Text3D>());
    paintTexts(records.all<DebugRender::WText3D>());
}

void DebugPainter::paintScreen(DebugRecords& records) {
    // These scopes last until the function returns, so they must stay named variables. What is
    // drawn below uses the 0 to 1 range that onScreen also produces.
    const ScopedMatrix projection(m_gl, MatrixMode::Projection);
    m_gl.loadIdentity();
    m_gl.ortho2D(0.0f, 1.0f, 0.0f, 1.0f);
    const ScopedMatrix modelView(m_gl, MatrixMode::ModelView);
    m_gl.loadIdentity();
    const ScopedDepthFunc depthFunc(m_gl, CompareFunc::Always);
    const ScopedDepthWrite depthWrite(m_gl, false);

    for (const auto& point : records.all<DebugRender::Point2D>())
        add(point.position, point.colour);
    flush(PrimitiveType::Points);

    paintLines(records.all<DebugRender::Line2D>());
    // These records already hold vertices in the renderer's format and skip the batch, which
    // paintLines has left empty.
    for (const auto& lines : records.all<DebugRender::Lines2DDupeVerts>())
        m_gl.drawImmediate(PrimitiveType::Lines, std::ssize(lines.vertices), lines.vertices.data(), kColouredVertex);

    for (const auto& face : records.all<DebugRender::Tri2D>()) {
        for (const vector2& corner : face.corners)
            add(corner, face.colour);
    }
    flush(PrimitiveType::Triangles);
    for (const auto& triangles : records.all<DebugRender::Tris2DDupeVerts>())
        paintIndexed(triangles);

    sortByFont(records.all<DebugRender::Text2D>());
    paintTexts(records.all<DebugRender::Text2D>());
    sortByFont(records.all<DebugRender::WText2D>());
    paintTexts(records.all<DebugRender::WText2D>());

    // With depth ignored, later drawing covers earlier, so textures lie over the lines, faces and
    // texts.
    paintQuads(records.all<DebugRender::Texture2D>());
}

void DebugPainter::addDisc(const DebugRender::Sphere& sphere) {
    // In a view without scaling, the first two rows are the camera's right and up in world space,
    // so the disc always faces the viewer and passes for a sphere.
    const vector3 right = m_view.row(0).xyz();
    const vector3 up = m_view.row(1).xyz();
    const auto rim = [&](int step) {
        const float angle = kTwoPi * static_cast<float>(step) / kDiscSegments;
        return sphere.centre + (up * Math::cos(angle) + right * Math::sin(angle)) * sphere.radius;
    };
    // Each step is a triangle from the centre to two rim points 22.5 degrees apart, and the last
    // one ends where the first began.
    for (int step = 0; step < kDiscSegments; ++step) {
        for (const vector3& corner : {sphere.centre, rim(step), rim(step + 1)})
            add(corner, sphere.colour);
    }
}

void DebugPainter::paintLines(std::vector<DebugRender::Line2D>& lines) {
    if (lines.empty())
        return;
    // The overlays of a large fleet draw thousands of lines a frame, mostly of one width.
    if (!std::ranges::is_sorted(lines, {}, &DebugRender::Line2D::width))
        std::ranges::stable_sort(lines, {}, &DebugRender::Line2D::width);
    m_batch.reserve(m_batch.size() + 2 * lines.size());
    const ScopedState smooth(m_gl, RenderState::LineSmooth, true);
    const ScopedLineWidth width(m_gl, lines.front().width);
    float current = m_gl.getLineWidth();
    for (const auto& line : lines) {
        if (line.width != current) {
            // The waiting vertices belong to the old width, so they must be drawn before it
            // changes. Sorting keeps these breaks few: widths 1, 1 and 2 need two draws if the
            // renderer takes them as given.
            flush(PrimitiveType::Lines);
            m_gl.setLineWidth(line.width);
            current = m_gl.getLineWidth();
        }
        add(line.from, line.colour);
        add(line.to, line.colour);
    }
    flush(PrimitiveType::Lines);
}

void DebugPainter::paintIndexed(const DebugRender::Tris2DDupeVerts& triangles) {
    const auto& [vertices, indices] = triangles;
    const auto inRange = [count = std::ssize(vertices)](int index) { return index >= 0 && index < count; };
    // One index out of range drops the whole record, since the renderer would read outside the
    // vertex array.
    if (std::ranges::all_of(indices, inRange))
        m_gl.drawImmediateIndexed(PrimitiveType::Triangles, std::ssize(indices), vertices.data(), indices.data(),
                                  kColouredVertex);
}

void DebugPainter::paintQuads(const std::vector<DebugRender::Texture2D>& quads) {
    // Textures take their turns in the order they were first used, so that overlapping icons do not swap between runs.
    std::vector<Texture*> textures;
    // Quads without a texture are left out here and so are not drawn at all.
    for (const auto& quad : quads) {
        if (quad.texture && std::ranges::find(textures, quad.texture) == textures.end())
            textures.push_back(quad.texture);
    }
    if (textures.empty())
        return;

    const ScopedTextureUnit unit(m_gl, 0);
    const ScopedState texturing(m_gl, RenderState::Texture0, true);
    const ScopedState blending(m_gl, RenderState::Blend, true);
    const ScopedBlendFactors factors(m_gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    for (Texture* texture : textures) {
        // Every texture takes a full pass over the quads, which costs time but needs just one draw
        // for each: quads using A, B, A are drawn as A, A, then B.
        for (const auto& quad : quads) {
            if (quad.texture != texture)
                continue;
            for (const vector2& corner : kQuadCorners) {
                // The corner serves both as blend factor and as texture coordinate, so `from` gets
                // (0, 0) and `to` gets (1, 1). Swapping their x values mirrors the image.
                const vector2 position{lerpFloat(quad.from.x, quad.to.x, corner.x),
                                       lerpFloat(quad.from.y, quad.to.y, corner.y)};
                add(position, quad.colour, corner);
            }
        }
        texture->bind(0);
        Texture::setUnitMode(TextureMode::Modulate);
        flush(PrimitiveType::Triangles, VertexComponent::TexCoord0);
    }
}

vector2 DebugPainter::onScreen(const vector3& position) const {
    const vector4 clip = m_projection * (m_view * vector4(position, 1.0f));
    // Dividing by w gives -1 to 1 across the view, which is then moved to 0 to 1: x = 1 with w = 2
    // becomes 0.5, then 0.75.
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f};
}

void DebugPainter::add(const vector3& position, const vector4& colour) {
    m_batch.push_back({.position = {position, 1.0f}, .colour = colour});
}

void DebugPainter::add(const vector2& position, const vector4& colour, const vector2& texCoord) {
    add(vector3(position.x, position.y, kScreenDepth), colour);
    // The other overload has just appended this vertex, so it is the last in the batch.
    m_batch.back().uv[0] = texCoord;
}

void DebugPainter::flush(PrimitiveType primitive, VertexMask extraComponents) {
    // An empty batch draws nothing, so callers may flush without checking for records.
    if (!m_batch.empty())
        m_gl.drawImmediate(primitive, std::ssize(m_batch), m_batch.data(), kColouredVertex | extraComponents);
    m_batch.clear();
}
