/*
 * Turns stars into textured quads and draws them through the "starfield" state block. Points get
 * their texture and a fixed vertex array in the constructor, along with a bounding sphere. Sprites
 * need a successful loadTexture call before render draws them, and their quads are made anew from
 * the camera's axes on each pass.
 */
#include "SimVis/Graphics/StarList.h"

#include "Lumenor/rndTable.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"

namespace {

constexpr VertexMask kAttributes = VertexComponent::Position | VertexComponent::Colour | VertexComponent::TexCoord0;

/// The corners lie at plus and minus each of the two diagonals.
void appendQuad(std::vector<FatVertex>& vertices, const vector3& centre, const vector3& first, const vector3& second,
                const vector4& colour) {
    // The corners go round the quad, so the two ends of a diagonal are two places apart and have
    // opposite texture coordinates.
    const std::pair<vector3, vector2> corners[] = {
        {first, {0, 0}}, {second, {0, 1}}, {-first, {1, 1}}, {-second, {1, 0}}};
    for (const auto& [offset, uv] : corners)
        vertices.push_back({.position = {centre + offset, 1.0f}, .colour = colour, .uv = {uv}});
}

}  // namespace

StarList::StarList(Mode mode, std::vector<Star> stars, float fieldOfView) : m_mode(mode), m_stars(std::move(stars)) {
    // Without the block the shader stays empty, and render draws nothing and returns 0.
    if (CompoundStateBlock* block = StateBlockManager::i()->findCompoundStateBlock("starfield"))
        m_shader.emplace(block);
    if (mode == Mode::Points) {
        loadTexture("Data:Background/Stars/point.tga");
        buildPoints(fieldOfView);
    }
}

StarList::StarList(StarList&&) noexcept = default;
StarList::~StarList() = default;

bool StarList::loadTexture(std::string_view path) {
    // A failed search also drops the texture held before.
    m_texture.reset(TextureRegistry::i()->find(path));
    return m_texture != nullptr;
}

void StarList::buildPoints(float fieldOfView) {
    constexpr float kReferenceHeight = 1024.0f;  // pixels
    // The width of one pixel at distance 1. At 90 degrees it is 2 * tan(45) / 1024, about 0.00195,
    // so a star of size 2 at distance 1000 gets half diagonals of about 3.9. Scaling by distance
    // makes the size on screen independent of it.
    const float pixel = 2.0f * Math::tan(0.5f * degToRad(fieldOfView)) / kReferenceHeight;

    std::vector<FatVertex> vertices;
    for (const Star& star : m_stars) {
        const vector3 direction = star.position.normalized();
        // The Y axis without its part along the direction, and so at right angles to it. The cross
        // product with the unit direction then has the same length, which makes the quad a square.
        const vector3 up =
            (vector3::unitY() - direction * direction.y).withLength(star.size * pixel * star.position.length());
        appendQuad(vertices, star.position, cross(up, direction), -up, star.colour);
        growBounds(star.position);
    }
    m_vertices = VertexArray::create();
    m_vertices->own(std::move(vertices), kAttributes);
    m_vertices->optimize(true);
}

void StarList::growBounds(const vector3& point) {
    // The first point makes a sphere of radius 0. After that, a sphere of radius 1 with a point 5
    // from its centre grows by 2: the centre moves 2 toward the point and the radius becomes 3,
    // which just reaches both the point and the old far side. Points inside change nothing.
    const vector4 sphere = m_bounds.value_or(vector4(point, 0.0f));
    const float growth = 0.5f * std::max(distance(point, sphere.xyz()) - sphere.w, 0.0f);
    m_bounds = {sphere.xyz() + (point - sphere.xyz()).withLength(growth), sphere.w + growth};
}

std::size_t StarList::render(const vector3& up, const vector3& right, float brightness) {
    if (!m_shader || !m_texture || m_stars.empty())
        return 0;
    m_shader->getVariables().setVariableData(0, m_texture.get());
    m_shader->getVariables().setVariableData(1, vector4(vector3::all(brightness), 1.0f));
    m_shader->getBlock()->setVariables(m_shader->getVariables());
    m_shader->getBlock()->forEachPass([&] {
        if (m_mode == Mode::Sprites)
            drawSprites(up, right);
        else if (const ScopedVertexArray applied{m_vertices.get()})
            Core::getTable()->drawArrays(PrimitiveType::Quads, static_cast<int>(m_vertices->getNumVertices()));
    });
    return m_stars.size();
}

void StarList::drawSprites(const vector3& up, const vector3& right) const {
    std::vector<FatVertex> vertices;
    vertices.reserve(4 * m_stars.size());
    // With unit axes, size 2 puts the corners one unit up or down and one unit left or right of
    // the centre: an upright square of side 2.
    for (const Star& star : m_stars)
        appendQuad(vertices, star.position, (-up - right) * (0.5f * star.size), (up - right) * (0.5f * star.size),
                   star.colour);
    Core::getTable()->drawImmediate(PrimitiveType::Quads, static_cast<int>(vertices.size()), vertices.data(),
                                    kAttributes);
}
