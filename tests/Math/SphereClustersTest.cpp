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
}

}  // namespace
