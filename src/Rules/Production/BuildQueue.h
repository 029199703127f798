#pragma once

#include "Rules/Production/BuildJob.h"
#include "Sim/Save/SaveObject.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class HardPoint;
class Player;
class Ship;

/// What one builder may build, and the jobs that it has been given.
///
/// Ships and subsystems are built side by side on two tracks; the first job of each is paid for every step. The
/// entries are the interface's view of the jobs. They run ahead of the orders, so the simulation never reads them.
class BuildQueue final : public SaveObject {
public:
    explicit BuildQueue(Ship& owner);
    /// An empty queue for a saved game to fill.
    BuildQueue();
    /// Announces the remaining jobs as cancelled, and refunds nothing.
    ~BuildQueue() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    void update(float dt);
    /// Brings the job types in line with the requirements. Jobs of a type that goes are cancelled.
    void refreshAvailability();

    // What orders do. With `localOnly` the interface shows the effect ahead of the order.

    /// Null when the builder may not build that type now.
    BuildJob* queueBuild(std::uint32_t typeId);
    /// Shows an entry for a build order that is about to be sent. False when it should not be: that subsystem is
    /// queued already.
    bool previewBuild(std::uint32_t typeId);
    bool cancelBuild(std::int32_t entryId, bool localOnly = false);
    /// The job goes behind the jobs of its own type that lead the queue.
    bool moveToTopOfQueue(std::int32_t entryId, bool localOnly = false);
    bool isPaused(BuildTrack track) const { return m_QueuePaused[static_cast<std::size_t>(track)]; }
    void setPaused(BuildTrack track, bool paused);

    /// Mounts a subsystem at once, on a hardpoint that no queued job needs. False when there is none.
    bool placeSubSystem(std::uint32_t typeId);
    /// Drops all jobs without a refund, and all job types, which were the previous owner's.
    void clearOnOwnerChange(Player* previousOwner);
    // Both take effect at the next refreshAvailability().
    void restrictOnQueue(std::uint32_t typeId);
    void unrestrictOnQueue(std::uint32_t typeId);

    // Queries. Each `find` gives null when there is none.

    Ship& getShip() const { return *m_shipOwner; }
    const std::vector<std::unique_ptr<BuildJobType>>& getJobTypes() const { return m_jobTypes; }
    /// In the order of building.
    const std::vector<std::unique_ptr<BuildJob>>& getJobs() const { return m_jobsMasterList; }
    BuildJobType* findJobType(std::uint32_t typeId) const;
    bool hasJobType(std::uint32_t typeId) const { return findJobType(typeId) != nullptr; }
    /// By the identifier of a subsystem's "typeString".
    BuildJobType* findJobTypeForSubsystemType(std::uint32_t typeStringId) const;
    bool hasJobTypeForSubsystemType(std::uint32_t id) const { return findJobTypeForSubsystemType(id) != nullptr; }
    BuildJob* findJob(std::int32_t jobId) const;
    BuildJobType* jobTypeOfJob(std::int32_t jobId) const;
    bool hasJobInTrack(BuildTrack track) const;
    /// Whether something of that display family is on offer.
    bool hasQueuedOfDisplayFamily(std::int32_t displayFamily, bool countShips, bool countSubsystems) const;
    bool canBuildFamily(const BuildData& item) const;

    // For the interface

    const std::vector<BuildQueueEntry>& getEntries() const { return m_entries; }
    bool isShownPaused(BuildTrack track) const { return m_shownPaused[static_cast<std::size_t>(track)]; }
    void setShownPaused(BuildTrack track, bool paused) { m_shownPaused[static_cast<std::size_t>(track)] = paused; }
    bool takeChanged() { return std::exchange(m_changed, false); }
    void setChanged() { m_changed = true; }

private:
    using TrackFlags = std::array<bool, kBuildTrackCount>;

    /// A build order that this machine has sent and that has not run yet.
    struct Preview {
        std::int32_t entryId;  // the number that its job will most likely get
        std::uint32_t typeId;
    };

    Player& getPlayer() const;
    bool isRestricted(std::uint32_t typeId) const;
    bool isCapped(const BuildJob& job) const;
    BuildJob* firstJobOf(BuildTrack track) const;
    std::vector<HardPoint*> findUnreservedHardPoints() const;

    void removeJobTypesIf(auto unwanted);
    void addNewJobTypes(const std::vector<HardPoint*>& unreserved);
    void work(BuildJob& job, float dt);
    bool deliver(const BuildJobType& type);
    void cancelJob(BuildJob& job);
    void dropAllJobs(Player* announceTo);
    void removeJob(const BuildJob& job);
    void checkUnitCaps(BuildTrack track);
    void showJob(std::uint32_t typeId, const BuildJob* job);

    Ship* m_shipOwner = nullptr;
    std::vector<std::unique_ptr<BuildJobType>> m_jobTypes;
    std::vector<std::unique_ptr<BuildJob>> m_jobsMasterList;
    std::vector<std::uint32_t> m_restrictedList;
    TrackFlags m_QueuePaused{};
    TrackFlags m_couldBuildSomethingInLastFrame{true, true};
    std::int32_t m_totalJobs = 0;  // the last job number handed out
    bool m_whole = false;          // not a queue whose load was refused

    std::vector<BuildQueueEntry> m_entries;
    std::deque<Preview> m_previews;
    TrackFlags m_shownPaused{};
    bool m_changed = true;
};
