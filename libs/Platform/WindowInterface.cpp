#include "Platform/WindowInterface.h"

#include "Debug/Debug.h"
#include "Math/Vector.h"

#include <SDL.h>
#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxWindowSide = 16384;

bool isWindowSide(int pixels) {
    return pixels > 0 && pixels <= kMaxWindowSide;
}

constexpr std::pair<SDL_GLattr, int> kContextAttributes[] = {
    {SDL_GL_RED_SIZE, 8},     {SDL_GL_GREEN_SIZE, 8},
    {SDL_GL_BLUE_SIZE, 8},    {SDL_GL_ALPHA_SIZE, 8},
    {SDL_GL_DEPTH_SIZE, 24},  {SDL_GL_STENCIL_SIZE, 8},
    {SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY},
};

/// With samples, the window's pixels are multisampled, which smooths the edges of what is drawn.
void setContextAttributes(int samples) {
    for (const auto& [attribute, value] : kContextAttributes) {
        SDL_GL_SetAttribute(attribute, value);
    }
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(samples, 0));
}

bool traceFailure(const char* what) {
    dbTracef("Could not %s: %s", what, SDL_GetError());
    return false;
}

/// SDL unloads the driver with the last window. That would strand the driver's own allocations, and the addresses of
/// its functions that the renderer keeps across a restart.
/// The driver is several libraries whose names vary, so all that are loaded by now are kept.
void keepDriverLoaded() {
    std::vector<std::string> libraries;
    const auto collect = [](dl_phdr_info* library, std::size_t, void* names) {
        static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
        return 0;
    };
    dl_iterate_phdr(collect, &libraries);
    for (const std::string& library : libraries)
        dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

WindowInterface* WindowInterface::i() {
    static WindowInterface instance;
    return &instance;
}

vector2 WindowInterface::getSize() const {
    return {static_cast<float>(getWidth()), static_cast<float>(getHeight())};
}

bool WindowInterface::registerApplication(std::string_view className) {
    if (className.empty()) {
        return false;
    }
    SDL_SetHint(SDL_HINT_APP_NAME, std::string(className).c_str());
    return true;
}

void WindowInterface::unregisterApplication() {
    SDL_ResetHint(SDL_HINT_APP_NAME);
}

bool WindowInterface::startVideo() {
    if (!m_videoStarted) {
        // An interrupt must end the program even when no frame is pumping events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    return m_videoStarted;
}

bool WindowInterface::hasDisplay() {
    if (!startVideo()) {
        return false;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

bool WindowInterface::createWindow(const WindowSettings& settings) {
    destroyWindow();
    if (!isWindowSide(settings.width) || !isWindowSide(settings.height)) {
        dbWarningf("A window cannot be %d by %d pixels", settings.width, settings.height);
        return false;
    }
    m_settings = settings;
    m_open = !hasDisplay() || createNativeWindow();
    return m_open;
}

bool WindowInterface::createNativeWindow() {
    if (!startVideo()) {
        return traceFailure("start the video system");
    }
    // A window on the desktop may be given another size by its border; the game follows it.
    const Uint32 flags = SDL_WINDOW_HIDDEN | (m_settings.fullScreen && hasDisplay() ? SDL_WINDOW_FULLSCREEN : 0) |
                         (m_settings.fullScreen ? 0 : SDL_WINDOW_RESIZABLE);
    // A driver that offers no multisampled window gives one without. Without OpenGL a window still serves the
    // renderer that draws nothing.
    for (const Uint32 drawing : {Uint32{SDL_WINDOW_OPENGL}, Uint32{0}}) {
        for (const int samples : {m_settings.multisamples, 0}) {
            setContextAttributes(samples);
            m_window = SDL_CreateWindow(m_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        m_settings.width, m_settings.height, flags | drawing);
            if (m_window) {
                m_settings.multisamples = drawing ? samples : 0;
                // The game turns keys into characters itself, and an input method would swallow them.
                SDL_StopTextInput();
                keepDriverLoaded();
                return true;
            }
            if (samples == 0) {
                break;
            }
        }
    }
    return traceFailure("create the window");
}

bool WindowInterface::showWindow(bool show) {
    if (m_window && show) {
        SDL_ShowWindow(m_window);
        // A monitor that lacks the mode that was asked for gives the nearest one.
        SDL_GL_GetDrawableSize(m_window, &m_settings.width, &m_settings.height);
    } else if (m_window) {
        SDL_HideWindow(m_window);
    }
    return m_open;
}

void WindowInterface::restoreWindow() {
    if (m_window) {
        SDL_RestoreWindow(m_window);
    }
}

bool WindowInterface::destroyWindow() {
    destroyGLContext();
    if (m_window) {
        SDL_DestroyWindow(std::exchange(m_window, nullptr));
    }
    m_settings = {};
    return std::exchange(m_open, false);
}

bool WindowInterface::resizeWindow(int width, int height) {
    if (!m_open || !isWindowSide(width) || !isWindowSide(height)) {
        dbWarningf("The window cannot be given %d by %d pixels", width, height);
        return false;
    }
    if (m_window && hasDisplay()) {
        // The desktop answers with the size it grants, which the pump hands to noteResized.
        SDL_SetWindowSize(m_window, width, height);
        return true;
    }
    if (m_window && !replaceOffscreenWindow(width, height)) {
        return false;
    }
    noteResized(width, height);
    return true;
}

bool WindowInterface::replaceOffscreenWindow(int width, int height) {
    SDL_Window* const old = m_window;
    const Uint32 flags = SDL_GetWindowFlags(old) & (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Window* const window = SDL_CreateWindow(m_settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        return traceFailure("create the window in its new size");
    }
    if (m_context && SDL_GL_MakeCurrent(window, m_context) != 0) {
        traceFailure("move the OpenGL context to the window in its new size");
        SDL_DestroyWindow(window);
        SDL_GL_MakeCurrent(old, m_context);
        return false;
    }
    m_window = window;
    SDL_DestroyWindow(old);
    return true;
}

void WindowInterface::noteResized(int width, int height) {
    if (m_window) {
        // The drawable is what the renderer covers; it may differ from the window's size on a dense display.
        SDL_GL_GetDrawableSize(m_window, &width, &height);
    }
    if (!m_open || !isWindowSide(width) || !isWindowSide(height) ||
        (width == m_settings.width && height == m_settings.height)) {
        return;
    }
    m_settings.width = width;
    m_settings.height = height;
    if (m_onResize) {
        m_onResize(width, height);
    }
}

void WindowInterface::showCursor(bool show) {
    if (show != m_cursorShown && m_videoStarted) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
    m_cursorShown = show;
}

bool WindowInterface::createGLContext() {
    destroyGLContext();
    if (!m_open) {
        dbTracef("Could not create an OpenGL context: there is no window");
        return false;
    }
    if (!m_window && !createNativeWindow()) {
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context && m_settings.multisamples > 0) {
        // Off screen the samples are asked for only now: without them the context may yet be had.
        dbTracef("No OpenGL context with %d samples a pixel (%s); drawing without anti-aliasing",
                 m_settings.multisamples, SDL_GetError());
        const bool shown = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) != 0;
        SDL_DestroyWindow(std::exchange(m_window, nullptr));
        m_settings.multisamples = 0;
        if (!createNativeWindow()) {
            return false;
        }
        if (shown) {
            SDL_ShowWindow(m_window);
        }
        m_context = SDL_GL_CreateContext(m_window);
    }
    if (!m_context) {
        return traceFailure("create an OpenGL context");
    }
    int buffers = 0;
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    m_settings.multisamples = buffers > 0 ? samples : 0;
    return true;
}

void WindowInterface::destroyGLContext() {
    if (m_context) {
        SDL_GL_DeleteContext(std::exchange(m_context, nullptr));
    }
}

void WindowInterface::swapBuffers() {
    if (m_context) {
        SDL_GL_SwapWindow(m_window);
    }
}

bool WindowInterface::setVerticalSync(bool on) {
    return m_context && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void WindowInterface::reset() {
    m_onResize = {};
    showCursor(true);
    destroyWindow();
    if (std::exchange(m_videoStarted, false)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
