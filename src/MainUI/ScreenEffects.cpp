/*
 * Runs the fade and the letterbox as two separate state machines driven by a time step. Requests
 * mostly record a goal, a rate or duration and a state; the visible amount moves when updateFade
 * and updateLetterbox are next called. The letterbox keeps an aspect ratio and a share from 0 to 1
 * instead of pixel heights, so a resized window gets fitting bars without a new transition.
 * updateLetterbox also passes the bars on to the task bar.
 */
#include "MainUI/ScreenEffects.h"

#include "Menus/MenuScreens.h"
#include "Platform/WindowInterface.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::string_view kLetterboxOnSound = "data:sound/sfx/ui/game_space/letterboxon";
constexpr std::string_view kLetterboxOffSound = "data:sound/sfx/ui/game_space/letterboxoff";

void playSound(std::string_view path) {
    if (SoundManager* sound = SoundManager::instance())
        sound->play2D(path);
}

}  // namespace

// The rate is signed and starts from the present level, so one fade can interrupt another without
// a jump: from 0.2 to 1 in 2 seconds it is 0.4 a second.
void ScreenEffects::fade(float level, float seconds) {
    m_fadeTarget = level;
    seconds = std::max(seconds, 0.0f);
    m_fadeRate = seconds > 0.0f ? (level - m_fadeLevel) / seconds : std::numeric_limits<float>::max();
    m_fadeState = FadeState::Fading;
}

void ScreenEffects::setFadeLevel(float level) {
    m_fadeRate = 0.0f;
    m_fadeLevel = m_fadeTarget = level;
    m_fadeState = level != 0.0f ? FadeState::Holding : FadeState::Clear;
}

bool ScreenEffects::endFade() {
    if (m_fadeState == FadeState::Clear)
        return true;
    fade(0.0f, m_defaultFadeTime);
    return false;
}

bool ScreenEffects::updateFade(float dt) {
    switch (m_fadeState) {
    case FadeState::Clear: m_fadeLevel = 0.0f; return false;
    case FadeState::Holding: m_fadeLevel = m_fadeTarget; return false;
    case FadeState::Fading:
        // The rate may be the largest float: its product with a step saturates to infinity, which still compares.
        if (std::fabs(m_fadeLevel - m_fadeTarget) <= std::fabs(m_fadeRate) * dt) {
            m_fadeState = FadeState::Holding;
            m_fadeLevel = m_fadeTarget;
            return true;
        }
        m_fadeLevel += m_fadeRate * dt;
        return false;
    }
    return false;
}

// Negative when the window is already wider than the ratio: 2000 by 1000 at 1.85 gives 1000 -
// 1081, about -81.
float ScreenEffects::barsHeight(float width, float height, float ratio) {
    return ratio > 0.0f ? height - width / ratio : 0.0f;
}

// The fallback also covers a window with a zero side, so callers can divide by either one.
vector2 ScreenEffects::windowSize() {
    const WindowInterface* window = WindowInterface::i();
    if (!window || window->getWidth() <= 0 || window->getHeight() <= 0)
        return {800.0f, 600.0f};
    return {static_cast<float>(window->getWidth()), static_cast<float>(window->getHeight())};
}

void ScreenEffects::letterboxOn(float seconds) {
    playSound(kLetterboxOnSound);
    letterbox(seconds, kDefaultAspectRatio, false);
}

void ScreenEffects::letterbox(float seconds, float ratio, bool force) {
    if (m_letterboxBlocked)
        return;
    switch (m_letterboxState) {
    case LetterboxState::Off:
        m_letterboxElapsed = 0.0f;
        m_letterboxDuration = seconds;
        m_letterboxAspect = ratio;
        m_letterboxState = LetterboxState::Opening;
        return;
    case LetterboxState::On: {
        const vector2 size = windowSize();
        const float current = barsHeight(size.x, size.y, m_letterboxAspect);
        const float wanted = barsHeight(size.x, size.y, ratio);
        // The transition resumes at the share of the time that the bars already cover; a zero height starts it over.
        const auto share = [](float part, float whole) { return whole != 0.0f ? part / whole : 0.0f; };
        // On 800 by 600, going from 1.85 to 2.35 takes the bars from about 168 to 260 pixels, so
        // the clock starts at 0.65 of the time: that share of the new height is already on screen.
        if (ratio > m_letterboxAspect)
            m_letterboxElapsed = share(current, wanted) * seconds;
        else if (force)
            m_letterboxElapsed = share(wanted, current) * seconds;
        else
            return;
        m_letterboxDuration = seconds;
        m_letterboxAspect = ratio;
        m_letterboxState = LetterboxState::Opening;
        return;
    }
    case LetterboxState::Opening:
    case LetterboxState::Closing: return;
    }
}

void ScreenEffects::letterboxOff(float seconds) {
    playSound(kLetterboxOffSound);
    if (m_letterboxBlocked)
        return;
    // Closing counts down from 1 however far the opening had come, so the amount is set to match.
    if (m_letterboxState == LetterboxState::Opening)
        m_letterboxAmount = 1.0f;
    // Off and Closing are left alone, so a second call does not restart the clock.
    if (m_letterboxState == LetterboxState::On || m_letterboxState == LetterboxState::Opening) {
        m_letterboxElapsed = 0.0f;
        m_letterboxDuration = seconds;
        m_letterboxState = LetterboxState::Closing;
    }
}

void ScreenEffects::setLetterboxAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == 0.0f)
        m_letterboxState = LetterboxState::Off;
    // Lasts only until updateLetterbox writes the amount that the state implies, which is 1 again
    // in On.
    m_letterboxAmount = 0.0f;
}

bool ScreenEffects::updateLetterbox(float dt) {
    // Taken before the switch, so the step that ends a transition still hands its last amount to
    // the task bar.
    const bool moving = m_letterboxState == LetterboxState::Opening || m_letterboxState == LetterboxState::Closing;
    if (moving)
        m_letterboxElapsed += dt;
    const float progress = m_letterboxDuration != 0.0f ? m_letterboxElapsed / m_letterboxDuration : 1.0f;
    bool finished = false;
    switch (m_letterboxState) {
    case LetterboxState::Off: m_letterboxAmount = 0.0f; break;
    case LetterboxState::On: m_letterboxAmount = 1.0f; break;
    case LetterboxState::Opening:
        m_letterboxAmount = std::min(progress, 1.0f);
        // The comparison is strict: at exactly the full time the amount is already 1, but the
        // state changes at the next update that adds time.
        if (m_letterboxElapsed > m_letterboxDuration || m_letterboxDuration == 0.0f) {
            m_letterboxState = LetterboxState::On;
            m_letterboxAmount = 1.0f;
            finished = true;
        }
        break;
    case LetterboxState::Closing:
        m_letterboxAmount = std::max(1.0f - progress, 0.0f);
        if (m_letterboxElapsed > m_letterboxDuration || m_letterboxDuration == 0.0f) {
            m_letterboxState = LetterboxState::Off;
            m_letterboxAmount = 0.0f;
            finished = true;
        }
        break;
    }
    // The bottom band's height at its fullest, as a share of the window's height, as the bands are drawn.
    const vector2 size = windowSize();
    // On 800 by 600 at 1.85 this is 168 / 600 * 0.5, about 0.14.
    const float band = size.y > 0.0f ? barsHeight(size.x, size.y, m_letterboxAspect) / size.y * 0.5f : 0.0f;
    if (moving || m_letterboxAmount != m_taskbarAmount || band != m_taskbarBand)
        if (UI::NewTaskbar* taskbar = UI::NewTaskbar::instance()) {
            // Remembered only when a task bar exists, so a change made without one is handed over
            // once it appears.
            m_taskbarAmount = m_letterboxAmount;
            m_taskbarBand = band;
            taskbar->setLetterboxAlpha(m_letterboxAmount, band);
        }
    return finished;
}
