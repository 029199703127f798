#pragma once

#include "Command/BaseCommandStaticInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class AttackStyleStatic;
class Ship;
enum class AttackStyleType : std::int32_t;

/// How a ship type fights: whom it prefers, and which style it flies against each attack family.
class AttackCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Attack;
    static constexpr std::int32_t kAllFamilies = -1;
    static constexpr std::int32_t kNoSpecialAttack = -1;

    explicit AttackCommandStaticInfo(std::size_t attackFamilyCount)
        : BaseCommandStaticInfo(Type), attackStyleStaticByFamily(attackFamilyCount) {}

    /// Reads an attack-style script for use against one family, or all. Returns its style type; nothing when it fails.
    std::optional<std::int32_t> loadAttackStyle(std::string_view scriptName, std::int32_t family);

    /// That of the ship's type; the defaults for a type that cannot attack.
    static const AttackCommandStaticInfo& of(const Ship& ship);

    float getPriority(std::int32_t family) const;
    AttackStyleType getStyleType(std::int32_t family) const;
    /// Null when no script covers the family.
    const AttackStyleStatic* getStyleStatic(std::int32_t family) const;

    std::int32_t numberOfShipsInMicroFormations = 2;
    bool canKamikaze = false;
    bool allowTargetInterpolation = false;
    float peelOffInterval = 0.35f;  ///< Seconds between two micro-formations.
    float attackRangeMultiplier = 1.0f;
    std::int32_t specialAttack = kNoSpecialAttack;

    float defaultFamilyPriority = 10000.0f;
    std::map<std::int32_t, float> familyPriority;  ///< Lowest first.

    std::int32_t defaultAttackStyle = 1;
    std::map<std::int32_t, std::int32_t> attackStyleByFamily;
    std::vector<std::shared_ptr<const AttackStyleStatic>> attackStyleStaticByFamily;
};
