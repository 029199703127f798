#include "Sim/SharedSelection.h"

#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sob/Volume.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <set>

namespace {

void kill(TestGame& game, Sob& sob) {
    sob.dieNow();
    game.universe().queueSobRemoval(sob);
}

std::vector<Sob*> membersOf(const SharedSelection& holder) {
    return holder.get().snapshot();
}

}  // namespace

// Three holders of an attack's target list, each beside the plain copy that it stands for. The list they were handed
// keeps its order as members leave, the copies do not, so a shared list that took after its source would show.
TEST(SharedSelection, EachHolderSeesWhatItsOwnCopyWouldThroughDeathsAndChanges) {
    TestGame game;
    game.start();
    std::vector<Sob*> members;
    for (int i = 0; i < 40; ++i)  // long enough to be indexed
        members.push_back(SobFactory::add(std::make_unique<Point>("member", vector3(1, 2, 3))));
    std::set<std::size_t> dead;  // not to be looked at once the game has removed them
    std::vector<std::size_t> heldByTheGame(members.size());

    {
        Selection source(Selection::Ordered);
        for (Sob* sob : members)
            source.add(sob);
        SharedSelection first(source);
        SharedSelection second = first;
        SharedSelection third;
        third = second;
        std::vector<Selection> copies(3, source);
        const auto expectAsCopies = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(membersOf(first), copies[0].snapshot());
            EXPECT_EQ(membersOf(second), copies[1].snapshot());
            EXPECT_EQ(membersOf(third), copies[2].snapshot());
        };

        EXPECT_TRUE(first.isShared());
        EXPECT_EQ(&first.get(), &third.get());
        for (Sob* sob : members)
            EXPECT_EQ(sob->getTrackingSelections().count(&first.get()), 1u);  // one entry for all three
        expectAsCopies("handed over");

        for (const std::size_t dying : {0u, 17u, 39u})  // the first, one in the middle and the last
        {
            kill(game, *members[dying]);
            dead.insert(dying);
        }
        game.step();
        expectAsCopies("after deaths");
        EXPECT_NE(membersOf(first), source.snapshot());

        // A change is the changer's alone; one that leaves the members as they were keeps the list shared.
        const auto everyThird = [&](const Sob* sob) {
            return (std::ranges::find(members, sob) - members.begin()) % 3 == 0;
        };
        second.change([&](Selection& targets) { targets.removeIf(everyThird); });
        copies[1].removeIf(everyThird);
        third.change([](Selection& targets) { targets.keepIf([](const Sob*) { return true; }); });
        expectAsCopies("after one holder's change");
        EXPECT_NE(&second.get(), &first.get());
        EXPECT_EQ(&third.get(), &first.get());
        EXPECT_FALSE(second.isShared());

        // The same members in another order are a change too.
        const auto rotate = [](Selection& targets) {
            Sob* front = targets.front();
            targets.remove(front);
            targets.append(front);
        };
        third.change(rotate);
        rotate(copies[2]);
        expectAsCopies("after another holder's reordering");
        EXPECT_FALSE(first.isShared());

        for (const std::size_t dying : {1u, 3u, 38u})  // held by all three lists, by two of them, by all three
        {
            kill(game, *members[dying]);
            dead.insert(dying);
        }
        game.step();
        expectAsCopies("after deaths in lists of their own");
        for (std::size_t i = 0; i < members.size(); ++i)
            if (!dead.contains(i))
                EXPECT_EQ(members[i]->getTrackingSelections().count(&first.get()),
                          first.get().contains(members[i]) ? 1u : 0u);

        SharedSelection none;
        EXPECT_TRUE(none.empty());
        none.change([&](Selection& targets) { targets.add(members[5]); });
        EXPECT_EQ(membersOf(none), std::vector<Sob*>{members[5]});

        const std::vector<const Selection*> ours{&source,      &copies[0],    &copies[1],   &copies[2],
                                                 &first.get(), &second.get(), &third.get(), &none.get()};
        for (std::size_t i = 0; i < members.size(); ++i)
            if (!dead.contains(i))
                heldByTheGame[i] = members[i]->getTrackingSelections().size() -
                                   static_cast<std::size_t>(std::ranges::count_if(
                                       ours, [&](const Selection* held) { return held->contains(members[i]); }));
    }
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!dead.contains(i))
            EXPECT_EQ(members[i]->getTrackingSelections().size(), heldByTheGame[i]) << "member " << i;
}
