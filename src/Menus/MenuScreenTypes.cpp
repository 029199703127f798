/*
 * Pairs each menu screen's type name with a function that constructs it, and hands the whole table
 * to the screen factory.
 */
#include "Menus/MenuScreenTypes.h"

#include "Menus/CampaignMenu.h"
#include "Menus/ErrorMessage.h"
#include "Menus/GameSetup.h"
#include "Menus/LoadingScreen.h"
#include "Menus/MainMenu.h"
#include "Menus/MovieScreen.h"
#include "Menus/NewProfile.h"
#include "Menus/OptionsScreen.h"
#include "Menus/ProfileMenu.h"
#include "Menus/YesNoDialog.h"
#include "UI/ScreenFactory.h"

namespace UI {

namespace {

// Each instantiation is a plain function of one common signature, which lets different classes
// share a table. A screen class listed there must be constructible from its name alone.
template <class Screen>
std::unique_ptr<NewUIScreen> make(std::string_view name) {
    return std::make_unique<Screen>(name);
}

const ScreenType kMenuScreens[] = {
    {"MainMenu", make<MainMenu>},           {"NewProfile", make<NewProfile>},     {"ProfileMenu", make<ProfileMenu>},
    {"OptionsScreen", make<OptionsScreen>}, {"CampaignMenu", make<CampaignMenu>}, {"GameSetup", make<GameSetup>},
    {"LoadingScreen", make<LoadingScreen>}, {"ErrorMessage", make<ErrorMessage>}, {"YesNoDialog", make<YesNoDialog>},
    {"MovieScreen", make<MovieScreen>},
};

}  // namespace

void registerMenuScreenTypes() {
    registerScreenTypes(kMenuScreens);
}

}  // namespace UI
