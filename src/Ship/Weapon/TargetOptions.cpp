/*
 * Keeps the last gathering of enemies together with the question that it answered. A call with the
 * same question gets the kept list; a different one makes the universe gather into the same
 * Selection, so a reference handed out earlier then shows the newer answer.
 */
#include "Ship/Weapon/TargetOptions.h"

#include "Sim/Universe.h"
#include "Sob/Sob.h"

#include <cstring>

// By bits, 0.0f and -0.0f differ, which costs no more than another gathering, while a NaN matches
// its own bits.
bool TargetOptions::Question::isAsked(const Question& other) const {
    return std::memcmp(&centre, &other.centre, sizeof(vector3)) == 0 &&
           std::memcmp(&radius, &other.radius, sizeof(float)) == 0 && playerIndex == other.playerIndex;
}

const Selection& TargetOptions::enemiesAround(const Sob& owner, float radius) {
    const Question question{.centre = owner.getPosition(), .radius = radius, .playerIndex = owner.getOwnerIndex()};
    if (m_asked && m_asked->isAsked(question))
        return *m_enemies;
    if (!m_enemies)
        m_enemies.emplace(Selection::Untracked);
    Universe::instance().collectSobsInRadius(*m_enemies, Relation::Enemy, SobList::AwakeShips | SobList::SubSystems,
                                             question.centre, question.radius, question.playerIndex, true);
    // Recorded only after the gathering, so that m_asked describes what m_enemies holds.
    m_asked = question;
    return *m_enemies;
}
