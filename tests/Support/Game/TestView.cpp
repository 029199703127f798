#include "Support/Game/TestView.h"

#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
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
