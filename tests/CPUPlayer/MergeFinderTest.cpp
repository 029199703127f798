#include "CPUPlayer/Fleet/MergeFinder.h"

#include "Sim/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

float coordinate(RandomStream& random, float across) {
    return static_cast<float>(random.randRange(0, 1000000)) / 1000000.0f * across - across / 2.0f;
}

}  // namespace

// Groups merge as a fleet's do: each in the list's order looks for the first group it may join (one that may be
// joined, near enough, and not too large or worth too much for the two together), and one that joins leaves the list,
// the last taking its place. The finder must pick the partner that a walk over the list picks, every time.
TEST(MergeFinder, PicksThePartnerThatAWalkOverTheListPicks) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float across;  // m, the side of the square the places lie in
        MergeFinder::Limits limits;
        bool fewAsked;  // the searches ask a small share of what a walk would
    };
    const Case cases[] = {
        {"a wide battle", 60000.0f, {6000.0f * 6000.0f, 13, 300}, true},
        {"a crowd that fills its groups", 2000.0f, {6000.0f * 6000.0f, 13, 300}, true},
        {"places a float step beyond the distance", 60000.0f, {1000.0f * 1000.0f, 13, 300}, true},
        {"no distance", 20000.0f, {0.0f, 13, 300}, true},
        {"a distance that is not a number", 20000.0f, {kNan, 13, 300}, false},
        {"an infinite distance", 20000.0f, {kInfinity, 13, 300}, false},
        {"a negative distance", 20000.0f, {-1.0f, 13, 300}, false},
        {"counts that may add up below zero", 4000.0f, {6000.0f * 6000.0f, 40, 3000000000u}, false},
        {"sizes without bound", 4000.0f, {6000.0f * 6000.0f, ~0u, 300}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        RandomStream random;
        std::vector<MergeFinder::Group> groups(1500);
        std::vector<bool> looks(groups.size());  // one that does not look for a partner stays
        for (std::size_t number = 0; number < groups.size(); ++number) {
            MergeFinder::Group& group = groups[number];
            group.place = {coordinate(random, test.across), coordinate(random, 3000.0f),
                           coordinate(random, test.across)};
            group.size = random.randRange(0, 6);
            group.count = static_cast<std::int32_t>(random.randRange(0, 80)) - 10;
            group.mayBeJoined = random.randRange(0, 9) != 0;
            looks[number] = random.randRange(0, 2) != 0;
        }
        // Pairs at the very edge of the distance, on either side of it, along each axis.
        const float reach = std::sqrt(test.limits.reachSq);
        for (std::size_t i = 0; i < 60 && std::isfinite(reach); i += 2) {
            const std::size_t axis = i % 3;
            groups[i + 1].place = groups[i].place;
            groups[i + 1].place[axis] =
                std::nextafter(groups[i].place[axis] + reach, i % 4 == 0 ? kInfinity : -kInfinity);
        }
        groups[70].place.x = kNan;
        groups[71].place.z = kInfinity;
        groups[72].place = vector3::all(kInfinity);

        // The joiner's part of the test is the same for every partner, as in the fleet's.
        const auto accepts = [&](std::size_t joiner, std::size_t partner) {
            const MergeFinder::Group& a = groups[joiner];
            const MergeFinder::Group& b = groups[partner];
            return partner != joiner && b.mayBeJoined && a.size + b.size <= test.limits.mostSize &&
                   static_cast<std::uint32_t>(a.count + b.count) <= test.limits.mostCount &&
                   distanceSq(a.place, b.place) < test.limits.reachSq;
        };

        std::vector<std::uint32_t> list(groups.size());  // numbers by place
        for (std::uint32_t number = 0; number < list.size(); ++number)
            list[number] = number;
        MergeFinder finder(groups, test.limits);
        std::size_t merges = 0;
        std::size_t asked = 0;
        std::size_t walked = 0;
        for (std::uint32_t i = 0; i < list.size();) {
            const std::uint32_t joiner = list[i];
            if (!looks[joiner]) {
                ++i;
                continue;
            }
            std::optional<std::uint32_t> first;
            for (std::uint32_t place = 0; place < list.size() && !first; ++place, ++walked)
                if (accepts(joiner, list[place]))
                    first = place;
            std::optional<std::uint32_t> last;
            const std::optional<std::uint32_t> found = finder.findFirst(
                groups[joiner].place, groups[joiner].size, groups[joiner].count, [&](std::uint32_t place) {
                    EXPECT_LT(place, list.size());
                    EXPECT_TRUE(!last || *last < place) << "asked out of order";
                    last = place;
                    ++asked;
                    return accepts(joiner, list[place]);
                });
            ASSERT_EQ(found, first) << "group " << joiner << " at " << i;
            if (found) {
                MergeFinder::Group& partner = groups[list[*found]];
                partner.size += groups[joiner].size;
                partner.count += groups[joiner].count;
                finder.update(*found, partner.size, partner.count);
                list[i] = list.back();
                list.pop_back();
                finder.removeAt(i);
                ++merges;
            } else {
                ++i;
            }
        }
        if (test.limits.reachSq > 0.0f)
            EXPECT_GT(merges, 100u);
        if (test.fewAsked)
            EXPECT_LT(asked, walked / 4);
    }
}
