#pragma once

#include <string_view>

// The way into and out of the front end.
// PENDING(App/Session): all of it

enum class FrontEndEntry { FirstTime = 0, AfterGame = 1 };

inline void FELogic_Start(FrontEndEntry entry) {}
inline void FELogic_Leave(bool toGame) {}
inline void FELogic_LoadScreenLists() {}
/// Every argument may be empty.
inline void FELogic_ShowLoadingScreen(std::string_view levelPath = {}, std::u16string_view text1 = {},
                                      std::u16string_view text2 = {}) {}
inline void FELogic_SetDefaultPlayers() {}
inline void FELogic_ApplyLevelRaces() {}
inline void FELogic_ChooseFirstLevel() {}
