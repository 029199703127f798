/*
 * Remembers where a nozzle has been as a queue of frames and draws them as a ribbon or, when small
 * on screen, as a thin line. addFrame() and expire() both trim the old end through dropOld(), but
 * only addFrame() rebuilds the box round the frames, so after expire() it may be larger than the
 * trail needs. render() fades, culls and chooses the form by that box. Both forms fill one shared
 * vertex list, so two trails cannot be built at once.
 */
#include "SimVis/Engines/EngineTrail.h"

#include "Lumenor/RenderScope.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Tuning/ITweak.h"
#include "SimVis/Camera/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLeastSpeed = 0.5f;
constexpr float kLeastSpacing = 2.0f;
constexpr float kJumpDistance = 100000.0f;
constexpr float kLeastBackwardShare = 0.0001f;
constexpr float kFadeWidening = 2.0f;
constexpr float kBulgeInset = 0.15f;
constexpr float kSingleLineAlpha = 0.5f;

std::vector<FatVertex> s_vertices;

// The start is tested first, so equal limits give 0 or 1 without a division by zero.
float shareOfWay(float value, float start, float end) {
    return value <= start ? 0.0f : value >= end ? 1.0f : (value - start) / (end - start);
}

float distanceFade(float distance) {
    // Brightness falls from 1 to farFadeValue between the near and far distances and, past
    // totalFadeStartDistance, from there to 0. With a farFadeValue of 0.4, a trail halfway between
    // near and far gets 1 - 0.5 * 0.6 = 0.7.
    const auto& tuning = ITweak::i()->engineTrailInfo;
    if (distance > tuning.totalFadeStartDistance)
        return tuning.farFadeValue *
               (1.0f - shareOfWay(distance, tuning.totalFadeStartDistance, tuning.totalFadeEndDistance));
    return 1.0f - shareOfWay(distance, tuning.nearFadeDistance, tuning.farFadeDistance) * (1.0f - tuning.farFadeValue);
}

void addPair(const vector3& point, const vector3& side, float life, float u, float inset) {
    s_vertices.push_back({.position = {point + side, 1.0f}, .uv = {vector2(life, 0.0f), vector2(u, inset)}});
    s_vertices.push_back({.position = {point - side, 1.0f}, .uv = {vector2(life, 1.0f), vector2(u, 1.0f - inset)}});
}

}  // namespace

void EngineTrail::addFrame(float now, const vector3& nozzle, const vector3& forward, float speed) {
    EngineTrailFrame frame{.time = now, .position = nozzle};
    bool emit = speed >= kLeastSpeed;
    if (!m_frames.empty()) {
        frame.distance = distance(m_frames.front().position, nozzle);
        if (frame.distance <= kLeastSpacing) {
            // Too close a frame is refused at any speed, which also keeps zero out of the division
            // by the distance.
            emit = false;
        } else {
            frame.direction = (m_frames.front().position - nozzle) / frame.distance;
            if (m_frames.size() > 1) {
                frame.bulge = gameRandom().m_randyTrails.randFloat() <= m_tweaks.bulgeFrequency;
                // A slow nozzle still gets a frame when it bulges, backs away or jumps. The
                // direction points to the older place, so a positive product with forward means
                // backward motion.
                emit |= frame.bulge || dot(frame.direction, forward) > kLeastBackwardShare ||
                        frame.distance > kJumpDistance;
            }
        }
    }
    if (emit)
        m_frames.push_front(frame);
    // A box of corners that are least and greatest values is the same whatever the order its points come in.
    if (dropOld(now) || !m_boundsCurrent) {
        m_bounds = AABB::empty();
        for (const EngineTrailFrame& kept : m_frames)
            m_bounds.include(kept.position);
        m_boundsCurrent = true;
    } else if (emit) {
        m_bounds.include(frame.position);
    }
}

void EngineTrail::expire(float now) {
    if (dropOld(now))
        m_boundsCurrent = false;
}

// Shortens the last segment to the cut where enough of it is left, so that the tail shrinks
// smoothly. It relies on times rising towards the front.
bool EngineTrail::dropOld(float now) {
    const float cut = now - m_tweaks.lingerTime;
    bool dropped = false;
    for (; !m_frames.empty() && m_frames.back().time < cut; m_frames.pop_back()) {
        dropped = true;
        if (m_frames.size() < 2)
            continue;
        EngineTrailFrame& oldest = m_frames.back();
        EngineTrailFrame& newer = m_frames[m_frames.size() - 2];
        // With the cut at 10, an oldest frame of time 9 and a newer one of time 11 lying 40 apart
        // leave (11 - 10) / 2 * 40 = 20, so the oldest slides to 20 from the newer. A remainder of
        // 2 or less goes with its frame.
        const float left = newer.time < cut ? 0.0f : (newer.time - cut) / (newer.time - oldest.time) * newer.distance;
        if (left > kLeastSpacing) {
            oldest.time = cut;
            oldest.position = newer.position + newer.direction * left;
            newer.distance = left;
            return true;
        }
    }
    return dropped;
}

void EngineTrail::render(const Camera& camera, float now, const std::optional<vector3>& head, float speed, float alpha,
                         int count) const {
    // With a head one frame is enough, since the two make a segment. lifeLeft() divides by
    // lingerTime, so zero must not get past here.
    if (!m_tweaks.hasShape || m_tweaks.lingerTime <= 0.0f || m_frames.size() < (head ? 1u : 2u))
        return;
    const vector3& eye = camera.getEyePosition();
    alpha *= distanceFade(distance(eye, m_bounds.centre()));
    AABB bounds = m_bounds;
    bounds.include(head.value_or(bounds.min));
    if (alpha <= 0.0f || camera.getFrustum().classifyBox(bounds) == Frustum::Overlap::Outside)
        return;

    vector3 nearest = eye;
    nearest.maxComponents(bounds.min);
    nearest.minComponents(bounds.max);
    const float range = distance(eye, nearest);
    const float diameter = (m_tweaks.minRadius + m_tweaks.maxRadius) * m_tweaks.diameterFactor;
    // Trails without a head stay ribbons however small. Lines are drawn just once, so a count
    // above 1 shows as full instead of half alpha.
    if (head && range > 0.0f && camera.projectedSize({0.0f, 0.0f, -range, 1.0f}, diameter) < kSmallOnScreen)
        renderLines(now, head, count > 1 ? alpha : alpha * kSingleLineAlpha);
    else if (m_tweaks.texture)
        renderRibbon(eye, now, head, speed, alpha, count);
}

void EngineTrail::renderRibbon(const vector3& eye, float now, const std::optional<vector3>& head, float speed,
                               float alpha, int count) const {
    const float halfWidth = m_tweaks.minRadius * m_tweaks.diameterFactor + (1.0f - alpha) * kFadeWidening;
    auto frame = m_frames.begin() + (head ? 0 : 1);
    vector3 point = head.value_or(m_frames.front().position);
    vector3 side;
    float life = 1.0f;
    // Keeping just the fraction stops the coordinate from growing with the game time and losing
    // precision.
    float u = -std::fmod(now * speed * m_tweaks.uscrollFactor, 1.0f);

    s_vertices.clear();
    for (; frame != m_frames.end(); ++frame) {
        const vector3 segment = frame->position - point;
        // The cross product makes the ribbon's width face the eye. A segment of no length, or one
        // in line with the eye, gives no such direction: it adds no pair, and the last side found
        // serves on.
        if (const vector3 across = cross(frame->position - eye, segment); across.length() > 0.0f) {
            side = across.normalized() * halfWidth;
            addPair(point, side, life, u, frame->bulge ? kBulgeInset : 0.0f);
            u += m_tweaks.ufactor * segment.length();
        }
        point = frame->position;
        life = lifeLeft(*frame, now);
    }
    addPair(point, side, life, u, 0.0f);

    const rndTable& gl = *Core::getTable();
    const ScopedColour colour(gl, {1.0f, 1.0f, 1.0f, alpha});
    const ScopedState pattern(gl, RenderState::Texture1, true);
    m_tweaks.texture->bind(1);
    for (int pass = 0; pass < count; ++pass) {
        gl.drawImmediate(PrimitiveType::QuadStrip, static_cast<int>(s_vertices.size()), s_vertices.data(),
                         VertexComponent::Position | VertexComponent::TexCoord0 | VertexComponent::TexCoord1);
    }
}

void EngineTrail::renderLines(float now, const std::optional<vector3>& head, float alpha) const {
    s_vertices.clear();
    // Counting from the oldest frame keeps the tail's end: 5 frames give 4, 2, 0, and 4 give 3, 1,
    // after which the head closes the gap. The index must be signed to fall below 0.
    for (auto index = std::ssize(m_frames) - 1; index >= 0; index -= 2) {
        const EngineTrailFrame& frame = m_frames[index];
        s_vertices.push_back({.position = {frame.position, 1.0f}, .uv = {vector2(lifeLeft(frame, now), 0.0f)}});
    }
    if (head)
        s_vertices.push_back({.position = {*head, 1.0f}, .uv = {vector2(1.0f, 0.0f)}});

    const rndTable& gl = *Core::getTable();
    const ScopedColour colour(gl, {1.0f, 1.0f, 1.0f, alpha});
    const ScopedState smooth(gl, RenderState::LineSmooth, !gl.queryState(RenderState::LineSmooth));
    const ScopedLineWidth width(gl, 1.0f);
    gl.drawImmediate(PrimitiveType::LineStrip, static_cast<int>(s_vertices.size()), s_vertices.data(),
                     VertexComponent::Position | VertexComponent::TexCoord0);
}
