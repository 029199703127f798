/*
 * Keeps three sets of rows in step with the local player's research: the family tabs, the items
 * and the queue. onShown and update lead to refresh, which gathers both lists afresh, remakes rows
 * only where a list differs from the one last shown or m_remake is set, and then rewrites the
 * changing texts. Clicks go the other way: they send orders and touch no list here, so a row
 * changes only once the player's research has changed. The rows' click handlers hold an item's id
 * rather than a pointer to it.
 */
#include "Menus/ResearchMenu.h"

#include "Menus/PatternRows.h"
#include "Menus/ScreenElements.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Sim/Universe.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor, so it is null while no menu exists.
ResearchMenu* s_researchMenu = nullptr;

constexpr std::int32_t kRowGap = 2;

using Menus::localPlayerIndex;
using Menus::writeChild;

bool contains(const ResearchManager::Items& items, const ResearchData* item) {
    return std::ranges::find(items, item) != items.end();
}

/// The display family that an item improves; -1 for one that improves no single family.
std::int32_t familyOf(const ResearchData& item) {
    // The name of any other kind of target is not looked up, even if it is spelled like a display
    // family.
    if (item.getTargetType() != ResearchData::TargetType::Family)
        return -1;
    const FamilyList::FamilyKind& display = FamilyList::instance().display;
    // The index is asked for only once the name is known to be there.
    return display.contains(item.getTargetName()) ? display.getIndex(item.getTargetName()) : -1;
}

std::u16string titleOf(const ResearchData& item) {
    return Menus::shownName(item.getDisplayedName(), item.getName());
}

// Whole percent, rounded down: 999 spent of 1000 gives 99, so 100 appears only when the full cost
// is paid. A cost of zero or less counts as done, which also keeps it out of the division.
std::int32_t percentDone(const ResearchData& item) {
    if (item.getCost() <= 0)
        return 100;
    return std::clamp(toWholeRU(item.getMoneySpent()) * 100 / item.getCost(), 0, 100);
}

}  // namespace

ResearchMenu::ResearchMenu(std::string_view name) : NewUIScreen(name) {
    s_researchMenu = this;
}

// A menu that goes after a newer one has taken its place must leave the newer one's pointer alone.
ResearchMenu::~ResearchMenu() {
    if (s_researchMenu == this)
        s_researchMenu = nullptr;
}

ResearchMenu* ResearchMenu::instance() {
    return s_researchMenu;
}

// Bound elements may be new ones without made rows, though the lists still equal those last shown;
// m_remake makes the next refresh build the rows all the same.
void ResearchMenu::bindElements() {
    Menus::onClick(*this, "btnPauseResearch", [this] { togglePause(); });
    Menus::onClick(*this, "btnClose", [this] { UIScreenManager::instance()->hideScreen(this); });
    m_remake = true;
}

// Refreshes at once rather than at the next update, so the menu does not open with the rows of its
// last showing.
void ResearchMenu::onShown(bool shown) {
    if (shown) {
        m_remake = true;
        refresh();
    }
}

void ResearchMenu::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    if (m_shown)
        refresh();
}

// Null while no universe exists; the methods here that use the player test for that first.
Player* ResearchMenu::player() const {
    return Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
}

// An unknown name leaves the choice as it was. The rows follow at the next refresh, and m_remake
// is needed because two families may list the same items while the tabs must still mark the new
// choice.
void ResearchMenu::selectFamily(std::string_view family) {
    if (std::optional<std::string> name = Menus::displayFamilyName(family)) {
        m_family = std::move(*name);
        m_remake = true;
    }
}

// Restricted items are left out of each view. An item that improves no single family has -1 from
// familyOf and so is listed only under "All".
std::vector<const ResearchData*> ResearchMenu::itemsOfFamily() const {
    std::vector<const ResearchData*> items;
    const Player* owner = player();
    if (!owner)
        return items;
    const bool all = m_family == kAllFamilies;
    const std::int32_t family = all ? -1 : FamilyList::instance().display.getIndex(m_family);
    for (const auto& item : owner->getResearchManager().getMasterList())
        if (!item->isRestricted() && (all || familyOf(*item) == family))
            items.push_back(item.get());
    // Items of equal priority keep the master list's order.
    std::ranges::stable_sort(items, {}, &ResearchData::getDisplayPriority);
    return items;
}

// The queue in its own order, then the requests that are neither in it nor done. With a queue of A
// and B and requests for B, C and D, of which D is done, the result is A, B, C.
std::vector<const ResearchData*> ResearchMenu::queued() const {
    std::vector<const ResearchData*> items;
    const Player* owner = player();
    if (!owner)
        return items;
    const ResearchManager& research = owner->getResearchManager();
    for (const ResearchData* item : research.getResearchQueue())
        items.push_back(item);
    for (const ResearchData* item : research.getRequestList())
        if (std::ranges::find(items, item) == items.end() && !contains(research.getDoneResearch(), item))
            items.push_back(item);
    return items;
}

// True means that an order went out, not that the research has changed yet.
bool ResearchMenu::toggleItem(std::uint32_t researchId) {
    const Player* owner = player();
    if (!owner)
        return false;
    const ResearchManager& research = owner->getResearchManager();
    const ResearchData* item = research.findItem(researchId);
    if (!item)
        return false;
    // Asked before the pending list, so that an item that is both requested and pending is
    // cancelled by the click and not ordered again.
    const std::vector<const ResearchData*> asked = queued();
    if (std::ranges::find(asked, item) != asked.end()) {
        sendCancelResearchOrder(static_cast<std::int32_t>(researchId), localPlayerIndex());
        return true;
    }
    if (!contains(research.getPendingResearch(), item))
        return false;
    sendResearchOrder(static_cast<std::int32_t>(researchId), localPlayerIndex());
    return true;
}

// This order takes the player first and the item second, the other way round from the research and
// cancel orders.
void ResearchMenu::moveToTop(std::uint32_t researchId) {
    if (player())
        sendMoveToTopOfResearchQueueOrder(localPlayerIndex(), static_cast<std::int32_t>(researchId));
}

// The order carries only the player, not whether to pause or resume; the button's text follows
// from isShownPaused in writeRows.
void ResearchMenu::togglePause() {
    if (player())
        sendPauseResearchOrder(localPlayerIndex());
}

// writeRows comes last because it finds the rows by name and reads m_queueShown, so both must be
// up to date by then.
void ResearchMenu::refresh() {
    std::vector<const ResearchData*> items = itemsOfFamily();
    // The lists are compared by pointer and in order: a new order of the queue remakes its rows,
    // while progress on an item only changes a text.
    if (m_remake || items != m_listed) {
        m_listed = std::move(items);
        makeFamilyRows();
        makeItemRows();
    }
    std::vector<const ResearchData*> asked = queued();
    if (m_remake || asked != m_queueShown) {
        m_queueShown = std::move(asked);
        makeQueueRows();
    }
    // Cleared only after both tests; cleared after the first, it would leave the queue's rows
    // unmade.
    m_remake = false;
    writeRows();
}

// Goes through the whole master list and not m_listed, which holds only the chosen family;
// otherwise choosing one family would take away the tabs of the others.
void ResearchMenu::makeFamilyRows() {
    UI::InterfaceElement* pattern = Menus::find(*this, "tplFamily");
    const Player* owner = player();
    if (!pattern || !owner)
        return;
    std::vector<std::int32_t> families;
    for (const auto& item : owner->getResearchManager().getMasterList())
        if (const std::int32_t family = familyOf(*item);
            family >= 0 && std::ranges::find(families, family) == families.end())
            families.push_back(family);
    // The tabs stand in the order of the display families, whatever order the items come in.
    std::ranges::sort(families);
    Menus::makeFamilyTabs(*pattern, families, m_family, [this](const std::string& family) { selectFamily(family); });
}

// Each row is named after its item's research name, by which writeRows finds it again.
void ResearchMenu::makeItemRows() {
    UI::InterfaceElement* pattern = Menus::find(*this, "tplItem");
    if (!pattern)
        return;
    Menus::PatternRows rows(*pattern, kRowGap);
    for (const ResearchData* item : m_listed) {
        const std::uint32_t id = item->getId();
        UI::InterfaceElement* row = rows.add(item->getName(), item->getDescription(), [this, id] { toggleItem(id); });
        if (!row)
            return;
        Menus::setText(row, titleOf(*item));
    }
}

// The "queue" before the name keeps an item's row here apart from its row in the item list. Shift
// is tested at the click, not when the row is made.
void ResearchMenu::makeQueueRows() {
    UI::InterfaceElement* pattern = Menus::find(*this, "tplQueue");
    if (!pattern)
        return;
    Menus::PatternRows rows(*pattern, kRowGap);
    const std::u16string tip =
        Menus::text("ResearchCancelTip", u"Click to cancel this research, Shift and click to research it first");
    for (const ResearchData* item : m_queueShown) {
        const std::uint32_t id = item->getId();
        UI::InterfaceElement* row = rows.add("queue" + item->getName(), tip, [this, id] {
            if (Menus::clickMovesToTop())
                moveToTop(id);
            else
                toggleItem(id);
        });
        if (!row)
            return;
        Menus::setText(row, titleOf(*item));
    }
}

// Writes only texts and enabled states into rows that exist already, so it can run at each refresh
// without disturbing them.
void ResearchMenu::writeRows() {
    const Player* owner = player();
    if (!owner)
        return;
    const ResearchManager& research = owner->getResearchManager();
    Menus::setText(*this, "lblResources", Menus::number(owner->getResourceUnits()) + u" RU");
    Menus::setText(*this, "btnPauseResearch",
                   research.isShownPaused() ? Menus::text("BuildResume", u"Resume")
                                            : Menus::text("BuildPause", u"Pause"));
    // The first match wins, so an item that is both requested and pending reads "queued" and not
    // "available". An item being researched shows its share paid: 100 of 400 RU gives "25%".
    const auto stateOf = [&](const ResearchData* item) -> std::u16string {
        if (contains(research.getDoneResearch(), item))
            return Menus::text("ResearchDone", u"done");
        if (contains(research.getResearchQueue(), item) || std::ranges::find(m_queueShown, item) != m_queueShown.end())
            return item->getState() == ResearchData::State::Researching ? Menus::number(percentDone(*item)) + u"%"
                                                                        : Menus::text("ResearchQueued", u"queued");
        if (contains(research.getPendingResearch(), item))
            return Menus::text("ResearchAvailable", u"available");
        // Waiting only for a module that the fleet must have, such as a laboratory, it says which.
        if (const std::vector<std::uint32_t> lacked = item->subSystemsLackedByFleet();
            item->researchRequirementsMet() && !lacked.empty())
            return Menus::neededModule(lacked, *owner);
        return Menus::text("BuildLocked", u"locked");
    };
    if (UI::InterfaceElement* pattern = getElement("tplItem"))
        for (const ResearchData* item : m_listed)
            if (UI::InterfaceElement* row = pattern->parent()->findChild(item->getName())) {
                writeChild(*row, "lblCost", Menus::number(item->getCost()) + u" RU");
                writeChild(*row, "lblTime", Menus::duration(item->getTime()));
                writeChild(*row, "lblState", stateOf(item));
                const bool done = contains(research.getDoneResearch(), item);
                const bool locked = contains(research.getLockedResearch(), item);
                // An item that is queued but neither done nor locked stays enabled, since the same
                // click must be able to cancel it.
                row->setEnabled(!done && !locked);
            }
    if (UI::InterfaceElement* pattern = getElement("tplQueue"))
        for (const ResearchData* item : m_queueShown)
            if (UI::InterfaceElement* row = pattern->parent()->findChild("queue" + item->getName()))
                writeChild(*row, "lblState",
                           stateOf(item) + (research.isShownPaused() ? Menus::text("BuildPausedSuffix", u" (paused)")
                                                                     : std::u16string()));
}
