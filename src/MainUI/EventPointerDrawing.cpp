/*
 * Marks objects in view with a line and a box. render drops stale pointers, works out one shrink
 * for the whole frame, then projects each object's position to screen fractions and passes the box
 * to drawScreenPointer. The box size starts from a world radius, is held to a minimum and is then
 * reduced by the shrink. install stands apart: it only ties the sound to the manager's listener.
 */
#include "MainUI/EventPointerDrawing.h"

#include "MainUI/SelTarg.h"
#include "MainUI/SensorsManager.h"
#include "Menus/ScreenPointer.h"
#include "Sim/EventPointerManager.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/View/DrawnPose.h"
#include "Sob/Sob.h"
#include "Sob/Volume.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace EventPointerDrawing {
namespace {

constexpr const char* kPointerSound = "data:sound/sfx/ui/sensorsmanager/eventpointerping";
constexpr UIPoint kFrom{180, 0};  // of the 800 by 600 interface, from its top left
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

float pointerRadius(const EventPointer& pointer, const Sob& sob) {
    if (pointer.radius != 0.0f)
        return pointer.radius;
    const Volume* volume = sob.asVolume();
    if (volume && volume->getVolumeType() == VolumeType::Sphere)
        return static_cast<const Sphere*>(volume)->getRadius();
    return sob.getBoundingRadius();
}

float markerSize(float projectedSize) {
    return std::max(projectedSize, kSmallestSize);
}

float sensorsShrink(float distance, float nearest, float farthest) {
    // Equal zoom limits would divide by zero below.
    if (farthest == nearest)
        return 0.0f;
    // A quarter sine wave, steep at first and flat at the far end: halfway between the limits it
    // already gives 0.031 * 0.707, about 0.022.
    return kSensorsShrink * std::sin(std::numbers::pi_v<float> / 2.0f * (distance - nearest) / (farthest - nearest));
}

void render(EventPointerManager& manager, const Camera& camera) {
    manager.removeMissing();
    const float shrink = currentShrink();
    for (const auto& [id, pointer] : manager.pointers()) {
        const Sob* sob = pointer.sob.get();
        if (!sob)
            continue;
        const vector3& position = getInterpolatedPosition(*sob);
        const float radius = pointerRadius(pointer, *sob);
        // Radius 0 tests the centre alone: an object whose centre is out of view gets no pointer,
        // even if its edge shows.
        if (!camera.sphereInFrustum(position, 0.0f))
            continue;
        const vector4 clip =
            camera.getProjection() * (camera.getView() * vector4(position.x, position.y, position.z, 1.0f));
        // At or behind the eye, dividing by w would fail or mirror the point.
        if (clip.w <= 0.0f)
            continue;
        SelTarg target;
        target.x = (clip.x / clip.w + 1.0f) * 0.5f;
        target.y = (clip.y / clip.w + 1.0f) * 0.5f;
        target.depth = clip.w;
        // The shrink comes off after the minimum, so a box can fall to 0.04 - 0.031 = 0.009 but
        // stays above zero.
        const float size = markerSize(camera.projectedSizeAt(position, radius)) - shrink;
        target.radius = size * 0.5f;
        drawScreenPointer(kFrom, target, kLineWidth, pointer.colour, size);
    }
}

}  // namespace EventPointerDrawing
