/*
 * Keeps the one set of window settings that the program shares and opens, resizes and closes the
 * window from it. readDisplayOptions() resets the settings, so it must run before the setDefault
 * functions bring in other values, and openWindow() then uses the result. Later size changes
 * arrive through setWindowSize(), which updates the settings first and then tells textures,
 * renderer and listeners.
 */
#include "App/Render/Display.h"

#include "App/Render/Renderer.h"
#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Objects/Texture/TextureProxy.h"
#include "Platform/CmdLine.h"
#include "Platform/WindowInterface.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxScreenSize = 16384;
constexpr int kMaxMultisamples = 16;

// Changes with every resize, whereas s_opened is filled only when a window opens successfully.
WindowSettings s_settings;
OpenedWindow s_opened;
std::vector<ResolutionListener> s_listeners;

/// A size that no screen has is ignored, so that a damaged profile cannot keep the game from starting.
void setSize(int& size, int pixels) {
    if (pixels > 0 && pixels <= kMaxScreenSize)
        size = pixels;
}

// The option overwrites the pixels before the range check, so the command line is held to the same
// limits: -w 20000 leaves the size alone, yet still returns true because the option was given.
bool setDefaultSize(int& size, const char* option, int pixels) {
    const bool given = CmdLine::Get(option, pixels);
    setSize(size, pixels);
    return given;
}

/// A box would hide behind a full screen, so errors are told there only in the log; in a window they are shown unless
/// -silentErrors asks for quiet.
void silenceErrorsForTheMode() {
    dbSilentErrors(s_settings.fullScreen || CmdLine::Exist("silentErrors"));
}

}  // namespace

void readDisplayOptions() {
    s_settings = {.title = "Velkaris2", .fullScreen = !CmdLine::Exist("windowed")};
    // Passing the present value back in changes nothing by itself; it only gives the command line
    // its chance.
    setDefaultWidth(s_settings.width);
    setDefaultHeight(s_settings.height);
    CmdLine::Get("d", s_settings.colourDepth);
    setDefaultMultisamples(0);
    silenceErrorsForTheMode();
    TextureProxy::SetGameRes(getGameResolution());
}

int getScreenWidth() {
    return s_settings.width;
}

int getScreenHeight() {
    return s_settings.height;
}

float getInverseScreenWidth() {
    return 1.0f / static_cast<float>(s_settings.width);
}

float getInverseScreenHeight() {
    return 1.0f / static_cast<float>(s_settings.height);
}

int getGameResolution() {
    // Width counts only up to a 4:3 picture of the same height: 1920 by 1080 gives 1440, while
    // 1280 by 1024 stays 1280.
    return std::min(s_settings.width, s_settings.height * 4 / 3);
}

bool setDefaultWidth(int width) {
    return setDefaultSize(s_settings.width, "w", width);
}

bool setDefaultHeight(int height) {
    return setDefaultSize(s_settings.height, "h", height);
}

bool setDefaultMultisamples(int samples) {
    const bool given = CmdLine::Get("multisample", samples);
    // The clamp follows the command line, so -multisample 32 becomes 16.
    s_settings.multisamples = std::clamp(samples, 0, kMaxMultisamples);
    return given;
}

bool setDefaultFullScreen(bool fullScreen) {
    const bool given = CmdLine::Exist("windowed") || CmdLine::Exist("fullscreen");
    // With either option present the mode stays as readDisplayOptions() set it. That function
    // looks only for -windowed, which is why a window wins when both are given.
    if (!given) {
        s_settings.fullScreen = fullScreen;
        silenceErrorsForTheMode();
    }
    return given;
}

bool isFullScreenChosen() {
    return s_settings.fullScreen;
}

CommandLineDisplay commandLineDisplay() {
    return {.size = CmdLine::Exist("w") || CmdLine::Exist("h"),
            .mode = CmdLine::Exist("windowed") || CmdLine::Exist("fullscreen"),
            .multisamples = CmdLine::Exist("multisample")};
}

OpenedWindow openedWindow() {
    return s_opened;
}

void addResolutionListener(ResolutionListener listener) {
    s_listeners.push_back(listener);
}

void removeResolutionListener(ResolutionListener listener) {
    std::erase(s_listeners, listener);
}

void clearResolutionListeners() {
    s_listeners.clear();
}

void notifyResolutionListeners() {
    // Goes through a copy, so a listener may add or remove listeners while it is called. One
    // removed during the round is still called in that round.
    for (const ResolutionListener listener : std::vector(s_listeners))
        listener(s_settings.width, s_settings.height, s_settings.colourDepth);
}

void setWindowSize(int width, int height) {
    setSize(s_settings.width, width);
    setSize(s_settings.height, height);
    // Needs both new sizes in place, since the game resolution is worked out from them.
    TextureProxy::SetGameRes(getGameResolution());
    // Before the renderer is loaded only the stored size, the textures and the listeners follow.
    if (isRendererLoaded()) {
        rndTable& renderer = getRendererTable();
        const PixelRect window{0, 0, s_settings.width, s_settings.height};
        renderer.setViewport(window);
        renderer.setScissor(window);
    }
    notifyResolutionListeners();
}

bool openWindow() {
    WindowInterface& window = *WindowInterface::i();
    // Each step needs the one before it, and the first failure skips the rest and falls through to
    // destroyWindow() below.
    if (window.createWindow(s_settings) && window.showWindow() && getRendererTable().bindWindow(window)) {
        s_opened = {s_settings.width, s_settings.height, s_settings.fullScreen, s_settings.multisamples};
        if (s_settings.multisamples != window.getMultisamples())
            dbTracef("Anti-aliasing: %d samples a pixel were asked for, the driver gives %d", s_settings.multisamples,
                     window.getMultisamples());
        else if (s_settings.multisamples > 0)
            dbTracef("Anti-aliasing: %d samples a pixel", s_settings.multisamples);
        else
            dbTracef("Anti-aliasing: off");
        dbTracef("The window is %d by %d pixels, %s", s_settings.width, s_settings.height,
                 s_settings.fullScreen ? "full screen" : "in a window of the desktop");
        return true;
    }
    window.destroyWindow();
    dbTracef("No window of %d by %d pixels could be opened for the renderer.", s_settings.width, s_settings.height);
    return false;
}

bool closeWindow() {
    clearResolutionListeners();
    // The renderer lets go of the window before the window is destroyed.
    if (isRendererLoaded())
        getRendererTable().releaseWindow();
    // The window is destroyed even when no renderer is loaded, but the result is then false.
    return WindowInterface::i()->destroyWindow() && isRendererLoaded();
}
