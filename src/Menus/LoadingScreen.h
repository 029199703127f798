#pragma once

#include <string_view>

// The screen that shows while a game loads.
// PENDING(Menus): the screen

inline void showLoadingScreen(std::string_view levelPath, std::u16string_view text1, std::u16string_view text2) {}
inline void setLoadingProgress(int index, int count, std::u16string_view moduleName) {}
inline void hideLoadingScreen() {}
