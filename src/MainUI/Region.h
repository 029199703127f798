// Screen regions: rectangles, in a tree, that receive the mouse and the keys and that are drawn.
//
// Once a frame the task "RegUpdate" polls the input and offers it to the regions, children before their parent and
// front to back; "RegDraw" then draws them in the opposite order. Coordinates run from 0 to 1, rightward and upward.
#pragma once

#include "Platform/KeyCode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// What a region can be told, as bits. It hears only those of its mask.
namespace RegionEvent {
enum : std::uint32_t {
    Enter = 0x1,
    Leave = 0x2,
    WheelUp = 0x10,
    WheelDown = 0x20,
    LeftHeld = 0x40,
    RightHeld = 0x80,
    MiddleHeld = 0x100,
    LeftPressed = 0x200,
    RightPressed = 0x400,
    MiddlePressed = 0x800,
    LeftReleased = 0x1000,
    RightReleased = 0x2000,
    MiddleReleased = 0x4000,
    KeyDown = 0x8000,
    KeyUp = 0x10000,
    KeyRepeat = 0x20000,
    LeftDoublePressed = 0x80000,
    RightDoublePressed = 0x100000,
    MiddleDoublePressed = 0x200000,
    LeftDoubleReleased = 0x400000,
    RightDoubleReleased = 0x800000,
    MiddleDoubleReleased = 0x1000000,
    LeftDoubleHeld = 0x2000000,
    RightDoubleHeld = 0x4000000,
    MiddleDoubleHeld = 0x8000000,

    Keyboard = 0x78000,
    Mouse = 0x0FF87FFF,
    All = 0x1FFFFFFF,
};
}  // namespace RegionEvent

struct RegionRect {
    float left = 0.0f;
    float bottom = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

/// A combination of keys. It runs its command or, without one, raises a key event with its two numbers.
struct RegionKeyBinding {
    KeyEventType trigger = KeyEventType::Down;
    std::vector<KeyCode> keys;  ///< the last is the trigger; the others must be held
    int datum1 = 0;
    int datum2 = 0;
    std::string command = {};
};

/// Owned by the tree, from regCreate until regDelete or regShutdown.
struct Region;

using RegionDrawFunction = std::function<void()>;
using RegionEventFunction = std::function<void(std::uint32_t event, int datum1, int datum2)>;
/// Runs a key binding's command; false when the region's owner left the key alone (the regions behind it still hear
/// it), true when it took it.
using RegionCommandFunction = std::function<bool(const std::string& command)>;
using RegionKeyHook = std::function<void(KeyCode, KeyEventType)>;
using RegionFrameHook = void (*)();

bool regStartup();
bool regShutdown();
bool regStartTasks();
bool regStopTasks();

/// Behind the other children of its parent. A null parent is the root.
Region* regCreate(Region* parent, const RegionRect& rect, std::uint32_t eventMask);
/// With all that hangs under it. A region may be deleted from its own functions.
void regDelete(Region* region);
/// Moves the region to another part of the window; its children, bindings and what it holds stay.
void regSetRect(Region* region, const RegionRect& rect);

void regSetDrawFunction(Region* region, RegionDrawFunction function);
void regSetEventFunction(Region* region, RegionEventFunction function);
void regSetCommandFunction(Region* region, RegionCommandFunction function);
/// A hidden region hears nothing and is not drawn.
void regSetHidden(Region* region, bool hidden);
bool regIsHidden(const Region* region);
/// Whether the region is drawn at all.
void regSetDrawTaskFlag(Region* region, bool on);
void regBringToFront(Region* region);

/// The region with the focus gets every key, and no other region's bindings fire. Null gives the focus up.
void regSetKeyFocus(Region* region);
/// Hands every button that is held to the region, so that it hears the release. The regions that held them hear
/// nothing more of those presses.
void regTakeMouseCapture(Region* region);
/// Whether the region holds a press of a mouse button, whose release it is still to hear.
bool regHoldsMousePress(const Region* region);
/// Returns the binding's position in the region's list.
std::size_t regAddKeyBinding(Region* region, RegionKeyBinding binding);
void regRemoveKeyBindings(Region* region);

/// Told of each key event that a region has handled.
void regSetKeyHook(RegionKeyHook hook);
// These run before and after the regions are drawn. Each returns the previous hook.
RegionFrameHook regSetPreDrawHook(RegionFrameHook hook);
RegionFrameHook regSetPostDrawHook(RegionFrameHook hook);
/// While off, no region is drawn; input goes on. Returns the previous setting.
bool regSetRendering(bool on);

/// Lets the regions see a mouse event at once, between two frames.
void regProcessMouseEvent();
