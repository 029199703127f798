/*
 * Each pump runs the hook, drains SDL's event queue and then looks for a caught signal. Keys,
 * buttons, the wheel and motion are handed to InputInterface; window events change the size that
 * WindowInterface knows or the active state here. Every way of closing ends in requestQuit(),
 * whose flag makes this and later pumps answer false until reset().
 */
#include "Platform/MainInterface.h"

#include "Platform/InputInterface.h"
#include "Platform/KeyMap.h"
#include "Platform/Timer.h"
#include "Platform/WindowInterface.h"

#include <SDL.h>
#include <algorithm>
#include <csignal>

namespace {

// The one kind of variable that a signal handler may portably write; the pump reads and clears it.
volatile std::sig_atomic_t s_interrupted = 0;

// Almost nothing may be called from a signal handler, so it leaves a note and the pump does the
// closing.
extern "C" void noteInterrupt(int) {
    s_interrupted = 1;
}

/// The size that SDL's mouse coordinates refer to.
MousePoint windowExtent() {
    int width = WindowInterface::i()->getWidth();
    int height = WindowInterface::i()->getHeight();
    if (SDL_Window* window = WindowInterface::i()->getNativeWindow()) {
        SDL_GetWindowSize(window, &width, &height);
    }
    // At least 1 each way, because queueMotion() divides by both.
    return {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

// Positions run from 0 to 1 with y pointing up, so y is flipped. In a window of 800 by 600 the top
// left pixel becomes (0.5 / 800, 1 - 0.5 / 600), about (0.0006, 0.9992). The movement is a
// difference and needs no half pixel.
void queueMotion(const SDL_MouseMotionEvent& motion) {
    // The middle of the pixel keeps the first and the last row and column inside the window.
    constexpr float PixelCentre = 0.5f;
    const MousePoint extent = windowExtent();
    const MousePoint position{(motion.x + PixelCentre) / extent.x, 1.0f - (motion.y + PixelCentre) / extent.y};
    InputInterface::i()->injectMouseMove(position, {motion.xrel / extent.x, -motion.yrel / extent.y});
}

void queueButton(const SDL_MouseButtonEvent& button) {
    InputInterface& input = *InputInterface::i();
    if (button.state == SDL_PRESSED) {
        // SDL counts quick clicks in a row: the second and fourth are double clicks, the first and
        // third single ones.
        input.injectKey(KeyMap::fromButton(button.button, button.clicks % 2 == 0), KeyEventType::Down);
        return;
    }
    // The release of the key that is not down is dropped.
    input.injectKey(KeyMap::fromButton(button.button, false), KeyEventType::Up);
    input.injectKey(KeyMap::fromButton(button.button, true), KeyEventType::Up);
}

void queueWheel(const SDL_MouseWheelEvent& wheel) {
    // A wheel has no release, so each notch is a Down of its own; a y of -2 gives two WheelDown,
    // and a purely sideways turn gives nothing.
    for (int notch = 0; notch < std::abs(wheel.y); ++notch) {
        InputInterface::i()->injectKey(wheel.y > 0 ? Key::WheelUp : Key::WheelDown, KeyEventType::Down);
    }
}

void queueKey(const SDL_KeyboardEvent& key) {
    const KeyEventType pressType = key.repeat ? KeyEventType::Repeat : KeyEventType::Down;
    InputInterface::i()->injectKey(KeyMap::fromKey(key.keysym),
                                   key.state == SDL_PRESSED ? pressType : KeyEventType::Up);
}

void handleWindowEvent(MainInterface& main, const SDL_WindowEvent& window) {
    WindowInterface& ours = *WindowInterface::i();
    // Events of a window that has since been replaced say nothing about the one the game draws into.
    if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED && ours.getNativeWindow() &&
        SDL_GetWindowID(ours.getNativeWindow()) == window.windowID) {
        ours.noteResized(window.data1, window.data2);
        return;
    }
    const bool gained = window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    if (gained || window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        main.setActive(gained);
    }
}

void handleEvent(MainInterface& main, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return main.requestQuit();
    case SDL_WINDOWEVENT: return handleWindowEvent(main, event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return queueKey(event.key);
    case SDL_MOUSEMOTION: return queueMotion(event.motion);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return queueButton(event.button);
    case SDL_MOUSEWHEEL: return queueWheel(event.wheel);
    default: return;
    }
}

}  // namespace

MainInterface* MainInterface::i() {
    static MainInterface instance;
    return &instance;
}

bool MainInterface::pumpMessages() {
    Plat::Clock::notePump();
    // Held for the call, because the hook may replace itself.
    if (const auto hook = m_pumpHook) {
        (*hook)();
    }
    // The subsystem is checked before each event, so a pump without video polls nothing, and the
    // loop ends if handling an event shuts video down.
    for (SDL_Event event; SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&event);) {
        handleEvent(*this, event);
    }
    if (s_interrupted) {
        // Cleared so that one signal closes the application once, and a pump after reset() does
        // not close it again.
        s_interrupted = 0;
        requestQuit();
    }
    return !m_closing;
}

void MainInterface::catchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = noteInterrupt;
    action.sa_flags = SA_RESETHAND;  // the second one takes the default way
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) {
        sigaction(signal, &action, nullptr);
    }
}

void MainInterface::setPumpHook(Handler hook) {
    // An empty handler is stored as null, since the pump tests only the pointer and calling an
    // empty std::function throws.
    m_pumpHook = hook ? std::make_shared<Handler>(std::move(hook)) : nullptr;
}

void MainInterface::requestQuit(int exitCode) {
    m_closing = true;
    m_exitCode = exitCode;
}

void MainInterface::setActive(bool active) {
    if (active == m_active) {
        return;
    }
    // Set before the handler runs, so that isActive() already gives the new answer inside it.
    m_active = active;
    if (const Handler& handler = active ? m_onActivate : m_onDeactivate) {
        handler();
    }
}
