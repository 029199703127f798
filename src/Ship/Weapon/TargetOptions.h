#pragma once

#include "Math/Vector.h"
#include "Sim/Selection.h"

#include <optional>

class Sob;

/// What the weapons of one ship may turn to, in one turn in which they choose their targets, when the target that they
/// are given does not suit them: the candidates, and the enemies around the weapon. The weapons of a ship mostly look
/// around from one place as far as each other: the first to ask gathers the enemies, and the others that ask alike
/// take the same list, since choosing targets changes nothing that the gathering reads.
class TargetOptions {
public:
    explicit TargetOptions(const Selection& candidates) : m_candidates(candidates) {}

    const Selection& candidates() const { return m_candidates; }
    /// The enemies of the owner's player that it sees within `radius` of its centre, in the universe's order.
    const Selection& enemiesAround(const Sob& owner, float radius);

private:
    /// What the gathering depends on. The figures are compared by their bits, so that a list is taken only for the
    /// very question that it answered.
    struct Question {
        vector3 centre{};
        float radius = 0.0f;
        int playerIndex = 0;

        bool isAsked(const Question& other) const;
    };

    const Selection& m_candidates;
    std::optional<Question> m_asked;
    std::optional<Selection> m_enemies;  // made only once a weapon asks, as in most turns none does
};
