#include "Menus/StatsScreen.h"

#include "Debug/Debug.h"
#include "Menus/GameOverScreen.h"
#include "Menus/LobbyScreen.h"
#include "Menus/MenuShell.h"
#include "Menus/ScreenElements.h"
#include "Rules/GameStats.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

namespace UI {

namespace {

constexpr std::int32_t kRowGap = 2;

void writeChild(InterfaceElement& row, std::string_view name, std::u16string_view text) {
    Menus::setText(row.findChild(name), text);
}

std::u16string resultTitle() {
    switch (GameOverScreen::lastResult()) {
    case GameOverScreen::Result::Won: return Menus::text("GameOverWon", u"Victory");
    case GameOverScreen::Result::Lost: return Menus::text("GameOverLost", u"Defeat");
    case GameOverScreen::Result::EndedEarly: break;
    }
    return Menus::text("GameOverEnded", u"Game ended");
}

}  // namespace

void Statistics::bindElements() {
    Menus::onClick(*this, "btnDone", [this] { leave(); });
}

void Statistics::onShown(bool shown) {
    if (shown)
        fill();
}

void Statistics::update(std::int32_t elapsedMs) {
    if (m_namesFittedFor != Menus::FittedFor::now())
        fill();
    NewUIScreen::update(elapsedMs);
}

void Statistics::fill() {
    m_namesFittedFor = Menus::FittedFor::now();
    Menus::setText(*this, "lblResult", resultTitle());
    InterfaceElement* pattern = Menus::find(*this, "tplPlayer");
    if (!pattern)
        return;
    Menus::clearRows(*pattern);
    GameStats* stats = menuShell().stats ? menuShell().stats() : nullptr;
    if (!stats || stats->players.empty()) {
        Menus::setText(*this, "lblResult", Menus::text("StatsTitle", u"Statistics"));
        Menus::setText(*this, "lblLevel", Menus::text("StatsNone", u"No statistics were kept."));
        return;
    }
    Menus::setText(*this, "lblLevel", stats->levelName + u"   " + Menus::duration(stats->totalTime));
    const UIBox box = pattern->getRect();
    std::int32_t y = box.y;
    for (const PlayerStats& player : stats->players) {
        InterfaceElement* row = Menus::addRow(*pattern, "player" + std::to_string(player.playerIndex), box.x, y);
        if (!row)
            return;
        y += box.h + kRowGap;
        // A name may be as long as a name can be: it is cut short to stay out of the numbers' columns.
        Menus::setFittedText(row->findChild("lblName"), player.name);
        writeChild(*row, "lblBuilt", Menus::number(player.shipsBuilt));
        // Squadrons, as Built counts them: a squadron of fighters lost counts once, as it counted once when built.
        writeChild(*row, "lblKills", Menus::number(player.squadKills));
        writeChild(*row, "lblLosses", Menus::number(player.squadLosses));
        writeChild(*row, "lblGathered", Menus::number(toWholeRU(player.gatheredRUs)));
        writeChild(*row, "lblSpent", Menus::number(toWholeRU(player.spentRUs)));
        writeChild(*row, "lblResearch", Menus::number(player.researchCount));
    }
}

void Statistics::leave() {
    UIScreenManager* screens = UIScreenManager::instance();
    if (!screens)
        return;
    screens->hideScreen(this);
    // Players who met in a lobby go back to it; the others to where the screen was told.
    if (m_mode != std::int32_t(Mode::Skirmish) && LobbyScreen::returnAfterGame())
        return;
    if (!screens->showScreenByName(m_returnScreen, ScreenTransition::Popup))
        dbTracef("Stats: there is no screen %s to return to", m_returnScreen.c_str());
}

}  // namespace UI
