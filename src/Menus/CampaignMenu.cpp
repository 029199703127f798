/*
 * Fills a list with the campaign's missions and starts the one picked. Each time the screen is
 * shown, fillMissions opens the campaign, reads how far the profile has come and remakes the rows;
 * showMission then writes the texts of one mission and decides whether Play is enabled. Both the
 * list's listener and fillMissions go through showMission, which keeps m_chosen, the number that
 * Play hands on.
 */
#include "Menus/CampaignMenu.h"

#include "Menus/FrontEndServices.h"
#include "Menus/ScreenElements.h"
#include "Rules/Campaign.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"
#include "Util/WideText.h"

#include <algorithm>

namespace UI {

namespace {

constexpr int kMissionRowHeight = 28;

/// The campaign open for reading its missions; the one that the menu offers is opened when another is. Its progress
/// is the profile's, so without one there is none to read.
Campaign* openCampaign() {
    const FrontEndServices& services = frontEndServices();
    if (!services.currentProfileName || services.currentProfileName().empty())
        return nullptr;
    Campaign* campaign = Campaign::instance();
    if (campaign && campaign->getName() != CampaignMenu::kCampaign)
        campaign->beginCampaign(CampaignMenu::kCampaign);
    return campaign;
}

}  // namespace

void CampaignMenu::bindElements() {
    // Rows count from 0 and missions from 1, so row 2 shows mission 3; an index of -1 becomes 0,
    // which showMission turns away.
    if (auto* list = Menus::findElement<NewListBox>(*this, "lstMissions"))
        list->selectionListeners().add([this](NewListBox*, std::int32_t index) { showMission(index + 1); });
    Menus::onClick(*this, "btnPlay", [this] {
        if (frontEndServices().startMission && m_chosen <= m_reached)
            frontEndServices().startMission(kCampaign, m_chosen);
    });
    Menus::onClick(*this, "btnBack", [] { Menus::showScreen("NewMainMenu"); });
}

void CampaignMenu::onShown(bool shown) {
    if (shown)
        fillMissions();
}

void CampaignMenu::fillMissions() {
    Campaign* campaign = openCampaign();
    const int count = campaign ? campaign->getMissionCount() : 0;
    Menus::setText(*this, "lblCampaign", campaign ? campaign->getDisplayName() : u"No campaign");
    // The upper bound is at least 1 because std::clamp needs its low bound not to exceed its high
    // one. With 7 missions a reached value of 9 becomes 7; with none it becomes 1.
    m_reached = std::clamp(frontEndServices().reachedMission ? frontEndServices().reachedMission(kCampaign) : 1, 1,
                           std::max(1, count));
    auto* list = Menus::findElement<NewListBox>(*this, "lstMissions");
    if (list) {
        list->clear();
        for (int mission = 1; mission <= count; ++mission) {
            const MissionData data = campaign->loadMissionData(mission);
            const std::u16string title = toWide(std::to_string(mission) + ".  ") + data.displayName;
            ListBoxItem& row = Menus::addRow(*list, "mission" + std::to_string(mission), title, kMissionRowHeight);
            row.m_selectable = mission <= m_reached;
            row.setEnabled(mission <= m_reached);
        }
    }
    m_chosen = m_reached;
    if (list && count > 0)
        list->select(m_chosen - 1);
    // Called directly as well, so that texts and button are set even without a list; with no
    // missions this empties them.
    showMission(m_chosen);
}

void CampaignMenu::showMission(int mission) {
    Campaign* campaign = Campaign::instance();
    if (!campaign || mission < 1 || mission > campaign->getMissionCount()) {
        Menus::setText(*this, "lblMissionTitle", u"");
        Menus::setWrappedText(*this, "lblMissionLine", u"");
        Menus::setEnabled(*this, "btnPlay", false);
        return;
    }
    m_chosen = mission;
    const MissionData data = campaign->loadMissionData(mission);
    Menus::setText(*this, "lblMissionTitle", data.displayName);
    Menus::setWrappedText(*this, "lblMissionLine", data.description + u"\n\n" + data.loadingScreenDesc);
    Menus::setEnabled(*this, "btnPlay", mission <= m_reached);
}

}  // namespace UI
