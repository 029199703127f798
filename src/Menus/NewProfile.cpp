/*
 * Takes a name from a text field, checks it and has the front end's services make the profile.
 * Enter and the accept button both lead to confirm, which stops at the first check that fails and
 * writes the reason in the error label, or else leaves for the return screen.
 */
#include "Menus/NewProfile.h"

#include "Menus/FrontEndServices.h"
#include "Menus/ScreenElements.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewTextInput.h"

#include <algorithm>

namespace UI {

namespace {

/// Spaces at either end do not count.
std::u16string trimmed(std::u16string_view text) {
    // Only the ends are cut: "  Red Fox " becomes "Red Fox", and a text of spaces alone becomes
    // empty, which confirm refuses.
    const auto first = text.find_first_not_of(u' ');
    if (first == text.npos)
        return {};
    return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

}  // namespace

void NewProfile::bindElements() {
    if (auto* field = Menus::findElement<NewTextInput>(*this, "txtProfileName"))
        field->addAcceptListener([this](InterfaceElement*, std::uint8_t, std::int32_t) { confirm(); });
    Menus::onClick(*this, "btnAccept", [this] { confirm(); });
    Menus::onClick(*this, "btnCancel", [this] { leave(); });
}

void NewProfile::onShown(bool shown) {
    if (!shown)
        return;
    Menus::setText(*this, "lblError", u"");
    Menus::setVisible(*this, "btnCancel", m_cancelAllowed);
    if (auto* field = Menus::findElement<NewTextInput>(*this, "txtProfileName")) {
        // Each showing starts with an empty field that has the focus, so typing can begin at once.
        field->clearText();
        if (UIScreenManager* manager = UIScreenManager::instance())
            manager->setFocus(field);
    }
}

void NewProfile::confirm() {
    auto* field = Menus::findElement<NewTextInput>(*this, "txtProfileName");
    const std::u16string name = field ? trimmed(field->text().text()) : u"";
    const FrontEndServices& services = frontEndServices();
    if (name.empty()) {
        Menus::setText(*this, "lblError", u"A commander needs a name.");
        return;
    }
    if (services.profileNames) {
        const auto names = services.profileNames();
        // The trimmed name is what is compared, so " Rex " is refused when "Rex" exists.
        if (std::ranges::find(names, name) != names.end()) {
            Menus::setText(*this, "lblError", u"That name is already taken.");
            return;
        }
    }
    // A missing service counts as a failure, and the player stays on the screen.
    if (!services.createProfile || !services.createProfile(name)) {
        Menus::setText(*this, "lblError", u"The profile could not be made.");
        return;
    }
    // Set before leave, which does nothing while going back is not allowed; a profile now exists
    // to go back with.
    m_cancelAllowed = true;
    leave();
}

void NewProfile::leave() {
    if (!m_cancelAllowed)
        return;
    Menus::showScreen(m_returnScreen);
}

}  // namespace UI
