/*
 * Keeps the pause notice in step with two things: pause events, which show or hide it, and the
 * in-game menu, which update polls and which only hides it. Both go through showPauseScreen, which
 * looks the screen up by name.
 */
#include "Menus/PauseScreen.h"

#include "Sim/ViewEvents.h"
#include "UI/UIScreenManager.h"

namespace UI {

namespace {

constexpr std::string_view kScreenName = "PauseScreen";
constexpr std::string_view kInGameMenu = "InGameMenu";

bool isMenuShown() {
    UIScreenManager* screens = UIScreenManager::instance();
    const NewUIScreen* menu = screens ? screens->findScreen(kInGameMenu, false) : nullptr;
    return menu && menu->isShown();
}

}  // namespace

PauseScreen::PauseScreen(std::string_view name) : NewUIScreen(name), m_events(GameEventSys::instance()) {
    if (m_events)
        m_events->addListener(this, GameEventSys::Interest::of({GameEventKind::SoundPaused}));
}

PauseScreen::~PauseScreen() {
    // Compares the pointers before using the stored one, so a bus that is gone or has been
    // replaced is not called.
    if (m_events && GameEventSys::instance() == m_events)
        m_events->removeListener(this);
}

void PauseScreen::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    if (isMenuShown())
        showPauseScreen(false);
}

void PauseScreen::onEvent(const GameEventSys::Event& event) {
    if (const auto* pause = event.as<GameEvent_SoundPaused>())
        showPauseScreen(pause->paused && !isMenuShown());
}

void showPauseScreen(bool show) {
    UIScreenManager* screens = UIScreenManager::instance();
    NewUIScreen* screen = screens ? screens->findScreen(kScreenName, false) : nullptr;
    // Does nothing when the state is already right, so update may ask on every call while the menu
    // is open.
    if (!screen || screen->isShown() == show)
        return;
    if (show)
        screens->showScreen(screen, ScreenTransition::Popup);
    else
        screens->hideScreen(screen);
}

}  // namespace UI
