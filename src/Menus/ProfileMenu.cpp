#include "Menus/ProfileMenu.h"

#include "Menus/FrontEndServices.h"
#include "Menus/NewProfile.h"
#include "Menus/ScreenElements.h"
#include "Menus/YesNoDialog.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"

namespace UI {

namespace {

constexpr std::int32_t kRowHeight = 24;

/// Opens the screen that names a new commander and then goes on to the main menu. It may be left without a name only
/// while another commander is signed in.
void showNewProfile(bool cancelAllowed) {
    UIScreenManager* manager = UIScreenManager::instance();
    if (auto* screen = manager ? dynamic_cast<NewProfile*>(manager->findScreen("NewProfile", false)) : nullptr) {
        screen->setReturnScreen("NewMainMenu");
        screen->setCancelAllowed(cancelAllowed);
    }
    Menus::showScreen("NewProfile");
}

}  // namespace

bool ProfileMenu::loginByName(std::u16string_view name) {
    const FrontEndServices& services = frontEndServices();
    return services.loginProfile && services.loginProfile(name);
}

void ProfileMenu::bindElements() {
    Menus::onClick(*this, "btnLogIn", [this] { logInSelected(); });
    Menus::onClick(*this, "btnDeleteProfile", [this] { deleteSelected(); });
    Menus::onClick(*this, "btnNewProfile", [] { showNewProfile(true); });
    Menus::onClick(*this, "btnBack", [] { Menus::showScreen("NewMainMenu"); });
}

void ProfileMenu::onShown(bool shown) {
    if (shown)
        fillList();
}

void ProfileMenu::fillList() {
    auto* list = Menus::findElement<NewListBox>(*this, "lstProfiles");
    const FrontEndServices& services = frontEndServices();
    m_names = services.profileNames ? services.profileNames() : std::vector<std::u16string>{};
    if (!list)
        return;
    list->clear();
    const std::u16string current = services.currentProfileName ? services.currentProfileName() : u"";
    for (std::size_t index = 0; index < m_names.size(); ++index) {
        Menus::addRow(*list, "profile" + std::to_string(index + 1), m_names[index], kRowHeight);
        if (m_names[index] == current)
            list->select(static_cast<std::int32_t>(index));
    }
    Menus::setText(*this, "lblCurrent", current.empty() ? u"Nobody is signed in." : u"Signed in: " + current);
}

std::optional<std::u16string> ProfileMenu::chosenName() {
    auto* list = Menus::findElement<NewListBox>(*this, "lstProfiles");
    const std::int32_t index = list ? list->selectedIndex() : -1;
    if (index < 0 || index >= static_cast<std::int32_t>(m_names.size())) {
        Menus::setText(*this, "lblCurrent", u"Choose a commander from the list first.");
        return std::nullopt;
    }
    return m_names[static_cast<std::size_t>(index)];
}

void ProfileMenu::logInSelected() {
    const std::optional<std::u16string> name = chosenName();
    if (!name)
        return;
    if (loginByName(*name))
        Menus::showScreen("NewMainMenu");
    else
        Menus::setText(*this, "lblCurrent", u"That profile could not be signed in.");
}

void ProfileMenu::deleteSelected() {
    const std::optional<std::u16string> name = chosenName();
    if (!name)
        return;
    // The table's text names the profile where it says %s; it is shown as it stands, never used as a format.
    std::u16string question = Menus::text("ProfileDelete", u"Delete the captain's log of %s? This cannot be undone.");
    if (const std::size_t at = question.find(u"%s"); at != question.npos)
        question.replace(at, 2, *name);
    // The answer may come after the screen has gone with the front end's screens; the profile goes all the same.
    YesNoDialog::open(question, [this, alive = rootElement()->lifeToken(), chosen = *name] {
        const FrontEndServices& services = frontEndServices();
        const bool current = services.currentProfileName && services.currentProfileName() == chosen;
        const bool deleted = services.deleteProfile && services.deleteProfile(chosen);
        // A game needs a commander: as at the first start, the first one left signs in, or a new one is named.
        if (deleted && current)
            signInAnother();
        if (alive.expired())
            return;
        if (deleted)
            fillList();
        else
            Menus::setText(*this, "lblCurrent", u"That profile could not be deleted.");
    });
}

void ProfileMenu::signInAnother() {
    const FrontEndServices& services = frontEndServices();
    const std::vector<std::u16string> names =
        services.profileNames ? services.profileNames() : std::vector<std::u16string>{};
    if (!names.empty()) {
        loginByName(names.front());
        return;
    }
    showNewProfile(false);
}

}  // namespace UI
