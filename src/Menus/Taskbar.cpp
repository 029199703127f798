#include "Menus/Taskbar.h"

#include "MainUI/KeyAction.h"
#include "MainUI/MainUI.h"
#include "Menus/ScreenElements.h"
#include "Rules/Players/Player.h"
#include "Sim/Universe.h"
#include "UI/Input/CanvasPointer.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewButton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace UI {

namespace {

NewTaskbar* s_taskbar = nullptr;

constexpr std::uint32_t kEventFlashes = 6;

/// What each display mode shows, from the whole bar to nothing.
struct DisplayMode {
    bool buttons;
    bool clock;
    bool resources;
};
constexpr std::array<DisplayMode, NewTaskbar::kDisplayModes> kModes{
    {{true, true, true}, {true, false, true}, {false, false, true}, {false, false, false}}};

/// The bar's windows, each opened by the button of its name. They share the middle of the screen, so that one shows at
/// a time: a window shown over another would let the one under it show through and take it back on its next click.
struct ScreenButton {
    std::string_view button;
    std::string_view screen;
};
constexpr ScreenButton kScreenButtons[] = {
    {"btnBuild", "NewBuildMenu"},        {"btnResearch", "NewResearchMenu"}, {"btnLaunch", "NewLaunchMenu"},
    {"btnObjectives", "ObjectivesList"}, {"btnEvents", "EventsScreen"},      {"btnDiplomacy", "DiplomacyScreen"},
    {"btnSpeech", "SpeechRecall"},
};
constexpr std::string_view kInGameMenu = "InGameMenu";

bool isScreenShown(UIScreenManager& screens, std::string_view name) {
    const NewUIScreen* screen = screens.findScreen(name, false);
    return screen && screen->isShown();
}

/// The in-game menu opens and closes as its key does: it pauses the game and puts the pause back.
void toggleInGameMenu() {
    if (MainUI* ui = MainUI::instance())
        ui->dispatchKeyCommand(static_cast<int>(KeyAction::Menu), 0, 0);
}

}  // namespace

void NewTaskbar::showWindow(std::string_view name) {
    UIScreenManager* screens = UIScreenManager::instance();
    NewUIScreen* screen = screens ? screens->findScreen(name, true) : nullptr;
    if (!screen || screen->isShown() || isScreenShown(*screens, kInGameMenu))
        return;
    for (const ScreenButton& entry : kScreenButtons)
        if (NewUIScreen* other = screens->findScreen(entry.screen, false); other && other != screen && other->isShown())
            screens->hideScreen(other);
    screens->showScreen(screen, ScreenTransition::Popup);
}

void NewTaskbar::toggleWindow(std::string_view name) {
    UIScreenManager* screens = UIScreenManager::instance();
    NewUIScreen* screen = screens ? screens->findScreen(name, true) : nullptr;
    if (!screen || isScreenShown(*screens, kInGameMenu))
        return;
    if (screen->isShown())
        screens->hideScreen(screen);
    else
        showWindow(name);
}

NewTaskbar::NewTaskbar(std::string_view name) : NewUIScreen(name) {
    s_taskbar = this;
}

NewTaskbar::~NewTaskbar() {
    if (s_taskbar == this)
        s_taskbar = nullptr;
}

NewTaskbar* NewTaskbar::instance() {
    return s_taskbar;
}

void NewTaskbar::bindElements() {
    for (const ScreenButton& entry : kScreenButtons) {
        const std::string_view screen = entry.screen;
        Menus::onClick(*this, entry.button, [screen] { toggleWindow(screen); });
    }
    Menus::onClick(*this, "btnMenu", [] { toggleInGameMenu(); });
    m_events = Menus::findElement<NewButton>(*this, "btnEvents");
    if (m_events)
        m_events->clickListeners().add([](NewButton* button) { button->stopFlash(); });
    applyDisplayMode();
}

void NewTaskbar::onShown(bool shown) {
    if (shown)
        applyDisplayMode();  // the screen's regions are new
}

void NewTaskbar::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    refreshResources();
}

void NewTaskbar::refreshResources() {
    const Player* player = Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
    const std::int32_t resources = player ? player->getResourceUnits() : 0;
    if (resources != m_shownResources) {
        m_shownResources = resources;
        Menus::setText(*this, "lblResources", Menus::number(resources));
    }
    const float total = Universe::exists() ? Universe::instance().getTotalTime() : 0.0f;
    const std::int32_t seconds = Menus::whole(total);
    if (seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        Menus::setText(*this, "lblClock", Menus::duration(seconds));
    }
}

void NewTaskbar::cycleDisplayMode() {
    m_displayMode = (m_displayMode + 1) % kDisplayModes;
    applyDisplayMode();
}

void NewTaskbar::applyDisplayMode() {
    const DisplayMode& mode = kModes[static_cast<std::size_t>(m_displayMode)];
    const bool shown = !m_hiddenByLetterbox;
    if (InterfaceElement* buttons = getElement("frmButtons"))
        buttons->setVisible(shown && mode.buttons);
    if (InterfaceElement* hint = getElement("lblHint"))
        hint->setVisible(shown && mode.buttons);  // the tips are the buttons'; with them out of sight no tip may stay
    if (InterfaceElement* clock = getElement("frmClock"))
        clock->setVisible(shown && mode.clock);
    if (InterfaceElement* resources = getElement("frmResources"))
        resources->setVisible(shown && mode.resources);
    if (InterfaceElement* backdrop = getElement("frmBar"))
        backdrop->setVisible(shown && (mode.buttons || mode.resources));
    if (firstRegion())
        setCapturing(shown && (mode.buttons || mode.clock || mode.resources));
}

void NewTaskbar::setLetterboxAlpha(float amount, float bandHeight) {
    const float clamped = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    // The bar's top as a share of the window's height from its bottom, where the canvas places it at this size. The
    // bar is the screen's region that takes the pointer: the tip line above it is not covered by the band.
    const CanvasPointer::WindowRect bar = CanvasPointer::toWindow(barBox());
    const bool bandCoversBar = std::isfinite(bandHeight) && bandHeight >= bar.bottom + bar.height;
    const bool hidden = clamped > 0.0f && !bandCoversBar;
    if (hidden != m_hiddenByLetterbox) {
        m_hiddenByLetterbox = hidden;
        applyDisplayMode();
    }
    InterfaceElement* cover = getElement("frmLetterbox");
    if (!cover)
        return;
    const std::uint8_t alpha = hidden ? 0 : static_cast<std::uint8_t>(clamped * 255.0f);
    cover->m_backgroundColor = {0, 0, 0, alpha};
    cover->setVisible(alpha != 0);  // it takes the bar's clicks while it shows
}

UIBox NewTaskbar::barBox() const {
    if (m_regionRects.empty())
        return m_rect;
    const UIBox& bar = m_regionRects.front();
    return {m_rect.x + bar.x, m_rect.y + bar.y, bar.w, bar.h};
}

void NewTaskbar::flashEvents() {
    if (m_events)
        m_events->setFlash(kEventFlashes);
}

}  // namespace UI
