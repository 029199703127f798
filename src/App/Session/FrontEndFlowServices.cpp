#include "App/Session/FrontEndFlowServices.h"

#include "App/AppObj.h"
#include "App/CampaignMan.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Render/Display.h"
#include "App/Render/Renderer.h"
#include "App/Session/FrontEndFlow.h"
#include "App/StartTimes.h"
#include "App/Subtitle/SubtitleManager.h"
#include "MainUI/KeyBindings.h"
#include "MainUI/MainUI.h"
#include "Menus/FrontEndServices.h"
#include "Menus/MovieScreen.h"
#include "Rules/Campaign.h"
#include "Rules/GameRulesLibrary.h"
#include "Sim/Setup/GameSettings.h"
#include "SimVis/ScreenSize.h"
#include "UI/UIScreenManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace UI {

/// The subtitles' frame time while a movie plays: the seconds that the movie's clock moved, so that they hold while
/// the movie holds.
class MovieTimer final : public SubtitleManager::TimerProxy {
public:
    float elapsed() const override { return MovieScreen::frameSeconds(); }
};

}  // namespace UI

namespace {

// Where the profile keeps the options that its option tables have no place for.
constexpr std::string_view kOptionSection = "menuoptions";
constexpr std::string_view kWindowedKey = "windowed";
constexpr struct {
    std::string_view key;
    bool MenuOptions::*value;
} kSwitches[] = {
    {kWindowedKey, &MenuOptions::windowed},
    {"speech", &MenuOptions::speechOn},
    {"subtitles", &MenuOptions::subtitlesOn},
};
constexpr std::string_view kSubtitleSizeKey = "subtitlesize";
/// Spoken reports switched off keep the profile's speech volume at nothing, which is how the sound hears the switch;
/// the level they had is kept here, in percent, and is theirs again when they are switched back on.
constexpr std::string_view kSpeechLevelKey = "speechlevel";
constexpr float kPercent = 100.0f;
constexpr int kFirstMission = 1;
constexpr int kMostLightDetail = 3;  // navigation lights cast light too
constexpr const char* kOpeningMovie = "data:movies/opening.webm";

PlayerProfile* currentProfile() {
    PlayerProfileManager* profiles = PlayerProfileManager::i();
    return profiles ? profiles->getCurrentProfile() : nullptr;
}

std::vector<std::u16string> profileNames() {
    std::vector<std::u16string> names;
    if (PlayerProfileManager* profiles = PlayerProfileManager::i())
        for (std::size_t index = 0; index < profiles->getProfileCount(); ++index)
            names.push_back(profiles->getProfileName(index));
    return names;
}

bool createProfile(std::u16string_view name) {
    PlayerProfileManager* profiles = PlayerProfileManager::i();
    if (!profiles || !profiles->createProfile(name) || !profiles->loginProfile(name))
        return false;
    profiles->saveCurrentProfile();
    FELogic_ApplyKeptOptions();
    return true;
}

MenuDisplay openedDisplay() {
    const OpenedWindow opened = openedWindow();
    const CommandLineDisplay chosen = commandLineDisplay();
    return {.screenWidth = opened.width,
            .screenHeight = opened.height,
            .windowed = !opened.fullScreen,
            .antiAliasing = opened.multisamples > 0,
            .sizeFixed = chosen.size,
            .modeFixed = chosen.mode,
            .antiAliasingFixed = chosen.multisamples};
}

/// What the command line chooses is what the window has, whatever the profile keeps.
void showChosenDisplay(MenuOptions& options) {
    const MenuDisplay opened = openedDisplay();
    if (opened.sizeFixed && opened.screenWidth > 0 && opened.screenHeight > 0) {
        options.screenWidth = opened.screenWidth;
        options.screenHeight = opened.screenHeight;
    }
    if (opened.modeFixed)
        options.windowed = opened.windowed;
    if (opened.antiAliasingFixed)
        options.antiAliasing = opened.antiAliasing;
}

MenuOptions readOptions() {
    MenuOptions options;
    // Until the profile keeps a size, the window's own is the one shown.
    if (getScreenWidth() > 0 && getScreenHeight() > 0) {
        options.screenWidth = getScreenWidth();
        options.screenHeight = getScreenHeight();
    }
    options.windowed = !isFullScreenChosen();
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return options;
    const ProfileOptions& kept = profile->getOptions();
    if (kept.getVideoOptions().screenResolutionW > 0 && kept.getVideoOptions().screenResolutionH > 0) {
        options.screenWidth = kept.getVideoOptions().screenResolutionW;
        options.screenHeight = kept.getVideoOptions().screenResolutionH;
    }
    options.antiAliasing = kept.getVideoOptions().antiAliasing > 0;
    options.effectsVolume = kept.getAudioOptions().sfxVolume;
    options.musicVolume = kept.getAudioOptions().musicVolume;
    options.speechVolume = kept.getAudioOptions().speechVolume;
    options.nlips = kept.getGameplayOptions().enableNLIPS;
    options.edgePan = kept.getGameplayOptions().enablePan;
    options.rightClickMenu = kept.getGameplayOptions().enableRightClickMenu;
    const FXOptions& effects = kept.getFXOptions();
    options.shadows = effects.shadows != 0;
    options.lightDetail = std::clamp(effects.lightLOD, 0, kMostLightDetail);
    options.fineHyperspace = effects.hyperspaceQuality != 0;
    options.battleScars = effects.damageFX != 0;
    options.hullDetails = effects.goblins != 0;
    options.autoDetail = effects.autoLOD != 0;
    for (const auto& [key, value] : kSwitches)
        if (const auto text = profile->getGameSetting(kOptionSection, key))
            options.*value = *text != "0";
    if (const auto level = profile->getGameSetting(kOptionSection, kSpeechLevelKey); level && !options.speechOn) {
        int percent = -1;
        std::from_chars(level->data(), level->data() + level->size(), percent);
        if (percent >= 0 && percent <= kPercent)
            options.speechVolume = static_cast<float>(percent) / kPercent;
    } else if (!options.speechOn && options.speechVolume <= 0.0f) {
        // Switched off where no level was kept beside the switch, as earlier versions did: the level they had is lost,
        // and switched on again they speak at the default one rather than at nothing.
        options.speechVolume = PlayerProfile::readDefaultOptions().getAudioOptions().speechVolume;
    }
    if (const auto size = profile->getGameSetting(kOptionSection, kSubtitleSizeKey)) {
        int value = 1;
        std::from_chars(size->data(), size->data() + size->size(), value);
        options.subtitleSize = std::clamp(value, 0, 2);
    }
    showChosenDisplay(options);
    return options;
}

bool loginProfile(std::u16string_view name) {
    if (!PlayerProfileManager::i()->loginProfile(name))
        return false;
    FELogic_ApplyKeptOptions();
    return true;
}

void keepOptions(const MenuOptions& options) {
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return;
    // Where the command line chooses the display, the screen shows the window's; the profile keeps its own unless
    // the player changed the one shown.
    const MenuOptions shown = readOptions();
    const MenuDisplay opened = openedDisplay();
    const bool keepSize =
        !opened.sizeFixed || options.screenWidth != shown.screenWidth || options.screenHeight != shown.screenHeight;
    const bool keepMode = !opened.modeFixed || options.windowed != shown.windowed;
    const bool keepSmoothing = !opened.antiAliasingFixed || options.antiAliasing != shown.antiAliasing;
    ProfileOptions& kept = profile->getOptions();
    VideoOptions video = kept.getVideoOptions();
    if (keepSize) {
        video.screenResolutionW = options.screenWidth;
        video.screenResolutionH = options.screenHeight;
    }
    // A profile keeps its number of samples while they stay on; turned on again they are the default number.
    if (keepSmoothing && !options.antiAliasing)
        video.antiAliasing = 0;
    else if (keepSmoothing && video.antiAliasing <= 0)
        video.antiAliasing = VideoOptions{}.antiAliasing;
    kept.setVideoOptions(video);
    AudioOptions audio = kept.getAudioOptions();
    audio.sfxVolume = options.effectsVolume;
    audio.musicVolume = options.musicVolume;
    audio.speechVolume = options.speechOn ? options.speechVolume : 0.0f;
    kept.setAudioOptions(audio);
    GameplayOptions gameplay = kept.getGameplayOptions();
    gameplay.enableNLIPS = options.nlips;
    gameplay.enablePan = options.edgePan;
    gameplay.enableRightClickMenu = options.rightClickMenu;
    kept.setGameplayOptions(gameplay);
    // A profile keeps its own fine level of hyperspace while it stays on.
    FXOptions effects = kept.getFXOptions();
    effects.shadows = options.shadows ? 1 : 0;
    effects.lightLOD = std::clamp(options.lightDetail, 0, kMostLightDetail);
    if (!options.fineHyperspace)
        effects.hyperspaceQuality = 0;
    else if (effects.hyperspaceQuality == 0)
        effects.hyperspaceQuality = 1;
    effects.damageFX = options.battleScars ? 1 : 0;
    effects.goblins = options.hullDetails ? 1 : 0;
    effects.autoLOD = options.autoDetail ? 1 : 0;
    kept.setFXOptions(effects);
    for (const auto& [key, value] : kSwitches)
        if (key != kWindowedKey || keepMode)
            profile->setGameSetting(kOptionSection, key, options.*value ? "1" : "0");
    profile->setGameSetting(kOptionSection, kSubtitleSizeKey, std::to_string(options.subtitleSize));
    if (!options.speechOn)
        profile->setGameSetting(kOptionSection, kSpeechLevelKey,
                                std::to_string(std::lround(std::clamp(options.speechVolume, 0.0f, 1.0f) * kPercent)));
    profile->save();
    kept.apply();
    FELogic_ApplyKeptOptions();
}

/// Drops every line and the speech; a line added next is not one of those stopped, and shows.
void clearSubtitles(SubtitleManager& subtitles) {
    subtitles.resetRegions();
    subtitles.stop();
}

void startMovieSubtitles() {
    if (SubtitleManager* subtitles = SubtitleManager::i()) {
        subtitles->pushTimer(std::make_unique<UI::MovieTimer>());
        clearSubtitles(*subtitles);
    }
}

void endMovieSubtitles() {
    if (SubtitleManager* subtitles = SubtitleManager::i()) {
        clearSubtitles(*subtitles);
        subtitles->popTimer();
    }
}

/// The profile keeps what the game about to start was set up with, as the last of its kind.
void keepLastGame() {
    PlayerProfile* profile = currentProfile();
    const GameSettings* settings = GameSettings::i();
    if (!profile || !settings)
        return;
    switch (settings->getGameRubric()) {
    case GameRubric::Skirmish: profile->setLastSPLevel(settings->getLevel()); break;
    case GameRubric::Multiplayer:
        profile->setLastMPGameRules(settings->getGameRules());
        profile->setLastMPLevel(settings->getLevel());
        break;
    default: return;
    }
    profile->save();
}

std::optional<MD5Digest> lastLevel(bool network) {
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return std::nullopt;
    return network ? profile->getLastMPLevel() : profile->getLastSPLevel();
}

void playCampaignMovie(const std::string& movie, std::function<void()> atEnd) {
    UI::MovieScreen::setEndCallback(std::move(atEnd));
    UI::MovieScreen::play(movie, nullptr, -1, 0, 1);
}

/// The campaign opens with its movie.
void startMission(std::string_view campaign, int mission) {
    if (!currentProfile())
        return;
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    FELogic_ChooseFirstLevel();
    GameSettings::i()->setSlot(0, 0, PlayerType::Human, currentProfile()->getName());
    CampaignMan::selectCampaign(campaign);
    GameSettings::i()->setGameRubric(GameRubric::Campaign);
    Campaign::instance()->setMission(mission);
    if (mission == kFirstMission)
        playCampaignMovie(kOpeningMovie, [] { CampaignMan::start(); });
    else
        CampaignMan::start();
}

int reachedMission(std::string_view campaign) {
    PlayerProfile* profile = currentProfile();
    return profile ? std::max(1, profile->getMaxMission(campaign)) : 1;
}

std::vector<MenuKeyBinding> keyBindings() {
    std::vector<MenuKeyBinding> lines;
    // A binding without keys is listed too, so that the player can give it some; it is found again by its number,
    // which it needs for that.
    for (const KeyBinding& binding : AppObj::i()->getKeyBinding())
        if (!binding.getDisplayName().empty() && (!binding.getKeyText().empty() || binding.m_commandId != 0))
            lines.push_back({binding.getKeyText(), binding.getDisplayName(), binding.getKeys(), binding.m_commandId});
    return lines;
}

/// A running game matches the keys its main screen was given; it is given them again.
int reinstalledAfter(KeyBindings& bindings, int changed) {
    if (changed > 0 && MainUI::exists())
        bindings.installInto(MainUI::instance()->region());
    return changed;
}

int rekey(std::span<const int> from, std::span<const int> to) {
    KeyBindings& bindings = AppObj::i()->getKeyBinding();
    return reinstalledAfter(bindings, bindings.rekey(from, to));
}

int giveKeys(int id, std::span<const int> to) {
    KeyBindings& bindings = AppObj::i()->getKeyBinding();
    KeyBinding* binding = bindings.find(id);
    if (!binding || !binding->getKeys().empty())
        return 0;
    binding->setKeys(to);
    return reinstalledAfter(bindings, 1);
}

void drawFrame() {
    AppObj::i()->playLoadingFrame();
    if (UIScreenManager* manager = UIScreenManager::instance()) {
        beforeRegionDraw();
        manager->renderAll();
        afterRegionDraw();
    }
}

}  // namespace

void FELogic_ApplyKeptOptions() {
    const MenuOptions options = readOptions();
    // The subtitle screen has a plain look and a larger one: "Small" is the plain, "Normal" and "Large" the larger.
    // Turned off, the spoken lines are not written at all; the mission's own texts still are.
    constexpr int kPlainLook = 0;
    constexpr int kLargerLook = 1;
    if (SubtitleManager* subtitles = SubtitleManager::i()) {
        subtitles->setTextStyle(options.subtitleSize > 0 ? kLargerLook : kPlainLook);
        subtitles->setSpokenLinesShown(options.subtitlesOn);
    }
}

void FELogic_ApplyKeptWindowMode() {
    if (PlayerProfile* profile = currentProfile())
        if (const auto windowed = profile->getGameSetting(kOptionSection, kWindowedKey))
            setDefaultFullScreen(*windowed == "0");
}

void FELogic_InstallServices() {
    Campaign::setMoviePlayer(playCampaignMovie);
    setFrontEndServices({
        .profileNames = profileNames,
        .currentProfileName = [] { return currentProfile() ? currentProfile()->getName() : std::u16string(); },
        .createProfile = createProfile,
        .loginProfile = loginProfile,
        .deleteProfile =
            [](std::u16string_view name) {
                PlayerProfileManager* profiles = PlayerProfileManager::i();
                return profiles && profiles->deleteProfile(name);
            },
        .readOptions = readOptions,
        .openedDisplay = openedDisplay,
        .keepOptions = keepOptions,
        .restart =
            [] {
                FELogic_SkipLogo();
                AppObj::i()->requestState(AppRequest::Restart);
            },
        .startGame =
            [] {
                keepLastGame();
                StartTimes::noteGameRequested();
                AppObj::i()->requestState(AppRequest::StartGame);
            },
        .lastLevel = lastLevel,
        .startMission = startMission,
        .reachedMission = reachedMission,
        .drawFrame = drawFrame,
        .keyBindings = keyBindings,
        .keyText = [](std::span<const int> keys) { return KeyBinding(KeyEventType::Down, keys, 0).getKeyText(); },
        .rekey = rekey,
        .giveKeys = giveKeys,
        .shouldShowWarning =
            [](std::string_view key) { return !currentProfile() || currentProfile()->shouldShowWarning(key); },
        .dontShowWarningAgain =
            [](std::string_view key) {
                if (currentProfile())
                    currentProfile()->setDontShowWarning(key);
            },
        .quit = [] { AppObj::i()->quit(); },
        .movieStarted = startMovieSubtitles,
        .movieFrame =
            [] {
                if (SubtitleManager* subtitles = SubtitleManager::i())
                    subtitles->update();
            },
        .movieEnded = endMovieSubtitles,
        .movieCut =
            [] {
                if (SubtitleManager* subtitles = SubtitleManager::i())
                    subtitles->popTimer();
            },
    });
}
