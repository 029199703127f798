/*
 * Keeps a cloak level, a detection level and a state of knowledge for each player slot, and lets
 * the two levels decide who may know of an object. Cloaks and sensors raise the levels and mark
 * the states; hideUnderCloak() then compares the levels and takes the knowledge back where the
 * cloak is stronger. Between resets a level only rises, so the order in which several cloaks or
 * sensors report does not matter. The save functions write just the slots in use, and loading
 * takes the slot count from the save.
 */
#include "Sob/Visibility.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"

#include <algorithm>

namespace {

std::size_t playerSlotCount() {
    return GameSettings::exists() ? static_cast<std::size_t>(GameSettings::i()->getPlayerCount()) : 0;
}

/// The lists that the entries replaced, whose room they take.
constexpr std::size_t kListsSize = 3 * sizeof(std::vector<float>);

}  // namespace

static_assert(GameSettings::kMaxPlayers <= 6, "a visibility holds six player slots");
// With 24-byte vectors the three lists take 72 bytes: 24 for each array of levels, 6 for the
// states, 1 for the count and 17 spare.
static_assert(sizeof(Visibility) == sizeof(Saveable) + kListsSize + sizeof(SobID));

// The cloak levels must stay first: loading them sets m_slots, which the two loads after them
// check their own sizes against.
const SaveTable Visibility::s_fields{
    "Visibility",
    {saveCustom<&Visibility::saveCloakLevels, &Visibility::loadCloakLevels>("m_cloakLevel", Deterministic),
     saveCustom<&Visibility::saveDetectionLevels, &Visibility::loadDetectionLevels>("m_detectionLevel", Deterministic),
     saveCustom<&Visibility::saveStates, &Visibility::loadStates>("m_visiblity", Deterministic),
     saveField<&Visibility::m_managedSobID>("m_managedSobID", Deterministic)}};

// Without game settings there are no slots, so every setter does nothing until a load brings a
// count.
Visibility::Visibility() : m_slots(static_cast<std::uint8_t>(std::min(playerSlotCount(), kMaxSlots))) {}

void Visibility::saveCloakLevels(SaveGameData& data) const {
    data.writeCounted(std::span(m_cloakLevel.data(), m_slots));
}

// The first of the lists gives the number of slots, and the others must have as many.
void Visibility::loadCloakLevels(SaveGameData& data) {
    std::vector<float> levels;
    data.readCounted(levels);
    // Checked before the count is narrowed to a byte and before the copy, which would otherwise
    // run past the six entries.
    saveCheck(levels.size() <= kMaxSlots, "visibility");
    m_slots = static_cast<std::uint8_t>(levels.size());
    m_cloakLevel = {};
    std::ranges::copy(levels, m_cloakLevel.begin());
}

void Visibility::saveDetectionLevels(SaveGameData& data) const {
    data.writeCounted(std::span(m_detectionLevel.data(), m_slots));
}

void Visibility::loadDetectionLevels(SaveGameData& data) {
    std::vector<float> levels;
    data.readCounted(levels);
    saveCheck(levels.size() == m_slots, "visibility");
    m_detectionLevel = {};
    std::ranges::copy(levels, m_detectionLevel.begin());
}

void Visibility::saveStates(SaveGameData& data) const {
    // The states are held as bytes but saved as the 32-bit enum, so they are widened here and
    // narrowed again in loadStates().
    std::array<VisibilityState, kMaxSlots> states{};
    for (std::size_t player = 0; player < m_slots; ++player)
        states[player] = static_cast<VisibilityState>(m_visiblity[player]);
    data.writeCounted(std::span(states.data(), m_slots));
}

void Visibility::loadStates(SaveGameData& data) {
    std::vector<VisibilityState> states;
    data.readCounted(states);
    saveCheck(states.size() == m_slots, "visibility");
    m_visiblity = {};
    for (std::size_t player = 0; player < m_slots; ++player) {
        // Tested at full width, since a saved 256 would narrow to 0 and pass for Unknown.
        saveCheck(states[player] >= VisibilityState::Unknown && states[player] <= VisibilityState::Seen, "visibility");
        m_visiblity[player] = static_cast<std::uint8_t>(states[player]);
    }
}

float Visibility::getCloakLevel(int player) const {
    // The cast turns -1 into a huge unsigned number, so this one comparison refuses both negative
    // and too large indices.
    return static_cast<std::size_t>(player) < m_slots ? m_cloakLevel[player] : 0.0f;
}

float Visibility::getDetectionLevel(int player) const {
    return static_cast<std::size_t>(player) < m_slots ? m_detectionLevel[player] : 0.0f;
}

bool Visibility::isDetectableBy(int player) const {
    // A tie goes to the player. An index without a slot compares 0 with 0 and so gives true.
    return getDetectionLevel(player) >= getCloakLevel(player);
}

void Visibility::resetAll() {
    m_visiblity = {};
    m_detectionLevel = {};
    clearCloakLevels();
}

void Visibility::resetForPlayer(int player) {
    // The cloak level stays, because it does not come from this player's sensors.
    if (static_cast<std::size_t>(player) < m_slots) {
        m_visiblity[player] = static_cast<std::uint8_t>(VisibilityState::Unknown);
        m_detectionLevel[player] = 0.0f;
    }
}

void Visibility::clearCloakLevels() {
    m_cloakLevel = {};
}

void Visibility::applyCloak(int owner, float strength) {
    for (std::size_t player = 0; player < m_slots; ++player)
        m_cloakLevel[player] = std::max(m_cloakLevel[player], strength);
    // The owner's detection rises to the same strength, so this cloak alone never exceeds it.
    raiseDetection(owner, strength);
}

void Visibility::raiseDetection(int player, float level) {
    if (static_cast<std::size_t>(player) < m_slots)
        m_detectionLevel[player] = std::max(m_detectionLevel[player], level);
}

void Visibility::markVisibleTo(int player) {
    if (static_cast<std::size_t>(player) < m_slots)
        m_visiblity[player] = static_cast<std::uint8_t>(VisibilityState::Seen);
}

void Visibility::markSensedBy(int player) {
    // Taking the larger byte relies on the order Unknown, Sensed, Seen: a seen object stays seen.
    if (static_cast<std::size_t>(player) < m_slots)
        m_visiblity[player] = std::max(m_visiblity[player], static_cast<std::uint8_t>(VisibilityState::Sensed));
}

void Visibility::hideUnderCloak() {
    if (const Ship* ship = m_managedSobID.getShip(); ship && ship->givesItselfAway())
        return clearCloakLevels();
    // Cloak 3 against detection 2 hides the object; 3 against 3 leaves the state as it was.
    for (std::size_t player = 0; player < m_slots; ++player)
        if (m_cloakLevel[player] > 0.0f && m_cloakLevel[player] > m_detectionLevel[player])
            m_visiblity[player] = static_cast<std::uint8_t>(VisibilityState::Unknown);
}
