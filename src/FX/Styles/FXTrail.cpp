/*
 * Leaves a fading ribbon behind a moving effect. Type holds the settings and creates the Obj
 * instances, which roll their own length, width and duration once. An update samples the transform
 * into a short history, drops what the span no longer needs and reports when the duration is over.
 * Render walks that history from head to tail. An update must come before the first render, which
 * reads the oldest point unchecked.
 */
#include "FX/FXTexture.h"
#include "FX/Styles/FXRibbonType.h"
#include "FX/Styles/FXStyles.h"

namespace FXTrail {
namespace {

constexpr float kPointInterval = 0.1f;

struct Type final : FXRibbonType {
    Type() {
        addProperty("Length", length, 0.1f, 5, "Length, in seconds");
        addProperty("Width", width, 0.01f, 1000);
        addProperty("Blending", blending, FXBlending::None, FXBlending::AdditiveAlpha, FXBlending::kHelp);
        addProperty("Texture", textureName);
        addProperty("ColourHead", colourHead);
        addProperty("ColourTail", colourTail);
        addProperty("Billboard", billboard);
        addProperty("DeathRate", deathRate, 1, 15);
        addProperty("FadeOutTime", fadeOutTime, 0, 1, "Time, in seconds");
        addProperty("Duration", duration, 0.1f, 100, "Duration, in seconds");
        addProperty("LengthEpsilon", lengthEpsilon, 0, 1, "Length random modifier (0.0-1.0)");
        addProperty("DurationEpsilon", durationEpsilon, 0, 1, "Duration random modifier (0.0-1.0)");
        addProperty("WidthEpsilon", widthEpsilon, 0, 1, "Width random modifier (0.0-1.0)");
        addProperty("LineDistance", lineDistance, -1, std::numeric_limits<float>::max(), kLineDistanceHelp);
    }

    FXStyle getStyle() const override { return FXStyle::Trail; }
    float getDuration() const override { return 0.5f; }
    std::unique_ptr<FXManager::Object> createObject(FXHandle handle, FXHandle parent) override;

    float length = 1.0f;
    float width = 1.0f;
    vector4 colourHead{0, 0, 1, 1};
    vector4 colourTail{1, 0, 0, 1};
    bool billboard = true;
    float deathRate = 1.0f;    // kept for the files; nothing reads it
    float fadeOutTime = 1.0f;  // a share of the duration, whatever its help says
    float duration = 100.0f;
    float lengthEpsilon = 0.0f;
    float durationEpsilon = 0.0f;
    float widthEpsilon = 0.0f;
    float lineDistance = -1.0f;
};

/// Stopping does not end a trail: only its duration does.
class Obj final : public FXManager::Object {
public:
    // A spread takes a share off its setting, rolled once per object: a length of 4 with a roll of
    // 0.25 gives a span of 3 seconds.
    Obj(const Type& type, FXHandle handle, FXHandle parent)
        : Object(handle, parent), m_type(type), m_span((1.0f - randomSpread(type.lengthEpsilon)) * type.length),
          m_width((1.0f - randomSpread(type.widthEpsilon)) * type.width),
          m_duration((1.0f - randomSpread(type.durationEpsilon)) * type.duration) {}

    bool update(float dt) override;
    void render(float) override;

private:
    // A sample keeps the half width and directions of its own moment, so a later change of scale
    // or heading does not reshape the trail already laid.
    struct Point {
        float time;
        vector3 position;
        vector3 right;
        vector3 back;
        float halfWidth;
    };

    void record();
    vector4 colourAt(float along, bool asLine) const;

    // Held by reference, so the Type must outlive the objects it creates.
    const Type& m_type;
    float m_span;  // in seconds, from head to tail
    float m_width;
    float m_duration;
    vector3 m_lastPosition;
    vector3 m_direction = vector3::unitY();
    std::vector<Point> m_points;  // oldest first; the last follows the effect
};

std::unique_ptr<FXManager::Object> Type::createObject(FXHandle handle, FXHandle parent) {
    return std::make_unique<Obj>(*this, handle, parent);
}

void Obj::record() {
    const vector3 position = m_transform.translation();
    // Without movement the old direction stays, which avoids normalising a zero vector.
    if (position != m_lastPosition)
        m_direction = (position - std::exchange(m_lastPosition, position)).normalized();
    const Point head{m_age, position, m_transform.right(), -m_direction, m_width * m_scale * 0.5f};
    // The history starts with two points: a fixed one, and the live one that is overwritten on
    // every update.
    if (m_points.empty())
        m_points.assign(2, head);
    m_points.back() = head;
    // Appending a copy freezes the current head and leaves the new one to follow the effect. With
    // updates 0.04 s apart, the fixed points lie 0.12 s apart.
    if (m_age - m_points.end()[-2].time > kPointInterval)
        m_points.push_back(head);

    // One point beyond the span stays, so that the tail reaches its full length.
    while (m_points.size() > 2 && m_age - m_points[1].time >= m_span)
        m_points.erase(m_points.begin());
}

bool Obj::update(float dt) {
    m_age += dt;
    record();
    float radius = m_width;
    for (const Point& point : m_points) {
        const vector3 reach = (point.position - m_lastPosition).abs();
        radius = std::max({radius, reach.x, reach.y, reach.z});
    }
    setOuterRadius(radius);
    return m_age > m_duration;
}

vector4 Obj::colourAt(float along, bool asLine) const {
    // A fade share of 0.25 and a duration of 8 fade over the last 2 seconds: at age 7 the strength
    // is 0.5.
    const float fadeTime = m_type.fadeOutTime * m_duration;
    const float strength = fadeTime > 0.0f ? std::min((m_duration - m_age) / fadeTime, 1.0f) : 1.0f;
    // Here the fade scales white in all four components and the head and tail colours play no
    // part; otherwise it goes into alpha alone.
    if (m_type.blending == FXBlending::Additive || (asLine && m_type.blending == FXBlending::AdditiveAlpha))
        return vector4(1, 1, 1, 1) * strength;
    return {vector4::lerp(m_type.colourHead, m_type.colourTail, along).xyz(), strength};
}

void Obj::render(float) {
    // A young trail runs its full gradient over the time it has: 0.4 s old with a span of 1, a
    // point 0.2 s back lies at 0.5.
    const float span = std::min(m_span, m_age - m_points.front().time);
    // On the first update the span is zero, and the division by it below must not be reached.
    if (span <= 0.0f)
        return;
    const FXManager::View& view = FXManager::instance()->getView();
    const bool asLine =
        isBeyondLineDistance(m_type.lineDistance, view.eyePosition, m_points.front().position, m_lastPosition);

    static std::vector<FatVertex> vertices;
    vertices.clear();
    struct {
        vector3 position;
        vector3 side;
        float along = 0.0f;
    } newer;
    for (auto point = m_points.rbegin(); point != m_points.rend() && newer.along < 1.0f; ++point) {
        vector3 position = point->position;
        vector3 side =
            (m_type.billboard ? cross(point->back, view.viewForward).normalized() : point->right) * point->halfWidth;
        // The cross product can change sign between neighbouring points; flipping it keeps each
        // edge on its own side, so the ribbon does not twist.
        if (m_type.billboard && dot(side, newer.side) < 0.0f)
            side = -side;
        float along = (m_age - point->time) / span;
        // Cuts the last segment at the tail: between 0.9 and 1.1 half of it is kept, and the loop
        // then ends because newer.along is 1.
        if (along > 1.0f) {
            const float kept = (1.0f - newer.along) / (along - newer.along);
            position = vector3::lerp(newer.position, position, kept);
            side = vector3::lerp(newer.side, side, kept);
            along = 1.0f;
        }
        const vector4 colour = colourAt(along, asLine);
        if (asLine) {
            vertices.push_back(fxVertex(position, colour, {along, 0.5f}));
        } else {
            vertices.push_back(fxVertex(position + side, colour, {along, 0.0f}));
            vertices.push_back(fxVertex(position - side, colour, {along, 1.0f}));
        }
        newer = {position, side, along};
    }
    m_type.texture->bindAt(0.0f);
    Core::getTable()->drawImmediate(asLine ? PrimitiveType::LineStrip : PrimitiveType::TriangleStrip,
                                    static_cast<int>(vertices.size()), vertices.data(), kEffectTexturedVertex);
}

}  // namespace

std::unique_ptr<FXManager::Type> makeType() {
    return std::make_unique<Type>();
}

}  // namespace FXTrail
