/*
 * Draws a beam from an effect's position along its forward direction, as a ribbon turned to the
 * viewer or as a plain line. The type holds curves over the effect's life; each running beam adds
 * its age, its random factors and the scale and length it was given. Updating ages the beam and
 * sets its culling radius, while rendering works out all the geometry afresh. The noise is
 * therefore random anew in each frame, and the beam flickers.
 */
#include "FX/FXTexture.h"
#include "FX/Styles/FXRibbonType.h"
#include "FX/Styles/FXStyles.h"
#include "Math/Scalar.h"
#include "Memory/FixedSizeObjAllocator.h"

namespace FXBeam {
namespace {

constexpr int kMaxSegments = 10;

// The blending, texture name and loaded texture used here are inherited. The curves are read at a
// time from 0 to 1, whatever the duration.
struct Type final : FXRibbonType {
    Type() {
        // The lower limit is above zero because the age is divided by the duration, and a looping
        // effect takes its remainder by it.
        addProperty("Duration", duration, 0.001f, 30);
        addProperty("Loop", loop);
        addProperty("Blending", blending, FXBlending::None, FXBlending::AdditiveAlpha, FXBlending::kHelp);
        addProperty("Texture", textureName);
        addProperty("SelfIlluminated", selfIlluminated);
        addProperty("Offset", offset);
        addProperty("Length", length, 0, 10000, "Scaled length of beam (0.0-1.0)");
        addProperty("Noise", noise, 0, 1);
        addProperty("Segments", segments, 1, kMaxSegments, "Number of segments in beam (to be used with noise)");
        addProperty("Texture_U_Offset", uOffset, -10, 10);
        addProperty("Texture_U_Repeat", uRepeat, 0, 100);
        addProperty("Width", width, 0, 10000);
        addProperty("Colour", colour);
        addProperty("Arc", arc);
        addProperty("LengthEpsilon", lengthEpsilon, 0, 1, "Length random modifier (0.0-1.0)");
        addProperty("WidthEpsilon", widthEpsilon, 0, 1, "Width random modifier (0.0-1.0)");
        addProperty("LineDistance", lineDistance, -1, std::numeric_limits<float>::max(), kLineDistanceHelp);
    }

    FXStyle getStyle() const override { return FXStyle::Beam; }
    float getDuration() const override { return duration; }
    std::unique_ptr<FXManager::Object> createObject(FXHandle handle, FXHandle parent) override;

    float duration = 5.0f;
    bool loop = false;
    bool selfIlluminated = false;
    FXVectorCurve offset = FXVectorCurve::constant({});
    FXFloatCurve length = FXFloatCurve::ramp(0.0f, 1.0f);
    FXFloatCurve noise = FXFloatCurve::ramp(0.0f, 0.5f);
    FXFloatCurve segments = FXFloatCurve::constant(1.0f);
    FXFloatCurve uOffset = FXFloatCurve::ramp(0.0f, 5.0f);
    FXFloatCurve uRepeat = FXFloatCurve::ramp(1.0f, 5.0f);
    FXFloatCurve width = FXFloatCurve::constant(1.0f);
    FXColourCurve colour = FXColourCurve::ramp({1, 0, 0, 1}, {0, 1, 0, 1});
    FXVectorCurve arc = FXVectorCurve::constant({});
    float lengthEpsilon = 0.0f;
    float widthEpsilon = 0.0f;
    float lineDistance = -1.0f;
};

// A point on the beam before the arc is added.
struct Point {
    vector3 position;
    float along = 0.0f;  // from 0 at the start to 1 at the end
};

/// Fills in the points between the first and the last, halving the noise with each split.
void subdivide(std::span<Point> points, float noise) {
    if (points.size() < 3)
        return;
    // Both halves keep the middle point, as the end of one and the start of the other. Eleven
    // points split at index 5 into two runs of six, and each of those at its own index 2 into runs
    // of three and four.
    const std::size_t middle = (points.size() - 1) / 2;
    points[middle] = {(points.front().position + points.back().position) * 0.5f +
                          vector3(randomSpread(noise), randomSpread(noise), randomSpread(noise)),
                      (points.front().along + points.back().along) * 0.5f};
    subdivide(points.first(middle + 1), noise * 0.5f);
    subdivide(points.subspan(middle), noise * 0.5f);
}

class Obj final : public FXManager::Object, public Pooled<Obj, 512> {
public:
    // The random factors are drawn once, so a beam keeps its proportions for life while the curves
    // go on changing it.
    Obj(const Type& type, FXHandle handle, FXHandle parent)
        : Object(handle, parent), m_type(type), m_lengthFactor(1.0f + randomSpread(type.lengthEpsilon)),
          m_widthFactor(1.0f + randomSpread(type.widthEpsilon)) {}

    /// From where along its length the beam fades away.
    bool setChannelValue(float value) override {
        m_fadeStart = value;
        return true;
    }
    bool update(float dt) override;
    void render(float) override;

private:
    float time() const { return m_age / m_type.duration; }
    float relativeLength() const { return m_type.length.evaluate(time()) * m_lengthFactor; }
    float relativeWidth() const { return m_type.width.evaluate(time()) * m_widthFactor; }

    const Type& m_type;
    float m_lengthFactor;
    float m_widthFactor;
    // At 1 nothing fades, since no point lies beyond the end.
    float m_fadeStart = 1.0f;
};

std::unique_ptr<FXManager::Object> Type::createObject(FXHandle handle, FXHandle parent) {
    return std::make_unique<Obj>(*this, handle, parent);
}

bool Obj::update(float dt) {
    // A stop request matters just to a looping beam; any other runs out its duration.
    if (advance(dt, m_type.duration, m_type.loop))
        return true;
    setOuterRadius(
        vector2(std::max(relativeLength(), 1.0f) * m_length, std::max(relativeWidth(), 1.0f) * m_scale * 0.5f)
            .length());
    return false;
}

void Obj::render(float) {
    // Nothing shows until an update has aged the beam.
    if (m_age == 0.0f || m_scale == 0.0f || m_length == 0.0f)
        return;
    const float t = time();
    const vector3& eye = FXManager::instance()->getView().eyePosition;
    const float length = relativeLength() * m_length;
    const vector3 start = m_transform * m_type.offset.evaluate(t);
    const vector3 end = start + m_transform.forward() * length;
    // Perpendicular to both the beam and the line of sight, so the ribbon faces the viewer. It is
    // half the width: a relative width of 2 at scale 3 gives 3 to either side.
    const vector3 side = cross(m_transform.forward(), start - eye).withLength(relativeWidth() * m_scale * 0.5f);
    const bool asLine = isBeyondLineDistance(m_type.lineDistance, eye, start, end);

    Point storage[kMaxSegments + 1];
    // The curve can give fractions, which are rounded down: 3.7 makes three segments and so four
    // points. The clamp also keeps the span within storage.
    const std::span points(storage, std::clamp(floorToInt<int>(m_type.segments.evaluate(t)), 1, kMaxSegments) + 1);
    points.front() = {start, 0.0f};
    points.back() = {end, 1.0f};
    // The noise is relative to the beam's length: 0.5 on a beam 100 long passes 50 to the first
    // split, 25 to the next.
    subdivide(points, m_type.noise.evaluate(t) * length);

    const FXTexture& texture = *m_type.texture;
    const FXTexture::Corners corners = texture.cornersOfFrame(texture.frameAt(m_age));
    // Subtracting the offset makes the texture slide toward the far end as the offset grows. With
    // the whole texture, an offset of 0.5 and a repeat of 2, u runs from -0.5 to 1.5.
    const float uStart = corners[0].x - m_type.uOffset.evaluate(t);
    const float uSpan = (corners[1].x - corners[0].x) * m_type.uRepeat.evaluate(t);
    const vector3 arc = m_type.arc.evaluate(t);
    const vector4 fullColour = m_type.colour.evaluate(t);

    static FatVertex vertices[2 * (kMaxSegments + 1)];
    int count = 0;
    for (const auto& [straight, along] : points) {
        // A parabola that is 0 at both ends and 1 in the middle, with 0.75 at a quarter of the
        // way. The arc is added in world axes, as the effect's transform is not applied to it.
        const vector3 position = straight + arc * (4.0f * along * (1.0f - along));
        const float u = uStart + uSpan * along;
        vector4 colour = fullColour;
        // With a start of 0.6, a point at 0.8 keeps half its alpha. The test also avoids dividing
        // by zero when the start is 1. The fade is set per point, so a beam of one segment fades
        // over its whole length for any start below 1.
        if (along > std::max(m_fadeStart, 0.0f))
            colour.w *= (1.0f - along) / (1.0f - m_fadeStart);
        if (asLine) {
            vertices[count++] = fxVertex(position, colour, {u, (corners[0].y + corners[2].y) * 0.5f});
        } else {
            vertices[count++] = fxVertex(position + side, colour, {u, corners[0].y});
            vertices[count++] = fxVertex(position - side, colour, {u, corners[2].y});
        }
    }
    // The same age as for the corners above, so that texture and coordinates belong to the same
    // frame.
    texture.bindAt(m_age);
    Core::getTable()->drawImmediate(asLine ? PrimitiveType::LineStrip : PrimitiveType::TriangleStrip, count, vertices,
                                    kEffectTexturedVertex);
}

}  // namespace

std::unique_ptr<FXManager::Type> makeType() {
    return std::make_unique<Type>();
}

}  // namespace FXBeam
