// What the application does about events of the desktop that reach no screen region.
#pragma once

/// The console key, the developer's keys, and mouse events that must not wait for the next frame.
void bindSystemInput();
void unbindSystemInput();

/// Quiets the game while another window has the focus, and follows the window when it changes size: the display,
/// the fonts' faces and the interface's layout.
void bindWindowActivation();
void unbindWindowActivation();
