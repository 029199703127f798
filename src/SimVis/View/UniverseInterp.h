#pragma once

#include "Sim/Task/Task.h"

class Camera;

/// Blends every object's two latest poses for the frame about to be drawn. The game view calls it directly.
class UniverseInterp final : public Task {
public:
    /// Null outside a game.
    static UniverseInterp* instance();
    static bool startModule();
    static bool stopModule();

    /// Only objects near this camera are blended. Without one, nothing is done.
    void setCamera(const Camera* camera) { m_camera = camera; }
    int execute(float period) override;

private:
    const Camera* m_camera = nullptr;
};
