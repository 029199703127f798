#pragma once

// The screen that shows while a game loads.
// PENDING(Menus): the screen

inline void hideLoadingScreen() {}
