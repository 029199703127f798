#pragma once

#include "Rules/Campaign.h"

#include <string_view>

/// Chooses which campaign is open.
class CampaignMan {
public:
    static void selectCampaign(std::string_view name) {
        Campaign::instance()->endCampaign();
        Campaign::instance()->beginCampaign(name);
    }
    /// Starts the open campaign by the application's requests: a load of its most recent save, or a game.
    static void start();
};
