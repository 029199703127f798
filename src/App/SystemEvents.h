// What the application does about events of the desktop that reach no screen region.
#pragma once

/// The console key, and mouse events that must not wait for the next frame.
void bindSystemInput();
void unbindSystemInput();

/// Quiets the game while another window has the focus.
void bindWindowActivation();
void unbindWindowActivation();
