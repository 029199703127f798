#pragma once

#include "UI/NewUIScreen.h"

#include <string>

namespace UI {

/// "CampaignMenu": the missions of the campaign, each with its texts; the player may start any mission up to the
/// furthest the profile has reached, and the next one is chosen for them.
class CampaignMenu : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    /// The campaign that the menu offers.
    static constexpr std::string_view kCampaign = "longwatch";

    void bindElements() override;
    void onShown(bool shown) override;

private:
    void fillMissions();
    void showMission(int mission);

    int m_reached = 1;
    int m_chosen = 1;  ///< from 1
};

}  // namespace UI
