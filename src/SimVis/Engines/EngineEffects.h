// The pass that draws engine trails, glows and burns.
#pragma once

class Camera;

// The game module "Engine Trails".
bool startEngineEffects();
void stopEngineEffects();

void renderEngineEffects(const Camera& camera, float dt);
