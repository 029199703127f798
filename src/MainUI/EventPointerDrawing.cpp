#include "MainUI/EventPointerDrawing.h"

#include "MainUI/SensorsManager.h"
#include "Objects/Core/Draw.h"
#include "Sim/EventPointerManager.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/View/DrawnPose.h"
#include "Sob/Sob.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace EventPointerDrawing {
namespace {

constexpr const char* kPointerSound = "data:sound/sfx/ui/sensorsmanager/eventpointerping";
constexpr float kFromX = 180.0f / 800.0f;  // the interface point (180, 0), y upward
constexpr float kFromY = 1.0f;
constexpr float kSmallestSize = 0.04f;
constexpr float kLineWidth = 1.0f;
constexpr float kSensorsShrink = 0.031f;  // of the screen, with the map's camera at its farthest

/// The shrink of the boxes for this frame.
float currentShrink() {
    CameraCommand* command = CameraCommand::instance();
    if (!SensorsManager::isUp() || !command)
        return 0.0f;
    const GameCamera& camera = command->getCamera();
    return sensorsShrink(camera.getState().distance, camera.getMinDistance(), camera.getMaxDistance());
}

void playPointerSound() {
    if (SoundManager* sound = SoundManager::instance())
        sound->play2D(kPointerSound);
}

}  // namespace

void install() {
    EventPointerManager::setAddedListener(&playPointerSound);
}

float markerSize(float projectedSize) {
    return std::max(projectedSize, kSmallestSize);
}

float sensorsShrink(float distance, float nearest, float farthest) {
    if (farthest == nearest)
        return 0.0f;
    return kSensorsShrink * std::sin(std::numbers::pi_v<float> / 2.0f * (distance - nearest) / (farthest - nearest));
}

void render(EventPointerManager& manager, const Camera& camera) {
    manager.removeMissing();
    Draw* draw = Draw::getInstance();
    if (!draw)
        return;
    const float shrink = currentShrink();
    for (const auto& [id, pointer] : manager.pointers()) {
        const Sob* sob = pointer.sob.get();
        if (!sob)
            continue;
        const vector3& position = getInterpolatedPosition(*sob);
        const float radius = pointer.radius != 0.0f ? pointer.radius : sob->getBoundingRadius();
        if (!camera.sphereInFrustum(position, 0.0f))
            continue;
        const vector4 clip =
            camera.getProjection() * (camera.getView() * vector4(position.x, position.y, position.z, 1.0f));
        if (clip.w <= 0.0f)
            continue;
        const float x = (clip.x / clip.w + 1.0f) * 0.5f;
        const float y = (clip.y / clip.w + 1.0f) * 0.5f;
        const float size = markerSize(camera.projectedSizeAt(position, radius)) - shrink;
        const float half = size * 0.5f;
        draw->lineAlpha(kFromX, kFromY, x, y + half, pointer.colour, kLineWidth, true);
        draw->rectOutline({x - half, y - half, size, size}, pointer.colour, kLineWidth);
    }
}

}  // namespace EventPointerDrawing
