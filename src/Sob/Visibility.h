#pragma once

#include "Sim/Save/Saveable.h"
#include "Sim/SobID.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// What a player knows of an object. Saved by value.
enum class VisibilityState : std::int32_t { Unknown = 0, Sensed = 1, Seen = 2 };

/// For each player slot: how strongly an object is cloaked, how strongly it is detected and what is known of it.
///
/// Cloaks write the cloak levels and the sensor pass writes the rest, every step. A player index that names no slot
/// (the neutral player's -1, for one) is ignored by the setters and knows nothing.
///
/// The entries are held in place, side by side, so that a pass over many objects finds them in a line of each object
/// rather than in three small blocks of memory of their own; they take the room of the three lists that they replaced,
/// so that the members after them in the object that holds this keep their places.
class Visibility final : public Saveable {
public:
    /// One empty entry for each player slot of the game.
    Visibility();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void setManagedSob(const SobID& sob) { m_managedSobID = sob; }

    VisibilityState getState(int player) const {
        return static_cast<std::size_t>(player) < m_slots ? static_cast<VisibilityState>(m_visiblity[player])
                                                          : VisibilityState::Unknown;
    }
    bool isSeenBy(int player) const { return getState(player) == VisibilityState::Seen; }
    /// Seen, or at least a sensor contact.
    bool isKnownTo(int player) const { return getState(player) != VisibilityState::Unknown; }
    float getCloakLevel(int player) const;
    float getDetectionLevel(int player) const;
    /// The player's detection is at least as strong as the cloak.
    bool isDetectableBy(int player) const;
    /// Cloaked against any player.
    bool isCloaked() const {
        for (std::size_t player = 0; player < m_slots; ++player)
            if (m_cloakLevel[player] > 0.0f)
                return true;
        return false;
    }

    void resetAll();
    /// Forgets the player's knowledge and detection, at the start of that player's sensor pass.
    void resetForPlayer(int player);
    void clearCloakLevels();
    /// Raises the cloak against everyone to `strength`; the owner keeps detecting its own object.
    void applyCloak(int owner, float strength);
    void raiseDetection(int player, float level);
    void markVisibleTo(int player);
    /// Makes the object a sensor contact, unless it is already seen.
    void markSensedBy(int player);
    /// Drops the cloak of a ship that gives itself away, then hides the object from whoever cannot detect it. Asked of
    /// every object after each sensor pass, and nearly all are cloaked against nobody.
    void updateCloak() {
        if (isCloaked())
            hideUnderCloak();
    }

    /// Asks the processor for what getState() reads, ahead of a walk over many objects.
    void prefetchStates() const { __builtin_prefetch(m_visiblity.data()); }

private:
    static constexpr std::size_t kMaxSlots = 6;  // the game's most players, checked against the game's settings

    void hideUnderCloak();

    // Saved as counted lists of the slots in use, as they were when each was a vector of its own.
    void saveCloakLevels(SaveGameData& data) const;
    void loadCloakLevels(SaveGameData& data);
    void saveDetectionLevels(SaveGameData& data) const;
    void loadDetectionLevels(SaveGameData& data);
    void saveStates(SaveGameData& data) const;
    void loadStates(SaveGameData& data);

    // By player slot, the first m_slots of each in use.
    std::array<float, kMaxSlots> m_cloakLevel{};
    std::array<float, kMaxSlots> m_detectionLevel{};
    std::array<std::uint8_t, kMaxSlots> m_visiblity{};  // VisibilityState
    std::uint8_t m_slots = 0;
    // Up to the size of the three lists.
    [[maybe_unused]] std::array<std::uint8_t, 72 - 2 * sizeof(m_cloakLevel) - sizeof(m_visiblity) - 1> m_spare{};
    SobID m_managedSobID;
};
