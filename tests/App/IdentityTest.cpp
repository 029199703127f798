/*
 * Checks that object ids are hashes of their names, the same whatever the case, that colliding
 * names are refused, and that a DirectX version comes from a report or else from a file's version.
 */
#include "App/DirectXVersion.h"
#include "Debug/Debug.h"
#include "Platform/DirectXReport.h"
#include "Sim/VkrIdentify.h"
#include "Support/Game/TestApp.h"

#include <gmock/gmock.h>

TEST(Identifiers, ComeFromTheNameAloneAndLeadBackToIt) {
    // The value fits multiplying by 31 and adding upper-case codes: 65 * 31 + 66 = 2081.
    EXPECT_EQ(VkrIdentify::hash("ab"), 2081u);
    EXPECT_EQ(VkrIdentify::hash(""), 1u);
    EXPECT_EQ(VkrIdentify::hash("\xFF"), 0xFFFFFFFFu);

    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    EXPECT_EQ(VkrIdentify::getSobId(""), VkrIdentify::kNoId);
    const VkrIdentify::Id scout = VkrIdentify::getSobId("Scout_A");
    EXPECT_EQ(VkrIdentify::registerSob("scout_a", nullptr), scout);
    EXPECT_EQ(VkrIdentify::getSobName(scout), "SCOUT_A");
    EXPECT_THROW(VkrIdentify::getResearchName(scout), FatalError);

    // Both names come to 2094, as 65 * 31 + 79 and 66 * 31 + 48, so registering B0 has to throw.
    EXPECT_EQ(VkrIdentify::getSobId("AO"), VkrIdentify::getSobId("B0"));
    EXPECT_THROW(VkrIdentify::registerSob("B0", nullptr), FatalError);
    EXPECT_TRUE(game.reports.contains("VkrIdentify: Error: Sob name (B0) collides with (AO)."));
}

TEST(DirectX, TheVersionComesFromDiagnosticsOrElseFromTheFiles) {
    EXPECT_EQ(getDirectXVersion(Plat::getDirectXReport()).packed(), 0x90003u);
    const auto fromFile = [](const char* file, std::uint64_t version) {
        return getDirectXVersion({{}, {{file, version}}}).text();
    };
    EXPECT_EQ(fromFile("d3d9.dll", 1), "9.0");
    EXPECT_EQ(fromFile("d3d8.dll", 0x0004'0008'0001'0385), "8.1a");
    EXPECT_EQ(fromFile("d3d8.dll", 0x0005'0000'0000'0000), "0.0");
    EXPECT_EQ(fromFile("ddraw.dll", 0x0004'0006'0000'01B4), "6.1");
}
