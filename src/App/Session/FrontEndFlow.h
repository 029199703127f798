// Which screens appear on the way into and out of the front end, and the defaults of a game that is started without
// the set-up screen. With a scripted front end, the script is asked in place of the menus.
#pragma once

#include <string_view>

enum class FrontEndEntry { FirstTime = 0, AfterGame = 1 };

void FELogic_Start(FrontEndEntry entry);
void FELogic_Leave(bool toGame);
/// The next main menu comes without the logo movie. For the restart that a change of options needs.
void FELogic_SkipLogo();

void FELogic_LoadScreenLists();
/// Every argument may be empty.
void FELogic_ShowLoadingScreen(std::string_view levelPath = {}, std::u16string_view text1 = {},
                               std::u16string_view text2 = {});
void FELogic_HideLoadingScreen();

// Hooks of the game module "Frontend".
void FELogic_ShowGameScreens();
void FELogic_RemoveGameScreens();

/// Seats the profile's player in the first slot and a computer player in every open one.
void FELogic_SetDefaultPlayers();
void FELogic_ApplyLevelRaces();
void FELogic_ChooseFirstLevel();
