#pragma once

#include "Math/Vector.h"
#include "SimVis/Camera/Camera.h"

/// A camera at a place, looking along -Z.
class FixedCamera : public Camera {
public:
    explicit FixedCamera(const vector3& eye) {
        m_view = matrix4::fromTranslation(-eye);
        update();
    }
};

class GameCamera;

/// Turns the game's camera on the origin from that far, so that what stands there is on the screen.
GameCamera& lookAtTheOrigin(float distance);

/// Lets the view see the world from a camera for one frame of `seconds`, as a drawn frame would: the camera's matrices
/// and frustum, the interpolation clock, the render list, the distances and the picking shapes. Nothing is drawn.
void viewFrame(Camera& camera, float seconds = 0.05f);
/// The same from the game's own camera.
void viewFrame();
