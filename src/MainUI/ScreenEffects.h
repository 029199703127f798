#pragma once

#include "Math/Vector.h"

#include <cstdint>

/// The two timed effects that cinematics and scripts lay over the whole screen: a fade to a colour, and the letterbox,
/// two bars at the top and the bottom that narrow the picture to a wider aspect ratio. The main screen frame advances
/// both once a drawn frame, before it draws anything, and then draws them from their amounts.
///
/// The fade's level runs from 0 (clear) to 1 (fully covered). The letterbox's amount runs from 0 (no bars) to 1 (the
/// bars of its aspect ratio); its transitions take the time that started them.
class ScreenEffects {
public:
    enum class FadeState : std::int32_t { Clear = 0, Holding = 1, Fading = 2 };
    enum class LetterboxState : std::int32_t { Off = 0, On = 1, Opening = 2, Closing = 3 };

    static constexpr float kDefaultFadeTime = 0.5f;
    static constexpr float kDefaultAspectRatio = 1.85f;

    /// A negative time counts as 0, which reaches the level at the next update.
    void fade(float level, float seconds);
    /// At once; a level of 0 clears the fade.
    void setFadeLevel(float level);
    float defaultFadeTime() const { return m_defaultFadeTime; }
    /// True while clear; otherwise starts the fade back to clear and returns false.
    bool endFade();
    bool isFadeClear() const { return m_fadeState == FadeState::Clear; }

    /// While blocked, no letterbox operation changes anything (their sounds still play).
    void setLetterboxBlocked(bool blocked) { m_letterboxBlocked = blocked; }
    /// Opens to the standard ratio, with its sound.
    void letterboxOn(float seconds);
    /// Opens when off; when on, widens to a larger ratio, or narrows to a smaller one with `force`. A transition under
    /// way is left alone.
    void letterbox(float seconds, float ratio, bool force);
    /// Closes, with its sound; from an opening the bars first jump to full.
    void letterboxOff(float seconds);
    /// For cinematics: 0 switches the letterbox off at once; any other amount is recomputed from the state at the next
    /// update.
    void setLetterboxAmount(float amount);
    bool isLetterboxed() const { return m_letterboxState != LetterboxState::Off; }

    /// Each returns whether its transition finished in this call.
    bool updateFade(float dt);
    bool updateLetterbox(float dt);

    FadeState getFadeState() const { return m_fadeState; }
    LetterboxState getLetterboxState() const { return m_letterboxState; }
    float getFadeLevel() const { return m_fadeLevel; }
    /// Red, green and blue; the level is the opacity.
    const vector4& getFadeColour() const { return m_fadeColour; }
    float getLetterboxAmount() const { return m_letterboxAmount; }
    float getLetterboxAspectRatio() const { return m_letterboxAspect; }

    /// The height of both bars together, in pixels, that leaves a band of the ratio on a window of that size; 0 for a
    /// ratio that is not positive.
    static float barsHeight(float width, float height, float ratio);

private:
    /// The window's size in pixels.
    static vector2 windowSize();

    LetterboxState m_letterboxState = LetterboxState::Off;
    float m_letterboxElapsed = 0.0f;
    float m_letterboxDuration = 1.0f;
    bool m_letterboxBlocked = false;
    FadeState m_fadeState = FadeState::Clear;
    float m_fadeRate = 0.0f;
    float m_fadeTarget = 0.0f;
    float m_defaultFadeTime = kDefaultFadeTime;
    float m_letterboxAmount = 0.0f;
    /// The amount that the task bar was last given: a letterbox switched off at once, in the midst of a transition
    /// (a skipped cinematic), hands it the 0 that the transition would have ended on.
    float m_taskbarAmount = 0.0f;
    /// The band's height that it was last given: a window given another size with the letterbox on may cover the bar
    /// with the band, or no longer.
    float m_taskbarBand = 0.0f;
    float m_letterboxAspect = kDefaultAspectRatio;
    float m_fadeLevel = 0.0f;
    vector4 m_fadeColour{0.0f, 0.0f, 0.0f, 0.0f};  // black; nothing changes it
};
