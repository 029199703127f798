#pragma once

#include "Platform/InputInterface.h"

#include <span>
#include <string_view>

/// A system cursor; None is the desktop's arrow.
enum class CursorHandle : std::uint32_t { None = 0 };

/// The desktop's side of the mouse: system cursors, where the pointer may go, and handlers for single events. It is
/// the named interface "SysIn".
class SystemInput {
public:
    static constexpr std::string_view Name = "SysIn";
    /// The event code of a pointer movement. Every other event code is a key code.
    static constexpr KeyCode kMouseMoveEvent = Key::None;

    static SystemInput* i();

    /// Applies the confinement to the window, which must be open.
    bool start();

    /// One handler per event code; an empty one removes it. Handlers run inside InputInterface::update().
    void setEventHandler(KeyCode event, InputInterface::KeyCallback handler);
    void dispatch(KeyCode event, KeyEventType type) const;

    MousePoint getMousePosition() const { return InputInterface::i()->getMousePosition(); }
    /// Whether the pointer is kept inside a full-screen window; it is, unless this is called with false.
    void confineMouse(bool confine);
    /// The pointer's position is clamped to this range, in window units.
    void setMouseRange(float left, float right, float bottom, float top);
    MousePoint clampToRange(MousePoint position) const;

    /// From a Windows ".cur" file with an uncompressed image of 1, 4, 8, 24 or 32 bits. None when it is refused.
    CursorHandle createCursor(std::string_view path);
    CursorHandle createCursor(std::span<const std::uint8_t> file);
    void setCursor(CursorHandle cursor);
    CursorHandle getCursor() const { return m_current; }
    /// Ends every handle.
    void destroyCursors();

    void reset();

private:
    std::array<InputInterface::KeyCallback, Key::Count> m_handlers;
    std::vector<struct SDL_Cursor*> m_cursors;  ///< By handle - 1; null without a display.
    CursorHandle m_current = CursorHandle::None;
    MousePoint m_rangeLow{0.0f, 0.0f};
    MousePoint m_rangeHigh{1.0f, 1.0f};
    bool m_confined = true;
};
