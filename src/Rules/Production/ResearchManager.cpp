/*
 * Moves a player's research items between lists that stand for their stage. Starting an item only
 * marks it; update then takes marked items into the queue, advances the head alone and, once that
 * is done, rechecks what it unlocks. The master list owns the items and the other lists hold plain
 * pointers into it, so a pointer stays valid when its item changes lists. The request list and the
 * shown pause are a second view, which the interface may change ahead of the real one.
 */
#include "Rules/Production/ResearchManager.h"

#include "Debug/Debug.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchData.h"
#include "Scriptory/Scriptory.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/VkrIdentify.h"

#include <algorithm>
#include <string>

namespace {

using Items = ResearchManager::Items;
using State = ResearchData::State;

template <class List>
ResearchData* findIn(const List& items, std::uint32_t id) {
    const auto found = std::ranges::find_if(items, [id](const auto& item) { return item->getId() == id; });
    return found != items.end() ? &**found : nullptr;
}

// The items that are passed keep their order: moving C in [A, B, C, D] gives [C, A, B, D].
bool moveToFront(Items& items, std::uint32_t id) {
    const auto found = std::ranges::find(items, id, &ResearchData::getId);
    if (found == items.end())
        return false;
    std::rotate(items.begin(), found, found + 1);
    return true;
}

}  // namespace

// m_requests, m_shownPaused and m_changed are not saved; postLoad sets them from the fields that
// are.
const SaveTable ResearchManager::s_fields{
    "ResearchManager",
    {saveField<&ResearchManager::m_pPlayer>("m_pPlayer", Deterministic | NotNull),
     saveField<&ResearchManager::m_DoneResearch>("m_DoneResearch", Deterministic | NotNull),
     saveField<&ResearchManager::m_ResearchQueue>("m_ResearchQueue", Deterministic | NotNull),
     saveField<&ResearchManager::m_MasterList>("m_MasterList", Deterministic | NotNull),
     saveField<&ResearchManager::m_PendingResearch>("m_PendingResearch", Deterministic | NotNull),
     saveField<&ResearchManager::m_LockedResearch>("m_LockedResearch", Deterministic | NotNull),
     saveField<&ResearchManager::m_RestrictedResearch>("m_RestrictedResearch", Deterministic | NotNull),
     saveField<&ResearchManager::m_paused>("m_paused", Deterministic)}};

ResearchManager::ResearchManager(Player& player) : m_pPlayer(&player) {}

// Defined here, where ResearchData is complete, because the unique pointers of the master list
// need its destructor.
ResearchManager::~ResearchManager() = default;

void ResearchManager::postLoad() {
    m_requests = m_ResearchQueue;
    m_shownPaused = m_paused;
    m_changed = true;
}

void ResearchManager::loadResearchFile(std::string_view path, bool tellMistakes) {
    Scriptory lua{{}, Scriptory::kDataBudget};
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    if (!lua.LoadFile(path))
        dbFatalf("Error: loading research file (%s)", std::string(path).c_str());
    const auto items = lua.Enter("research");
    lua.ForEachTable([&](const std::string&) {
        auto item = std::make_unique<ResearchData>(lua, *m_pPlayer);
        if (tellMistakes)
            item->traceUnknownFields(lua,
                                     {"Name", "DisplayedName", "ShortDisplayedName", "Description", "Icon", "Cost",
                                      "Time", "DisplayPriority", "RequiredResearch", "RequiredSubSystems",
                                      "UpgradeType", "UpgradeName", "UpgradeValue", "TargetType", "TargetName"},
                                     path);
        addItem(std::move(item));
    });
    // A second pass, because an item may require one that stands later in the file.
    if (tellMistakes)
        for (const auto& item : m_MasterList)
            item->traceUnknownResearch(*this, path);
}

// The plain pointer is taken first, since the unique pointer is empty once it has moved into the
// master list.
void ResearchManager::addItem(std::unique_ptr<ResearchData> item) {
    (item->requirementsMet(nullptr) ? m_PendingResearch : m_LockedResearch).push_back(item.get());
    m_MasterList.push_back(std::move(item));
    m_changed = true;
}

// Moving items between the lists

void ResearchManager::move(ResearchData& item, Items& from, Items& to) {
    // Appended only if it was found in the source list, so a wrong source cannot put an item in
    // two lists.
    if (std::erase(from, &item) > 0)
        to.push_back(&item);
    m_changed = true;
}

// Raises no event; callers that want one do so themselves. The item is in the done list before
// complete is called, so whatever that sets off already finds it with hasDoneResearch.
void ResearchManager::finish(ResearchData& item, Items& from) {
    move(item, from, m_DoneResearch);
    std::erase(m_requests, &item);
    item.complete();
}

// The item has to be Idle by the next update, or admitStartedItems queues it again.
void ResearchManager::putBack(ResearchData& item) {
    move(item, m_ResearchQueue, m_PendingResearch);
    std::erase(m_requests, &item);
}

void ResearchManager::request(ResearchData& item) {
    std::erase(m_requests, &item);
    m_requests.push_back(&item);
    m_changed = true;
}

// The step

void ResearchManager::update(float dt) {
    admitStartedItems();
    if (m_ResearchQueue.empty())
        return;
    ResearchData& head = *m_ResearchQueue.front();
    if (head.getState() == State::Idle)
        return putBack(head);
    // The pause holds back only a head that is already Researching; in another state it still gets
    // its progress call. False from progress means that the head is not done yet.
    if ((m_paused && head.getState() == State::Researching) || !head.progress(dt))
        return;
    finish(head, m_ResearchQueue);
    raiseGameEvent(GameEvent_Research{m_pPlayer, &head, GameEvent_Research::Completed});
    recheckResearch();
}

void ResearchManager::admitStartedItems() {
    // Loops over a copy, because finish and move take items out of the pending list.
    for (ResearchData* item : Items(m_PendingResearch)) {
        if (item->getCost() <= 0) {
            finish(*item, m_PendingResearch);
        } else if (item->getState() != State::Idle) {
            move(*item, m_PendingResearch, m_ResearchQueue);
            // An item that startResearch has already listed moves to the end here, so newly queued
            // items are listed in the order in which they joined the queue.
            request(*item);
        }
    }
}

// Requests

bool ResearchManager::startResearch(std::uint32_t id, float alreadyPaidFraction, bool localOnly) {
    // The queue is searched too, for an item that has fallen back to Idle and that update has not
    // put back yet. One already started is passed over, so starting it twice returns false.
    for (const Items* items : {&m_PendingResearch, &m_ResearchQueue}) {
        for (ResearchData* item : *items) {
            if (item->getId() != id || item->getState() != State::Idle)
                continue;
            if (!localOnly)
                item->start(alreadyPaidFraction);
            request(*item);
            raiseGameEvent(GameEvent_Research{m_pPlayer, item, GameEvent_Research::Started});
            return true;
        }
    }
    return false;
}

bool ResearchManager::cancelResearch(std::uint32_t id, bool localOnly) {
    ResearchData* item = findIn(m_ResearchQueue, id);
    if (!item)
        return false;
    if (!localOnly) {
        item->refund();
        putBack(*item);
    }
    // Needed for a local call; otherwise putBack has already done it.
    std::erase(m_requests, item);
    m_changed = true;
    raiseGameEvent(GameEvent_Research{m_pPlayer, item, GameEvent_Research::Cancelled});
    return true;
}

bool ResearchManager::moveToTopOfQueue(std::uint32_t id, bool localOnly) {
    // The request list moves on a local call too, but the result returned for a real call is that
    // of the queue alone.
    m_changed |= moveToFront(m_requests, id);
    return localOnly || moveToFront(m_ResearchQueue, id);
}

void ResearchManager::cancelAllResearch() {
    for (ResearchData* item : Items(m_ResearchQueue)) {
        item->refund();
        putBack(*item);
    }
}

void ResearchManager::setPaused(bool paused) {
    m_paused = m_shownPaused = paused;
    m_changed = true;
}

// What scripts do

bool ResearchManager::grantResearch(std::uint32_t id) {
    // Restricted items are not searched, so a script has to lift the restriction before it can
    // grant one.
    for (Items* items : {&m_ResearchQueue, &m_LockedResearch, &m_PendingResearch}) {
        if (ResearchData* item = findIn(*items, id)) {
            finish(*item, *items);
            recheckResearch();
            return true;
        }
    }
    return false;
}

void ResearchManager::grantAllResearch() {
    for (Items* items : {&m_ResearchQueue, &m_LockedResearch, &m_PendingResearch})
        while (!items->empty())
            finish(*items->front(), *items);
    recheckResearch();
}

bool ResearchManager::restrictResearch(std::uint32_t id) {
    for (Items* items : {&m_LockedResearch, &m_PendingResearch}) {
        if (ResearchData* item = findIn(*items, id)) {
            move(*item, *items, m_RestrictedResearch);
            std::erase(m_requests, item);
            item->setRestricted(true);
            return true;
        }
    }
    return false;
}

bool ResearchManager::unrestrictResearch(std::uint32_t id) {
    ResearchData* item = findIn(m_RestrictedResearch, id);
    if (!item)
        return false;
    item->setRestricted(false);
    // Goes to the locked list whatever its requirements; checkLockedResearch moves it on at once
    // if they are met.
    move(*item, m_RestrictedResearch, m_LockedResearch);
    checkLockedResearch();
    return true;
}

// Requirements

void ResearchManager::checkLockedResearch() {
    bool announced = false;
    for (ResearchData* item : Items(m_LockedResearch)) {
        if (!item->requirementsMet(nullptr))
            continue;
        if (item->getCost() <= 0) {
            finish(*item, m_LockedResearch);
            raiseGameEvent(GameEvent_Research{m_pPlayer, item, GameEvent_Research::DoneWithoutCost});
            continue;
        }
        move(*item, m_LockedResearch, m_PendingResearch);
        // One event for the whole pass: if three items become available together, only the first
        // is announced.
        if (!std::exchange(announced, true))
            raiseGameEvent(GameEvent_Research{m_pPlayer, item, GameEvent_Research::Available});
    }
}

void ResearchManager::checkPendingResearch() {
    // Queued items are not checked, so they go on even when their requirements are lost.
    for (ResearchData* item : Items(m_PendingResearch)) {
        if (item->requirementsMet(nullptr))
            continue;
        move(*item, m_PendingResearch, m_LockedResearch);
        std::erase(m_requests, item);
    }
}

void ResearchManager::recheckResearch() {
    checkLockedResearch();
    checkPendingResearch();
    m_changed = true;
}

// Queries

void ResearchManager::applyDoneResearch(Ship& ship) const {
    for (const ResearchData* item : m_DoneResearch)
        item->applyUpgrade(ship);
}

void ResearchManager::collectUpgradesFor(const Ship& ship, std::vector<const ResearchData*>& out) const {
    for (const ResearchData* item : m_DoneResearch)
        if (item->appliesTo(ship))
            out.push_back(item);
}

bool ResearchManager::hasDoneResearch(std::uint32_t id) const {
    return findIn(m_DoneResearch, id) != nullptr;
}

bool ResearchManager::hasDoneResearch(std::string_view name) const {
    // Term::parse hashes names with the same function, so a name and the m_ValueID of its term are
    // the same identifier.
    return hasDoneResearch(VkrIdentify::hash(name));
}

bool ResearchManager::isResearchAvailable(std::uint32_t id) const {
    return findIn(m_PendingResearch, id) != nullptr;
}

ResearchData* ResearchManager::findItem(std::uint32_t id) const {
    return findIn(m_MasterList, id);
}

int ResearchManager::countResearching() const {
    return static_cast<int>(std::ranges::count(m_ResearchQueue, State::Researching, &ResearchData::getState));
}
