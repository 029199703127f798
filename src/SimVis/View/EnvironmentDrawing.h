// How clouds, dust clouds and nebulae are drawn: their models turned to face the camera.
#pragma once

class Camera;
class Cloud;
class DustCloud;
class MeshRenderProxy;
class Nebula;
class Pebble;

// Nothing beyond the type's mesh render limit, and nothing outside a game. `renderDelta` is in seconds of game time.
void drawBillboard(const Cloud& cloud, const Camera& camera, MeshRenderProxy& proxy, float renderDelta);
/// Also lets the glow of its lightning die away by `renderDelta`, so that each camera's frame fades it.
void drawBillboard(DustCloud& cloud, const Camera& camera, MeshRenderProxy& proxy, float renderDelta);
/// Also notes the frame in which the nebula was drawn.
void drawBillboard(const Nebula& nebula, const Camera& camera, MeshRenderProxy& proxy, float renderDelta);

/// A mesh from close by, a fading dot from afar; in the sensors manager, always a dot.
void draw(const Pebble& pebble, const Camera& camera, bool inSensorsManager);
