// The texts of a campaign mission, which its file "datfiles.lua" lists. They are loaded for as long as it is played.
#pragma once

void loadCampaignDictionaries();
void unloadCampaignDictionaries();
