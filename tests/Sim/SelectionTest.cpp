#include "Sim/Selection.h"

#include "Sim/RandomStream.h"

#include <gtest/gtest.h>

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

}  // namespace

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
