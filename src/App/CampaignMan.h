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
};
