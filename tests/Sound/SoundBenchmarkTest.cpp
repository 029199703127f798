// The cost of sound in a large battle, for bench/sound.sh: each frame asks for 200 positioned effects at once while
// 100 engines move, and the sound manager's own time for that frame is measured.
#include "Sound/Engine/SoundEngine.h"
#include "Sound/SoundManager.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// Times each frame from moving the listener to the end of update(), then sorts the 300 costs and
// holds only their median to the limit. One sound close to the listener is followed as well, so
// that the time cannot be met by dropping the sound that matters most.
TEST(SoundBenchmark, TwoHundredPositionedSoundsAFrameCostUnderAMillisecond) {
    TempFolder files;
    files.mount("data", builtDataFolder(), 100);
    // The last argument 0 keeps a driver already set in the environment; it has to be set before
    // startup() opens the device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    ASSERT_TRUE(SoundManager::startup("."));
    SoundManager& sound = *SoundManager::instance();
    ASSERT_TRUE(sound.hasDevice());
    const PatchHandle shot("data:sound/sfx/etg/gun_fire"), hit("data:sound/sfx/etg/gun_hit");
    const PatchHandle small("sfx/explosion_small"), engine("sfx/ship/engine_small");
    std::vector<SoundEntityHandle> engines;
    for (int index = 0; index < 100; ++index)
        engines.push_back(sound.addWorldSound(engine, {static_cast<float>(index * 90 - 4500), 0, 3000}));
    constexpr int Frames = 300;
    std::vector<double> costs;
    int nearestHeard = 0;
    SoundChannel nearest = kNoSoundChannel;
    for (int frame = 0; frame < Frames; ++frame) {
        const auto begin = std::chrono::steady_clock::now();
        sound.setListener({0, 0, static_cast<float>(frame)}, {0, 1, 0}, {0, 0, 1});
        for (std::size_t index = 0; index < engines.size(); ++index) {
            const float x = static_cast<float>(index) * 90.0f - 4500.0f + static_cast<float>(frame) * 3.0f;
            sound.setWorldSoundPosition(engines[index], {x, 0, 3000});
            // 180 matches the step of 3 a frame at 60 frames a second.
            sound.setWorldSoundVelocity(engines[index], {180, 0, 0});
        }
        for (int index = 0; index < 200; ++index) {
            // 53 shares no factor with 200, so the 200 requests of a frame all get different
            // distances, from 600 to 12540; frame * 7 deals them out anew each frame.
            const float distance = 600.0f + static_cast<float>((index * 53 + frame * 7) % 200) * 60.0f;
            const PatchHandle& patch = index % 3 == 0 ? shot : index % 3 == 1 ? hit : small;
            const SoundChannel channel = sound.play3D(patch, {index % 2 ? distance : -distance, 0, 0});
            if (index == 0) {  // louder and nearer than anything else asked for
                // Last frame's sound makes way first, so one at most is followed; the 199 requests
                // after it must not take its voice.
                sound.stopChannel(nearest, 0.0f);
                nearest = sound.play3D(small, {0, 0, 50.0f});
            }
            static_cast<void>(channel);
        }
        sound.update();
        costs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        // Counted after the clock is read, so neither this nor the sleep is in the cost.
        nearestHeard += sound.isChannelPlaying(nearest);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the device mixes meanwhile, as in a game
    }
    std::sort(costs.begin(), costs.end());
    const double median = costs[costs.size() / 2];
    // With 300 frames this is index 285: 14 frames rank above it. It is printed, not tested.
    const double worst = costs[costs.size() * 95 / 100];
    std::printf("sound_ms_per_frame=%.3f sound_ms_95th=%.3f voices=%zu\n", median, worst, SoundEngine::kEffectVoices);
    EXPECT_LT(median, 1.0);
    EXPECT_EQ(nearestHeard, Frames);
    SoundManager::shutdown();
}
