/*
 * Queues keyboard and mouse events and applies them once per frame. The inject functions only
 * append to the queue; update() takes events from its front until one would hide what the frame
 * already shows. applyKey() then changes the state, tells SystemInput and calls the listeners, in
 * that order, so callbacks see the new state. m_position is where the applied events have brought
 * the pointer, and m_queuedPosition where the waiting ones will bring it.
 */
#include "Platform/InputInterface.h"

#include "Platform/KeyMap.h"
#include "Platform/SystemInput.h"
#include "Platform/WindowInterface.h"
#include "Util/WideText.h"

#include <SDL.h>
#include <algorithm>

namespace {

constexpr float kDragThresholdPixels = 4.0f;

/// What one update has done so far. Pollers see only the state after it, so an event that would hide an earlier one
/// of the same update has to wait for the next.
class FrameChanges {
public:
    // After a press, any release waits, not just that of the same key: with Shift down, A down,
    // Shift up, the last waits, so a poller sees A together with Shift. A key released in this
    // update cannot go down again in it, or the release would go unseen. Movements wait once a
    // button has changed.
    bool wouldBeHiddenBy(KeyCode key, KeyEventType type) const {
        if (key == Key::None || isButton(key)) {
            // A click keeps the place where it happened.
            return m_buttonChanged || (type == KeyEventType::Up && m_anyPressed);
        }
        // A press keeps the modifiers that it happened with.
        return (type == KeyEventType::Up && m_anyPressed) || (type == KeyEventType::Down && m_changed[key]);
    }

    void note(KeyCode key, KeyEventType type) {
        // Wheel notches and repeats are not recorded and so hold nothing back; many notches fit
        // into one update.
        if (!Key::isWheel(key) && type != KeyEventType::Repeat) {
            m_changed[key] = true;
            m_anyPressed |= type == KeyEventType::Down;
            m_buttonChanged |= isButton(key);
        }
    }

private:
    static bool isButton(KeyCode key) { return Key::isMouse(key) && !Key::isWheel(key); }

    std::bitset<Key::Count> m_changed;
    bool m_anyPressed = false;
    bool m_buttonChanged = false;
};

// Null without a window on a display; callers then leave SDL alone and only keep their own state.
SDL_Window* visibleWindow() {
    WindowInterface& window = *WindowInterface::i();
    return window.getNativeWindow() && window.hasDisplay() ? window.getNativeWindow() : nullptr;
}

}  // namespace

InputInterface* InputInterface::i() {
    static InputInterface instance;
    return &instance;
}

bool InputInterface::startup() {
    m_keyboardEnabled = true;
    m_mouseEnabled = true;
    return true;
}

void InputInterface::shutdown() {
    // Unlocking comes first, while m_locked still tells whether SDL has to be switched back. The
    // keys are then forgotten without any release being reported.
    lockPointer(false);
    m_queue.clear();
    m_down.reset();
    m_movement = {};
    m_notchesUp = 0;
    m_notchesDown = 0;
    m_queuedPosition = m_position;
}

void InputInterface::reset() {
    // Assigning a fresh object alone would clear the lock flag but leave SDL in relative mode.
    shutdown();
    *this = {};
}

void InputInterface::update() {
    m_movement = {};
    m_notchesUp = 0;
    m_notchesDown = 0;
    // Ends the notches of the previous update. For a wheel key that is not down this does nothing.
    applyKey(Key::WheelUp, KeyEventType::Up);
    applyKey(Key::WheelDown, KeyEventType::Up);

    FrameChanges changes;
    while (!m_queue.empty()) {
        const Event event = m_queue.front();
        // A release of a key that is not down is dropped, and does not end the frame as a real one
        // might.
        const bool isIdleRelease = event.type == KeyEventType::Up && !m_down[event.key];
        if (!isIdleRelease && changes.wouldBeHiddenBy(event.key, event.type)) {
            // The event stays at the front, so it and all behind it keep their order for the next
            // update.
            return;
        }
        // Taken off before it is applied, because a callback may itself change the queue.
        m_queue.pop_front();
        if (event.key == Key::None) {
            applyMovement(event);
        } else if (!isIdleRelease) {
            changes.note(event.key, event.type);
            applyKey(event.key, event.type);
        }
    }
}

void InputInterface::applyMovement(const Event& event) {
    // Several movements in one frame add up, while the position is simply that of the last. A
    // locked pointer gathers movement but stays where it is.
    m_movement.x += event.movement.x;
    m_movement.y += event.movement.y;
    if (!m_locked) {
        m_position = SystemInput::i()->clampToRange(event.position);
    }
    SystemInput::i()->dispatch(SystemInput::kMouseMoveEvent, KeyEventType::Down);
}

void InputInterface::applyKey(KeyCode key, KeyEventType type) {
    const bool isPress = type == KeyEventType::Down;
    // Every notch of the wheel counts. Otherwise only changes do: two Shift keys share one code.
    if (m_down[key] == isPress && !(isPress && Key::isWheel(key))) {
        return;
    }
    // A repeat gets this far only when the key is already down, and leaves it down.
    m_down[key] = type != KeyEventType::Up;
    if (isPress) {
        // Stored before any callback runs, so that a callback can already ask for the place of
        // this press.
        m_pressPositions[key] = m_position;
        m_notchesUp += key == Key::WheelUp ? 1 : 0;
        m_notchesDown += key == Key::WheelDown ? 1 : 0;
    }
    SystemInput::i()->dispatch(key, type);
    notify(key, type);
}

void InputInterface::notify(KeyCode key, KeyEventType type) {
    // Lists who is to be called rather than walking m_listeners, which callbacks may change and so
    // invalidate the iteration.
    std::vector<std::pair<KeyCode, Context>> interested;
    for (const Listener& listener : m_listeners) {
        if (listener.key == key || listener.key == Key::None) {
            interested.emplace_back(listener.key, listener.context);
        }
    }
    // Each is looked up again, because a callback may have removed it.
    for (const auto& wanted : interested) {
        const auto listener = std::ranges::find(m_listeners, wanted,
                                                [](const Listener& each) { return std::pair(each.key, each.context); });
        if (listener != m_listeners.end()) {
            // The copy keeps the function alive while it runs, even if it removes its own
            // listener.
            const KeyCallback callback = listener->callback;
            callback(key, type);
        }
    }
}

std::u16string InputInterface::getKeyName(KeyCode key) const {
    return toWide(KeyMap::nameOf(key));
}

void InputInterface::addKeyCallback(KeyCode key, Context context, KeyCallback callback) {
    // Key::None marks a listener to every key, so it cannot be registered here.
    if (key != Key::None) {
        removeKeyCallback(key, context);
        m_listeners.push_back({key, context, std::move(callback)});
    }
}

void InputInterface::removeKeyCallback(KeyCode key, Context context) {
    std::erase_if(m_listeners, [&](const Listener& each) { return each.key == key && each.context == context; });
}

void InputInterface::addEveryKeyCallback(Context context, KeyCallback callback) {
    removeEveryKeyCallback(context);
    m_listeners.push_back({Key::None, context, std::move(callback)});
}

void InputInterface::removeEveryKeyCallback(Context context) {
    removeKeyCallback(Key::None, context);
}

float InputInterface::getDragThreshold() const {
    // Converts pixels to window widths: in a window 800 wide, 4 pixels are 0.005.
    return kDragThresholdPixels / static_cast<float>(WindowInterface::i()->getWidth());
}

void InputInterface::setMousePosition(MousePoint position) {
    m_position = SystemInput::i()->clampToRange(position);
    // The next injected position is measured from here, so the jump itself does not count as
    // movement.
    m_queuedPosition = m_position;
    if (SDL_Window* window = m_locked ? nullptr : visibleWindow()) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // SDL counts y from the top: y = 0.25 in a window 600 high is 450.
        SDL_WarpMouseInWindow(window, static_cast<int>(m_position.x * width),
                              static_cast<int>((1.0f - m_position.y) * height));
    }
}

void InputInterface::lockPointer(bool lock) {
    if (lock == m_locked) {
        return;
    }
    // Set before setMousePosition() below, which moves the desktop's pointer only when unlocked.
    m_locked = lock;
    if (visibleWindow()) {
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    }
    if (!lock) {
        // The desktop's pointer has wandered meanwhile, and so have the positions of the movements that wait.
        setMousePosition(m_position);
        for (Event& event : m_queue) {
            event.position = m_position;
        }
    }
}

// Discards what waits and queues releases in its place, so that listeners hear of them through
// update() as usual.
void InputInterface::releaseAllKeys() {
    m_queue.clear();
    for (std::size_t key = 0; key < Key::Count; ++key) {
        if (m_down[key]) {
            m_queue.push_back({static_cast<KeyCode>(key), KeyEventType::Up});
        }
    }
}

void InputInterface::injectKey(KeyCode key, KeyEventType type) {
    const bool enabled = Key::isMouse(key) ? m_mouseEnabled : m_keyboardEnabled;
    // The wheel lets go by itself.
    const bool isWheelRelease = Key::isWheel(key) && type == KeyEventType::Up;
    // Key::None would be taken for a movement in the queue, so it is refused.
    if (key != Key::None && enabled && !isWheelRelease) {
        m_queue.push_back({key, type});
    }
}

void InputInterface::injectKeyPress(KeyCode key) {
    injectKey(key, KeyEventType::Down);
    injectKey(key, KeyEventType::Up);
}

void InputInterface::injectMouseMove(MousePoint position) {
    // Measured from the end of the queue, not from m_position: with moves to 0.6 and 0.7 waiting
    // since 0.5, the second is 0.1 and not 0.2.
    injectMouseMove(position, {position.x - m_queuedPosition.x, position.y - m_queuedPosition.y});
}

void InputInterface::injectMouseMove(MousePoint position, MousePoint movement) {
    if (m_mouseEnabled) {
        m_queuedPosition = position;
        m_queue.push_back({Key::None, KeyEventType::Down, position, movement});
    }
}

// The press and its release cannot share an update, so one click spans at least two. On a second
// click the button's own release is dropped by update() if the button is already up.
void InputInterface::injectClick(KeyCode button, KeyCode doubleKey, MousePoint position, bool secondClick) {
    injectMouseMove(position);
    injectKey(secondClick ? doubleKey : button, KeyEventType::Down);
    injectKey(button, KeyEventType::Up);
    if (secondClick) {
        injectKey(doubleKey, KeyEventType::Up);
    }
}
