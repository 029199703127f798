#pragma once

#include "Math/Shapes.h"
#include "SimVis/Engines/EngineData.h"

#include <deque>
#include <optional>

class Camera;

/// The ribbon behind one nozzle: the places where the nozzle has lately been.
class EngineTrail {
public:
    /// What is smaller than this share of the view's width is drawn more simply.
    static constexpr float kSmallOnScreen = 3.0f / 1024.0f;

    explicit EngineTrail(const EngineTrailTweaks& tweaks) : m_tweaks(tweaks) {}

    /// Notes the nozzle's place if it has moved far enough, and drops what is too old.
    void addFrame(float now, const vector3& nozzle, const vector3& forward, float speed);
    void expire(float now);
    std::size_t getFrameCount() const { return m_frames.size(); }

    /// From `head`, where the nozzle is drawn, or without one from the newest frame; `count` times over.
    /// The team's colours must be bound on unit 0.
    void render(const Camera& camera, float now, const std::optional<vector3>& head, float speed, float alpha,
                int count) const;

private:
    struct EngineTrailFrame {
        float time = 0.0f;
        vector3 position;
        vector3 direction;      // towards the next older frame
        float distance = 0.0f;  // to it
        bool bulge = false;
    };

    /// Whether it dropped or moved any frame.
    bool dropOld(float now);
    float lifeLeft(const EngineTrailFrame& frame, float now) const {
        return 1.0f - (now - frame.time) / m_tweaks.lingerTime;
    }
    void renderRibbon(const vector3& eye, float now, const std::optional<vector3>& head, float speed, float alpha,
                      int count) const;
    void renderLines(float now, const std::optional<vector3>& head, float alpha) const;

    EngineTrailTweaks m_tweaks;             // a copy, since a trail may outlive its type
    std::deque<EngineTrailFrame> m_frames;  // newest first
    AABB m_bounds = AABB::empty();
    bool m_boundsCurrent = true;  // whether m_bounds holds just the frames kept, as a new frame needs only adding
};
