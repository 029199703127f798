#pragma once

#include "Sim/Save/Saveable.h"
#include "Sim/SobID.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// What a player knows of an object. Saved by value.
enum class VisibilityState : std::int32_t { Unknown = 0, Sensed = 1, Seen = 2 };

/// For each player slot: how strongly an object is cloaked, how strongly it is detected and what is known of it.
///
/// Cloaks write the cloak levels and the sensor pass writes the rest, every step. A player index that names no slot
/// (the neutral player's -1, for one) is ignored by the setters and knows nothing.
class Visibility final : public Saveable {
public:
    /// One empty entry for each player slot of the game.
    Visibility();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    void setManagedSob(const SobID& sob) { m_managedSobID = sob; }

    VisibilityState getState(int player) const {
        return static_cast<std::size_t>(player) < m_visiblity.size() ? m_visiblity[player] : VisibilityState::Unknown;
    }
    bool isSeenBy(int player) const { return getState(player) == VisibilityState::Seen; }
    /// Seen, or at least a sensor contact.
    bool isKnownTo(int player) const { return getState(player) != VisibilityState::Unknown; }
    float getCloakLevel(int player) const;
    float getDetectionLevel(int player) const;
    /// The player's detection is at least as strong as the cloak.
    bool isDetectableBy(int player) const;
    /// Cloaked against any player.
    bool isCloaked() const;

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
    /// Drops the cloak of a ship that gives itself away, then hides the object from whoever cannot detect it.
    void updateCloak();

    /// Asks the processor for what getState() reads, ahead of a walk over many objects.
    void prefetchStates() const { __builtin_prefetch(m_visiblity.data()); }

private:
    std::vector<float> m_cloakLevel;
    std::vector<float> m_detectionLevel;
    std::vector<VisibilityState> m_visiblity;
    SobID m_managedSobID;
};
