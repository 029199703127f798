#pragma once

#include <functional>
#include <string>
#include <string_view>

struct SDL_Window;
struct vector2;

struct WindowSettings {
    std::string title;
    int width = 800;
    int height = 600;
    int colourDepth = 32;
    bool fullScreen = false;
    int multisamples = 0;  ///< samples of each pixel that smooth the edges; 0 for none
};

/// The game's one window and its OpenGL context.
///
/// Without a display the window is only a size, until a context is asked for: that one then draws off screen.
class WindowInterface {
public:
    static WindowInterface* i();

    /// Names the application to the desktop. False for an empty name.
    bool registerApplication(std::string_view className);
    void unregisterApplication();

    /// Creates the window hidden, in place of an earlier one.
    bool createWindow(const WindowSettings& settings);
    bool showWindow(bool show = true);
    /// Brings a minimised window back.
    void restoreWindow();
    bool destroyWindow();
    bool isOpen() const { return m_open; }
    bool isFullScreen() const { return m_open && m_settings.fullScreen; }
    /// Whether a person can see the window.
    bool hasDisplay();

    /// In pixels; 800 by 600 while there is no window.
    int getWidth() const { return m_settings.width; }
    int getHeight() const { return m_settings.height; }
    /// Those that the driver granted, once the context exists; 0 where it offers no multisampling.
    int getMultisamples() const { return m_settings.multisamples; }
    /// Width and height, in pixels.
    vector2 getSize() const;
    /// Width over height.
    float getAspectRatio() const { return static_cast<float>(getWidth()) / static_cast<float>(getHeight()); }

    /// Asks for a window of another size, in pixels, as a person dragging its border would. A window that the
    /// desktop shows gets the size when its next event arrives; one drawn off screen (or a window that is only a
    /// size) takes it at once, keeping its OpenGL context. False, with nothing changed, for a size no window can
    /// have or when no window is open.
    bool resizeWindow(int width, int height);
    /// The window now has this size (the pump calls it with the system's event). On a change the size is stored and
    /// the resize handler is told.
    void noteResized(int width, int height);
    /// Called with the new size after the window has changed size, before the next frame is drawn.
    using ResizeHandler = std::function<void(int width, int height)>;
    void setResizeHandler(ResizeHandler handler) { m_onResize = std::move(handler); }

    /// Shows or hides the system's cursor over the window.
    void showCursor(bool show);
    bool isCursorShown() const { return m_cursorShown; }

    /// Makes a compatibility-profile context current: RGBA 8, depth 24, stencil 8, double buffered. False, with a
    /// trace, when the window is not open or the machine has no OpenGL.
    bool createGLContext();
    void destroyGLContext();
    void swapBuffers();
    bool setVerticalSync(bool on);

    /// Null while no real window exists.
    SDL_Window* getNativeWindow() const { return m_window; }

    void reset();

private:
    bool startVideo();
    bool createNativeWindow();
    /// An off-screen surface keeps the size it was made with, so a new one takes the context over.
    bool replaceOffscreenWindow(int width, int height);

    WindowSettings m_settings;
    ResizeHandler m_onResize;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_videoStarted = false;
    bool m_open = false;
    bool m_cursorShown = true;
};
