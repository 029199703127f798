/*
 * Shows timed lines of text, with optional icon and speech, in a fixed set of screen regions.
 * startup() creates the one instance and reads themes and regions from a script; the static
 * helpers do little or nothing without that instance. addSubtitle() and showCounter() put a line
 * into a region, and update() then ages it once a frame, fades it, writes it to the subtitle
 * screen and drops it when its time is up. The regions share one speech channel, m_speech, and one
 * clock, the top of the m_timers stack.
 */
#include "App/Subtitle/SubtitleManager.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "MainUI/MainUIRender.h"
#include "Menus/MenuScreens.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Script/ScriptGlobals.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/Scriptory.h"
#include "Sim/SubtitleCounter.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "Sound/SoundManager.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

std::unique_ptr<SubtitleManager> s_instance;
// Lower limit, in seconds, that layOut() puts on a line's duration: a line given 0.5 still stays
// for 1.2.
float s_titleShortest = 1.2f;
float s_scrollDwellStart = 0.7f;
float s_scrollDwellEnd = 0.5f;
float s_scrollShortest = 0.25f;

constexpr std::string_view kInputScreen = "SubtitleInputScreen";
constexpr std::string_view kIconFolder = "Data:UI/SpeechIcons/";
constexpr float kSpeechFade = 0.25f;
constexpr int kCounterTheme = 13;
constexpr std::size_t kMaxLocalised = 4095;
constexpr int kNoIcon = 255;
constexpr const char* kRemainingFunction = "Timer_GetRemaining";
// Script global that carries the remaining time from the mission's function back to
// CounterText::update().
constexpr const char* kRemainingResult = "__subtitleCounterLeft";

/// The frame's time of the tasks' clock, in seconds.
class DefaultTimer final : public SubtitleManager::TimerProxy {
public:
    // The delta is scaled by 0.001, so 16 becomes 0.016 seconds. Without a timer map no time
    // passes, and lines stay as they are.
    float elapsed() const override { return TimerMap::exists() ? TimerMap::instance()->getLastDelta() * 0.001f : 0.0f; }
};

UI::SubtitleScreen* screen() {
    return UI::SubtitleScreen::instance();
}

void showInputScreen(bool show) {
    if (UIScreenManager* screens = UIScreenManager::instance()) {
        if (show)
            screens->showScreenByName(kInputScreen, 0);
        else
            UIScreenManager::hideScreenByName(kInputScreen);
    }
}

bool isInputScreenShown() {
    UIScreenManager* screens = UIScreenManager::instance();
    UI::NewUIScreen* input = screens ? screens->findScreen(kInputScreen, false) : nullptr;
    return input && input->isShown();
}

}  // namespace

// A second call keeps the instance but clears its regions and reads the definitions again. The
// result is true even if the definitions fail to load.
bool SubtitleManager::startup() {
    if (!s_instance)
        s_instance = std::make_unique<SubtitleManager>();
    s_instance->initialise();
    // While a movie plays, its screen updates the subtitles on the movie's clock: once a frame, not twice.
    MainUIRender::setFrameOverlay([] {
        if (SubtitleManager* manager = i(); manager && !UI::MovieScreen::isPlaying())
            manager->update();
    });
    return true;
}

bool SubtitleManager::shutdown() {
    // The overlay is removed before the instance goes. It also looks the instance up on each call
    // rather than holding a pointer to it.
    MainUIRender::setFrameOverlay(nullptr);
    s_instance.reset();
    return true;
}

SubtitleManager* SubtitleManager::i() {
    return s_instance.get();
}

SubtitleManager::SubtitleManager() {
    // The default clock is the bottom of the stack. popTimer() leaves it there, so update() can
    // read m_timers.back() without a check.
    m_timers.push_back(std::make_unique<DefaultTimer>());
}

// Gives back the icons that the themes hold. The icon pointers in the regions are copies of these
// and are not released a second time.
SubtitleManager::~SubtitleManager() {
    if (TextureRegistry* textures = TextureRegistry::instance())
        for (Theme& theme : m_themes)
            for (const Texture* icon : theme.icons)
                if (icon)
                    textures->releaseTexture(const_cast<Texture*>(icon));
}

void SubtitleManager::bindTweaks() {
    sctBindGlobalVar("subtitleTwkScrollDwellStart", s_scrollDwellStart,
                     "Time spent on the first card before scrolling");
    sctBindGlobalVar("subtitleTwkScrollDwellEnd", s_scrollDwellEnd, "Time spent on the last card after scrolling");
    sctBindGlobalVar("subtitleTwkScrollShortest", s_scrollShortest, "Minimum scroll duration");
    sctBindGlobalVar("subtitleTwkTitleShortest", s_titleShortest, "Minimum duration of a subtitle event");
}

void SubtitleManager::initialise() {
    // -1 means that no speech channel is held; it is tested before a channel is stopped.
    m_speech = -1;
    for (Subtitle_Region& region : m_regions)
        region = {};
    readDefinitions({});
}

// Runs a script that can call addTheme and addRegion, which fill m_themes and m_regions as it
// goes. Empty text means the definition file; other text is run as the script itself. Regions are
// enabled only after the whole script has succeeded, so a failure leaves their enabled flags as
// they were.
bool SubtitleManager::readDefinitions(std::string_view text) {
    Scriptory file{{}, Scriptory::kDataBudget};
    file.bind("addTheme", [this](int index, const vector3& colour, float fadeIn, float fadeOut, int fifth,
                                 std::string pattern, int count) {
        if (index < 0 || index >= kThemeCount)
            return;
        Theme& theme = m_themes[static_cast<std::size_t>(index)];
        // Script colours run from 0 to 255 and are stored from 0 to 1, so 255, 51, 0 becomes 1.0,
        // 0.2, 0.0. Alpha starts full, and advance() scales it for the fades.
        theme.colour = {colour.x / 255.0f, colour.y / 255.0f, colour.z / 255.0f, 1.0f};
        theme.fadeIn = fadeIn;
        theme.fadeOut = fadeOut;
        theme.fifth = static_cast<std::uint8_t>(fifth);
        theme.icons.clear();
        for (int i = 0; i < std::clamp(count, 0, static_cast<int>(kMaxIcons)); ++i) {
            std::string name = pattern;
            // The first # in the pattern becomes the icon's number: "face#" with a count of 3
            // looks up face0, face1 and face2. A pattern without # gives the same name each time.
            if (const std::size_t hash = name.find('#'); hash != std::string::npos)
                name[hash] = static_cast<char>('0' + i);
            TextureRegistry* textures = TextureRegistry::instance();
            // An icon that can't be looked up is kept as null, so the position in the list still
            // equals the icon's number.
            theme.icons.push_back(textures ? textures->find(std::string(kIconFolder) + name) : nullptr);
        }
    });
    file.bind("addRegion", [this](int index, std::string text, std::string icon, std::string altText) {
        if (index < 0 || index >= kRegionCount)
            return;
        Subtitle_Region& region = m_regions[static_cast<std::size_t>(index)];
        region.defined = true;
        region.textElement = std::move(text);
        region.iconElement = std::move(icon);
        region.altTextElement = std::move(altText);
    });
    const bool loaded = text.empty() ? file.LoadFile(kDefinitionFile) : file.RunString(text);
    if (!loaded) {
        dbTracefAux("Can't load subtitle config file!\n");
        return false;
    }
    for (Subtitle_Region& region : m_regions)
        region.enabled = region.defined;
    return true;
}

bool SubtitleManager::isSkipping() const {
    return Universe::exists() && Universe::instance().isSkipping();
}

// Replaces what the region shows with a new line. A bad region index is refused, whereas a bad
// theme index is clamped by getTheme(). While the game is skipping, the text still goes to the
// speech recall, but no speech starts and no line is laid out.
void SubtitleManager::addSubtitle(int themeIndex, std::string_view speechFile, std::string_view locId, float duration,
                                  int regionIndex) {
    if (regionIndex < 0 || regionIndex >= kRegionCount)
        return;
    const Theme& theme = getTheme(themeIndex);
    std::u16string text = Localizer::ConvertLocIDToLocalized(locId);
    if (text.size() > kMaxLocalised)
        text.resize(kMaxLocalised);
    bool wait = false;
    // The shown text ends at the first # or backslash, and a + right after it makes the line wait
    // for input. "Go on#+" shows "Go on" and waits; "Go on#2" shows the same and does not. The
    // size check covers a marker that is the last character.
    if (const std::size_t end = text.find_first_of(u"#\\"); end != std::u16string::npos) {
        wait = end + 1 < text.size() && text[end + 1] == u'+';
        text.resize(end);
    }
    Subtitle_Region& region = m_regions[static_cast<std::size_t>(regionIndex)];
    region.icon = theme.icons.empty() ? nullptr : theme.icons.front();

    SoundManager* sound = SoundManager::instance();
    if (speechFile.empty() || isSkipping() || !sound) {
        m_speech = -1;
    } else {
        // A new speech cuts off the one before it, whichever region that belonged to, because only
        // one channel is kept.
        if (m_speech != -1)
            sound->stopChannel(m_speech, kSpeechFade);
        m_speech = sound->playSpeech(speechFile);
        // A known sound length replaces the given duration, so text given 3 seconds with a speech
        // of 5.2 stays for 5.2. If the speech doesn't start or its length isn't positive, the
        // given duration stands.
        if (m_speech != -1 && sound->soundLength(m_speech) > 0.0f)
            duration = sound->soundLength(m_speech);
    }
    if (UI::SpeechRecall* recall = UI::SpeechRecall::instance())
        recall->addLine(text, 0);
    if (isSkipping())
        return;

    // The region's copy is cut to its own limit only here, after the recall has received the
    // longer text.
    region.text = text.substr(0, Subtitle_Region::kMaxText);
    layOut(region, theme, duration, 0);
    region.waitForInput = wait;
    region.shown = true;
    // Without this, an updater left by showCounter() would overwrite the new text at the next
    // update.
    region.updater = nullptr;
}

// Leaves the region with exactly one line, starting at time zero, and drops those it had. The
// text, the updater and the wait for input are the caller's to set.
void SubtitleManager::layOut(Subtitle_Region& region, const Theme& theme, float duration, int iconIndex) {
    region.lines.clear();
    region.lines.push_back({.elapsed = 0.0f,
                            .duration = std::max(duration, s_titleShortest),
                            .fadeIn = theme.fadeIn,
                            .fadeOut = theme.fadeOut,
                            .colour = theme.colour});
    // A theme with two icons accepts 0 and 1; kNoIcon, a negative index or one past the end gives
    // no icon.
    const bool hasIcon = iconIndex != kNoIcon && iconIndex >= 0 && iconIndex < std::ssize(theme.icons);
    region.icon = hasIcon ? theme.icons[static_cast<std::size_t>(iconIndex)] : nullptr;
}

void SubtitleManager::hideRegionElements(const Subtitle_Region& region) {
    if (UI::SubtitleScreen* subtitles = screen())
        for (const std::string* element : {&region.textElement, &region.iconElement, &region.altTextElement})
            if (!element->empty())
                subtitles->setElementShown(*element, false);
}

// Ages the front line by dt, then either drops it or writes it with its current fade. The region
// must have a line, which update() checks before calling.
void SubtitleManager::advance(Subtitle_Region& region, float dt) {
    Subtitle_Region::Line& line = region.lines.front();
    line.elapsed += dt;
    // Asked on each update, so the input screen comes back if something hid it while the line
    // still waits.
    if (region.waitForInput && !isInputScreenShown())
        showInputScreen(true);
    // A line that waits for input leaves its text on screen when its time runs out;
    // clearInputWait() hides it later. The return is needed because the erase has made the
    // reference to the line invalid.
    if (line.elapsed > line.duration) {
        region.lines.erase(region.lines.begin());
        if (region.lines.empty() && !region.waitForInput)
            hideRegionElements(region);
        return;
    }
    float alpha = 1.0f;
    if (line.fadeIn > 0.0f) {
        alpha = line.elapsed / line.fadeIn;
        if (alpha >= 1.0f) {
            alpha = 1.0f;
            line.fadeIn = 0.0f;
        }
    }
    // With a duration of 4 and a fade-out of 0.5, fading starts at 3.5 and alpha is 0.5 at 3.75.
    // Where both fades overlap, this value replaces that of the fade-in. A line that waits for
    // input stays at full strength instead.
    if (line.fadeOut > 0.0f && !region.waitForInput && line.elapsed >= line.duration - line.fadeOut) {
        alpha = (line.duration - line.elapsed) / line.fadeOut;
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            line.fadeOut = 0.0f;
        }
    }
    region.shownAlpha = region.scale * alpha;
    region.shownProgress = line.duration > 0.0f ? std::min(line.elapsed / line.duration, 1.0f) : 1.0f;
    UI::SubtitleScreen* subtitles = screen();
    // A region whose spoken lines are switched off is hidden, but its line has aged above all the
    // same and ends on time.
    if (subtitles && !isWritten(region)) {
        hideRegionElements(region);
    } else if (subtitles) {
        // isRegionIdle() makes the same choice of element; the two must agree, or it would test an
        // element that was not written.
        const bool alternative = m_textStyle == 1 && !region.altTextElement.empty();
        const float colour[4] = {line.colour.x, line.colour.y, line.colour.z, line.colour.w * region.shownAlpha};
        subtitles->writeText(alternative ? region.altTextElement : region.textElement, region.text, colour,
                             region.shownProgress);
        if (region.icon && !region.iconElement.empty())
            subtitles->showIcon(region.iconElement, region.icon);
    }
}

// Splits the time into whole minutes and two-digit seconds, dropping fractions: 75.9 gives "1" and
// "15", and 3700 gives "61" and "40", as there are no hours. Negative time counts as zero. Huge
// values are capped before the conversion, since converting a float that doesn't fit the integer
// type is undefined.
std::u16string SubtitleManager::counterText(std::uint32_t format, float secondsLeft) {
    const float left = std::max(secondsLeft, 0.0f);
    const auto whole = left < static_cast<float>(std::numeric_limits<std::int32_t>::max())
                           ? static_cast<std::int64_t>(left)
                           : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    const std::string minutes = std::to_string(whole / 60);
    const std::string seconds = strFormat("%02d", static_cast<int>(whole % 60));
    return Localizer::FormatText(format, minutes, seconds);
}

// Asks the mission's script how long the newest counter in the list has left and writes that into
// the region. Without a universe, a counter or a script state, the region's text is left alone.
void SubtitleManager::CounterText::update(Subtitle_Region& region) {
    if (!Universe::exists() || Universe::instance().getSubtitleCounters().empty() || !Vorn::i())
        return;
    SubtitleCounter& counter = *Universe::instance().getSubtitleCounters().back();
    // The missions define the function; without it, or without a number, the line keeps its last text.
    Scriptory& mission = Vorn::i()->getState();
    // The call goes through a global, because RunString() reports only success here: timer 7 runs
    // "__subtitleCounterLeft = Timer_GetRemaining(7)", and Get() below reads the number.
    if (mission.GetType(kRemainingFunction) != LuaType::Function ||
        !mission.RunString(strFormat("%s = %s(%u)", kRemainingResult, kRemainingFunction, counter.getTimerID()))) {
        if (!counter.getTimeText().empty())
            region.text = counter.getTimeText();
        return;
    }
    if (float left = 0.0f; mission.Get(kRemainingResult, left)) {
        // The text is also kept in the counter, from where the branch above restores it when the
        // script can't answer.
        counter.setTimeText(counterText(counter.getFormatID(), left).substr(0, Subtitle_Region::kMaxText));
        region.text = counter.getTimeText();
    }
    // Clears the helper global, so that it doesn't linger in the mission's state between updates.
    mission.RunString(strFormat("%s = nil", kRemainingResult));
}

// Gives the counter region to the universe's counters whenever they exist and something else, or
// nothing, is there. The test of the updater matters: calling showCounter() on every update would
// restart the line and its fade-in each time.
void SubtitleManager::showUniverseCounters() {
    if (!Universe::exists() || Universe::instance().getSubtitleCounters().empty())
        return;
    const Subtitle_Region& region = m_regions[static_cast<int>(Region::TimeCounter)];
    if (region.lines.empty() || region.updater != &m_counterText)
        showCounter(&m_counterText);
}

// Runs one frame. Counters are placed first, so that a new one is handled in the same pass; then
// each enabled region with a line is dropped, or shown and advanced. Waits for input and stop
// marks are cleared only after the loop, which still depends on them.
void SubtitleManager::update() {
    const float dt = m_timers.back()->elapsed();
    showUniverseCounters();
    UI::SubtitleScreen* subtitles = screen();
    if (subtitles && subtitles->isShown() && subtitles->isEmpty())
        subtitles->hide();
    for (Subtitle_Region& region : m_regions) {
        if (!region.enabled || region.lines.empty())
            continue;
        if (region.shown && (isSkipping() || region.lines.front().stopped)) {
            // The stop silenced its lines' speech already: what speaks now is a line given since, and goes on.
            if (isSkipping()) {
                if (SoundManager* sound = SoundManager::instance(); sound && m_speech != -1)
                    sound->stopChannel(m_speech, kSpeechFade);
                m_speech = -1;
            }
            region.lines.erase(region.lines.begin());
            hideRegionElements(region);
            continue;
        }
        // Marks the line as raised and tells whether this is its first update, so the screen is
        // brought to the front once per line and not on every frame.
        const bool starts = !std::exchange(region.lines.front().raised, true);
        if (subtitles && !subtitles->isShown()) {
            subtitles->show();
            subtitles->disableMainElement();
        } else if (subtitles && starts) {
            // A line that starts reads over the windows opened since the screen came up, as it does over those
            // opened before.
            if (UIScreenManager* screens = UIScreenManager::instance())
                screens->raiseScreen(subtitles);
        }
        // The updater runs before advance(), so the text it sets is written in the same frame.
        if (region.updater)
            region.updater->update(region);
        advance(region, dt);
    }
    // Also reaches regions whose line has run out but whose text is still held, which the loop
    // above passes over.
    if (isSkipping())
        clearInputWait();
    // The stop is spent: a line that it did not drop, in a region disabled at the time, plays on once enabled again.
    for (Subtitle_Region& region : m_regions)
        for (Subtitle_Region::Line& line : region.lines)
            line.stopped = false;
}

// Marks the lines instead of erasing them; update() erases the marked ones. Until then
// isRegionIdle() still answers false for their regions, although the speech and the screen go at
// once.
void SubtitleManager::stop() {
    // Only the lines shown now go: a line that a cinematic or a mission gives right after, before the next update,
    // is the one that cuts them short.
    for (Subtitle_Region& region : m_regions)
        for (Subtitle_Region::Line& line : region.lines)
            line.stopped = true;
    if (SoundManager* sound = SoundManager::instance(); sound && m_speech != -1)
        sound->stopChannel(m_speech, kSpeechFade);
    m_speech = -1;
    if (UI::SubtitleScreen* subtitles = screen(); subtitles && subtitles->isShown())
        subtitles->hide();
}

// Drops the lines at once but leaves speech, waits and updaters alone. A counter that the universe
// still holds returns at the next update.
void SubtitleManager::resetRegions() {
    for (Subtitle_Region& region : m_regions) {
        region.lines.clear();
        hideRegionElements(region);
    }
}

void SubtitleManager::showCounter(Subtitle_Region::Updater* updater) {
    Subtitle_Region& region = m_regions[static_cast<int>(Region::TimeCounter)];
    region.text = u"0.0";
    // The largest float as duration keeps the counter from running out or fading, so it stays
    // until it is cleared or replaced. The "0.0" above stands until the updater supplies a text.
    layOut(region, getTheme(kCounterTheme), std::numeric_limits<float>::max(), kNoIcon);
    region.shown = true;
    region.updater = updater;
}

void SubtitleManager::clearCounter() {
    Subtitle_Region& region = m_regions[static_cast<int>(Region::TimeCounter)];
    region.lines.clear();
    hideRegionElements(region);
    // The universe's counters have to go too, or showUniverseCounters() would bring the counter
    // back at the next update.
    if (Universe::exists())
        Universe::instance().clearSubtitleCounters();
    region.updater = nullptr;
}

// Tells whether a region has finished. Without a line it is idle, unless it still waits for input;
// then it is idle once its text element has been hidden. An index out of range counts as idle, so
// nobody waits on a region that doesn't exist.
bool SubtitleManager::isRegionIdle(int index) const {
    if (index < 0 || index >= kRegionCount)
        return true;
    const Subtitle_Region& region = m_regions[static_cast<std::size_t>(index)];
    if (!region.lines.empty())
        return false;
    const UI::SubtitleScreen* subtitles = screen();
    if (!region.waitForInput || !subtitles)
        return true;
    // A held line that is not written still holds until the player goes on.
    if (!isWritten(region))
        return false;
    const bool alternative = m_textStyle == 1 && !region.altTextElement.empty();
    return !subtitles->isElementShown(alternative ? region.altTextElement : region.textElement);
}

void SubtitleManager::setTextStyle(int style) {
    if (style == m_textStyle)
        return;
    m_textStyle = style;
    UI::SubtitleScreen* subtitles = screen();
    if (!subtitles)
        return;
    // Hides the element of the style being left, so the same text isn't seen twice; the next
    // advance() writes to the other one. Regions without an alternative element write to the same
    // one in both styles and need nothing.
    for (const Subtitle_Region& region : m_regions)
        if (!region.textElement.empty() && !region.altTextElement.empty())
            subtitles->setElementShown(style == 0 ? region.altTextElement : region.textElement, false);
}

bool SubtitleManager::isSpokenRegion(int index) {
    return index != static_cast<int>(Region::LocationCard) && index != static_cast<int>(Region::TimeCounter) &&
           index != static_cast<int>(Region::Message);
}

// Works out the index from the region's address, so the argument must be an element of m_regions
// and not a copy.
bool SubtitleManager::isWritten(const Subtitle_Region& region) const {
    return m_spokenLinesShown || !isSpokenRegion(static_cast<int>(&region - m_regions.data()));
}

void SubtitleManager::setSpokenLinesShown(bool shown) {
    m_spokenLinesShown = shown;
}

// Ends the wait in every enabled region and takes the input screen away. A line still running is
// not dropped: with the wait gone, it fades out and expires like others.
void SubtitleManager::clearInputWait() {
    for (Subtitle_Region& region : m_regions) {
        if (!region.enabled || !region.waitForInput)
            continue;
        if (region.shown)
            hideRegionElements(region);
        region.waitForInput = false;
    }
    showInputScreen(false);
}

// The pushed clock drives all regions until it is popped; a null timer is ignored.
void SubtitleManager::pushTimer(std::unique_ptr<TimerProxy> timer) {
    if (timer)
        m_timers.push_back(std::move(timer));
}

void SubtitleManager::popTimer() {
    if (m_timers.size() > 1)
        m_timers.pop_back();
}

// Clamps instead of failing: -1 gives the first region, and an index past the end gives the last.
Subtitle_Region& SubtitleManager::getRegion(int index) {
    return m_regions[static_cast<std::size_t>(std::clamp(index, 0, kRegionCount - 1))];
}

const SubtitleManager::Theme& SubtitleManager::getTheme(int index) const {
    return m_themes[static_cast<std::size_t>(std::clamp(index, 0, kThemeCount - 1))];
}

// The actor serves as the theme index, and the text is a localisation ID that addSubtitle() looks
// up, not the words to show.
void SubtitleManager::addLine(Region region, int actor, std::string_view text, float seconds,
                              std::string_view speechFile) {
    if (SubtitleManager* manager = i())
        manager->addSubtitle(actor, speechFile, text, seconds, static_cast<int>(region));
}

bool SubtitleManager::isRegionDone(Region region) {
    const SubtitleManager* manager = i();
    // Without a manager a region counts as done, so a script waiting for it can go on.
    return !manager || manager->isRegionIdle(static_cast<int>(region));
}

void SubtitleManager::finishAll() {
    SubtitleManager* manager = i();
    if (!manager)
        return;
    for (Subtitle_Region& region : manager->m_regions) {
        if (!region.enabled || region.lines.empty())
            continue;
        // Clearing the lines here, before stop(), makes these regions idle at once; stop() alone
        // would leave them busy until the next update.
        region.lines.clear();
        region.waitForInput = false;
        manager->hideRegionElements(region);
    }
    showInputScreen(false);
    manager->stop();
}

void SubtitleManager::clearTimeCounters() {
    if (SubtitleManager* manager = i())
        manager->clearCounter();
}
