// Missiles and mines are heard as they set off, from where they set off.
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Sim/ViewEvents.h"
#include "Sound/Engine/SoundEngine.h"
#include "Sound/SoundEventHandler.h"
#include "Sound/SoundManager.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/FiringRange.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace {

/// A firing range that is heard from the gunship, through the game's own sound manager and sound events.
class LaunchSoundTest : public testing::Test {
protected:
    void start(const TestWeapon& weapon) {
        setenv("ALSOFT_DRIVERS", "null", 0);
        game.start(weapon);
        ASSERT_TRUE(SoundManager::instance() && SoundManager::instance()->hasDevice());
        ASSERT_TRUE(SoundEventHandler::instance());
        SoundManager::instance()->setListener({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    }

    /// The samples that the effect voices play.
    static std::vector<std::string> heard() {
        const SoundEngine& engine = *SoundManager::instance()->engine();
        std::vector<std::string> samples;
        for (SoundChannel channel : engine.channelsOf(SoundKind::Effect))
            samples.push_back(engine.sampleOf(channel));
        return samples;
    }

    FiringRange game;
};

TestWeapon launcherOf(const char* missile) {
    return {.mount = "Gimble", .shot = "Missile", .look = missile, .speed = 200, .range = 4000};
}

}  // namespace

TEST_F(LaunchSoundTest, AMissileIsHeardAsItLeavesItsRackAndAClusterOnlyOnce) {
    start(launcherOf("Missile_Cluster"));
    EventLog launches(&GameEvent_MissileLaunched::missile);
    Ship& hulk = game.hulk(3000);
    game.fireAt(hulk);
    ASSERT_EQ(launches.values.size(), 1u);
    EXPECT_FALSE(launches.values[0]->isMine());
    EXPECT_THAT(heard(), testing::Contains("data:sound/sfx/missile_launch.ogg"));
    ASSERT_TRUE(game.runUntil([&] { return game.count(SobType::Missile) == 4; }, 15s));
    EXPECT_EQ(launches.values.size(), 1u);  // its pieces are not launched anew
}

TEST_F(LaunchSoundTest, AMineIsHeardAsItIsDropped) {
    start({.shot = "Mine", .look = "Mine", .activation = "Dropped", .speed = 40});
    EventLog launches(&GameEvent_MissileLaunched::missile);
    std::vector<Sob*> mines;
    game.gunship().dropMines({0, 0, 900}, mines);
    ASSERT_EQ(mines.size(), 1u);
    ASSERT_EQ(launches.values.size(), 1u);
    EXPECT_TRUE(launches.values[0]->isMine());
    EXPECT_THAT(heard(), testing::Contains("data:sound/sfx/mine_drop.ogg"));
    EXPECT_THAT(heard(), testing::Not(testing::Contains("data:sound/sfx/missile_launch.ogg")));
}
