#include "Sound/Engine/VoicePicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(VoicePicker, LoudnessFallsWithDistanceAndEndsAtTheFarDistance) {
    EXPECT_EQ(VoicePicker::loudnessAt(10.0f, 100.0f, 1000.0f), 1.0f);
    EXPECT_NEAR(VoicePicker::loudnessAt(200.0f, 100.0f, 1000.0f), 0.5f, 1e-6f);
    EXPECT_GT(VoicePicker::loudnessAt(900.0f, 100.0f, 1000.0f), 0.0f);
    EXPECT_EQ(VoicePicker::loudnessAt(1000.0f, 100.0f, 1000.0f), 0.0f);
    float previous = 1.0f;
    for (float distance = 100.0f; distance < 1000.0f; distance += 10.0f) {
        const float loudness = VoicePicker::loudnessAt(distance, 100.0f, 1000.0f);
        EXPECT_LE(loudness, previous) << distance;
        previous = loudness;
    }
}

TEST(VoicePicker, OfTwoHundredSoundsTheLoudestAreHeard) {
    VoicePicker picker(32);
    int patches[4] = {};
    std::vector<float> asked;
    for (int sound = 0; sound < 200; ++sound) {
        const float distance = 100.0f + static_cast<float>((sound * 7919) % 200) * 50.0f;
        const float audible = VoicePicker::audibility(VoicePicker::loudnessAt(distance, 200.0f, 20000.0f), 50);
        asked.push_back(audible);
        if (const auto voice = picker.pick(audible, &patches[sound % 4], 32))
            picker.assign(*voice, audible, &patches[sound % 4]);
    }
    std::sort(asked.rbegin(), asked.rend());
    std::vector<float> heard;
    for (std::size_t voice = 0; voice < picker.size(); ++voice)
        heard.push_back(picker.audibilityOf(voice));
    std::sort(heard.rbegin(), heard.rend());
    EXPECT_EQ(heard, std::vector<float>(asked.begin(), asked.begin() + 32));
}

TEST(VoicePicker, APatchAtItsLimitReplacesOnlyItsOwnQuieterSound) {
    VoicePicker picker(4);
    int gun = 0, explosion = 0;
    for (float audible : {0.5f, 0.6f}) {
        const auto voice = picker.pick(audible, &gun, 2);
        ASSERT_TRUE(voice);
        picker.assign(*voice, audible, &gun);
    }
    EXPECT_FALSE(picker.pick(0.4f, &gun, 2));  // quieter than both of its own
    const auto louder = picker.pick(0.9f, &gun, 2);
    ASSERT_TRUE(louder);
    EXPECT_EQ(picker.audibilityOf(*louder), 0.5f);
    EXPECT_TRUE(picker.pick(0.1f, &explosion, 2));   // another patch still finds a free voice
    EXPECT_FALSE(picker.pick(0.0f, &explosion, 2));  // silent sounds take nothing
    // Only silence is refused before the voices are looked at: a loudness that is not a number is not.
    EXPECT_TRUE(picker.pick(std::nanf(""), &explosion, 2));
    EXPECT_GT(VoicePicker::audibility(0.5f, 90), VoicePicker::audibility(0.5f, 10));
}

// Sounds without a voice ask again every frame, for patches in turn, while voices are taken, freed and grow louder
// or softer between the asks: each answer is the one that a picker which has never been asked before gives.
TEST(VoicePicker, AnswersFollowEveryChangeOfTheVoices) {
    constexpr std::size_t Voices = 6;
    VoicePicker picker(Voices);
    std::vector<std::pair<float, const void*>> voices(Voices);  // what the picker was told, with no memory of asks
    int patches[6] = {};
    unsigned state = 12345;
    const auto draw = [&](unsigned range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    int answered = 0;
    for (int round = 0; round < 400; ++round) {
        const std::size_t voice = draw(Voices);
        const float level = static_cast<float>(draw(100)) / 100.0f;
        switch (draw(3)) {
        case 0:
            voices[voice] = {level, &patches[draw(3)]};
            picker.assign(voice, level, voices[voice].second);
            break;
        case 1:
            voices[voice] = {};
            picker.free(voice);
            break;
        default:
            if (voices[voice].second) {
                voices[voice].first = level;
                picker.setAudibility(voice, level);
            }
        }
        VoicePicker fresh(Voices);
        for (std::size_t index = 0; index < Voices; ++index)
            if (voices[index].second)
                fresh.assign(index, voices[index].first, voices[index].second);
        for (int ask = 0; ask < 12; ++ask) {
            const void* patch = &patches[draw(6)];
            const float audible = static_cast<float>(draw(100)) / 100.0f;
            const int limit = 1 + static_cast<int>(draw(3));
            const auto answer = picker.pick(audible, patch, limit);
            EXPECT_EQ(answer, fresh.pick(audible, patch, limit)) << "round " << round << " ask " << ask;
            answered += answer.has_value();
        }
    }
    EXPECT_GT(answered, 400);  // the voices are neither all free nor all out of reach
}
