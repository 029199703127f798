#pragma once

#include "UI/NewUIScreen.h"

#include <string>

namespace UI {

/// "NewProfile": the player names a new profile, which is made and logged in. Enter in the name field confirms. On
/// the first start there is no profile to go back to, so the way back is offered only when the front end allows it.
class NewProfile : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    /// The screen shown once the profile is made, and on the way back.
    void setReturnScreen(std::string_view name) { m_returnScreen = name; }
    void setCancelAllowed(bool allowed) { m_cancelAllowed = allowed; }

    void bindElements() override;
    void onShown(bool shown) override;

private:
    void confirm();
    void leave();

    std::string m_returnScreen = "NewMainMenu";
    bool m_cancelAllowed = true;
};

}  // namespace UI
