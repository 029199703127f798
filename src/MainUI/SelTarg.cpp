#include "MainUI/SelTarg.h"

#include "SimVis/Camera/Camera.h"

void SelTarg::project(const vector3& position, float worldRadius, const matrix3& orientation, float nlips,
                      const Camera& camera) {
    depth = dot(position - camera.getEyePosition(), camera.getForward());
    radius = depth > 0.0f ? camera.projectedSizeAt(position, worldRadius) : 0.0f;
}
