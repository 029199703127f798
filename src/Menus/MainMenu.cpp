/*
 * Wires the main menu's buttons to the screens they open and refreshes the profile label whenever
 * the menu is shown. Quitting goes through a yes/no dialog and then the front end's quit hook.
 */
#include "Menus/MainMenu.h"

#include "Menus/ErrorMessage.h"
#include "Menus/FrontEndServices.h"
#include "Menus/ScreenElements.h"
#include "Menus/YesNoDialog.h"

namespace UI {

namespace {

void openMultiplayer() {
    // The message appears only if the connection screen could not be shown, so the button always
    // gives some answer.
    if (!Menus::showScreen("ConnectionTypeScreen"))
        ErrorMessage::showMessage(u"Games between machines are not ready yet.", ErrorMessage::kOkButton);
}

void askToQuit() {
    YesNoDialog::open(u"Leave Velkaris and return to the desktop?", [] {
        if (frontEndServices().quit)
            frontEndServices().quit();
    });
}

}  // namespace

void MainMenu::bindElements() {
    Menus::onClick(*this, "btnCampaign", [] { Menus::showScreen("CampaignMenu"); });
    Menus::onClick(*this, "btnSkirmish", [] { Menus::showScreen("GameSetup"); });
    Menus::onClick(*this, "btnMultiplayer", openMultiplayer);
    Menus::onClick(*this, "btnOptions", [] { Menus::showScreen("OptionsScreen"); });
    Menus::onClick(*this, "btnProfile", [] { Menus::showScreen("ProfileMenu"); });
    Menus::onClick(*this, "btnQuit", askToQuit);
}

void MainMenu::onShown(bool shown) {
    if (!shown)
        return;
    // Read at each showing, so a change of profile made on another screen appears on return. An
    // unset hook counts as no name.
    const std::u16string name = frontEndServices().currentProfileName ? frontEndServices().currentProfileName() : u"";
    Menus::setText(*this, "lblProfile", name.empty() ? u"No commander signed in" : u"Commander " + name);
}

}  // namespace UI
