// How picking weighs the objects under the mouse and in a band box: "data:UI\SelectionPriorities.lua".
#pragma once

#include "MainUI/MainUIModes.h"

#include <array>
#include <string>
#include <vector>

class Scriptory;

/// Weighs closeness on screen, closeness to the camera and priority against each other.
struct SelectionMix {
    float dist2DModifier = 1.0f;  ///< weight of closeness to the mouse on screen
    float depthModifier = 1.0f;   ///< weight of closeness to the camera
    /// The natural logarithm of the largest camera distance considered: 6 reaches 403 units, 13 about 440,000.
    float depthLogMax = 6.0f;
    float priorityMin = 0.9f;  ///< in the band box, the share of the best score that an object must reach
};

/// Factors of an object's priority, by its type, its owner's relation to the local player and the abilities that its
/// active command carries out. Every factor is 1 until the file sets it.
struct SelectionPriorities {
    static constexpr int kTypeCount = 15;
    static constexpr int kOwnerCount = 4;  ///< friendly, allied, enemy, neutral
    static constexpr int kAbilityCount = 30;
    static constexpr int kOwnerStart = kTypeCount;
    static constexpr int kAbilityStart = kOwnerStart + kOwnerCount;
    static constexpr int kSize = kAbilityStart + kAbilityCount;  // 49

    enum Owner { Friendly = 0, Allied = 1, Enemy = 2, Neutral = 3 };

    float byType(int type) const { return values[type]; }
    float byOwner(int owner) const { return values[kOwnerStart + owner]; }
    float byAbility(int ability) const { return values[kAbilityStart + ability]; }

    std::array<float, kSize> values = filled();

private:
    static constexpr std::array<float, kSize> filled() {
        std::array<float, kSize> ones{};
        ones.fill(1.0f);
        return ones;
    }
};

/// Everything the priorities file gives.
struct SelectionPriorityTables {
    SelectionMix mouseOverMix;
    SelectionMix bandBoxMix;
    std::array<SelectionPriorities, kCommandModeCount> mouseOver;
    std::array<SelectionPriorities, kCommandModeCount> bandBox;
    /// The modes that the vote weighs, in order; a later entry wins a tie.
    std::vector<CommandMode> modeOrder;

    /// Reads the file over the defaults. A missing file or table keeps them; a faulty entry is traced and skipped.
    void load(const std::string& path);
    /// The same from a state in which the file has run.
    void read(Scriptory& lua);
    /// Defines the mode, sob type, relation and ability names that the file uses.
    static void defineConstants(Scriptory& lua);
};
