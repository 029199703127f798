// The size of the game's screen in pixels, as the display settings of the application give it.
#pragma once

int getScreenWidth();
int getScreenHeight();
float getInverseScreenWidth();
float getInverseScreenHeight();
/// The width of the largest 4:3 picture that fits the screen. Fonts and interface textures are chosen by it.
int getGameResolution();
