#include "Menus/StatsScreen.h"

#include "Debug/Debug.h"
#include "Menus/GameOverScreen.h"
#include "Menus/MenuElements.h"
#include "Menus/MenuShell.h"
#include "Rules/GameStats.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

namespace UI {

namespace {

constexpr std::int32_t kRowGap = 2;

void writeChild(InterfaceElement& row, std::string_view name, std::u16string_view text) {
    MenuElements::setText(row.findChild(name), text);
}

std::u16string resultTitle() {
    switch (GameOverScreen::lastResult()) {
    case GameOverScreen::Result::Won: return MenuElements::text("GameOverWon", u"Victory");
    case GameOverScreen::Result::Lost: return MenuElements::text("GameOverLost", u"Defeat");
    case GameOverScreen::Result::EndedEarly: break;
    }
    return MenuElements::text("GameOverEnded", u"Game ended");
}

}  // namespace

void Statistics::bindElements() {
    MenuElements::onClick(*this, "btnDone", [this] { leave(); });
}

void Statistics::onShown(bool shown) {
    if (shown)
        fill();
}

void Statistics::fill() {
    MenuElements::setText(*this, "lblResult", resultTitle());
    InterfaceElement* pattern = MenuElements::find(*this, "tplPlayer");
    if (!pattern)
        return;
    MenuElements::clearRows(*pattern);
    GameStats* stats = menuShell().stats ? menuShell().stats() : nullptr;
    if (!stats || stats->players.empty()) {
        MenuElements::setText(*this, "lblResult", MenuElements::text("StatsTitle", u"Statistics"));
        MenuElements::setText(*this, "lblLevel", MenuElements::text("StatsNone", u"No statistics were kept."));
        return;
    }
    MenuElements::setText(*this, "lblLevel", stats->levelName + u"   " + MenuElements::duration(stats->totalTime));
    const UIBox box = pattern->getRect();
    std::int32_t y = box.y;
    for (const PlayerStats& player : stats->players) {
        InterfaceElement* row = MenuElements::addRow(*pattern, "player" + std::to_string(player.playerIndex), box.x, y);
        if (!row)
            return;
        y += box.h + kRowGap;
        writeChild(*row, "lblName", player.name);
        writeChild(*row, "lblBuilt", MenuElements::number(player.shipsBuilt));
        writeChild(*row, "lblKills", MenuElements::number(player.kills));
        writeChild(*row, "lblLosses", MenuElements::number(player.losses));
        writeChild(*row, "lblGathered", MenuElements::number(toWholeRU(player.gatheredRUs)));
        writeChild(*row, "lblSpent", MenuElements::number(toWholeRU(player.spentRUs)));
        writeChild(*row, "lblResearch", MenuElements::number(player.researchCount));
    }
}

void Statistics::leave() {
    UIScreenManager* screens = UIScreenManager::instance();
    if (!screens)
        return;
    screens->hideScreen(this);
    if (!screens->showScreenByName(m_returnScreen, ScreenTransition::Popup))
        dbTracef("Stats: there is no screen %s to return to", m_returnScreen.c_str());
}

}  // namespace UI
