#pragma once

#include "Sound/SoundHandles.h"
#include "UI/InterfaceElement.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class NIS;
class Texture;
class Video;

namespace UI {

/// Plays a WebM video into a texture and draws it, optionally with a separate sound track: fades out at a scripted
/// time, can be cut short with Escape or Space (with its own fade), can start a cinematic when it fades or ends, and
/// calls its end callback when it is over. While it plays the other sounds are off; every way a play ends or fails
/// switches them back on. A movie whose video did not open ends through its callback at its next update; one whose
/// separate track is missing plays nothing and ends at once. A copy owns its own buffers and never shares a stream. A
/// movie that was never asked to play does nothing when updated.
class Movie : public InterfaceElement {
public:
    using EndCallback = std::function<void()>;
    static constexpr float kNotSet = std::numeric_limits<float>::max();
    /// Milliseconds that one picture may stay before the movie counts as over.
    static constexpr float kMaxHold = 1000;
    /// Seconds over which the sound track fades when the movie stops.
    static constexpr float kTrackFade = 0.3f;

    explicit Movie(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// The element's keys, "filenameV", "filenameA", "fadeOutStart", "fadeOutEnd", "abortFadeOutLength",
    /// "fixedAspectRatio" (true keeps the picture's shape in any window), "autoPlay" (true plays it at the first update
    /// of its screen, once).
    explicit Movie(Scriptory& layout);
    /// Settings only: no video, buffers or texture.
    Movie(const Movie& other);
    /// Stops the video and the track, releases everything, switches the other sounds back on.
    ~Movie() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void draw(UIPoint origin, const UIBox& clip) override;
    void onUpdate(std::int32_t elapsedMs) override;
    /// Escape and Space abort.
    void onKeyPressed(std::uint8_t key, std::int32_t modifiers) override;
    /// Cuts the movie short with its abort fade; a cinematic to start starts now.
    void abort();

    /// Nothing with "-noMovies" on the command line. The cinematic, when given, starts as the movie fades or ends.
    void play(NIS* nis = nullptr);
    void stop();
    /// Milliseconds: the track's position, or the movie timer when silent; held while aborting.
    std::int32_t getClock();
    /// Returns the previous one.
    EndCallback setEndCallback(EndCallback callback);
    float currentFade() const { return m_currentFade; }
    /// From a play that got as far as its video until the movie ends or is stopped. A play that stops sooner, as
    /// one with "-noMovies" does, leaves it false, and such a movie never ends by itself.
    bool isStarted() const { return m_started; }
    /// The index of the picture last shown.
    std::int32_t shownFrame() const { return m_shownFrame; }
    /// The channel that the movie is heard on: its separate track, else the video's own sound; none when silent.
    SoundChannel soundChannel() const;

    std::string m_filenameV;
    std::string m_filenameA;         ///< empty: no separate track
    float m_fadeOutStart = kNotSet;  ///< seconds
    float m_fadeOutEnd = kNotSet;
    float m_abortFadeOutLength = 0;
    bool m_autoPlay = false;         ///< plays by itself at its first update
    bool m_fixedAspectRatio = true;  ///< the picture keeps its shape inside the element

    /// Set by a play with "-noMovies": from then on no movie draws or updates.
    static bool moviesDisabled();

private:
    /// Where the picture is drawn: the element's box, or with a fixed aspect ratio the largest box of the picture's
    /// shape centred in it.
    UIBox pictureBox(UIPoint origin) const;
    float timedFade(float seconds);
    void abortFade();
    void startNIS();
    void closeVideo();
    void releaseTexture();
    void stopTrack();
    void end();
    void restoreOtherSounds();

    Texture* m_texture = nullptr;     ///< a reference of its own while playing
    std::int32_t m_pictureWidth = 0;  ///< of the video last opened
    std::int32_t m_pictureHeight = 0;
    float m_uLow = 0;
    float m_vLow = 0;
    float m_uHigh = 1;
    float m_vHigh = 1;
    std::unique_ptr<Video> m_video;
    std::vector<std::uint8_t> m_frameBuffer;  ///< width x height x 3, red first
    std::int32_t m_shownFrame = 0;
    float m_holdTime = 0;  ///< milliseconds since the shown frame changed
    float m_maxHold = kMaxHold;
    std::int32_t m_clock = 0;  ///< milliseconds
    std::int32_t m_soundHandle = -1;
    bool m_aborting = false;
    bool m_silent = false;          ///< no track: the clock runs on the movie timer
    bool m_otherSoundsOff = false;  ///< this movie switched them off and has not switched them back on
    bool m_started = false;         ///< play was asked for since the last end
    bool m_autoPlayed = false;      ///< the play that autoPlay asks for has been made
    std::uint8_t m_fadeByte = 255;
    EndCallback m_endCallback;
    float m_abortStart = 0;  ///< seconds of the track when the abort began
    NIS* m_nis = nullptr;    ///< the cinematic to start, a loaded one of the cinematics manager
    float m_currentFade = 1;
};

}  // namespace UI
