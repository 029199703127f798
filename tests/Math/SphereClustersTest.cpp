#include "Math/SphereClusters.h"

#include <gtest/gtest.h>

namespace {

using Clusters = std::vector<std::vector<std::size_t>>;

Clusters cluster(const std::vector<vector4>& spheres) {
    return clusterSpheres(spheres, {});
}

TEST(SphereClusters, OverlapsChainAndTouchingDoesNot) {
    EXPECT_EQ(cluster({}), Clusters{});
    EXPECT_EQ(cluster({{120, 0, 0, 10}, {100, 0, 0, 10}}), (Clusters{{1}, {0}}));
    // The first two are apart, and the third, which is swept last, joins them.
    EXPECT_EQ(cluster({{100, 12, 0, 10}, {101, -12, 0, 10}, {110, 0, 0, 10}, {900, 0, 0, 10}}),
              (Clusters{{1, 0, 2}, {3}}));
    // Two pairs form apart, and the sweep then meets an overlap between them: the pair it reached second follows the
    // other, each in its own order.
    EXPECT_EQ(cluster({{60, 250, 0, 100}, {240, 280, 0, 90}, {270, 220, 0, 80}, {210, 110, 0, 50}, {900, 0, 0, 10}}),
              (Clusters{{3, 2, 0, 1}, {4}}));
}

// Each sort starts afresh, whatever the sorts before it were: larger or smaller, with chains joined or not.
TEST(SphereClusters, ASortIsTheSameAfterOthers) {
    const std::vector<std::vector<vector4>> sets = {
        {{60, 250, 0, 100}, {240, 280, 0, 90}, {270, 220, 0, 80}, {210, 110, 0, 50}, {900, 0, 0, 10}},
        {{120, 0, 0, 10}, {100, 0, 0, 10}},
        {},
        {{100, 12, 0, 10}, {101, -12, 0, 10}, {110, 0, 0, 10}, {900, 0, 0, 10}, {905, 0, 0, 10}, {0, 0, 0, 1}},
        {{5, 0, 0, 1}},
    };
    std::vector<Clusters> alone;
    for (const auto& set : sets)
        alone.push_back(cluster(set));
    for (std::size_t i = sets.size(); i-- > 0;)
        EXPECT_EQ(cluster(sets[i]), alone[i]) << "set " << i;
}

}  // namespace
