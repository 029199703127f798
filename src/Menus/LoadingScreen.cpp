/*
 * Drives the display of a load from start to end: the screen is filled and shown, progress calls
 * move its bar and have a frame drawn, and hiding it empties its labels again. The free functions
 * look the screen up by name at each call, so a load goes on without one. The title and the
 * picture are both worked out from the level's path, with the campaign's name taking precedence
 * for the title.
 */
#include "Menus/LoadingScreen.h"

#include "Debug/Debug.h"
#include "Menus/FrontEndServices.h"
#include "Menus/ScreenElements.h"
#include "Orvask/FilePath.h"
#include "Rules/Campaign.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/ProgressBar.h"
#include "Util/WideText.h"

#include <algorithm>
#include <cctype>

namespace UI {

namespace {

constexpr std::string_view kScreenName = "LoadingScreen";
constexpr std::string_view kPictureElement = "imgLevel";

// Null without a manager, without a screen of that name, or when that screen is of another class.
LoadingScreen* loadingScreen() {
    UIScreenManager* manager = UIScreenManager::instance();
    return manager ? dynamic_cast<LoadingScreen*>(manager->findScreen(kScreenName, false)) : nullptr;
}

}  // namespace

void LoadingScreen::showTexts(std::u16string_view title, std::u16string_view text) {
    Menus::setText(*this, "lblMissionTitle", title);
    Menus::setWrappedText(*this, "lblMissionLine", text);
}

void LoadingScreen::showProgress(int index, int count, std::u16string_view step) {
    // 3 of 4 gives 0.75. A count of zero or less gives an empty bar instead of a division by it,
    // and an index outside the range stops at either end.
    const float done = count > 0 ? std::clamp(float(index) / float(count), 0.0f, 1.0f) : 0.0f;
    if (auto* bar = Menus::findElement<ProgressBar>(*this, "barProgress"))
        bar->setFraction(done);
    Menus::setText(*this, "lblProgress", Menus::percentText(done));
    Menus::setText(*this, "lblStep", step);
}

void LoadingScreen::showPicture(const std::string& file) {
    InterfaceElement* picture = getElement(kPictureElement);
    if (!picture)
        return;
    auto graphic = std::make_shared<Graphic>();
    // An empty name means that the level has no picture and is passed over silently; only a named
    // file that fails to load is traced.
    const bool loaded = !file.empty() && graphic->tryLoadTexture(file);
    if (!file.empty() && !loaded)
        dbTracef("The level's picture %s could not be loaded", file.c_str());
    if (loaded) {
        graphic->m_stretchOnDraw = true;
        picture->m_backgroundGraphic = std::move(graphic);
        picture->m_backgroundGraphicVisible = true;
    } else {
        // Drops the picture of the level loaded before, which would otherwise stay held by the
        // hidden element.
        picture->m_backgroundGraphic.reset();
    }
    picture->setVisible(loaded);
}

void LoadingScreen::releaseTexts() {
    showTexts(u"", u"");
    Menus::setText(*this, "lblLevel", u"");
    Menus::setText(*this, "lblStep", u"");
}

}  // namespace UI

namespace {

/// The level's name as its file spells it: "data:leveldata/.../duel.level" gives "duel".
std::u16string levelTitle(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/:");
    std::string_view name = slash == path.npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, so "duel.v2.level" also gives "duel"; a name without a dot is kept
    // whole.
    name = name.substr(0, name.find('.'));
    std::string title(name);
    // The first letter is raised, so the title reads "Duel". The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    if (!title.empty())
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return toWide(title);
}

/// The title over the loading: the campaign's name for one of its missions, whose own title follows below it; else
/// the level's name as the set-up lists it; else the name its file spells.
std::u16string loadingTitle(std::string_view path) {
    if (GameSettings::exists() && GameSettings::i()->isCampaign())
        if (const Campaign* campaign = Campaign::instance(); campaign && !campaign->getName().empty())
            if (std::u16string name = campaign->getDisplayName(); !name.empty())
                return name;
    // The paths must match exactly; a level listed under another spelling falls through to its
    // file's name.
    if (const LevelManager* levels = LevelManager::instance())
        for (const LevelDescription* level : levels->getSortedLevels())
            if (level->path == path && !level->displayName.empty())
                return level->displayName;
    return levelTitle(path);
}

/// The level's path with ".dds", else ".tga", in place of its ending; empty when neither file exists.
std::string levelPicture(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/:");
    const std::size_t dot = path.rfind('.');
    // A dot counts only after the last separator: "maps/duel.level" gives "maps/duel", while
    // "maps.v2/duel" has no ending and stays whole.
    const std::string stem(dot != path.npos && (slash == path.npos || dot > slash) ? path.substr(0, dot) : path);
    if (stem.empty())
        return {};
    for (const char* ending : {".dds", ".tga"})
        if (FilePath::FileExists(stem + ending))
            return stem + ending;
    return {};
}

}  // namespace

void showLoadingScreen(std::string_view levelPath, std::u16string_view text1, std::u16string_view text2) {
    UI::LoadingScreen* screen = UI::loadingScreen();
    if (!screen) {
        dbTracef("LoadingScreen screen does not exist: the game loads without it");
        return;
    }
    // Must come before the texts are set, since it blanks the level label too.
    screen->releaseTexts();
    Menus::setText(*screen, "lblLevel", loadingTitle(levelPath));
    screen->showPicture(levelPicture(levelPath));
    screen->showTexts(text1, text2);
    // Sets the bar back to empty before the screen appears, as releaseTexts leaves the bar and its
    // percentage alone.
    screen->showProgress(0, 1, u"");
    UIScreenManager::instance()->showScreen(screen, ScreenTransition::Transition);
}

void setLoadingProgress(int index, int count, std::u16string_view moduleName) {
    if (UI::LoadingScreen* screen = UI::loadingScreen()) {
        screen->showProgress(index, count, moduleName);
        if (frontEndServices().drawFrame)
            frontEndServices().drawFrame();
    }
}

void setModuleProgress(int index, int count, std::u16string_view moduleName) {
    // With 20 modules, index 2 gives 0 of 16 and index 18 gives 16 of 16. Indexes 0 and 1 turn
    // negative and 19 gives 17 of 16; showProgress clamps them to an empty and a full bar.
    setLoadingProgress(index - 2, count - 4, moduleName);
}

void hideLoadingScreen() {
    if (UI::LoadingScreen* screen = UI::loadingScreen()) {
        screen->releaseTexts();
        UIScreenManager::instance()->hideScreen(screen);
        // a cinematic that started while the game loaded saved the screens with this one among them
        UIScreenManager::instance()->forgetInSavedStates(screen->name());
    }
}

void showDownloadProgress(int received, int expected, std::u16string_view text) {
    // An expected size of 0 counts as 1, so the bar is empty at 0 received and full from 1 on.
    setLoadingProgress(received, std::max(1, expected), text);
}
