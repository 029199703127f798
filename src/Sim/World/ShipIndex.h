#pragma once

#include "Sim/Selection.h"
#include "Sob/Collision/BoxTree.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

class Ship;

/// What a search asks of the index beyond the ships that its trees give.
struct NearShipSearch {
    /// Also the place in the list of each ship given, in the same order.
    std::vector<std::uint32_t>* places = nullptr;
    /// Only the ships that ShipIndex::mayBeUnderAttack() holds for.
    bool mayBeAttackedOnly = false;
};

/// Finds the ships of a list that are near a point, or that others steer round, in the list's order, without walking
/// all of it.
///
/// Each owner's ships have a tree of their own, as most searches want only an enemy's or only a friend's. Each ship
/// remembers its place in the list, so there is one index at a time.
class ShipIndex final : private Selection::Observer {
public:
    /// Bit 0 stands for the ships of no player, bit i + 1 for those of player i. Ships whose owner has an index
    /// outside those bits share the last, which every search reads, as it cannot tell them apart.
    using Owners = std::uint64_t;
    static constexpr Owners kAnyOwner = ~Owners{0};
    static constexpr int kMostOwners = 64;
    static constexpr int kOtherOwners = kMostOwners - 1;

    /// The list must be empty and unordered, hold only ships from then on, and outlive the index.
    explicit ShipIndex(Selection& ships);
    ~ShipIndex();
    ShipIndex(const ShipIndex&) = delete;
    ShipIndex& operator=(const ShipIndex&) = delete;

    /// Any of the ships may have moved.
    void invalidate() {
        m_stale = true;
        ++m_motion;
        m_freshAvoidable = 0;
        ++m_state;
    }
    void onShipMoved(const Sob& ship);
    /// Asks memory early for what onShipMoved() reads of the index for the ship. Changes nothing.
    void fetchMoveEarly(const Sob& ship) const;
    void onOwnerChanged(const Sob& ship);
    /// The ship's list of attackers, empty until now, has taken one.
    void onShipAttacked(const Sob& ship);

    /// See Universe::findShipsNear(); only the ships of the owners given, and of those what `search` asks for.
    void findNear(const vector3& centre, float radius, Owners owners, std::vector<Ship*>& out,
                  const NearShipSearch& search = {});
    /// Brings the index up to date, so that findNearReady() may be asked from several threads at once until it next
    /// changes.
    void makeReady();
    /// What findNear() gives while the index is ready; `marks` is room of the caller's own, given empty or all clear
    /// and left all clear.
    void findNearReady(const vector3& centre, float radius, Owners owners, std::vector<std::uint64_t>& marks,
                       std::vector<Ship*>& out, const NearShipSearch& search = {}) const;
    /// False only for the ship at `place` in the list when it is not under attack; true may be either. Few ships are,
    /// and this asks no more than a bit of the index for each, where asking the ship reads a line of its own.
    bool mayBeUnderAttack(std::uint32_t place) const {
        return (m_mayBeAttacked[place / kMarkBits] >> place % kMarkBits & 1) != 0;
    }
    /// Changes whenever what findNear() gives for some search may change: never 0.
    std::uint64_t state() const { return m_state; }
    /// The owners that hold at least one ship of the index, each ship counted under the owner it was last placed
    /// under; findNear() gives only such ships.
    Owners occupiedOwners() const { return m_occupied; }
    /// See Universe::findShipsToAvoid().
    std::span<Ship* const> findAvoidable(int lowestLevel);
    /// See Universe::findShipsToAvoidNear(). Good until the next call on the same thread.
    std::span<Ship* const> findAvoidableNear(int lowestLevel, const vector3& centre, float reach,
                                             const AABB* asked = nullptr, float spread = 0.0f);
    /// From beginPlansAside() to endPlansAside(), findAvoidableNear() may be asked from several threads at once: the
    /// formations of a large battle plan their paths beside each other while no ship moves, changes speed, joins or
    /// leaves the list. A list is made ready for those plans once, under a lock, by the first plan that asks for it, to
    /// the same state whichever plan that is; and as the order of the asks follows the threads, they are not counted
    /// towards a list's upkeep and each takes the list's kept values, never a walk chosen by a count.
    /// Between loops, from the stepping thread.
    void beginPlansAside();
    void endPlansAside();
    /// Any speed may have changed since the last physics step.
    void onShipSpeedChanged(const Sob& ship);

private:
    // Aligned to its size, so that no entry spans two cache lines.
    struct alignas(32) Entry {
        std::uint32_t owner = 0;  // its bit in Owners
        BoxTree::Handle handle = 0;
        /// The box that the tree holds, once it has made its moves: the last one given, or an empty one for a box
        /// that is not finite, which would otherwise seem to hold the finite bounds of the ship's next pose. Kept
        /// beside the handle, which a move reads anyway.
        AABB bounds = AABB::empty();
    };

    void sobAdded(Sob* sob) override;
    void sobRemoved(Sob* sob) override;
    void refresh();
    /// The moves of refresh() where every ship keeps its owner, on the pool's threads: each writes its own place's
    /// entry and its own box in its owner's tree. `owners` are those whose trees hold the ships.
    void moveKeptOwnersInPieces(Owners owners);
    Entry insert(const Sob& ship, std::uint32_t place);
    /// Between physics steps: has the ship's tree hold it within `bounds`.
    void moveInTree(Entry& entry, const AABB& bounds);
    void erase(const Entry& entry);
    /// Null for a ship that is not in the list.
    Entry* entryOf(const Sob& ship);

    Selection& m_ships;
    std::vector<BoxTree> m_trees;                       // by owner
    std::vector<std::uint32_t> m_shipsOf;               // by owner
    Owners m_occupied = 0;                              // the owners whose m_shipsOf is not 0
    std::vector<std::vector<std::uint32_t>> m_placeOf;  // by owner and handle
    std::vector<Entry> m_entryAt;                       // by place in the list
    std::vector<std::int32_t> m_avoidanceAt;            // by place: the numbers of the avoidance families
    bool m_avoidanceStale = true;                       // types do not change, but ships come
    /// What a plan's reach test reads of four ships side by side, so that a walk tests four at once. The lanes past
    /// the last ship hold values that are not numbers, which reach nothing.
    using Lanes = float __attribute__((ext_vector_type(4)));
    static constexpr std::size_t kLanes = 4;
    struct ReachBlock {
        Lanes centre[3];  // of the world boxes, along x, y, z
        Lanes extent;     // |half extents|
        Lanes speed;      // |velocity|
    };
    /// Bit k stands for lane k: whether distance(box centre, `centre`) - |half extents| - |velocity| < `reach`, each
    /// lane doing the operations of that test in its order.
    static unsigned reachingLanes(const ReachBlock& block, const vector3& centre, float reach);
    static void setLane(ReachBlock& block, std::uint32_t lane, const vector3& centre, float extent, float speed);
    /// The ships to go round from one lowest level up, in the list's order, made when first asked after a ship came
    /// and kept as ships go: plans come many a step. A list asked more than a few times in a physics step gets what the
    /// test reads of each ship, side by side, so that a plan need not read the ships that it leaves out, and a bound on
    /// how far a ship's swept box reaches beyond its centre. A list asked often also gets a tree of its ships' box
    /// centres, so that a plan need not walk the ships that lie far away.
    struct Avoidable {
        int lowestLevel = 0;
        std::vector<Ship*> ships;
        std::uint32_t asked = 0;
        std::uint64_t walkedIn = 0;  // the physics step, as `motion` counts them, in which it was last walked whole
        std::uint32_t walks = 0;     // in that motion
        bool searchable = false;
        // Only while searchable:
        std::vector<std::uint32_t> rankAt;  // by place; kNoRank for a ship below the level
        bool hasTree = false;
        BoxTree centres{BoxTree::Upkeep::Refit};  // filled once in rank order, so that its handles are the ranks
        // Only while `motion` is the index's:
        /// At least |half extents| + |velocity| of every ship; not a number if unknown.
        float farthest = 0.0f;
        AABB centreBounds = AABB::empty();  // holds every centre; only a guide to the search's worth
        std::vector<ReachBlock> reaches;    // by rank / kLanes, in lane rank % kLanes
        std::uint64_t motion = 0;           // the physics step whose poses and speeds the list holds, plus one
        std::uint64_t readyAside = 0;       // the round of plans aside for which it was last made ready
    };
    static constexpr std::uint32_t kNoRank = ~0u;
    /// findAvoidableNear() with plans aside: touches nothing shared but under the lock, in avoidableAside().
    std::span<Ship* const> findAvoidableNearAside(int lowestLevel, const vector3& centre, float reach,
                                                  const AABB* asked, float spread);
    /// The list of the level, made ready for searches from several threads at once.
    const Avoidable& avoidableAside(int lowestLevel);
    /// What the test reads of each ship kept for the searches, the tree planted once the list is asked often, and made
    /// ready for searches that only read it.
    void keepSearchable(Avoidable& list);
    /// The two ways of finding what findAvoidableNear() gives, into `out`, which has room for the list; each returns
    /// the end of what it wrote and changes nothing. A walk reads every ship; a search, which narrows to `asked`, reads
    /// what the list keeps, in a tree made ready.
    static Ship** walkAvoidable(const Avoidable& list, const vector3& centre, float reach, Ship** out);
    static Ship** searchAvoidable(const Avoidable& list, const vector3& centre, float reach, const AABB* asked,
                                  float spread, std::vector<std::uint64_t>& marks, Ship** out);
    void forgetAvoidable();
    /// Reads the avoidance levels of the ships again, once a ship has come.
    void readLevels();
    /// Takes the ship at `place` out of the lists, as the ship at `last` fills its place.
    void keepAvoidable(std::uint32_t place, std::uint32_t last);
    Avoidable& avoidable(int lowestLevel);
    /// Counts an ask of a list that is long enough to search: whether what the test reads of its ships is, or is
    /// worth being, kept for it.
    bool isWorthKeeping(Avoidable& list);
    void makeSearchable(Avoidable& list);
    /// Fills the list's tree and reads its ships again, so that what it keeps of them and the tree agree.
    void plantTree(Avoidable& list);
    void readAgain(Avoidable& list);
    /// Keeps the lists read since the last physics step right when a ship's pose or speed is set.
    void noteAvoidableChange(const Sob& ship, std::uint32_t place, bool moved);
    static constexpr int kNoneSearched = std::numeric_limits<int>::max();
    // A list made leaves the others where they are, as plans aside read them meanwhile.
    std::deque<Avoidable> m_avoidable;
    int m_lowestSearched = kNoneSearched;  // the lowest level of the searchable lists
    std::vector<Ship*> m_near;             // room for the answer of findAvoidableNear(), which it holds at its start
    bool m_plansAside = false;
    std::uint64_t m_plansAsideRound = 0;  // counts beginPlansAside()
    std::mutex m_plansAsideLock;          // over the lists while plans are aside
    std::uint64_t m_motion = 1;           // physics steps so far, plus one: a new list holds none
    std::uint32_t m_freshAvoidable = 0;   // lists read since the last physics step
    bool m_stale = true;
    std::uint64_t m_state = 1;

    std::vector<std::uint64_t> m_foundPlaces;  // one bit for each place in the list; clear between searches
    /// One bit for each place in the list, set for a ship that may be under attack: refresh() reads every ship's
    /// attackers, and from then on a ship that joins the list or is attacked is counted as attacked until the next.
    /// A ship whose attackers leave it keeps its bit until then, which costs a search only a look at the ship.
    static constexpr std::uint32_t kMarkBits = 64;
    std::vector<std::uint64_t> m_mayBeAttacked;
    void markMayBeAttacked(std::uint32_t place, bool attacked);
    /// What refresh() read of each ship, by place; kept for its room.
    struct Found {
        std::uint32_t owner = 0;
        AABB bounds = AABB::empty();
        bool attacked = false;
    };
    std::vector<Found> m_found;
};
