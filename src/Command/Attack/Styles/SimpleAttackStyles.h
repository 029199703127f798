// The attack styles that have a single goal.
#pragma once

#include "Command/Attack/AttackStyle.h"
#include "Memory/FixedSizeObjAllocator.h"

/// How a formation that stays put turns.
class JustShootStatic final : public AttackStyleStatic {
public:
    static constexpr std::uint32_t kClassBit = 1u << 2;
    JustShootStatic() { addClass(kClassBit); }

    void load(Scriptory& lua) override;

    bool faceTargetHorizontal = true;
    bool faceTargetVertical = false;
};

/// Stays where it is and fires, perhaps turning to the target.
class JustShootAttackStyle final : public AttackStyle {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    AttackStyleType getStyleType() const override { return AttackStyleType::JustShoot; }

private:
    enum class State : std::int32_t { Turn = 0, Hold = 1 };  // saved by value

    Result fly(const Sob& target, const Ship& lead, float dt) override;
    void onTargetChanged() override { m_State = State::Turn; }
    void turnTo(const Sob& target);

    State m_State = State::Turn;
};

/// How a dog fight is flown.
class DogFightStatic final : public AttackStyleStatic {
public:
    static constexpr std::uint32_t kClassBit = 1u << 3;
    DogFightStatic() { addClass(kClassBit); }

    void load(Scriptory& lua) override;

    float minSpeedFraction = 0.8f;  ///< Of the top speed, while closing in.
};

/// Flies straight at the target at speed, and breaks off with the actions of its script.
///
/// The style of most fighters: attacks that end in a step of orders drop hundreds, so they come from a pool.
class DogFightAttackStyle final : public AttackStyle, public Pooled<DogFightAttackStyle, 256> {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    AttackStyleType getStyleType() const override { return AttackStyleType::DogFight; }

private:
    enum class State : std::int32_t { Start = 0, Closing = 1, Action = 2 };  // saved by value

    Result fly(const Sob& target, const Ship& lead, float dt) override;
    void onTargetChanged() override { m_State = State::Start; }

    State m_State = State::Start;
};

/// Flies into the target without firing.
class KamikazeAttackStyle final : public AttackStyle {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    AttackStyleType getStyleType() const override { return AttackStyleType::Kamikaze; }

private:
    enum class State : std::int32_t { Start = 0, Diving = 1, Action = 2 };  // saved by value

    Result fly(const Sob& target, const Ship& lead, float dt) override;
    void onTargetChanged() override { m_State = State::Start; }
    bool firesWeapons() const override { return false; }

    State m_State = State::Start;
};
