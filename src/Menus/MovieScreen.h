#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class NIS;

namespace UI {

class Movie;

/// "MovieScreen": plays one movie over everything else, and afterwards runs the end callback set before the play.
/// A movie that cannot be played (no screen, no file, movies switched off) ends at once, so that what waits for its
/// end always goes on.
class MovieScreen : public NewUIScreen {
public:
    using EndCallback = std::function<void()>;
    using NewUIScreen::NewUIScreen;
    /// A movie cut off with its screen gives the subtitles their clock back; its end callback does not run.
    ~MovieScreen() override;

    /// For the next play only.
    static void setEndCallback(EndCallback callback);
    /// `file` is a movie (".webm") or an animatic description whose movie has the same name. The cinematic, when
    /// given, starts as the movie ends; the flags are kept for callers that pass them and change nothing here.
    static void play(std::string_view file, NIS* nis, int firstFlag, int secondFlag, int endFlag);
    static bool isPlaying();
    /// Seconds that the playing movie's clock moved in its last frame: held while the movie holds, 0 when none plays.
    static float frameSeconds();

    /// Cuts the playing movie short, as Escape or Space on it does; false when none plays.
    static bool skip();

    void bindElements() override {}
    bool holdsScreensBelow() const override { return true; }
    void update(std::int32_t elapsedMs) override;

private:
    static MovieScreen* instance();
    void finish();

    bool m_playing = false;
    std::int32_t m_movieClock = 0;  ///< milliseconds, as the movie read them at its last frame
    float m_frameSeconds = 0.0f;
};

}  // namespace UI
