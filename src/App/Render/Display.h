// The size of the game's window, and the window itself.
#pragma once

#include "SimVis/ScreenSize.h"

/// Starts from the defaults (800 by 600, full screen) and applies the command line.
void readDisplayOptions();

/// Each takes the value unless the command line gives its own, and returns whether it does.
bool setDefaultWidth(int width);
bool setDefaultHeight(int height);
/// Samples of each pixel for anti-aliasing, from 0 (none) to 16; the option -multisample wins.
bool setDefaultMultisamples(int samples);
/// Full screen or a window; "-fullscreen" or "-windowed" on the command line wins, and a window when both are given.
bool setDefaultFullScreen(bool fullScreen);
/// Whether the window opens, or opened, full screen.
bool isFullScreenChosen();

/// What the command line chooses of the window at every start, whatever the profile keeps.
struct CommandLineDisplay {
    bool size = false;  ///< -w or -h
    bool mode = false;  ///< -windowed or -fullscreen
    bool multisamples = false;
};
CommandLineDisplay commandLineDisplay();
/// What the window was opened with at this start; a border dragged since changes only the current size.
struct OpenedWindow {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    int multisamples = 0;  ///< asked for
};
OpenedWindow openedWindow();

using ResolutionListener = void (*)(int width, int height, int depth);
void addResolutionListener(ResolutionListener listener);
void removeResolutionListener(ResolutionListener listener);
void clearResolutionListeners();
void notifyResolutionListeners();

/// The window now has this size in pixels: the screen's size, the game resolution, the renderer's viewport and the
/// resolution listeners follow it. Sizes that no screen has are ignored.
void setWindowSize(int width, int height);

/// The name by which the desktop knows the application.
inline constexpr const char* kWindowClassName = "vkr";

/// The renderer must be loaded.
bool openWindow();
bool closeWindow();
