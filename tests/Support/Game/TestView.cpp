/*
 * Drives one frame of the view by hand. The camera is brought up to date first, then its address
 * goes to three singletons, which execute after the interpolator has been told of the frame.
 */
#include "Support/Game/TestView.h"

#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/GameCamera.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/UniverseInterp.h"
#include "SimVis/View/Viewer.h"

void viewFrame(Camera& camera, float seconds) {
    camera.update();
    camera.updateFrustum();
    UniverseInterp::instance()->setCamera(&camera);
    CameraDistanceTask::instance()->setCamera(&camera);
    Viewer::instance()->setCamera(&camera);
    Interpolator::instance().frameRendered(seconds);
    UniverseInterp::instance()->execute(seconds);
    CameraDistanceTask::instance()->execute(seconds);
    Viewer::instance()->execute(seconds);
}

void viewFrame() {
    viewFrame(CameraCommand::instance()->getCamera());
}

GameCamera& lookAtTheOrigin(float distance) {
    GameCamera& view = CameraCommand::instance()->getCamera();
    CameraState state = view.getState();
    // Only the target and the distance are replaced; the rest of the camera's state stays as it
    // was.
    state.target = {};
    state.distance = distance;
    view.setState(state);
    view.update();
    return view;
}
