/*
 * Puts a computer player's research under script control by binding functions and constants into
 * the script's library in the constructor. The script raises or lowers demands in a table, asks
 * for a high-demand item that can be started now, and orders it by id. Starting and cancelling
 * both go out as orders through the simulation proxy, so nothing here changes the research queue
 * directly. The queue and the finished research are read from the player's own research manager,
 * both for the debug text and to choose what to cancel.
 */
#include "CPUPlayer/Economy/CpuResearchManager.h"

#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/CpuDebugText.h"
#include "Localizer/Localizer.h"
#include "Net/Orders/ProductionOrders.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Sim/VkrIdentify.h"

namespace {

// Share of the cost, in percent, that must be paid before an ability counts as nearly paid for;
// exactly 70 is enough.
constexpr int kNearlyPaidPercent = 70;
// The most that may still be owed on it, in whole resource units. Both limits must hold, so a dear
// item can pass the percentage and still be given up.
constexpr int kNearlyPaidRemainder = 300;
constexpr int kNamesPerLine = 6;

std::vector<std::string> allResearchNames() {
    std::vector<std::string> names;
    VkrIdentify::listResearchNames(names);
    return names;
}

/// Fatal for a number that names no research.
std::uint32_t known(std::uint32_t id) {
    // Called only for its check, the name being dropped. It keeps unknown ids out of the demand
    // table, whose entries drawDebug() later looks up by name.
    VkrIdentify::getResearchName(id);
    return id;
}

}  // namespace

CpuResearchManager::CpuResearchManager(CpuCommon& common, LuaLibrary& functions) : m_common(common) {
    functions.bind("Research", this, &CpuResearchManager::research, "Research(research)")
        .does("Orders the research item, if it can be started now; whether it could.");
    functions.bind("CancelResearch", this, &CpuResearchManager::cancelResearch, "CancelResearch(research)")
        .does("Orders the research item cancelled; always true.");
    functions.bind("NumResearchSubSystems", &common.player, &Player::getResearchSubSystemCount)
        .does("How many research modules the computer player has.");
    functions
        .bind(
            "GetResearchName",
            [](std::uint32_t id) {
                // The id is tested before the lookup because asking for the name of a number
                // without one is fatal.
                return id != VkrIdentify::kNoId ? std::optional(VkrIdentify::getResearchName(id)) : std::nullopt;
            },
            "GetResearchName(research)")
        .does("The name of the research item; nil for no id.");
    functions.bind("GetResearchCount", [] { return static_cast<unsigned>(allResearchNames().size()); })
        .does("How many research items the game has.");
    functions.bind("ResearchDemandClear", &m_demand, &DemandTable::clear)
        .does("Forgets the demand for every research item.");
    functions
        .bind(
            "ResearchDemandSet", [this](std::uint32_t id, float demand) { m_demand.set(known(id), demand); },
            "ResearchDemandSet(research, demand)")
        .does("Sets the demand for the research item.");
    functions
        .bind(
            "ResearchDemandAdd", [this](std::uint32_t id, float demand) { m_demand.add(known(id), demand); },
            "ResearchDemandAdd(research, demand)")
        .does("Adds to the demand for the research item.");
    functions.bind("ResearchDemandGet", &m_demand, &DemandTable::get, "ResearchDemandGet(research)")
        .does("The demand for the research item.");
    functions
        .bind("FindHighDemandResearch",
              [this] {
                  return m_demand.findHighDemand(
                      m_common.refreshTuning().researchDemandRange,
                      [this](std::uint32_t id) { return m_common.simProxy.canResearch(id); });
              })
        .does("A research item among those in highest demand that can be started now; 0 if none.");

    for (const std::string& name : allResearchNames()) {
        // The constant's value is the hash of the name, which is the id that the functions above
        // take.
        functions.constant(name, VkrIdentify::hash(name));
        common.log("RM:Binding:(%s) Id(%d)", name.c_str(), VkrIdentify::hash(name));
    }
    functions.constant("InvalidResearch", -1);
}

bool CpuResearchManager::research(std::uint32_t id) {
    if (!m_common.simProxy.canResearch(id))
        return false;
    m_common.log("Research: %s", VkrIdentify::getResearchName(id).c_str());
    m_common.simProxy.sendOrder(std::make_unique<ResearchOrder>(m_common.playerIndex(), id));
    return true;
}

bool CpuResearchManager::cancelResearch(std::uint32_t id) {
    m_common.simProxy.sendOrder(std::make_unique<CancelResearchOrder>(m_common.playerIndex(), id));
    return true;
}

bool CpuResearchManager::cancelLeastNeeded() {
    if (!m_common.simProxy.isResearchBusy())
        return false;
    // Reading the front relies on the busy test above, since an empty queue has none.
    const ResearchData& item = *m_common.player.getResearchManager().getResearchQueue().front();
    const int paid = toWholeRU(item.getMoneySpent());
    // With 750 paid of 1000, 75 percent is paid and 250 is owed, so an ability is kept. With 1500
    // paid of 2000 the share is the same but 500 is owed, so it is cancelled.
    const bool worthFinishing = item.getUpgradeType() == ResearchData::UpgradeType::Ability &&
                                percentOf(paid, item.getCost()) >= kNearlyPaidPercent &&
                                item.getCost() - paid <= kNearlyPaidRemainder;
    return !worthFinishing && cancelResearch(item.getId());
}

void CpuResearchManager::drawQueue(CpuDebugText& text, const char* label) const {
    int place = 0;
    for (const ResearchData* item : m_common.player.getResearchManager().getResearchQueue()) {
        // The percentage still to pay, not time: 200 paid of 800 shows as 75 left.
        const int left = percentOf(item->getCost() - toWholeRU(item->getMoneySpent()), item->getCost());
        text.line(strFormat("%s(%d) : (%s - %d left)", label, place++,
                            Localizer::LocString2String(item->getDisplayedName()).c_str(), left));
    }
}

void CpuResearchManager::drawDebug(CpuDebugText& text) const {
    text.line("CpuResearchManager");
    drawQueue(text, "Res");

    std::string done = "ResDone:";
    int listed = 0;
    for (const ResearchData* item : m_common.player.getResearchManager().getDoneResearch()) {
        if (item->getUpgradeType() == ResearchData::UpgradeType::Modifier)
            continue;
        done += item->getName() + ",";
        // After every sixth name the full line is written and a new one begun with "-:". Modifiers
        // were skipped before the count, so they take no place in a line.
        if (++listed % kNamesPerLine == 0)
            text.line(std::exchange(done, "-:"));
    }
    // Written even when no name was added since the last break, so "ResDone:" appears with nothing
    // finished.
    text.line(done);

    for (const auto& [id, demand] : m_demand.entries())
        text.line(strFormat("ResearchDemand(%s): %.1f", VkrIdentify::getResearchName(id).c_str(), demand));
}
