#pragma once

#include "UI/NewUIScreen.h"

#include <string>
#include <string_view>

namespace UI {

/// "LoadingScreen": what is being loaded, the level's picture behind it when the level has one, the mission's two texts
/// in a campaign, and how far the loading has come. The game loads in one go, so each step of progress draws a frame
/// of its own.
class LoadingScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void bindElements() override {}
    void showTexts(std::u16string_view title, std::u16string_view text);
    /// The picture file behind the texts; none hides it.
    void showPicture(const std::string& file);
    /// `index` of `count` steps done; `step` names the one under way.
    void showProgress(int index, int count, std::u16string_view step);
    /// Hides the labels' texts so that the next load starts empty.
    void releaseTexts();
};

}  // namespace UI

/// Shows "LoadingScreen" for the level at `levelPath` with the mission's texts (empty outside a campaign). The level's
/// picture is the file of the level's path and name ending in ".dds", else in ".tga".
void showLoadingScreen(std::string_view levelPath, std::u16string_view text1, std::u16string_view text2);
/// Shows the progress and draws one frame, also while no loading screen exists (then nothing is drawn).
void setLoadingProgress(int index, int count, std::u16string_view moduleName);
/// The progress of a game's start through its module list: the first two and the last two modules are left out of
/// the bar, which runs from the third module's start to the last but two's end.
void setModuleProgress(int index, int count, std::u16string_view moduleName);
void hideLoadingScreen();
/// For the download of a game's content between machines.
void showDownloadProgress(int received, int expected, std::u16string_view text);
