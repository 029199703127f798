#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class Player;
class ResearchData;
class Ship;

/// One player's research. Each item is in just one of five lists: restricted by a script, locked by its requirements,
/// pending (available), queued or done. Only the head of the queue is paid for.
///
/// A call with `localOnly` is the interface running ahead of its order: it changes nothing but the request list.
class ResearchManager final : public Saveable {
public:
    using Items = std::vector<ResearchData*>;

    explicit ResearchManager(Player& player);
    ~ResearchManager() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// A file that cannot be run is fatal. With `tellMistakes` the log is told of the modder's slips in it, as for
    /// the build file.
    void loadResearchFile(std::string_view path, bool tellMistakes = true);
    void update(float dt);

    // Each takes a research identifier, and returns false when the item is in no list that allows the change.
    /// The item joins the queue at the next update.
    bool startResearch(std::uint32_t id, float alreadyPaidFraction = 0.0f, bool localOnly = false);
    bool cancelResearch(std::uint32_t id, bool localOnly = false);
    bool moveToTopOfQueue(std::uint32_t id, bool localOnly = false);
    bool grantResearch(std::uint32_t id);
    bool restrictResearch(std::uint32_t id);
    bool unrestrictResearch(std::uint32_t id);

    void grantAllResearch();
    void cancelAllResearch();
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);

    /// Makes available what has its requirements met now. What costs nothing is done at once.
    void checkLockedResearch();
    /// Locks what no longer has.
    void checkPendingResearch();
    void recheckResearch();
    void applyDoneResearch(Ship& ship) const;
    /// Appends the done items that upgrade the ship.
    void collectUpgradesFor(const Ship& ship, std::vector<const ResearchData*>& out) const;

    bool hasDoneResearch(std::uint32_t id) const;
    bool hasDoneResearch(std::string_view name) const;
    bool isResearchAvailable(std::uint32_t id) const;
    /// Null for an unknown identifier.
    ResearchData* findItem(std::uint32_t id) const;
    int countResearching() const;

    const std::vector<std::unique_ptr<ResearchData>>& getMasterList() const { return m_MasterList; }
    const Items& getRestrictedResearch() const { return m_RestrictedResearch; }
    const Items& getLockedResearch() const { return m_LockedResearch; }
    const Items& getPendingResearch() const { return m_PendingResearch; }
    const Items& getResearchQueue() const { return m_ResearchQueue; }
    /// In the order of completion.
    const Items& getDoneResearch() const { return m_DoneResearch; }

    // For the interface. These run ahead of the orders, so the simulation never reads them.
    /// What the player has asked for, in the order of asking.
    const Items& getRequestList() const { return m_requests; }
    bool isShownPaused() const { return m_shownPaused; }
    void setShownPaused(bool paused) { m_shownPaused = paused; }
    bool takeChanged() { return std::exchange(m_changed, false); }
    void setChanged() { m_changed = true; }

private:
    void addItem(std::unique_ptr<ResearchData> item);
    void admitStartedItems();
    void move(ResearchData& item, Items& from, Items& to);
    void finish(ResearchData& item, Items& from);
    void putBack(ResearchData& item);
    void request(ResearchData& item);

    Player* m_pPlayer;
    std::vector<std::unique_ptr<ResearchData>> m_MasterList;
    Items m_RestrictedResearch;
    Items m_LockedResearch;
    Items m_PendingResearch;
    Items m_ResearchQueue;
    Items m_DoneResearch;
    bool m_paused = false;

    Items m_requests;
    bool m_shownPaused = false;
    bool m_changed = false;
};
