#include "Sob/Visibility.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"

#include <algorithm>

namespace {

std::size_t playerSlotCount() {
    return GameSettings::exists() ? static_cast<std::size_t>(GameSettings::i()->getPlayerCount()) : 0;
}

/// Null for an index that names no slot.
template <class Vector>
auto* slot(Vector& values, int player) {
    return static_cast<std::size_t>(player) < values.size() ? &values[player] : nullptr;
}

}  // namespace

const SaveTable Visibility::s_fields{"Visibility",
                                     {saveCounted<&Visibility::m_cloakLevel>("m_cloakLevel", Deterministic),
                                      saveCounted<&Visibility::m_detectionLevel>("m_detectionLevel", Deterministic),
                                      saveCounted<&Visibility::m_visiblity>("m_visiblity", Deterministic),
                                      saveField<&Visibility::m_managedSobID>("m_managedSobID", Deterministic)}};

Visibility::Visibility()
    : m_cloakLevel(playerSlotCount()), m_detectionLevel(m_cloakLevel.size()), m_visiblity(m_cloakLevel.size()) {}

void Visibility::postLoad() {
    const std::size_t slots = m_visiblity.size();
    saveCheck(slots <= GameSettings::kMaxPlayers && m_cloakLevel.size() == slots && m_detectionLevel.size() == slots,
              "visibility");
    for (const VisibilityState state : m_visiblity)
        saveCheck(state >= VisibilityState::Unknown && state <= VisibilityState::Seen, "visibility");
}

float Visibility::getCloakLevel(int player) const {
    const float* level = slot(m_cloakLevel, player);
    return level ? *level : 0.0f;
}

float Visibility::getDetectionLevel(int player) const {
    const float* level = slot(m_detectionLevel, player);
    return level ? *level : 0.0f;
}

bool Visibility::isDetectableBy(int player) const {
    return getDetectionLevel(player) >= getCloakLevel(player);
}

bool Visibility::isCloaked() const {
    for (const float level : m_cloakLevel)
        if (level > 0.0f)
            return true;
    return false;
}

void Visibility::resetAll() {
    std::ranges::fill(m_visiblity, VisibilityState::Unknown);
    std::ranges::fill(m_detectionLevel, 0.0f);
    clearCloakLevels();
}

void Visibility::resetForPlayer(int player) {
    if (VisibilityState* state = slot(m_visiblity, player))
        *state = VisibilityState::Unknown;
    if (float* level = slot(m_detectionLevel, player))
        *level = 0.0f;
}

void Visibility::clearCloakLevels() {
    std::ranges::fill(m_cloakLevel, 0.0f);
}

void Visibility::applyCloak(int owner, float strength) {
    for (float& level : m_cloakLevel)
        level = std::max(level, strength);
    raiseDetection(owner, strength);
}

void Visibility::raiseDetection(int player, float level) {
    if (float* detection = slot(m_detectionLevel, player))
        *detection = std::max(*detection, level);
}

void Visibility::markVisibleTo(int player) {
    if (VisibilityState* state = slot(m_visiblity, player))
        *state = VisibilityState::Seen;
}

void Visibility::markSensedBy(int player) {
    if (VisibilityState* state = slot(m_visiblity, player))
        *state = std::max(*state, VisibilityState::Sensed);
}

void Visibility::updateCloak() {
    if (!isCloaked())
        return;
    if (const Ship* ship = m_managedSobID.getShip(); ship && ship->givesItselfAway())
        return clearCloakLevels();
    for (std::size_t player = 0; player < m_visiblity.size(); ++player)
        if (m_cloakLevel[player] > 0.0f && m_cloakLevel[player] > m_detectionLevel[player])
            m_visiblity[player] = VisibilityState::Unknown;
}
