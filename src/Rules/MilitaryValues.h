#pragma once

#include <cstdint>

class ShipStatic;
class Squadron;

/// What a force is made of and what it is good against, from the value ratings of its ship types.
struct MilitaryValues {
    /// For any range of squadron pointers.
    template <class Squadrons>
    static MilitaryValues of(const Squadrons& squadrons) {
        MilitaryValues sum;
        for (const Squadron* squadron : squadrons)
            sum.add(*squadron);
        return sum;
    }

    /// A squadron counts once however many ships it has left, and not at all while it sleeps.
    void add(const Squadron& squadron);
    void add(const ShipStatic& type);
    /// Kept beside the members, as it is asked for one area and leader after another.
    MilitaryValues& operator+=(const MilitaryValues& other) {
        fighter += other.fighter;
        corvette += other.corvette;
        frigate += other.frigate;
        neutral += other.neutral;
        antiFighter += other.antiFighter;
        antiCorvette += other.antiCorvette;
        antiFrigate += other.antiFrigate;
        return *this;
    }
    MilitaryValues scaled(float factor) const;

    int count() const { return fighter + corvette + frigate + neutral; }

    std::int32_t fighter = 0;
    std::int32_t corvette = 0;
    std::int32_t frigate = 0;
    std::int32_t neutral = 0;
    std::int32_t antiFighter = 0;
    std::int32_t antiCorvette = 0;
    std::int32_t antiFrigate = 0;
};

/// The part of `force` that `opponent` has no answer to.
int strengthAgainst(const MilitaryValues& force, const MilitaryValues& opponent);

/// Above 0 when `force` is the stronger.
inline int strengthMargin(const MilitaryValues& force, const MilitaryValues& opponent) {
    return strengthAgainst(force, opponent) - strengthAgainst(opponent, force);
}
