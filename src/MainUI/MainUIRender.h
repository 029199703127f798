#pragma once

/// What multiplies the frame's time for everything that moves with the game: 0 while paused, less than 1 in slow
/// motion.
float getRenderDeltaTime();

/// The frame of the main screen: the game view, and the flat layer over it.
namespace MainUIRender {

/// Advances the render clock and the camera, and draws. Call it between Draw::begin2D and Draw::end2D.
void renderMainScreen();
/// Draws the same moment again, as for the tiles of a screenshot.
void redrawMainScreen();
/// Stops the camera's drift and shake.
void freezeCamera(bool frozen);

}  // namespace MainUIRender
