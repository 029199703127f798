/*
 * Plays a video, with an optional sound track, inside an interface element. play() opens both,
 * turns other sounds off and makes a texture; onUpdate() then decodes up to the clock, uploads a
 * changed frame and decides when the movie is over; draw() shows the texture with its fades. The
 * clock is the track's position, or a shared timer when no track is named. stop() and end() both
 * give back what play() took, but stop() neither starts the waiting NIS nor calls the end
 * callback.
 */
#include "UI/Widgets/Movie.h"

#include "Debug/Debug.h"
#include "NIS/NISManager.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Platform/KeyCode.h"
#include "Platform/Timer.h"
#include "Scriptory/Scriptory.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundManager.h"
#include "Sound/WebMVideoInterface.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/ElementFactory.h"

#include <algorithm>
#include <cmath>

namespace UI {

namespace {

constexpr std::size_t kFileNameLength = 260;
constexpr std::uint8_t kFullBrightness = 255;
constexpr float kCanvasAspect = 800.0f / 600.0f;

/// One clock for every movie element, restarted at every play and every end.
Timer& movieTimer() {
    static Timer timer(Timer::Resolution::Milliseconds);
    return timer;
}

// Set by play() when the noMovies option is present and not cleared again here; from then on
// updates and draws of movie elements return early.
bool s_moviesDisabled = false;

// 640 gives 1024 and 512 stays 512. Zero gives 1, so texture sizes can be divided by.
std::int32_t powerOfTwoAtLeast(std::int32_t n) {
    std::int32_t power = 1;
    while (power < n)
        power *= 2;
    return power;
}

// In seconds; 0 when there is no sound manager.
float trackPosition(std::int32_t channel) {
    const SoundManager* sound = SoundManager::instance();
    return sound ? sound->getChannelTime(channel) : 0.0f;
}

}  // namespace

Movie::Movie(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}

Movie::Movie(Scriptory& layout) : InterfaceElement(DefaultsOnly{}) {
    readLayout(*this, layout);
    layout.GetString("filenameV", m_filenameV, kFileNameLength);
    layout.GetString("filenameA", m_filenameA, kFileNameLength);
    layout.GetFloat("fadeOutStart", m_fadeOutStart);
    layout.GetFloat("fadeOutEnd", m_fadeOutEnd);
    layout.GetFloat("abortFadeOutLength", m_abortFadeOutLength);
    layout.GetBool("autoPlay", m_autoPlay);
    layout.GetBool("fixedAspectRatio", m_fixedAspectRatio);
    const bool fixedAspectRatio = m_fixedAspectRatio;
    // The canvas is drawn in the largest 4:3 part of the window, so a picture keeps its shape when the canvas's own
    // pixels are 4:3 (k is then 1); a canvas stretched over a wider display would narrow the element about its centre.
    const UIDraw::UICanvasMap& canvas = UIDraw::canvasMap();
    if (fixedAspectRatio && canvas.canvasWidth > 0 && canvas.canvasHeight > 0) {
        // On a 1280 x 720 canvas k is 720 * 4/3 / 1280 = 0.75: an element 400 wide at x 100
        // becomes 300 wide at x 150, with its centre still at 300.
        const float k =
            static_cast<float>(canvas.canvasHeight) * kCanvasAspect / static_cast<float>(canvas.canvasWidth);
        const auto width = static_cast<std::int32_t>(static_cast<float>(m_width) * k);
        const auto centre = static_cast<std::int32_t>(static_cast<float>(m_x) + static_cast<float>(m_width) * 0.5f);
        const auto x = static_cast<std::int32_t>(static_cast<float>(centre) - static_cast<float>(width) * 0.5f);
        setSize(width, m_height);
        setPosition(x, m_y);
    }
}

// Copies the settings but nothing of a running playback: the video, texture, sound channel,
// waiting NIS and end callback stay with the original, so two elements never release the same
// resource.
Movie::Movie(const Movie& other)
    : InterfaceElement(other), m_filenameV(other.m_filenameV), m_filenameA(other.m_filenameA),
      m_fadeOutStart(other.m_fadeOutStart), m_fadeOutEnd(other.m_fadeOutEnd),
      m_abortFadeOutLength(other.m_abortFadeOutLength), m_autoPlay(other.m_autoPlay),
      m_fixedAspectRatio(other.m_fixedAspectRatio) {}

// Gives everything back as stop() does; the end callback is not called for an element that is
// destroyed.
Movie::~Movie() {
    closeVideo();
    releaseTexture();
    restoreOtherSounds();
    stopTrack();
}

std::unique_ptr<InterfaceElement> Movie::clone() const {
    return std::make_unique<Movie>(*this);
}

bool Movie::moviesDisabled() {
    return s_moviesDisabled;
}

void Movie::play(NIS* nis) {
    if (CmdLine::Exist("noMovies")) {
        s_moviesDisabled = true;
        return;
    }
    // A movie may be played again while it runs, so the old video and track go first.
    closeVideo();
    stopTrack();
    if (!WebMVideoInterface::instance() && !WebMVideoInterface::startup())
        return;
    WebMVideoInterface* player = WebMVideoInterface::instance();
    if (!player)
        return;
    std::string path = m_filenameV;
    // The alias is turned into a real path in the local copy, which the player opens later;
    // m_filenameV keeps the name as it was given.
    if (!FilePath::FileExists(m_filenameV) || !FilePath::ConvertFromAlias(path, StreamMode::Read)) {
        dbWarningf("Unabled to find %s\n", m_filenameV.c_str());
        return;
    }

    // The track starts first: once the other sounds are off the sound manager starts nothing more.
    SoundManager* sound = SoundManager::instance();
    if (!m_filenameA.empty()) {
        m_silent = false;
        const PatchHandle track(m_filenameA);
        if (!track) {
            dbTracef("Movie::Play : Unable to find sound file %s", m_filenameA.c_str());
            // Nothing plays, but the movie is over at once, so that what waits for its end goes on.
            m_nis = nis;
            // end() may run a callback that destroys this element, so nothing may be touched after
            // it.
            end();
            return;
        }
        m_soundHandle = sound ? sound->play2D(track) : kNoSoundChannel;
        if (m_soundHandle == kNoSoundChannel)
            dbWarningf("Sound Manager could not create a handle to play %s", m_filenameA.c_str());
    } else {
        m_silent = true;
        m_soundHandle = kNoSoundChannel;
    }
    if (sound) {
        sound->setOtherSoundsEnabled(false, m_soundHandle);
        // Remembers that this element turned the sounds off, so that restoreOtherSounds() undoes
        // it once and an element that did not play leaves them alone.
        m_otherSoundsOff = true;
    }

    // Set before the video is opened: onUpdate() ignores a movie that has not started, and so
    // could not end one whose video fails.
    m_started = true;
    m_aborting = false;
    m_abortStart = 0;
    m_fadeByte = kFullBrightness;
    m_nis = nis;
    setEnabled(true);
    setVisible(true);
    m_video = player->open(path);
    if (!m_video) {
        // Nothing to show: the next update ends the movie through its callback and puts the sounds back.
        dbWarningf("Movie::Play : the video player cannot play %s", m_filenameV.c_str());
        return;
    }
    const std::int32_t width = std::max(0, m_video->width());
    const std::int32_t height = std::max(0, m_video->height());
    m_pictureWidth = width;
    m_pictureHeight = height;
    // Three bytes a pixel, so 640 x 360 takes 691200. The factors are widened before multiplying
    // to keep the product out of 32-bit arithmetic.
    m_frameBuffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);

    releaseTexture();
    const std::int32_t textureWidth = powerOfTwoAtLeast(width);
    const std::int32_t textureHeight = powerOfTwoAtLeast(height);
    TextureRegistry* registry = TextureRegistry::instance();
    m_texture = registry->createBlank(registry->genTextureName(), TextureTarget::Texture2D, true, kDefaultTextureGroup);
    if (m_texture) {
        // The texture starts black, since the part beyond the picture is not written by later
        // uploads and linear filtering can reach into it at the edge.
        const std::vector<std::uint8_t> zeros(
            static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight) * 3, 0);
        m_texture->setTexture(TextureFormat::RGB888, 0, textureWidth, textureHeight, 0, zeros.data(),
                              TextureFilter::Linear, 0, TextureWrap::Clamp);
    }
    m_uLow = m_vLow = 0;
    // The picture fills just a corner of the power-of-two texture: 640 x 360 in 1024 x 512 ends at
    // u 0.625 and v 0.703125.
    m_uHigh = static_cast<float>(width) / static_cast<float>(textureWidth);
    m_vHigh = static_cast<float>(height) / static_cast<float>(textureHeight);

    // Frames arrive in m_frameBuffer, from which onUpdate() uploads them, so it must have its full
    // size by now and keep it while the video is open.
    m_video->prepare(m_frameBuffer);
    m_maxHold = kMaxHold;
    m_shownFrame = 0;
    m_holdTime = 0;
    // Started last, so the time spent opening files does not count for a silent movie.
    movieTimer().start();
}

void Movie::stop() {
    closeVideo();
    setEnabled(false);
    setVisible(false);
    releaseTexture();
    restoreOtherSounds();
    stopTrack();
    m_started = false;
}

std::int32_t Movie::getClock() {
    // The clock stands still during an abort, which holds the timed fade at its value while
    // abortFade() darkens the picture.
    if (m_aborting)
        return m_clock;
    if (m_silent)
        m_clock = static_cast<std::int32_t>(movieTimer().getElapsedTime());
    else
        m_clock = static_cast<std::int32_t>(trackPosition(m_soundHandle) * 1000.0f);
    return m_clock;
}

SoundChannel Movie::soundChannel() const {
    // The separate track comes first; without one, the video's own channel is reported.
    if (m_soundHandle != kNoSoundChannel)
        return m_soundHandle;
    return m_video ? m_video->soundChannel() : kNoSoundChannel;
}

Movie::EndCallback Movie::setEndCallback(EndCallback callback) {
    // The previous callback is handed back, so a caller can chain it or restore it later.
    return std::exchange(m_endCallback, std::move(callback));
}

void Movie::startNIS() {
    if (!m_nis)
        return;
    NISManager* manager = NISManager::instance();
    if (manager && !manager->isPlaying(m_nis))
        manager->play(m_nis, true);
    // Cleared even if nothing was started, so abort(), timedFade() and end() may each call this
    // and the NIS is started at most once per play().
    m_nis = nullptr;
}

// Returns the opacity at that time and, as a side effect, starts the waiting NIS one second before
// the fade. With a start of 10 and an end of 12, the NIS starts from 9 on, the result is 0.5 at 11
// and 0 after 12. Without both times there is no fade, and the NIS waits for abort() or end().
float Movie::timedFade(float seconds) {
    if (m_fadeOutStart == kNotSet || m_fadeOutEnd == kNotSet)
        return 1;
    if (m_nis && seconds >= m_fadeOutStart - 1)
        startNIS();
    if (seconds <= m_fadeOutStart)
        return 1;
    // Equal times mean a sudden cut, and the test also keeps the division below from a zero
    // divisor.
    if (seconds > m_fadeOutEnd || m_fadeOutEnd == m_fadeOutStart)
        return 0;
    return 1 - (seconds - m_fadeOutStart) / (m_fadeOutEnd - m_fadeOutStart);
}

void Movie::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {
    if (key != Key::Escape && key != Key::Space) {
        InterfaceElement::onKeyPressed(key, modifiers);
        return;
    }
    abort();
}

void Movie::abort() {
    m_aborting = true;
    // 0 means not recorded yet: pressing the key again does not move the start of a fade that is
    // under way.
    if (m_abortStart == 0)
        m_abortStart = trackPosition(m_soundHandle);
    startNIS();
}

void Movie::abortFade() {
    const float position = trackPosition(m_soundHandle);
    if (m_abortFadeOutLength > 0 && position >= 0) {
        // With an abort at 5 s and a length of 2, the position 6 leaves 0.5, a brightness of 127.
        // The max holds the value at 0 once the length has passed.
        const float left = std::max(0.0f, 1 - (position - m_abortStart) / m_abortFadeOutLength);
        m_fadeByte = static_cast<std::uint8_t>(std::min(1.0f, left) * kFullBrightness);
    } else {
        // With no fade length the picture goes black at once, which onUpdate() takes as the end.
        m_fadeByte = 0;
    }
}

void Movie::onUpdate(std::int32_t elapsedMs) {
    if (m_autoPlay && !m_autoPlayed && !m_started && !s_moviesDisabled) {
        // Marked before the call, so a play() that fails is not tried again at the next update.
        m_autoPlayed = true;
        play();
    }
    if (s_moviesDisabled || !m_enabled || !m_started)
        return;
    if (!m_video) {
        // A video that would not open is over at once, whether or not something waits for its end.
        end();
        return;
    }
    const std::int32_t frameCount = m_video->frameCount();
    // During an abort nothing more is decoded and this value stays, so the fade decides when the
    // movie is over.
    std::int32_t frame = frameCount;
    const std::int32_t clock = getClock();
    if (!m_aborting)
        frame = m_video->decodeUntil(static_cast<std::uint32_t>(std::max(0, clock)));
    else
        abortFade();

    if (frame != m_shownFrame) {
        m_shownFrame = frame;
        if (m_texture && m_video->width() > 0 && m_video->height() > 0) {
            m_texture->bind();
            // Writes the picture's part of the texture and leaves the padding alone.
            m_texture->setSubData(TextureFormat::RGB888, 0, 0, 0, 0, m_video->width(), m_video->height(), 0,
                                  m_frameBuffer.data());
        }
        // A fresh frame restarts the hold and skips the end test, so even the last frame stays
        // until a later update.
        m_holdTime = 0;
        return;
    }
    m_holdTime += static_cast<float>(elapsedMs);
    // Over when the abort fade has reached black, or, at full brightness, when the last frame is
    // showing or the same frame has been held longer than m_maxHold. Values in between belong to a
    // running fade, which is allowed to finish.
    const bool over =
        m_fadeByte == 0 || (m_fadeByte == kFullBrightness && (m_holdTime > m_maxHold || frame == frameCount));
    if (over)
        end();
}

void Movie::end() {
    setEnabled(false);
    setVisible(false);
    closeVideo();
    // Comes before startNIS(), because the sound manager starts nothing while the other sounds are
    // off.
    restoreOtherSounds();
    stopTrack();
    startNIS();
    m_holdTime = 0;
    m_shownFrame = 0;
    // Playback is fully wound up before the callback, which may therefore call play() again.
    m_started = false;
    movieTimer().start();
    movieTimer().stop();
    if (m_endCallback) {
        // The callback may destroy this element: it runs last, on a copy.
        const EndCallback callback = m_endCallback;
        callback();
    }
}

void Movie::draw(UIPoint origin, const UIBox& clip) {
    if (s_moviesDisabled || !m_visible || !m_enabled || !m_texture)
        return;
    const UIBox box = pictureBox(origin);
    // An empty box must not go on, since its sides are divisors in the lambda below.
    if (!box.overlaps(clip) || box.w <= 0 || box.h <= 0)
        return;
    const UIBox shown = box.intersect(clip);
    // A cut edge moves its texture coordinate in proportion: the picture is cropped, not squeezed.
    const auto along = [](float low, float high, std::int32_t from, std::int32_t length, std::int32_t at) {
        return low + (high - low) * static_cast<float>(at - from) / static_cast<float>(length);
    };
    const float uLeft = along(m_uLow, m_uHigh, box.x, box.w, shown.x);
    const float uRight = along(m_uLow, m_uHigh, box.x, box.w, shown.right());
    // The high v belongs to the top edge, as v runs against the canvas's y. With m_vHigh 0.8 and
    // 75 of 300 units cut off at the top, vTop is 0.6.
    const float vTop = along(m_vHigh, m_vLow, box.y, box.h, shown.y);
    const float vBottom = along(m_vHigh, m_vLow, box.y, box.h, shown.bottom());

    // Fetched while drawing, so the NIS that timedFade() starts early depends on the movie being
    // drawn.
    m_currentFade = timedFade(static_cast<float>(getClock()) / 1000.0f);
    UIImageDesc image;
    // The two fades are kept apart: an abort darkens the colour, the timed fade lowers the alpha.
    image.colour = {m_fadeByte, m_fadeByte, m_fadeByte,
                    static_cast<std::uint8_t>(std::clamp(m_currentFade, 0.0f, 1.0f) * kFullBrightness)};
    image.texture = m_texture;
    const float l = float(shown.x), t = float(shown.y), r = float(shown.right()), b = float(shown.bottom());
    image.corners[0] = {l, t};
    image.corners[1] = {r, t};
    image.corners[2] = {r, b};
    image.corners[3] = {l, b};
    image.uv[0] = {uLeft, vTop};
    image.uv[1] = {uRight, vTop};
    image.uv[2] = {uRight, vBottom};
    image.uv[3] = {uLeft, vBottom};
    image.depth = 1.0f;
    image.greyscale = false;
    UIDraw::drawImage(image, false);
}

UIBox Movie::pictureBox(UIPoint origin) const {
    const UIBox box{origin.x, origin.y, m_width, m_height};
    if (!m_fixedAspectRatio || m_pictureWidth <= 0 || m_pictureHeight <= 0 || box.w <= 0 || box.h <= 0)
        return box;
    // The largest box of the picture's shape, centred: a wide movie in a 4:3 element gets bars above and below.
    const std::int64_t across = std::int64_t{box.h} * m_pictureWidth;
    const std::int64_t down = std::int64_t{box.w} * m_pictureHeight;
    // Comparing the cross products in 64 bits avoids both rounding and overflow. A 640 x 360
    // picture in a 400 x 300 element gives 192000 against 144000, so it keeps the width of 400 and
    // is 225 high, set 37 down.
    if (across > down) {
        const auto h = static_cast<std::int32_t>(down / m_pictureWidth);
        return {box.x, box.y + (box.h - h) / 2, box.w, h};
    }
    const auto w = static_cast<std::int32_t>(across / m_pictureHeight);
    return {box.x + (box.w - w) / 2, box.y, w, box.h};
}

void Movie::closeVideo() {
    if (m_video) {
        // The video is stopped before the buffer it fills is freed. Calling this again with no
        // video open does no harm.
        m_video->stop();
        m_video.reset();
    }
    m_frameBuffer.clear();
    m_frameBuffer.shrink_to_fit();
}

void Movie::releaseTexture() {
    if (m_texture) {
        m_texture->release();
        // Forgetting the pointer keeps a later call, such as the destructor's after end(), from
        // releasing the texture twice.
        m_texture = nullptr;
    }
}

void Movie::stopTrack() {
    if (m_soundHandle == kNoSoundChannel)
        return;
    if (SoundManager* sound = SoundManager::instance())
        sound->stopChannel(m_soundHandle, kTrackFade);
    // Forgotten even without a sound manager, so a later call cannot stop a channel that is no
    // longer this movie's.
    m_soundHandle = kNoSoundChannel;
}

void Movie::restoreOtherSounds() {
    // stop(), end() and the destructor all come through here; the flag lets just the first of them
    // after a play() switch the sounds back on.
    if (!m_otherSoundsOff)
        return;
    if (SoundManager* sound = SoundManager::instance())
        sound->setOtherSoundsEnabled(true);
    m_otherSoundsOff = false;
}

}  // namespace UI
