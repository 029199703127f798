// Chooses the fonts for the size of the screen.
#pragma once

#include <map>
#include <string>

/// The table FontMap<N> of locale:fontmap.lua with the largest N that is not above the resolution, or else the
/// smallest.
std::map<std::string, std::string> readFontNameMap(int gameResolution);

bool fontsStartup();
bool fontsShutdown();
/// Loads every loaded font again in the faces that the screen's present size takes, so that text stays one texel
/// to a pixel after the window changes size.
void fontsFollowScreenSize();
