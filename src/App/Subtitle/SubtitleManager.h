#pragma once

#include "Math/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Texture;
class Scriptory;

/// One of the seven places of the screen where subtitles appear, and the lines it shows.
struct Subtitle_Region {
    /// Rewrites the region's text every frame, as the running counter does.
    class Updater {
    public:
        virtual ~Updater() = default;
        virtual void update(Subtitle_Region& region) = 0;
    };

    struct Line {
        float elapsed = 0.0f;  ///< seconds
        float duration = 0.0f;
        float fadeIn = 0.0f;
        float fadeOut = 0.0f;
        vector4 colour;
        /// A stop came after it: the next update drops it if its region is enabled, while a line given after the
        /// stop stays.
        bool stopped = false;
        /// Its subtitle screen has been brought above the windows for it.
        bool raised = false;
    };

    static constexpr std::size_t kMaxText = 2111;

    bool defined = false;
    bool enabled = false;
    bool waitForInput = false;
    bool shown = false;
    float scale = 1.0f;  ///< multiplies the alpha of the lines
    const Texture* icon = nullptr;
    std::u16string text;
    Updater* updater = nullptr;
    std::string textElement;
    std::string iconElement;
    std::string altTextElement;
    std::vector<Line> lines;
    /// What the last update wrote: the alpha and the progress of the current line.
    float shownAlpha = 0.0f;
    float shownProgress = 0.0f;
};

/// Shows the spoken and written lines of missions, cinematics and events in fixed regions of the screen, plays the
/// speech of a line and takes the line's time from it, fades lines in and out, can hold a line until the player goes
/// on, and copies each line into the speech recall. Its themes and regions come from "data:UI\subtitle.lua".
class SubtitleManager {
public:
    static constexpr int kRegionCount = 7;
    static constexpr int kThemeCount = 16;
    static constexpr std::size_t kMaxIcons = 10;
    static constexpr std::string_view kDefinitionFile = "data:UI\\subtitle.lua";

    /// The regions that the script library writes to.
    enum class Region : int { Speech = 1, LocationCard = 3, TimeCounter = 4, Message = 5 };

    struct Theme {
        vector4 colour{0.0f, 0.0f, 0.0f, 1.0f};
        std::vector<const Texture*> icons;
        std::uint8_t fifth = 0;  ///< stored only
        float fadeIn = 0.0f;
        float fadeOut = 0.0f;
    };

    /// The frame's time in seconds; a movie pushes its own while it plays.
    class TimerProxy {
    public:
        virtual ~TimerProxy() = default;
        virtual float elapsed() const = 0;
    };

    static bool startup();
    static bool shutdown();
    /// Null outside the module's life.
    static SubtitleManager* i();

    SubtitleManager();
    ~SubtitleManager();
    SubtitleManager(const SubtitleManager&) = delete;
    SubtitleManager& operator=(const SubtitleManager&) = delete;

    /// Reads the definition file; without it no region shows anything.
    void initialise();
    /// Reads definitions from the state's text, as the file would be read.
    bool readDefinitions(std::string_view text);

    /// A localisation id or plain text; a "#" or "\" ends it, and "+" right after makes the line wait for the player.
    void addSubtitle(int theme, std::string_view speechFile, std::string_view locId, float duration, int region);
    void update();
    void stop();
    void resetRegions();
    void showCounter(Subtitle_Region::Updater* updater);
    void clearCounter();
    bool isRegionIdle(int region) const;
    void setTextStyle(int style);
    int textStyle() const { return m_textStyle; }
    /// With the subtitles turned off, the spoken lines are kept, timed, spoken and recalled as before but not written
    /// on the screen; the location cards, messages and the counter still show.
    void setSpokenLinesShown(bool shown);
    bool spokenLinesShown() const { return m_spokenLinesShown; }
    /// Whether the region carries what is spoken, rather than written texts of the mission.
    static bool isSpokenRegion(int region);
    void clearInputWait();
    void pushTimer(std::unique_ptr<TimerProxy> timer);
    void popTimer();
    Subtitle_Region& getRegion(int index);
    const Theme& getTheme(int index) const;

    // The script library's forms.
    /// A "$" and a number stand for a localised text; the speech file, when not empty, plays with it.
    static void addLine(Region region, int actor, std::string_view text, float seconds, std::string_view speechFile);
    /// Nothing queued, and the current line, if any, has ended.
    static bool isRegionDone(Region region);
    /// Drops the region's countdown lines and resets it.
    static void clearTimeCounters();
    /// The player's key to go on: every region that shows a line finishes it, the screen that waits for input goes,
    /// and the subtitles and their speech stop.
    static void finishAll();

    static void bindTweaks();

    /// The text of a countdown: the localised format text number `format` with the minutes and the two-digit seconds
    /// of what is left.
    static std::u16string counterText(std::uint32_t format, float secondsLeft);

private:
    /// Writes the time that the universe's newest counter has left into the counter region.
    class CounterText final : public Subtitle_Region::Updater {
    public:
        void update(Subtitle_Region& region) override;
    };

    /// The universe keeps the counters, also across a load: the counter region shows them while there are any.
    void showUniverseCounters();
    void layOut(Subtitle_Region& region, const Theme& theme, float duration, int iconIndex);
    void hideRegionElements(const Subtitle_Region& region);
    void advance(Subtitle_Region& region, float dt);
    bool isWritten(const Subtitle_Region& region) const;
    bool isSkipping() const;

    std::array<Subtitle_Region, kRegionCount> m_regions;
    std::array<Theme, kThemeCount> m_themes;
    int m_speech = -1;
    int m_textStyle = 0;
    bool m_spokenLinesShown = true;
    std::vector<std::unique_ptr<TimerProxy>> m_timers;
    CounterText m_counterText;
};
