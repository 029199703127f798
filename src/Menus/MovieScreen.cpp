#include "Menus/MovieScreen.h"

#include "Debug/Debug.h"
#include "Menus/FrontEndServices.h"
#include "Menus/ScreenElements.h"
#include "Orvask/FilePath.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/Movie.h"

#include <algorithm>
#include <utility>

namespace UI {

namespace {

constexpr std::string_view kScreenName = "MovieScreen";
constexpr std::string_view kMovieEnding = ".webm";

MovieScreen::EndCallback& pendingCallback() {
    static MovieScreen::EndCallback s_callback;
    return s_callback;
}

MovieScreen::EndCallback& runningCallback() {
    static MovieScreen::EndCallback s_callback;
    return s_callback;
}

/// "data:animatics/logo.lua" plays "data:animatics/logo.webm".
std::string movieFile(std::string_view file) {
    const std::size_t dot = file.find_last_of('.');
    const std::size_t slash = file.find_last_of("\\/:");
    const bool hasEnding = dot != file.npos && (slash == file.npos || dot > slash);
    return std::string(hasEnding ? file.substr(0, dot) : file) + std::string(kMovieEnding);
}

void tell(const std::function<void()>& hook) {
    if (hook)
        hook();
}

void runEnd() {
    if (MovieScreen::EndCallback callback = std::exchange(runningCallback(), {}))
        callback();
}

}  // namespace

MovieScreen::~MovieScreen() {
    if (m_playing)
        tell(frontEndServices().movieCut);
}

MovieScreen* MovieScreen::instance() {
    UIScreenManager* manager = UIScreenManager::instance();
    return manager ? dynamic_cast<MovieScreen*>(manager->findScreen(kScreenName, false)) : nullptr;
}

void MovieScreen::setEndCallback(EndCallback callback) {
    pendingCallback() = std::move(callback);
}

void MovieScreen::play(std::string_view file, NIS* nis, int, int, int) {
    runningCallback() = std::exchange(pendingCallback(), {});
    const std::string movie = movieFile(file);
    MovieScreen* screen = instance();
    Movie* player = screen ? Menus::findElement<Movie>(*screen, "movMovie") : nullptr;
    if (!player || Movie::moviesDisabled() || !FilePath::FileExists(movie)) {
        dbTracef("The movie %s is not played: %s", movie.c_str(),
                 !screen   ? "there is no MovieScreen"
                 : !player ? "its screen has no movie"
                           : "there is no such file");
        runEnd();
        return;
    }
    player->m_filenameV = movie;
    player->setEndCallback([screen] { screen->finish(); });
    // A movie still playing gives way to this one, and its subtitles end as they would at its end: they are left one
    // movie's clock, which they give back as this one ends.
    if (std::exchange(screen->m_playing, true))
        tell(frontEndServices().movieEnded);
    screen->m_movieClock = 0;
    screen->m_frameSeconds = 0.0f;
    tell(frontEndServices().movieStarted);
    UIScreenManager::instance()->showScreen(screen, ScreenTransition::Popup);
    player->play(nis);
    if (!screen->m_playing)
        return;
    // One that did not start would hold the screen and the subtitles' clock for good: it ends now, as one that is not
    // played does.
    if (!player->isStarted())
        return screen->finish();
    screen->m_movieClock = player->getClock();
}

bool MovieScreen::isPlaying() {
    const MovieScreen* screen = instance();
    return screen && screen->m_playing;
}

bool MovieScreen::skip() {
    MovieScreen* screen = instance();
    Movie* player = screen && screen->m_playing ? Menus::findElement<Movie>(*screen, "movMovie") : nullptr;
    if (!player)
        return false;
    player->abort();
    return true;
}

float MovieScreen::frameSeconds() {
    const MovieScreen* screen = instance();
    return screen && screen->m_playing ? screen->m_frameSeconds : 0.0f;
}

void MovieScreen::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    Movie* player = m_playing ? Menus::findElement<Movie>(*this, "movMovie") : nullptr;
    if (!player)
        return;  // the movie ended in this update, or was never played here
    // The clock is the sound track's position, or the movie's own timer when it is silent; it holds while the movie
    // holds or fades after an abort, and then the subtitles hold too.
    const std::int32_t clock = player->getClock();
    m_frameSeconds = static_cast<float>(std::max(0, clock - m_movieClock)) / 1000.0f;
    m_movieClock = std::max(m_movieClock, clock);
    tell(frontEndServices().movieFrame);
}

void MovieScreen::finish() {
    m_playing = false;
    m_frameSeconds = 0.0f;
    // The subtitles are cleared before what follows the movie runs, so that its lines are its own.
    tell(frontEndServices().movieEnded);
    if (UIScreenManager* manager = UIScreenManager::instance())
        manager->hideScreen(this);
    runEnd();
}

}  // namespace UI
