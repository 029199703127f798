#pragma once

#include "Platform/KeyCode.h"

#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <string>
#include <vector>

/// A place or a movement in window units: x from 0 at the left to 1 at the right, y from 0 at the BOTTOM to 1.
struct MousePoint {
    float x = 0.0f;
    float y = 0.0f;
};

/// The keyboard and the mouse. Events wait in a queue until update(), so the state holds still during a frame.
///
/// No press is lost to polling: a key that goes down and up between two updates is down for one frame, and the events
/// behind it wait. The second press of a double click is its own key (Key::LeftDouble) in place of the button's. A
/// notch of the wheel is a key that is down for one frame.
class InputInterface {
public:
    using KeyCallback = std::function<void(KeyCode, KeyEventType)>;
    /// Who registered a callback; only ever compared.
    using Context = const void*;

    static InputInterface* i();

    bool startup();
    /// Forgets the keys that are down and the events that wait; callbacks stay.
    void shutdown();
    /// Applies the queued events and calls the callbacks, which may add and remove callbacks.
    void update();

    bool isKeyDown(KeyCode key) const { return m_down[key]; }
    /// How many notches of the wheel in this direction (Key::WheelUp or Key::WheelDown) the last update applied: a
    /// poller sees them all as one key that is down.
    int getWheelNotches(KeyCode wheelKey) const {
        return wheelKey == Key::WheelUp ? m_notchesUp : wheelKey == Key::WheelDown ? m_notchesDown : 0;
    }
    /// The key's name in the current keyboard layout ("A", "Space", "["); empty when it has none.
    std::u16string getKeyName(KeyCode key) const;

    /// Registering a key again with the same context replaces the callback, so that an event is reported once.
    void addKeyCallback(KeyCode key, Context context, KeyCallback callback);
    void removeKeyCallback(KeyCode key, Context context);
    void addEveryKeyCallback(Context context, KeyCallback callback);
    void removeEveryKeyCallback(Context context);

    MousePoint getMousePosition() const { return m_position; }
    /// Where the pointer was when this button last went down.
    MousePoint getPressPosition(KeyCode button) const { return m_pressPositions[button]; }
    /// The movement that the last update() applied, also while the pointer is locked.
    MousePoint getMouseMovement() const { return m_movement; }
    /// How far the pointer must travel before a press counts as a drag, in window widths.
    float getDragThreshold() const;
    void setMousePosition(MousePoint position);
    /// A locked pointer is hidden and keeps its position; only its movement is reported.
    void lockPointer(bool lock);
    bool isPointerLocked() const { return m_locked; }

    /// Events of a device that is switched off are dropped.
    void enableKeyboard(bool enable) { m_keyboardEnabled = enable; }
    void enableMouse(bool enable) { m_mouseEnabled = enable; }
    /// Lets go of every key at the next update: the releases will not be seen once the window has lost the focus.
    void releaseAllKeys();

    /// How events enter, from the pump or from a test.
    void injectKey(KeyCode key, KeyEventType type);
    /// Down, then up.
    void injectKeyPress(KeyCode key);
    void injectMouseMove(MousePoint position);
    void injectMouseMove(MousePoint position, MousePoint movement);
    /// A button pressed and let go at a place, as the pump delivers a person's click: the move, the press, the release.
    /// A second click reports its press as the button's double key, and lets go of both.
    void injectClick(KeyCode button, KeyCode doubleKey, MousePoint position, bool secondClick);
    bool hasQueuedEvents() const { return !m_queue.empty(); }

    void reset();

private:
    /// A key event, or a movement when the key is Key::None.
    struct Event {
        KeyCode key = Key::None;
        KeyEventType type = KeyEventType::Down;
        MousePoint position;
        MousePoint movement;
    };

    /// Listens to one key, or to all when the key is Key::None.
    struct Listener {
        KeyCode key = Key::None;
        Context context = nullptr;
        KeyCallback callback;
    };

    void applyMovement(const Event& event);
    void applyKey(KeyCode key, KeyEventType type);
    void notify(KeyCode key, KeyEventType type);

    std::deque<Event> m_queue;
    std::vector<Listener> m_listeners;
    std::bitset<Key::Count> m_down;
    std::array<MousePoint, Key::Count> m_pressPositions{};
    MousePoint m_position{0.5f, 0.5f};
    MousePoint m_queuedPosition{0.5f, 0.5f};  ///< Where the pointer will be when the queue has run out.
    MousePoint m_movement;
    int m_notchesUp = 0;
    int m_notchesDown = 0;
    bool m_locked = false;
    bool m_keyboardEnabled = true;
    bool m_mouseEnabled = true;
};
