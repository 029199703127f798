#pragma once

#include "Math/Matrix.h"
#include "Sob/Environment/CloudSpin.h"

class Camera;
class JointTree;
class MeshInstance;
class MeshRenderProxy;

/// How a nebula, a dust cloud or a cloud is drawn: its model turned to face the camera, spun about the line of sight,
/// perhaps circling slowly about its place, and tinted by two colours. Its state is only for show.
class BillboardRender {
public:
    /// A `wobblePeriod` of 0 or less keeps the model at its place. The period is in seconds per radian.
    explicit BillboardRender(float wobblePeriod = 0.0f, float wobbleRadius = 0.0f)
        : m_wobblePeriod(wobblePeriod), m_wobbleRadius(wobbleRadius) {}

    /// The roll it starts with, and how fast it turns.
    void setSpin(const CloudSpin& spin);
    /// The spin as it has turned, for the object to keep.
    void copySpinTo(CloudSpin& spin) const;
    float getRotation() const { return m_rotation; }

    /// What one drawing of the model needs to know of the object and the frame.
    struct Look {
        vector4 diffuseColour;
        vector4 emissionColour;
        vector3 position;
        float scale = 1.0f;  ///< The model has a radius of 1.
        float nlips = 0.0f;  ///< The object is drawn 1 + this times as large.
        float renderTime = 0.0f;
        float renderDelta = 0.0f;  ///< Seconds of game time since the last frame; 0 while paused.
    };

    /// Turns on by the frame's time, then gives the model's matrix.
    matrix4 advance(const Camera& camera, const Look& look);
    void render(const Camera& camera, MeshRenderProxy& proxy, const Look& look, const JointTree& tree,
                const MeshInstance& instance);

private:
    float m_phase = 0.0f;     // radians, of the wobble
    float m_rotation = 0.0f;  // radians about the line of sight; grows without bound
    float m_spin = 0.0f;      // radians a second
    float m_wobblePeriod = 0.0f;
    float m_wobbleRadius = 0.0f;
};
