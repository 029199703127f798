#include "Menus/ProfileMenu.h"

#include "Menus/FrontEndServices.h"
#include "Menus/NewProfile.h"
#include "Menus/ScreenElements.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"

namespace UI {

namespace {

constexpr std::int32_t kRowHeight = 24;

}  // namespace

bool ProfileMenu::loginByName(std::u16string_view name) {
    const FrontEndServices& services = frontEndServices();
    return services.loginProfile && services.loginProfile(name);
}

void ProfileMenu::bindElements() {
    Menus::onClick(*this, "btnLogIn", [this] { logInSelected(); });
    Menus::onClick(*this, "btnNewProfile", [] {
        UIScreenManager* manager = UIScreenManager::instance();
        if (auto* screen = manager ? dynamic_cast<NewProfile*>(manager->findScreen("NewProfile", false)) : nullptr) {
            screen->setReturnScreen("NewMainMenu");
            screen->setCancelAllowed(true);
        }
        Menus::showScreen("NewProfile");
    });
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

void ProfileMenu::logInSelected() {
    auto* list = Menus::findElement<NewListBox>(*this, "lstProfiles");
    const std::int32_t index = list ? list->selectedIndex() : -1;
    if (index < 0 || index >= static_cast<std::int32_t>(m_names.size())) {
        Menus::setText(*this, "lblCurrent", u"Choose a commander from the list first.");
        return;
    }
    if (loginByName(m_names[static_cast<std::size_t>(index)]))
        Menus::showScreen("NewMainMenu");
    else
        Menus::setText(*this, "lblCurrent", u"That profile could not be signed in.");
}

}  // namespace UI
