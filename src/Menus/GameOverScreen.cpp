/*
 * Puts the result of a game on the screen object that was constructed last, which s_gameOver
 * points to. show records the result, writes the labels and raises the screen as a popup; onShown
 * writes them again from m_result. s_lastResult is kept apart from the screen, so it can still be
 * read after the screen is destroyed.
 */
#include "Menus/GameOverScreen.h"

#include "Menus/MenuShell.h"
#include "Menus/ScreenElements.h"
#include "UI/UIScreenManager.h"

namespace {

GameOverScreen* s_gameOver = nullptr;
GameOverScreen::Result s_lastResult = GameOverScreen::Result::Won;

// The keys and built-in texts of one result, passed in pairs to Menus::text. The rows of the table
// below follow the values of Result, which index it.
struct ResultText {
    std::string_view titleKey;
    std::u16string_view title;
    std::string_view detailKey;
    std::u16string_view detail;
};
/// By result.
constexpr ResultText kResultTexts[] = {
    {"GameOverWon", u"Victory", "GameOverWonDetail", u"The sector is yours. Every hostile fleet has been broken."},
    {"GameOverLost", u"Defeat", "GameOverLostDetail", u"Your fleet is lost. The survivors scatter into the dark."},
    {"GameOverEnded", u"Game ended", "GameOverEndedDetail", u"The game was ended before it was decided."},
};

}  // namespace

GameOverScreen::GameOverScreen(std::string_view name) : NewUIScreen(name) {
    s_gameOver = this;
}

GameOverScreen::~GameOverScreen() {
    // A newer screen may have registered itself before this one goes; its pointer must then stay.
    if (s_gameOver == this)
        s_gameOver = nullptr;
}

GameOverScreen* GameOverScreen::instance() {
    return s_gameOver;
}

bool GameOverScreen::show(Result result) {
    // Stored before the checks, so lastResult is right even when there is no screen and this
    // returns false.
    s_lastResult = result;
    UIScreenManager* screens = UIScreenManager::instance();
    if (!s_gameOver || !screens)
        return false;
    s_gameOver->m_result = result;
    s_gameOver->writeResult();
    screens->showScreen(s_gameOver, ScreenTransition::Popup);
    (void)screens->topScreen();  // applies the pending changes now
    return true;
}

GameOverScreen::Result GameOverScreen::lastResult() {
    return s_lastResult;
}

void GameOverScreen::bindElements() {
    // Going on leaves the game that was decided; the front end follows with the statistics.
    Menus::onClick(*this, "btnContinue", [] {
        if (menuShell().quitGame)
            menuShell().quitGame();
    });
}

void GameOverScreen::onShown(bool shown) {
    if (shown)
        writeResult();
}

void GameOverScreen::writeResult() {
    const auto index = static_cast<std::size_t>(m_result);
    // A value outside the table takes row 0; a negative one becomes a huge index in the cast and
    // is caught by the same test.
    const ResultText& texts = kResultTexts[index < std::size(kResultTexts) ? index : 0];
    Menus::setText(*this, "lblResult", Menus::text(texts.titleKey, texts.title));
    Menus::setText(*this, "lblDetail", Menus::text(texts.detailKey, texts.detail));
}
