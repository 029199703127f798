/*
 * Connects desktop input and window events to the game by handing callbacks to the platform
 * singletons. The two bind functions install the callbacks, and the matching unbind functions put
 * empty ones in their place. Losing the focus pauses the sound and disables keyboard and mouse,
 * and regaining it undoes both. The callbacks keep no state, and they look up the sound manager,
 * cursor, camera settings and main interface on each call because any of these may be absent.
 */
#include "App/SystemEvents.h"

#include "App/Render/Display.h"
#include "App/Render/Fonts.h"
#include "Debug/Console.h"
#include "MainUI/Cursor.h"
#include "MainUI/MainUI.h"
#include "MainUI/Region.h"
#include "Platform/CmdLine.h"
#include "Platform/MainInterface.h"
#include "Platform/SystemInput.h"
#include "Platform/WindowInterface.h"
#include "Sim/Task/Task.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/GameRender.h"
#include "Sound/SoundManager.h"
#include "UI/UIScreenManager.h"

namespace {

constexpr KeyCode kConsoleKey = Key::Tilde;
constexpr KeyCode kMouseEvents[] = {SystemInput::kMouseMoveEvent,
                                    Key::LeftMouse,
                                    Key::RightMouse,
                                    Key::MiddleMouse,
                                    Key::LeftDouble,
                                    Key::RightDouble,
                                    Key::MiddleDouble};

constexpr float kSoundFadeIn = 0.5f;

// Tasks stop in the background only with this switch; otherwise they run on while sound and input
// are off.
bool pausesInBackground() {
    return CmdLine::Exist("-bgNoSim");
}

void enableInput(bool enable) {
    InputInterface::i()->enableKeyboard(enable);
    InputInterface::i()->enableMouse(enable);
}

void onActivate() {
    WindowInterface::i()->restoreWindow();
    if (SoundManager* sound = SoundManager::instance())
        sound->pause(false, kSoundFadeIn);
    enableInput(true);
    if (pausesInBackground())
        Task::resumeAll();
    // Setting the type it already has applies the cursor again after the time in another window.
    if (Cursor* cursor = Cursor::instance())
        cursor->setType(cursor->getType());
}

void onDeactivate() {
    // Held keys are released before input goes off, since their key-up events may go to the window
    // that takes the focus.
    InputInterface::i()->releaseAllKeys();
    if (SoundManager* sound = SoundManager::instance())
        sound->pause(true, 0.0f);
    enableInput(false);
    if (pausesInBackground())
        Task::pauseAll();
    if (CameraSettings* camera = CameraSettings::instance())
        camera->clearPanKeys();
    if (MainUI::exists())
        MainUI::instance()->clearPendingMouseInput();
}

void onWindowResized(int width, int height) {
    // The three calls below are given no size, so the new one is stored before them.
    setWindowSize(width, height);
    // The view's projection takes the window's shape, or the world would be drawn, and picked, stretched.
    GameRender::refreshRenderTargetInfo();
    fontsFollowScreenSize();
    UIScreenManager::displayResized();
}

}  // namespace

void bindSystemInput() {
    SystemInput::i()->setEventHandler(kConsoleKey, [](KeyCode, KeyEventType type) {
        if (type == KeyEventType::Down)
            dbgConsoleKeypress();
    });
    for (const KeyCode event : kMouseEvents)
        SystemInput::i()->setEventHandler(event, [](KeyCode, KeyEventType) { regProcessMouseEvent(); });
}

void unbindSystemInput() {
    SystemInput::i()->setEventHandler(kConsoleKey, {});
    for (const KeyCode event : kMouseEvents)
        SystemInput::i()->setEventHandler(event, {});
}

void bindWindowActivation() {
    MainInterface::i()->setActivationHandler(onActivate);
    MainInterface::i()->setDeactivationHandler(onDeactivate);
    WindowInterface::i()->setResizeHandler(onWindowResized);
}

void unbindWindowActivation() {
    MainInterface::i()->setActivationHandler({});
    MainInterface::i()->setDeactivationHandler({});
    WindowInterface::i()->setResizeHandler({});
}
