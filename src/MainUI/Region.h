#pragma once

#include "Platform/KeyCode.h"

// Screen regions: the rectangles that receive input and are drawn.
// PENDING(MainUI): the regions and their two tasks

using RegionFrameHook = void (*)();

inline bool regStartup() {
    return true;
}
inline bool regShutdown() {
    return true;
}
/// Starts "RegUpdate", then "RegDraw", which runs the two frame hooks around its drawing.
inline bool regStartTasks() {
    return true;
}
inline bool regStopTasks() {
    return true;
}
inline RegionFrameHook regSetPreDrawHook(RegionFrameHook hook) {
    return nullptr;
}
inline RegionFrameHook regSetPostDrawHook(RegionFrameHook hook) {
    return nullptr;
}
/// Lets the regions see a mouse event at once, between two frames.
inline void regProcessMouseEvent() {}
/// The callback hears of every key event that the regions have processed.
inline void regSetScriptKeyCallback(void (*callback)(int key, KeyEventType event)) {}
