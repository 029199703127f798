/*
 * Runs the build screen: picks a ship that can build, lists the designs of the chosen family and
 * shows the ship's hardpoints and queue. Clicks do not change the queue here; they send orders,
 * and the screen shows the outcome when it next reads the queue. While shown, each update leads to
 * a refresh, which finds the builder, compares designs and queue entries with those last shown,
 * remakes rows where they differ and then writes the texts. Actions that change the builder or the
 * family set a flag that forces the remake at the next refresh. The free functions at the end
 * open, close or step the menu by its screen name.
 */
#include "Menus/BuildMenu.h"

#include "MainUI/MainUI.h"
#include "Menus/PatternRows.h"
#include "Menus/ScreenElements.h"
#include "Menus/Taskbar.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildData.h"
#include "Rules/Production/BuildJob.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Subsystems/HardPoint.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/Subsystems/HardPointStatic.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sob/Static/SobStatic.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor if it still points to that menu, so
// destroying an older menu does not unset a newer one.
BuildMenu* s_buildMenu = nullptr;

constexpr std::string_view kScreenName = "NewBuildMenu";
constexpr std::int32_t kRowGap = 2;
/// The designs sit closer: a race offers some two dozen, and all of them show at once.
constexpr std::int32_t kItemGap = 1;

using Menus::localPlayerIndex;
using Menus::shownName;
using Menus::writeChild;

bool canBuild(const Ship& ship) {
    return !ship.isDead() && ship.getBuildQueue() != nullptr;
}

/// "Production1" as "Production bay 1": the string table's text for the name without its number ("Hardpoint" and
/// that part, "HardpointProduction"), or that part as the data spells it, then the number, if the name ends in one.
std::u16string hardpointTitle(std::string_view name) {
    // Searches backwards for the last character that is not a digit. For "Production12" the split
    // is 10, giving "Production" and "12". A name made of digits alone gives split 0 and is kept
    // whole, without a number.
    const auto digits = std::find_if(name.rbegin(), name.rend(), [](char c) { return c < '0' || c > '9'; });
    const std::size_t split = static_cast<std::size_t>(name.rend() - digits);
    const std::string_view kind = split == 0 ? name : name.substr(0, split);
    const std::string_view number = split == 0 ? std::string_view() : name.substr(split);
    std::u16string title = Menus::text("Hardpoint" + std::string(kind), toWide(kind));
    if (!number.empty())
        title += u" " + toWide(number);
    return title;
}

std::u16string costText(std::int32_t cost) {
    return Menus::number(cost) + u" RU";
}

/// Why a design that the builder may not take now is shut: what the design waits for in research or in the fleet, a
/// module that the builder carries already, a module that the builder must carry first, or no hardpoint for it.
std::u16string lockedState(const BuildData& item, const Ship* builder, const Player& owner) {
    // The first test that applies wins, so the order matters. Asking without a builder leaves what
    // the design waits for apart from any ship; only after that do the reasons that lie with this
    // builder come up.
    if (!item.requirementsMet(nullptr))
        return Menus::text("BuildLocked", u"locked");
    if (builder && item.isSubSystem() && builder->hasSubSystemOfType(item.getSubSystemTypeStringId()))
        return Menus::text("BuildFitted", u"fitted");
    if (builder && !item.builderCarriesWhatItNeeds(*builder))
        return Menus::neededModule(item.subSystemsLackedBy(*builder), owner);
    // Only a subsystem can lack a hardpoint, so a ship design that gets this far is shown simply
    // as locked.
    if (!item.isSubSystem())
        return Menus::text("BuildLocked", u"locked");
    return Menus::text("BuildNoHardpoint", u"no hardpoint");
}

}  // namespace

BuildMenu::BuildMenu(std::string_view name) : NewUIScreen(name) {
    s_buildMenu = this;
}

BuildMenu::~BuildMenu() {
    if (s_buildMenu == this)
        s_buildMenu = nullptr;
}

BuildMenu* BuildMenu::instance() {
    return s_buildMenu;
}

void BuildMenu::bindElements() {
    Menus::onClick(*this, "btnCancelShip", [this] { cancelFirst(BuildTrack::Ship); });
    Menus::onClick(*this, "btnPauseShips", [this] { togglePause(BuildTrack::Ship); });
    Menus::onClick(*this, "btnCancelSubSystem", [this] { cancelFirst(BuildTrack::SubSystem); });
    Menus::onClick(*this, "btnPauseSubSystems", [this] { togglePause(BuildTrack::SubSystem); });
    Menus::onClick(*this, "btnNextBuilder", [this] { nextBuilder(); });
    Menus::onClick(*this, "btnClose", [this] { UIScreenManager::instance()->hideScreen(this); });
    // Newly bound elements have no rows yet, so the next refresh must make them even if the lists
    // have not changed.
    m_remake = true;
}

void BuildMenu::onShown(bool shown) {
    if (shown) {
        // Choosing again on each opening lets a builder that the player has selected meanwhile
        // take over from the one shown before. The refresh then fills the rows at once, without
        // waiting for an update.
        chooseBuilder();
        m_remake = true;
        refresh();
    }
}

void BuildMenu::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    if (m_shown)
        refresh();
}

Player* BuildMenu::player() const {
    return Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
}

// The menu keeps the ship's id, not a pointer, and resolves it on each call. A ship that is gone,
// dead or without a queue gives null, so callers must test the result each time.
Ship* BuildMenu::builder() const {
    Ship* ship = m_builder.getShip();
    return ship && canBuild(*ship) ? ship : nullptr;
}

BuildQueue* BuildMenu::queue() const {
    const Ship* ship = builder();
    return ship ? ship->getBuildQueue() : nullptr;
}

void BuildMenu::chooseBuilder() {
    const Player* owner = player();
    if (!owner)
        return;
    // The choice goes by rank: a selected own ship that can build, then the present builder if it
    // still can, then the first such ship the player owns. With none of these the id is cleared
    // and the menu shows no builder.
    if (const MainUI* ui = MainUI::instance())
        for (Sob* sob : ui->selection().getSelected())
            if (Ship* ship = sob ? sob->asShip() : nullptr; ship && ship->getOwner() == owner && canBuild(*ship)) {
                m_builder = ship->getSobID();
                return;
            }
    if (builder())
        return;
    for (Sob* sob : owner->getOwnedShips())
        if (Ship* ship = sob ? sob->asShip() : nullptr; ship && canBuild(*ship)) {
            m_builder = ship->getSobID();
            return;
        }
    m_builder.clear();
}

void BuildMenu::nextBuilder() {
    const Player* owner = player();
    if (!owner)
        return;
    std::vector<Ship*> builders;
    for (Sob* sob : owner->getOwnedShips())
        if (Ship* ship = sob ? sob->asShip() : nullptr; ship && canBuild(*ship))
            builders.push_back(ship);
    if (builders.empty())
        return;
    // Steps to the next builder and wraps round: of three ships, the last is followed by the
    // first. A present builder that is null or no longer in the list also leads to the first.
    const auto current = std::ranges::find(builders, builder());
    const auto next = current == builders.end() || current + 1 == builders.end() ? builders.begin() : current + 1;
    m_builder = (*next)->getSobID();
    m_remake = true;
}

void BuildMenu::selectFamily(std::string_view family) {
    // A family for which no name comes back leaves the present choice as it is.
    if (std::optional<std::string> name = Menus::displayFamilyName(family)) {
        m_family = std::move(*name);
        m_remake = true;
    }
}

std::vector<const BuildData*> BuildMenu::itemsOfFamily() const {
    std::vector<const BuildData*> items;
    const Player* owner = player();
    if (!owner)
        return items;
    const FamilyList::FamilyKind& display = FamilyList::instance().display;
    const bool all = m_family == kAllFamilies;
    // The index is not consulted when all families are shown; the -1 only fills the variable.
    const std::int32_t family = all ? -1 : display.getIndex(m_family);
    for (const auto& item : owner->getBuildManager().getBuildData())
        if (all || item->getDisplayFamilyIndex() == family)
            items.push_back(item.get());
    // Sorts by family, then by priority within the family. The sort is stable, so designs equal in
    // both keep the order of the build data, and the list does not shuffle between refreshes,
    // which would remake the rows.
    std::ranges::stable_sort(items, [](const BuildData* a, const BuildData* b) {
        if (a->getDisplayFamilyIndex() != b->getDisplayFamilyIndex())
            return a->getDisplayFamilyIndex() < b->getDisplayFamilyIndex();
        return a->getDisplayPriority() < b->getDisplayPriority();
    });
    return items;
}

bool BuildMenu::orderListedItem(std::size_t index) {
    // The index counts in the list as last refreshed. One past its end gives false and sends
    // nothing.
    return index < m_listed.size() && orderItem(m_listed[index]->getTypeId());
}

bool BuildMenu::orderItem(std::uint32_t typeId) {
    const BuildQueue* jobs = queue();
    // The queue is asked again at the click, since the row may date from a moment when the design
    // could still be ordered.
    if (!jobs || !jobs->hasJobType(typeId))
        return false;
    return sendBuildOrder(m_builder, localPlayerIndex(), static_cast<std::int32_t>(typeId), SobID());
}

void BuildMenu::cancelFirst(BuildTrack track) {
    const BuildQueue* jobs = queue();
    if (!jobs)
        return;
    for (const BuildQueueEntry& entry : jobs->getEntries())
        if (entry.jobType && entry.jobType->getTrack() == track) {
            // Cancels one entry, the first of the track in queue order, and leaves the loop at
            // once.
            cancelEntry(entry.id);
            return;
        }
}

void BuildMenu::cancelEntry(std::int32_t entryId) {
    // The test makes sure that the stored id still names a ship that can build before an order is
    // sent in its name.
    if (queue())
        sendCancelBuildOrder(m_builder, localPlayerIndex(), entryId);
}

void BuildMenu::moveToTop(std::int32_t entryId) {
    if (queue())
        sendMoveToTopOfBuildQueueOrder(m_builder, localPlayerIndex(), static_cast<std::uint32_t>(entryId));
}

void BuildMenu::togglePause(BuildTrack track) {
    if (queue())
        sendPauseQueueOrder(m_builder, localPlayerIndex(), track);
}

// The rows

void BuildMenu::refresh() {
    // A builder lost since the last refresh is replaced before anything is read from it.
    if (!builder())
        chooseBuilder();
    const BuildQueue* jobs = queue();
    std::vector<const BuildData*> items = itemsOfFamily();
    // What the item rows show apart from their numbers: the builder, the family and what may be ordered now.
    std::uint64_t key = m_builder.getId() * 1000003u + std::hash<std::string>{}(m_family);
    // Doubling the type id leaves the lowest bit free for whether the design may be ordered: type
    // 7 adds 14 or 15. Multiplying by 31 at each step makes the order of the designs count too.
    for (const BuildData* item : items)
        key = key * 31u + item->getTypeId() * 2u + (jobs && jobs->hasJobType(item->getTypeId()) ? 1u : 0u);
    // Comparing the lists as well catches a changed list even when two keys happen to agree. The
    // comparison must come before the move below, which empties the local list.
    if (m_remake || key != m_itemsKey || items != m_listed) {
        m_itemsKey = key;
        m_listed = std::move(items);
        makeFamilyRows();
        makeItemRows();
    }
    std::vector<std::int32_t> entries;
    if (jobs)
        for (const BuildQueueEntry& entry : jobs->getEntries())
            entries.push_back(entry.id);
    // Only a change of the ids or their order remakes these rows. Progress and pausing change just
    // the texts, so a row survives while its job advances.
    if (m_remake || entries != m_queueShown) {
        m_queueShown = std::move(entries);
        makeQueueRows();
    }
    // Cleared only now, as both the item rows and the queue rows depend on it.
    m_remake = false;
    writeHeader();
    writeItemRows();
    writeQueueRows();
}

void BuildMenu::makeFamilyRows() {
    UI::InterfaceElement* pattern = Menus::find(*this, "tplFamily");
    const Player* owner = player();
    if (!pattern || !owner)
        return;
    const FamilyList::FamilyKind& display = FamilyList::instance().display;
    // Gathers each display family that has at least one design, once, so no tab leads to an empty
    // list. Designs whose family index is unknown to the display list add no tab.
    std::vector<std::int32_t> families;
    for (const auto& item : owner->getBuildManager().getBuildData())
        if (display.get(item->getDisplayFamilyIndex()) &&
            std::ranges::find(families, item->getDisplayFamilyIndex()) == families.end())
            families.push_back(item->getDisplayFamilyIndex());
    std::ranges::sort(families);
    m_families = families;
    // A click on a tab only sets the family and the remake flag; the tabs themselves are replaced
    // at the next refresh, not in the middle of their own click.
    Menus::makeFamilyTabs(*pattern, families, m_family, [this](const std::string& family) { selectFamily(family); });
}

void BuildMenu::makeItemRows() {
    UI::InterfaceElement* pattern = Menus::find(*this, "tplItem");
    if (!pattern)
        return;
    Menus::PatternRows rows(*pattern, kItemGap);
    for (const BuildData* item : m_listed) {
        // The click captures the type id by value, so it does not rely on the design's pointer
        // later. The row is named after the thing to build, and writeItemRows finds it by that
        // name.
        const std::uint32_t typeId = item->getTypeId();
        UI::InterfaceElement* row =
            rows.add(item->getThingToBuild(), item->getDescription(), [this, typeId] { orderItem(typeId); });
        // Once a row cannot be added the remaining designs go without one, and writeItemRows
        // passes over them.
        if (!row)
            return;
        Menus::setText(row, shownName(item->getDisplayedName(), item->getThingToBuild()));
    }
}

void BuildMenu::makeQueueRows() {
    UI::InterfaceElement* pattern = Menus::find(*this, "tplQueue");
    if (!pattern)
        return;
    Menus::PatternRows rows(*pattern, kRowGap);
    const std::u16string tip =
        Menus::text("BuildCancelTip", u"Click to cancel this order, Shift and click to build it first");
    // The row's name carries the entry's id, by which writeQueueRows finds it again. The click
    // also holds the id rather than a position, so it still means the same entry after the queue
    // has moved on.
    for (const std::int32_t id : m_queueShown)
        if (!rows.add("queue" + std::to_string(id), tip,
                      [this, id] { Menus::clickMovesToTop() ? moveToTop(id) : cancelEntry(id); }))
            return;
}

void BuildMenu::writeHeader() {
    const Ship* ship = builder();
    Menus::setText(*this, "lblBuilder",
                   ship ? shownName(ship->getSobStatic()) : Menus::text("BuildNoBuilder", u"No ship can build"));
    const Player* owner = player();
    Menus::setText(*this, "lblResources", costText(owner ? owner->getResourceUnits() : 0));
    const BuildQueue* jobs = queue();
    // Without a queue the button reads as "Pause", the same as for a track that is running.
    const auto pauseText = [&](BuildTrack track) {
        return jobs && jobs->isShownPaused(track) ? Menus::text("BuildResume", u"Resume")
                                                  : Menus::text("BuildPause", u"Pause");
    };
    Menus::setText(*this, "btnPauseShips", pauseText(BuildTrack::Ship));
    Menus::setText(*this, "btnPauseSubSystems", pauseText(BuildTrack::SubSystem));

    // The builder's hardpoints, each with what it carries.
    UI::InterfaceElement* pattern = getElement("tplModule");
    if (!pattern)
        return;
    // Unlike the other rows, these are made anew at each refresh. Clearing comes before the test
    // for a ship, so the hardpoints of a lost builder disappear.
    Menus::clearRows(*pattern);
    if (!ship)
        return;
    const UIBox box = pattern->getRect();
    // The first row lies on the pattern itself and each further one a pattern's height lower: with
    // y 100 and height 20 they stand at 100, 120 and 140.
    std::int32_t y = box.y;
    for (const auto& point : ship->getHardPointManager().getHardPoints()) {
        const SubSystem* fitted = point->getSubSystem();
        UI::InterfaceElement* row = Menus::addRow(*pattern, "hp" + point->getStatic().name, box.x, y);
        if (!row)
            return;
        y += box.h;
        writeChild(*row, "lblPoint", hardpointTitle(point->getStatic().name));
        writeChild(*row, "lblFitted",
                   fitted ? shownName(fitted->getSobStatic()) : Menus::text("BuildFreeHardpoint", u"free"));
    }
}

void BuildMenu::writeItemRows() {
    UI::InterfaceElement* pattern = getElement("tplItem");
    const Player* owner = player();
    const Ship* ship = builder();
    const BuildQueue* jobs = queue();
    if (!pattern || !owner)
        return;
    for (const BuildData* item : m_listed) {
        UI::InterfaceElement* row = pattern->parent()->findChild(item->getThingToBuild());
        if (!row)
            continue;
        // Null when there is no queue or the queue does not offer the design; the row is then
        // disabled at the end of the loop, whatever its state text says.
        const BuildJobType* type = jobs ? jobs->findJobType(item->getTypeId()) : nullptr;
        writeChild(*row, "lblCost", costText(item->getCost()));
        writeChild(*row, "lblTime", Menus::duration(item->getBuildTime()));
        std::u16string state;
        // A design that is shut shows the reason. An open ship design shows how many more the unit
        // cap allows, and an open subsystem shows nothing here.
        if (!item->requirementsMet(ship))
            state = lockedState(*item, ship, *owner);
        else if (!item->isSubSystem())
            state = Menus::text("BuildCapPrefix", u"cap ") +
                    Menus::number(
                        owner->getUnitCapsRemaining(item->getUnitCapsFamilyIndex(), item->getUnitCapsShipTypeIndex()));
        // The number still to come is appended, set off by two spaces if a text precedes it: a cap
        // of 5 with 2 on order reads "cap 5  ×2".
        if (type && type->numShipsRemaining > 0)
            state += (state.empty() ? u"\u00d7" : u"  \u00d7") + Menus::number(type->numShipsRemaining);
        writeChild(*row, "lblState", state);
        row->setEnabled(type != nullptr);
    }
}

void BuildMenu::writeQueueRows() {
    UI::InterfaceElement* pattern = getElement("tplQueue");
    const BuildQueue* jobs = queue();
    if (!pattern || !jobs)
        return;
    for (const BuildQueueEntry& entry : jobs->getEntries()) {
        UI::InterfaceElement* row = pattern->parent()->findChild("queue" + std::to_string(entry.id));
        // An entry without a row, a job type or build data keeps whatever its row showed before.
        if (!row || !entry.jobType || !entry.jobType->m_pBuildData)
            continue;
        const BuildData& item = *entry.jobType->m_pBuildData;
        Menus::setText(row, shownName(item.getDisplayedName(), item.getThingToBuild()));
        // At least 1, so that a design that costs nothing does not divide by zero; with nothing
        // left to pay it shows 100%.
        const std::int32_t total = std::max(entry.jobType->originalCost, 1);
        // Progress is the share of the cost already paid, in whole percent: 250 left of 1000 gives
        // 100 - 25 = 75. The clamp keeps it within 0 to 100 if the cost left exceeds the original.
        const std::int32_t done = std::clamp(100 - entry.getCostLeft() * 100 / total, 0, 100);
        // An entry that has no job yet has made no progress to show, so it reads as ordered.
        std::u16string state = entry.job ? Menus::number(done) + u"%" : Menus::text("BuildWaiting", u"ordered");
        if (jobs->isShownPaused(item.getTypeToBuild()))
            state += Menus::text("BuildPausedSuffix", u" (paused)");
        writeChild(*row, "lblState", state);
    }
}

namespace FinalBuildMenu {

namespace {

UI::NewUIScreen* menuScreen() {
    UIScreenManager* screens = UIScreenManager::instance();
    // Gives null both without a screen manager and when the screen is not found; the two functions
    // below then do nothing.
    return screens ? screens->findScreen(kScreenName, false) : nullptr;
}

}  // namespace

void Toggle() {
    UI::NewUIScreen* menu = menuScreen();
    if (!menu)
        return;
    UI::NewTaskbar::toggleWindow(menu->name());
}

void NextShip() {
    UI::NewUIScreen* menu = menuScreen();
    if (!menu)
        return;
    // With the menu hidden, this only opens it, on the builder chosen at opening. It takes a
    // further call, with the menu shown, to step to the next ship.
    if (!menu->isShown())
        UI::NewTaskbar::showWindow(menu->name());
    else if (BuildMenu* build = BuildMenu::instance())
        build->nextBuilder();
}

}  // namespace FinalBuildMenu
