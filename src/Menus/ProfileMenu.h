#pragma once

#include "UI/NewUIScreen.h"

#include <optional>
#include <string>
#include <vector>

namespace UI {

/// "ProfileMenu": the profiles of this installation in a list; the chosen one is logged in or, once the player has
/// said yes to the question, deleted with its folder; or a new one is made. When the profile signed in is deleted, the
/// first one left signs in, or with none left a new one is asked for.
class ProfileMenu : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    /// Logs in the profile of that name and applies its options; false when there is none.
    static bool loginByName(std::u16string_view name);

    void bindElements() override;
    void onShown(bool shown) override;

private:
    void fillList();
    void logInSelected();
    void deleteSelected();
    static void signInAnother();
    /// The name of the profile chosen in the list, or nothing with a hint on the screen.
    std::optional<std::u16string> chosenName();

    std::vector<std::u16string> m_names;
};

}  // namespace UI

/// Logs in the profile of that name when it exists and applies its options.
inline bool loginProfileByName(std::u16string_view name) {
    return UI::ProfileMenu::loginByName(name);
}
