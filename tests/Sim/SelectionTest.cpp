#include "Sim/Selection.h"

#include "Sim/RandomStream.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Volume.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include <sys/mman.h>

namespace {

/// An untracked selection never looks at its members, so for it any distinct addresses will do.
Sob* address(std::size_t number) {
    static std::uint64_t places[200000];
    return reinterpret_cast<Sob*>(&places[number]);
}

struct CountingObserver final : Selection::Observer {
    void sobAdded(Sob*) override { ++added; }
    void sobRemoved(Sob*) override {
        ++removed;
        if (leaves)
            leaves->removeObserver(this);
    }

    int added = 0;
    int removed = 0;
    Selection* leaves = nullptr;
};

/// Hears which selection each object leaves.
struct LeavingObserver final : Selection::Observer {
    void sobAdded(Sob*) override {}
    void sobRemoved(Sob* sob) override { heard->emplace_back(sob, number); }

    std::vector<std::pair<Sob*, int>>* heard = nullptr;
    int number = 0;
};

/// Selections numbered from 0, each with an observer that writes down the selection's number as an object leaves it,
/// once watch() has added it. The observers outlive the selections, which tell them when cleared.
struct WatchedSelections {
    explicit WatchedSelections(int count, std::uint32_t (*flagsOf)(int number)) : observers(count) {
        for (int number = 0; number < count; ++number) {
            observers[number].heard = &heard;
            observers[number].number = number;
            selections.push_back(std::make_unique<Selection>(flagsOf(number)));
        }
    }
    void watch(int number) { selections[number]->addObserver(&observers[number]); }
    /// Watches every selection but each `every`th from 0, which is cleared without anyone listening.
    void watchAllBut(int every) {
        for (int number = 0; number < int(selections.size()); ++number)
            if (number % every != 0)
                watch(number);
    }
    /// The numbers of the selections that `sob` was heard leaving, in that order.
    std::vector<int> leftBy(const Sob* sob) const {
        std::vector<int> order;
        for (const auto& [leaving, number] : heard)
            if (leaving == sob)
                order.push_back(number);
        return order;
    }

    std::vector<std::pair<Sob*, int>> heard;
    std::vector<LeavingObserver> observers;
    std::vector<std::unique_ptr<Selection>> selections;
};

/// Hears whether the refilled list still held each object as it left the observed one.
struct RefilledObserver final : Selection::Observer {
    explicit RefilledObserver(const Selection* refilled) : refilled(refilled) {}
    void sobAdded(Sob*) override {}
    void sobRemoved(Sob* sob) override { stillHeld[sob] = refilled->contains(sob); }

    const Selection* refilled = nullptr;
    std::map<Sob*, bool> stillHeld;
};

/// Kills `sob` for the game's next step to remove.
void kill(TestGame& game, Sob& sob) {
    sob.dieNow();
    game.universe().queueSobRemoval(sob);
}

/// `count` points added to the world, all at one place.
std::vector<Sob*> addPoints(int count, const char* name) {
    std::vector<Sob*> points;
    for (int i = 0; i < count; ++i)
        points.push_back(SobFactory::add(std::make_unique<Point>(name, vector3(1, 2, 3))));
    return points;
}

/// Takes the latest of `number`'s entries out of a list of the selections that hold an object, in the order that they
/// took it, once for each entry.
void leaveLatest(std::vector<int>& list, int number) {
    list.erase(std::prev(std::ranges::find(list.rbegin(), list.rend(), number).base()));
}

}  // namespace

// Each object's list of the selections that track it, kept as simply as can be: a membership joins at the end, and
// leaving takes the selection's latest entry. A dying object leaves them from the front.
TEST(Selection, ADyingObjectLeavesItsSelectionsInTheOrderThatItJoinedThem) {
    TestGame game;
    game.start();
    RandomStream random;
    constexpr int kSelections = 24;
    constexpr int kObjects = 3;
    for (int round = 0; round < 40; ++round) {
        WatchedSelections watched(kSelections, [](int number) { return number % 3 == 0 ? Selection::Ordered : 0u; });
        watched.watchAllBut(4);
        const auto& selections = watched.selections;
        const std::vector<Sob*> objects = addPoints(kObjects, "here");
        std::map<Sob*, std::vector<int>> expected;
        const auto leave = [&](Sob* sob, int number) { leaveLatest(expected[sob], number); };

        for (int step = 0; step < 600; ++step) {
            const int number = static_cast<int>(random.randRange(0, kSelections - 1));
            Selection& selection = *selections[number];
            Sob* sob = objects[random.randRange(0, kObjects - 1)];
            const bool tracked = !selection.hasFlag(Selection::Untracked);
            const std::uint32_t action = random.randRange(0, 99);
            if (action < 40) {
                if (tracked && !selection.contains(sob))
                    expected[sob].push_back(number);
                selection.add(sob);
            } else if (action < 48) {
                if (tracked)
                    expected[sob].push_back(number);
                selection.append(sob);
            } else if (action < 80) {
                if (tracked && selection.contains(sob))
                    leave(sob, number);
                selection.remove(sob);
            } else if (action < 90) {
                if (tracked)
                    for (Sob* member : selection)
                        leave(member, number);
                selection.clear();
            } else if (tracked) {
                for (Sob* member : selection)
                    leave(member, number);
                selection.setFlag(Selection::Untracked);
            } else {
                for (Sob* member : selection)
                    expected[member].push_back(number);
                selection.clearFlag(Selection::Untracked);
            }
        }

        watched.heard.clear();
        for (Sob* sob : objects)
            kill(game, *sob);
        game.step();
        for (Sob* sob : objects) {
            std::vector<int> order;
            for (std::vector<int>& list = expected[sob]; !list.empty(); leave(sob, order.back()))
                order.push_back(list.front());
            std::erase_if(order, [](int number) { return number % 4 == 0; });
            ASSERT_EQ(watched.leftBy(sob), order) << "round " << round;
        }
        for (const auto& selection : selections)
            if (!selection->hasFlag(Selection::Untracked))
                EXPECT_TRUE(selection->empty()) << "round " << round;
    }
}

// A target of a wide battle is held by hundreds of target lists, which let go of it in any order while others take
// it, so that its list is closed up many times over.
TEST(Selection, AnObjectInHundredsOfSelectionsLeavesThoseLeftInTheOrderThatItJoinedThem) {
    TestGame game;
    game.start();
    RandomStream random;
    constexpr int kSelections = 400;
    WatchedSelections watched(kSelections, [](int number) { return number % 2 == 0 ? Selection::Ordered : 0u; });
    for (int number = 0; number < kSelections; ++number)
        watched.watch(number);
    const auto& selections = watched.selections;
    Sob* target = SobFactory::add(std::make_unique<Point>("target", vector3(1, 2, 3)));
    Sob* other = SobFactory::add(std::make_unique<Point>("other", vector3(4, 5, 6)));
    const std::size_t heldByTheGame = target->getTrackingSelections().size();
    const std::size_t otherHeldByTheGame = other->getTrackingSelections().size();

    std::vector<int> joined;  // the selections that hold the target, in the order that they took it
    for (int round = 0; round < 3000; ++round) {
        const int number = static_cast<int>(random.randRange(0, kSelections - 1));
        Selection& selection = *selections[number];
        const auto place = std::ranges::find(joined, number);
        if (random.randRange(0, 99) < 55) {
            if (place == joined.end())
                joined.push_back(number);
            selection.add(other);  // each also holds another object, before or after the target
            selection.add(target);
        } else {
            ASSERT_EQ(selection.remove(target), place != joined.end()) << "round " << round;
            ASSERT_FALSE(selection.remove(target)) << "round " << round;  // a second release finds nothing
            if (place != joined.end())
                joined.erase(place);
        }
        ASSERT_EQ(target->getTrackingSelections().size(), heldByTheGame + joined.size()) << "round " << round;
    }
    ASSERT_GT(joined.size(), 100u);
    for (int number = 0; number < kSelections; ++number)
        EXPECT_EQ(target->getTrackingSelections().count(selections[number].get()), std::ranges::count(joined, number));

    const auto holdingOther =
        std::ranges::count_if(selections, [&](const auto& held) { return held->contains(other); });
    EXPECT_EQ(other->getTrackingSelections().size(), otherHeldByTheGame + static_cast<std::size_t>(holdingOther));

    watched.heard.clear();
    kill(game, *target);
    game.step();
    EXPECT_EQ(watched.leftBy(target), joined);
    for (const auto& selection : selections)
        EXPECT_FALSE(selection->contains(target));
}

// A move order lets go of every target list of an attack at once: the target's list keeps its gaps through the whole
// run of releases and is closed up by the next join, after which those that still hold it find their entries below.
TEST(Selection, AnObjectLetGoByMostOfItsSelectionsAtOnceStillLeavesTheRestInOrder) {
    TestGame game;
    game.start();
    RandomStream random;
    constexpr int kSelections = 300;
    WatchedSelections watched(kSelections, [](int) { return 0u; });
    const auto& selections = watched.selections;
    Sob* target = SobFactory::add(std::make_unique<Point>("target", vector3(1, 2, 3)));
    std::vector<int> joined;
    for (int number = 0; number < kSelections; ++number) {
        selections[number]->add(target);
        joined.push_back(number);
    }
    const std::size_t heldByTheGame = target->getTrackingSelections().size() - joined.size();

    for (int wave = 0; wave < 4; ++wave) {
        // Nearly all let go, in any order, without a join between: cleared, as a replaced command's lists are.
        for (std::size_t left = joined.size(); left > joined.size() / 10 + 1; --left) {
            const auto place = joined.begin() + random.randRange(0, static_cast<std::uint32_t>(joined.size() - 1));
            selections[*place]->clear();
            joined.erase(place);
        }
        ASSERT_EQ(target->getTrackingSelections().size(), heldByTheGame + joined.size()) << "wave " << wave;
        // Then others take it again, and some of those that held it let go of it once more.
        for (int number = 0; number < kSelections; ++number)
            if (std::ranges::find(joined, number) == joined.end() && random.randRange(0, 1) == 0) {
                selections[number]->add(target);
                joined.push_back(number);
            }
        for (int release = 0; release < 10; ++release) {
            const auto place = joined.begin() + random.randRange(0, static_cast<std::uint32_t>(joined.size() - 1));
            ASSERT_TRUE(selections[*place]->remove(target)) << "wave " << wave;
            joined.erase(place);
        }
        ASSERT_EQ(target->getTrackingSelections().size(), heldByTheGame + joined.size()) << "wave " << wave;
    }

    for (int number : joined)
        watched.watch(number);
    kill(game, *target);
    game.step();
    EXPECT_EQ(watched.leftBy(target), joined);
}

// A battle's step retires hundreds of shots and ships together, each held by several selections, some of them long
// and indexed, some holding an object twice, and asks memory ahead for those to come: every object still leaves its
// selections in the order that it joined them, one object after another in the order that they were queued.
TEST(Selection, ObjectsLeavingTogetherEachLeaveTheirSelectionsInOrder) {
    TestGame game;
    game.start();
    RandomStream random;
    constexpr int kSelections = 40;
    constexpr int kObjects = 100;  // more than a small battle's step retires
    WatchedSelections watched(kSelections, [](int number) { return number % 5 == 0 ? Selection::Ordered : 0u; });
    watched.watchAllBut(7);
    const auto& selections = watched.selections;
    const std::vector<Sob*> objects = addPoints(kObjects, "shot");

    std::map<Sob*, std::vector<int>> joined;  // in the order that each took the object, once for each entry
    const auto leave = [&](Sob* sob, int number) { leaveLatest(joined[sob], number); };
    for (int round = 0; round < 10000; ++round) {
        const int number = static_cast<int>(random.randRange(0, kSelections - 1));
        Selection& selection = *selections[number];
        Sob* sob = objects[random.randRange(0, kObjects - 1)];
        std::vector<int>& list = joined[sob];
        const std::uint32_t action = random.randRange(0, 99);
        if (action < 60) {
            if (!selection.contains(sob))
                list.push_back(number);
            selection.add(sob);
        } else if (action < 63) {
            list.push_back(number);
            selection.append(sob);  // held twice
        } else if (selection.contains(sob)) {
            leave(sob, number);  // its latest entry there
            selection.remove(sob);
        }
    }
    // Searched often enough, the long ones build their index.
    for (int pass = 0; pass < 20; ++pass)
        for (const auto& selection : selections)
            for (const Sob* sob : objects)
                selection->contains(sob);
    ASSERT_GT(std::ranges::count_if(selections, [](const auto& held) { return held->size() > 32; }), 10);

    watched.heard.clear();
    std::vector<Sob*> queued = objects;
    std::ranges::shuffle(queued, std::mt19937(7));
    for (Sob* sob : queued)
        kill(game, *sob);
    game.step();
    std::vector<Sob*> leaving;  // each object once, in the order that they were heard leaving
    for (const auto& [sob, number] : watched.heard)
        if (leaving.empty() || leaving.back() != sob)
            leaving.push_back(sob);
    EXPECT_EQ(leaving, queued);
    for (Sob* sob : objects) {
        // The earliest selection that holds it, which lets go of its latest entry, then the earliest again.
        std::vector<int> order;
        while (!joined[sob].empty()) {
            order.push_back(joined[sob].front());
            leave(sob, order.back());
        }
        std::erase_if(order, [](int number) { return number % 7 == 0; });
        EXPECT_EQ(watched.leftBy(sob), order);
    }
    for (const auto& selection : selections)
        EXPECT_TRUE(selection->empty());
    // Deleting them frees their ids and tells the view, in the order that they have always gone: each leaves the
    // list, whose last member takes its place, so that after the first they go from the back.
    const std::vector<Sob*> retired = game.universe().getZombieList().snapshot();
    ASSERT_GE(retired.size(), queued.size());
    std::vector<const Sob*> deletionOrder(retired.begin(), retired.begin() + 1);
    deletionOrder.insert(deletionOrder.end(), retired.rbegin(), retired.rend() - 1);
    EventLog deleted(&GameEvent_SobDeleted::sob);
    game.step();
    EXPECT_EQ(deleted.values, deletionOrder);
    EXPECT_LT(game.universe().getZombieList().size(), retired.size());
}

// A target list let go of whole, of any length, and whether or not its members' lists have been closed up since it
// took them: every member leaves it, and only it, and still leaves the others in the order that it joined them.
TEST(Selection, ClearingLetsGoOfEveryMemberWhateverTheLength) {
    TestGame game;
    game.start();
    for (const bool closedUpSince : {false, true}) {
        for (const std::size_t length : {1u, 3u, 4u, 5u, 8u, 9u, 12u, 16u, 17u, 33u, 70u}) {
            SCOPED_TRACE(testing::Message() << "length " << length << (closedUpSince ? ", closed up" : ""));
            WatchedSelections watched(3, [](int) { return 0u; });
            Selection& before = *watched.selections[0];
            Selection& cleared = *watched.selections[1];
            Selection& after = *watched.selections[2];
            std::vector<Sob*> members;
            for (std::size_t i = 0; i < length; ++i)
                members.push_back(SobFactory::add(std::make_unique<Point>("member", vector3(1, 2, 3))));
            for (Sob* sob : members)
                before.add(sob);
            // Held for a while by many that joined before it, whose leaving has the next join close up the members'
            // lists, moving its entries down.
            std::vector<std::unique_ptr<Selection>> passing;
            for (int i = 0; closedUpSince && i < 40; ++i) {
                passing.push_back(std::make_unique<Selection>());
                passing.back()->appendSelection(before);
            }
            for (auto sob = members.rbegin(); sob != members.rend(); ++sob)
                cleared.add(*sob);
            passing.clear();
            for (Sob* sob : members)
                after.add(sob);
            ASSERT_EQ(cleared.size(), length);

            cleared.clear();
            for (Sob* sob : members)
                EXPECT_EQ(sob->getTrackingSelections().count(&cleared), 0u);
            EXPECT_TRUE(cleared.empty());

            watched.watch(0);
            watched.watch(2);
            for (Sob* sob : members)
                kill(game, *sob);
            game.step();
            for (Sob* sob : members)
                EXPECT_EQ(watched.leftBy(sob), (std::vector<int>{0, 2}));
            EXPECT_TRUE(before.empty());
            EXPECT_TRUE(after.empty());
        }
    }
}

// A tracking list only ever compares the holders of its entries and reads whose they are, so made-up selections will
// do, and the holders can be placed so that their addresses look alike: many share the low half of their address and
// differ only in the high half. Each holds the object once; entries are taken at random, by a ticket that closing up
// has often made stale, and more join in between. The list must always take the selection's own entry, and keep the
// rest in the order that they joined.
TEST(TrackingList, FindsAMovedEntryAmongSelectionsWhoseAddressesLookAlike) {
    RandomStream random;
    // A high half for each eight holders, in a stretch of addresses of which only the pages holding them are mapped.
    constexpr std::size_t kHighHalves = 800;
    constexpr std::size_t kPage = 4096;
    static_assert(8 * sizeof(TrackingList::Holder) <= kPage);
    void* const stretch =
        mmap(nullptr, kHighHalves << 32, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(stretch, MAP_FAILED);
    const auto madeUp = [&](std::uint64_t number) {
        // Eight low halves only, each shared by many selections.
        char* const page = static_cast<char*>(stretch) + ((number / 8) << 32) + kPage;
        EXPECT_LT(number / 8, kHighHalves);
        EXPECT_EQ(mprotect(page, kPage, PROT_READ | PROT_WRITE), 0);
        auto* const selection = reinterpret_cast<Selection*>(std::uintptr_t{16} * (number + 1));
        return ::new (page + (number % 8) * sizeof(TrackingList::Holder)) TrackingList::Holder{selection};
    };
    for (const std::uint32_t joinShare : {55u, 70u, 85u}) {
        SCOPED_TRACE(testing::Message() << "joins " << joinShare << "%");
        TrackingList list;
        std::vector<std::pair<TrackingList::Holder*, TrackingList::Ticket>> held;  // in the order that they joined
        std::uint64_t next = 0;
        for (int step = 0; step < 6000; ++step) {
            if (held.empty() || random.randRange(0, 99) < joinShare) {
                TrackingList::Holder* holder = madeUp(next++);
                held.emplace_back(holder, list.add(holder));
            } else {
                const auto place = held.begin() + random.randRange(0, static_cast<std::uint32_t>(held.size() - 1));
                list.remove(place->first, place->second);
                ASSERT_EQ(list.count(place->first->selection), 0u) << "step " << step;
                held.erase(place);
            }
            ASSERT_EQ(list.size(), held.size()) << "step " << step;
        }
        ASSERT_GT(held.size(), 20u);
        for (const auto& [holder, ticket] : held) {
            ASSERT_EQ(list.front(), holder->selection);
            list.removeLatestOf(holder);
        }
        EXPECT_TRUE(list.empty());
        held.clear();

        // Emptied by tickets in any order, the last entry taken wherever it was, the list starts afresh.
        for (int i = 0; i < 40; ++i) {
            TrackingList::Holder* holder = madeUp(next++);
            held.emplace_back(holder, list.add(holder));
        }
        while (!held.empty()) {
            const auto place = held.begin() + random.randRange(0, static_cast<std::uint32_t>(held.size() - 1));
            list.remove(place->first, place->second);
            held.erase(place);
        }
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.front(), nullptr);
        TrackingList::Holder* fresh = madeUp(next++);
        list.add(fresh);
        EXPECT_EQ(list.front(), fresh->selection);
        EXPECT_EQ(list.size(), 1u);
        list.removeLatestOf(fresh);
    }
    munmap(stretch, kHighHalves << 32);
}

// Long target lists are let go of whole and taken up again, over and over, while others hold the same objects: their
// members' lists fill with entries that count for nobody, which they drop as they close up or as their object dies.
// Whatever is left behind, each object counts each selection that holds it once and leaves them in the order that it
// joined them.
// Entries let go of are dropped as a list closes up, so a list that goes on taking new entries stays bounded.
TEST(TrackingList, EntriesLetGoOfAreDroppedAsTheListClosesUp) {
    TrackingList list;
    auto* letGo = new TrackingList::Holder{nullptr};
    constexpr std::size_t kLeftBehind = 8;
    for (std::size_t i = 0; i < kLeftBehind; ++i)
        list.add(letGo);
    letGo->lingering = kLeftBehind + 1;  // one more than this list holds, so that it outlives the list's dropping
    std::vector<std::unique_ptr<TrackingList::Holder>> live;
    auto* const made = reinterpret_cast<Selection*>(std::uintptr_t{0x1000});
    for (int i = 0; i < 200; ++i) {
        live.push_back(std::make_unique<TrackingList::Holder>(TrackingList::Holder{made}));
        const TrackingList::Ticket ticket = list.add(live.back().get());
        list.remove(live.back().get(), ticket);  // leaves a gap at the end, trimmed at once
        list.add(live.back().get());
    }
    EXPECT_EQ(list.size(), live.size());
    EXPECT_EQ(letGo->lingering, 1u) << "entries let go of stay in a list that has grown many times over";
    for (const auto& holder : live)
        list.removeLatestOf(holder.get());
    EXPECT_TRUE(list.empty());
    delete letGo;
}

// An object that stays in the same selections while others take it up and let it go, as a ship does in the target
// lists of the attacks on it, keeps no more of their entries than half of those that count, and a few.
TEST(TrackingList, AListThatKeepsItsEntriesHoldsFewOfThoseLetGoOf) {
    constexpr std::size_t kCounting = 200;
    constexpr std::size_t kMostLeftBehind = kCounting / 2 + 17;
    std::vector<std::unique_ptr<TrackingList::Holder>> holders;  // outlive the list
    const auto makeHolder = [&](std::uintptr_t selection) {
        holders.push_back(std::make_unique<TrackingList::Holder>(
            TrackingList::Holder{reinterpret_cast<Selection*>(selection * alignof(Selection))}));
        return holders.back().get();
    };
    TrackingList list;
    for (std::uintptr_t number = 1; number <= kCounting; ++number)
        list.add(makeHolder(number));
    const Selection* const first = list.front();
    std::vector<TrackingList::Holder*> letGo;
    std::size_t mostLeftBehind = 0;
    for (std::uintptr_t number = kCounting + 1; number <= 20 * kCounting; ++number) {
        TrackingList::Holder* holder = makeHolder(number);
        list.add(holder);
        holder->selection = nullptr;
        holder->lingering = 2;  // one more than this list holds, so that the list's dropping leaves it to us
        letGo.push_back(holder);
        const auto leftBehind = static_cast<std::size_t>(
            std::ranges::count_if(letGo, [](const TrackingList::Holder* held) { return held->lingering == 2; }));
        mostLeftBehind = std::max(mostLeftBehind, leftBehind);
    }
    EXPECT_LE(mostLeftBehind, kMostLeftBehind);
    EXPECT_EQ(list.size(), kCounting);
    EXPECT_EQ(list.front(), first);
}

TEST(Selection, ObjectsOfLongListsLetGoOfOverAndOverLeaveTheRestInOrder) {
    TestGame game;
    game.start();
    RandomStream random;
    constexpr int kSelections = 12;
    WatchedSelections watched(kSelections, [](int number) { return number % 3 == 0 ? Selection::Ordered : 0u; });
    const auto& selections = watched.selections;
    std::vector<Sob*> members;
    for (int i = 0; i < 40; ++i)
        members.push_back(SobFactory::add(std::make_unique<Point>("member", vector3(1, 2, 3))));
    std::vector<std::vector<int>> joined(members.size());  // for each member, the selections that hold it, in order
    const auto leave = [&](int number) {
        for (auto& holders : joined)
            std::erase(holders, number);
    };
    for (int round = 0; round < 300; ++round) {
        const int number = static_cast<int>(random.randRange(0, kSelections - 1));
        Selection& selection = *selections[number];
        const std::uint32_t action = random.randRange(0, 9);
        if (action < 4) {
            // Cleared whole, long or short, then taken up again, some members twice.
            selection.clear();
            leave(number);
            const std::size_t length = random.randRange(1, static_cast<std::uint32_t>(members.size()));
            for (std::size_t i = 0; i < length; ++i) {
                const std::size_t member = random.randRange(0, static_cast<std::uint32_t>(members.size() - 1));
                if (action == 0 && !selection.empty())
                    selection.append(selection.back());  // a member held twice is still left once
                if (selection.contains(members[member]))
                    continue;
                selection.add(members[member]);
                joined[member].push_back(number);
            }
        } else if (action < 8) {
            const std::size_t member = random.randRange(0, static_cast<std::uint32_t>(members.size() - 1));
            // A member held twice keeps its earlier place.
            if (selection.remove(members[member]) && !selection.contains(members[member]))
                std::erase(joined[member], number);
        } else {
            selection.clear();
            leave(number);
        }
        for (std::size_t member = 0; member < members.size(); ++member)
            for (int other = 0; other < kSelections; ++other)
                ASSERT_EQ(members[member]->getTrackingSelections().count(selections[other].get()),
                          static_cast<std::size_t>(std::ranges::count(selections[other]->snapshot(), members[member])))
                    << "round " << round;
    }

    for (int number = 0; number < kSelections; ++number)
        watched.watch(number);
    for (Sob* sob : members)
        kill(game, *sob);
    game.step();
    for (std::size_t member = 0; member < members.size(); ++member) {
        std::vector<int> left = watched.leftBy(members[member]);
        left.erase(std::unique(left.begin(), left.end()), left.end());  // each place of a member held twice
        EXPECT_EQ(left, joined[member]) << "member " << member;
    }
    for (const auto& selection : selections)
        EXPECT_TRUE(selection->empty());
}

TEST(Selection, BehavesAsAPlainListWhateverItsLength) {
    for (const bool ordered : {false, true}) {
        Selection selection(Selection::Untracked | (ordered ? Selection::Ordered : 0u));
        std::vector<Sob*> plain;
        RandomStream random;
        for (int step = 0; step < 20000; ++step) {
            Sob* sob = address(random.randRange(0, 150));
            const auto found = std::ranges::find(plain, sob);
            const bool member = found != plain.end();
            ASSERT_EQ(selection.contains(sob), member);
            const std::uint32_t action = random.randRange(0, 1000);
            if (action == 0) {
                selection.clear();
                plain.clear();
            } else if (action < 50) {
                selection.append(sob);
                plain.push_back(sob);
            } else if (action < 550) {
                const auto place = static_cast<std::ptrdiff_t>(action % (plain.size() + 1));
                selection.insertAt(selection.begin() + place, sob);
                if (!member)
                    plain.insert(plain.begin() + place, sob);
            } else {
                ASSERT_EQ(selection.remove(sob), member);
                if (member && !ordered)
                    std::swap(*found, plain.back());
                if (member)
                    plain.erase(ordered ? found : plain.end() - 1);
            }
            ASSERT_EQ(selection.snapshot(), plain) << "step " << step;
        }
    }
}

// A long selection holding some members twice, asked in bursts of every length between its changes: once, as a dying
// member asks each selection that holds it, or often enough to be worth indexing. Wherever it is asked it answers as a
// plain search of its list would, the earliest of two equal members included, also among members whose addresses look
// alike: made up to share eight low halves and differ in the high half, as the search passes over members by the low
// half alone.
TEST(Selection, FindsWhatAPlainSearchFindsHoweverOftenAsked) {
    const auto lookingAlike = [](std::size_t number) {
        return reinterpret_cast<Sob*>((std::uintptr_t{number / 8 + 1} << 32) | std::uintptr_t{number % 8 + 1} * 16);
    };
    for (const bool alike : {false, true}) {
        for (const bool ordered : {false, true}) {
            for (const int burst : {1, 2, 5, 40}) {
                SCOPED_TRACE(testing::Message() << (ordered ? "ordered" : "unordered") << ", bursts of " << burst
                                                << (alike ? ", looking alike" : ""));
                const auto member = [&](std::size_t number) { return alike ? lookingAlike(number) : address(number); };
                Selection selection(Selection::Untracked | (ordered ? Selection::Ordered : 0u));
                std::vector<Sob*> plain;
                RandomStream random;
                const auto check = [&](Sob* sob) {
                    const auto expected = std::ranges::find(plain, sob) - plain.begin();
                    ASSERT_EQ(selection.find(sob) - selection.begin(), expected);
                    ASSERT_EQ(selection.contains(sob), expected != static_cast<std::ptrdiff_t>(plain.size()));
                };
                for (int change = 0; change < 1500; ++change) {
                    Sob* sob = member(random.randRange(0, 90));
                    const std::uint32_t action = random.randRange(0, 99);
                    if (action == 0) {
                        selection.clear();
                        plain.clear();
                    } else if (action < 30) {
                        selection.append(sob);  // a member that may already be here
                        plain.push_back(sob);
                    } else if (action < 60) {
                        const auto place = static_cast<std::ptrdiff_t>(random.randRange(0, plain.size()));
                        if (std::ranges::find(plain, sob) == plain.end())
                            plain.insert(plain.begin() + place, sob);
                        selection.insertAt(selection.begin() + place, sob);
                    } else if (!plain.empty()) {
                        const auto place = random.randRange(0, static_cast<std::uint32_t>(plain.size() - 1));
                        selection.erase(selection.begin() + place);
                        if (!ordered)
                            plain[place] = plain.back();
                        plain.erase(ordered ? plain.begin() + place : plain.end() - 1);
                    }
                    ASSERT_EQ(selection.snapshot(), plain) << "change " << change;
                    for (int ask = 0; ask < burst; ++ask)
                        ASSERT_NO_FATAL_FAILURE(check(member(random.randRange(0, 90)))) << "change " << change;
                }
            }
        }
    }
}

// Once a long selection has been searched it knows whether an appended member is already there, however few searches
// it has had, so its entries in the member's list are let go of as in the first test: the latest first.
TEST(Selection, ALongSelectionSearchedOnceKnowsOfAMemberAppendedTwice) {
    TestGame game;
    game.start();
    for (const int searches : {1, 2, 100}) {
        SCOPED_TRACE(testing::Message() << searches << " searches");
        WatchedSelections watched(2, [](int) { return 0u; });
        Selection& twice = *watched.selections[0];
        Selection& other = *watched.selections[1];
        Sob* member = SobFactory::add(std::make_unique<Point>("member", vector3(1, 2, 3)));
        std::vector<Sob*> rest;
        for (int i = 0; i < 40; ++i) {
            rest.push_back(SobFactory::add(std::make_unique<Point>("rest", vector3(1, 2, 3))));
            twice.append(rest.back());
        }
        twice.append(member);
        for (int i = 0; i < searches; ++i)
            ASSERT_TRUE(twice.contains(rest[static_cast<std::size_t>(i) % rest.size()]));
        other.add(member);
        twice.append(member);  // here twice now, after the other took it
        ASSERT_TRUE(twice.remove(member));
        ASSERT_TRUE(twice.contains(member));

        watched.watch(0);
        watched.watch(1);
        kill(game, *member);
        game.step();
        EXPECT_EQ(watched.leftBy(member), (std::vector<int>{0, 1}));
        for (Sob* sob : rest)
            kill(game, *sob);
        game.step();
        EXPECT_TRUE(twice.empty());
    }
}

TEST(Selection, FilterVisitsEveryMemberOnceAndHugeOnesStayQuick) {
    constexpr std::size_t kCount = 200000;  // minutes, if searches were linear
    Selection selection(Selection::Untracked);
    for (std::size_t i = 0; i < kCount; ++i)
        selection.add(address(i));
    std::size_t visits = 0;
    selection.removeIf([&](const Sob*) { return ++visits % 2 == 0; });
    EXPECT_EQ(visits, kCount);
    EXPECT_EQ(selection.size(), kCount / 2);
    selection.removeSelection(selection);
    EXPECT_TRUE(selection.empty());
}

TEST(Selection, ComparesAsASet) {
    const auto of = [](std::initializer_list<std::size_t> numbers) {
        auto selection = std::make_unique<Selection>(Selection::Untracked);
        for (const std::size_t number : numbers)
            selection->add(address(number));
        return selection;
    };
    EXPECT_TRUE(of({1, 2})->equals(*of({2, 1})));
    EXPECT_TRUE(of({})->equals(*of({})));
    EXPECT_FALSE(of({1, 2})->equals(*of({1, 3})));
    EXPECT_FALSE(of({1, 2})->containsAllOf(*of({})));
    EXPECT_TRUE(of({1, 2})->intersects(*of({3, 2})));
    EXPECT_EQ(of({2, 1})->findBest([](Sob*, Sob*) { return false; }), address(2));
}

TEST(Selection, UntrackedTellsOfRemovalsOnlyAndAnObserverMayLeave) {
    CountingObserver first, second;
    Selection selection(Selection::Untracked);
    first.leaves = &selection;
    selection.addObserver(&first);
    selection.addObserver(&second);
    selection.add(address(0));
    selection.add(address(1));
    selection.clear();
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(first.removed, 1);
    EXPECT_EQ(second.removed, 2);
}

// A scan refills its list with what it finds, mostly what it found last time. The list must come out as clearing it and
// appending the finds would leave it, whatever the lengths and flags. A member that stays keeps its entry, so that
// dying it leaves the list before those that took it since; one that leaves is dropped from its tracking list; and a
// member that dies later, whether it stayed, joined or had left, leaves the refilled list as it leaves the plain one.
// Finds that repeat one are stored the long way.
TEST(Selection, ARefillEndsAsClearingAndAppendingWouldAndKeepsTheEntriesOfThoseThatStay) {
    TestGame game;
    game.start();
    const auto span = [](std::size_t from, std::size_t to) {
        std::vector<std::size_t> numbers;
        for (std::size_t number = from; number < to; ++number)
            numbers.push_back(number);
        return numbers;
    };
    std::vector<std::size_t> reversed = span(0, 40);
    std::ranges::reverse(reversed);
    struct Case {
        const char* what;
        std::vector<std::size_t> before, found;
    };
    const Case cases[] = {
        {"the same, long", span(0, 40), span(0, 40)},
        {"the same, short", {4, 1, 7}, {4, 1, 7}},
        {"the same in another order", span(0, 40), reversed},
        {"some leave, some join", span(0, 40), span(6, 46)},
        {"a few swapped about, short", {1, 2, 3, 4, 5}, {5, 2, 9, 4}},
        {"none stays", span(0, 20), span(20, 40)},
        {"all leave", span(0, 20), {}},
        {"from empty", {}, span(0, 20)},
        {"one found twice", span(0, 20), {3, 30, 3, 4}},
    };
    // A refill planned ahead is made as one made at once; a plan made before the list changed is not used.
    enum class Refill { AtOnce, PlannedAhead, PlannedBeforeAChange };
    const auto withEachRefill = [](const auto& cases) {
        std::vector<std::pair<const Case&, Refill>> each;
        for (const Case& test : cases)
            for (const Refill refill : {Refill::AtOnce, Refill::PlannedAhead, Refill::PlannedBeforeAChange})
                each.emplace_back(test, refill);
        return each;
    };
    for (const std::uint32_t flags : {0u, std::uint32_t{Selection::Ordered}, std::uint32_t{Selection::Untracked}}) {
        for (const auto& [test, refill] : withEachRefill(cases)) {
            SCOPED_TRACE(testing::Message() << test.what << ", flags " << flags << ", refill " << int(refill));
            std::vector<Sob*> sobs;
            for (int i = 0; i < 50; ++i)
                sobs.push_back(SobFactory::add(std::make_unique<Point>("member", vector3(1, 2, 3))));
            Selection refilled(flags);
            Selection plain(flags);
            Selection later;  // takes the members after both
            for (const std::size_t number : test.before)
                refilled.add(sobs[number]);
            plain.appendSelection(refilled);
            later.appendSelection(refilled);
            Selection found(Selection::Untracked);
            for (const std::size_t number : test.found)
                found.append(sobs[number]);

            if (refill == Refill::AtOnce) {
                refilled.replaceWith(found);
            } else {
                const Selection::Refill plan = refilled.planReplacement(found);
                if (refill == Refill::PlannedBeforeAChange)  // every member moves up a place
                    refilled.insertNewAt(refilled.begin(), sobs[49]);
                refilled.replaceWith(found, plan);
            }
            plain.clear();
            plain.appendSelection(found);
            EXPECT_EQ(refilled.snapshot(), plain.snapshot());
            const bool tracked = (flags & Selection::Untracked) == 0;
            std::vector<std::size_t> distinct = test.found;
            std::ranges::sort(distinct);
            const bool findsEachOnce = std::ranges::adjacent_find(distinct) == distinct.end();
            for (Sob* sob : sobs) {
                const auto count = static_cast<std::size_t>(std::ranges::count(refilled, sob));
                EXPECT_EQ(sob->getTrackingSelections().count(&refilled), tracked ? count : 0u);
            }

            // One that stayed, one that joined, one that left, as far as the case has them.
            std::vector<std::size_t> dying;
            for (const std::size_t number : {3u, 30u, 45u, 0u, 19u})
                if (std::ranges::count(test.before, number) + std::ranges::count(test.found, number) > 0)
                    dying.push_back(number);
            // As a member that stayed leaves `later`, it has left the refilled list already.
            RefilledObserver refilledFirst{&refilled};
            later.addObserver(&refilledFirst);
            for (const std::size_t number : dying)
                kill(game, *sobs[number]);
            game.step();
            later.removeObserver(&refilledFirst);
            for (const std::size_t number : dying)
                if (tracked && findsEachOnce && std::ranges::count(test.before, number) > 0 &&
                    std::ranges::count(test.found, number) > 0)
                    EXPECT_EQ(refilledFirst.stillHeld[sobs[number]], false) << "member " << number;
            EXPECT_EQ(refilled.snapshot(), plain.snapshot());
            for (const std::size_t number : dying) {
                const bool found = std::ranges::count(test.found, number) > 0;  // an untracked list keeps the dead
                EXPECT_EQ(plain.contains(sobs[number]), !tracked && found);
                EXPECT_FALSE(later.contains(sobs[number]));
            }
        }
    }
}

// Those who listen hear a refill as the clearing and appending that it stands for.
TEST(Selection, AnObservedRefillTellsOfEveryRemovalAndAddition) {
    Selection refilled;
    Selection untracked(Selection::Untracked);
    CountingObserver heard, heardUntracked;
    refilled.addObserver(&heard);
    untracked.addObserver(&heardUntracked);
    TestGame game;
    game.start();
    std::vector<Sob*> sobs;
    for (int i = 0; i < 30; ++i)
        sobs.push_back(SobFactory::add(std::make_unique<Point>("member", vector3(1, 2, 3))));
    Selection found(Selection::Untracked);
    for (int i = 0; i < 20; ++i) {
        refilled.add(sobs[i]);
        untracked.add(sobs[i]);
        found.append(sobs[i + 10]);
    }
    refilled.replaceWith(found);
    untracked.replaceWith(found);
    EXPECT_EQ(refilled.snapshot(), found.snapshot());
    EXPECT_EQ(untracked.snapshot(), found.snapshot());
    EXPECT_EQ(heard.removed, 20);
    EXPECT_EQ(heard.added, 40);
    EXPECT_EQ(heardUntracked.removed, 20);
    EXPECT_EQ(heardUntracked.added, 0);
    refilled.removeObserver(&heard);
    untracked.removeObserver(&heardUntracked);
}
