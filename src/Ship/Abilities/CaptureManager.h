#pragma once

#include "Ship/Abilities/LatchPointManager.h"

#include <cstddef>
#include <cstdint>

class Player;

/// Runs the boarding of a ship. Progress grows while enemy craft are latched on, and is lost when the last one leaves;
/// at the end the ship changes sides or, failing that, is disabled for a while.
class CaptureManager final : public LatchPointManager {
public:
    explicit CaptureManager(const Ship& ship);
    CaptureManager() = default;
    ~CaptureManager() override;
    CaptureManager(const CaptureManager&) = delete;
    CaptureManager& operator=(const CaptureManager&) = delete;

    /// False only when no ship anywhere is registered to board a ship: searches over many ships then need not ask
    /// each whom it is boarded by.
    static bool anyBoarding() { return s_boarded > 0; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) override;
    /// Slows the ship and takes abilities from it, for this step.
    void applyRestrictions();
    /// The same as fetchRegisteredEarly, and the state of the capture. Changes nothing.
    void fetchCaptureEarly() const {
        fetchRegisteredEarly();
        __builtin_prefetch(&m_captureProgess);
    }
    void transferTo(Player& player);
    void reset();

    /// From 0 to 1.
    float getProgress() const { return m_captureProgess; }
    float getDisabledTime() const { return m_disabledTime; }
    std::int32_t getActivationState() const { return m_activationState; }
    void setActivationState(std::int32_t state) { m_activationState = state; }
    /// A completed capture then never changes the owner.
    void setCaptureAlwaysDisables(bool always) { m_captureAlwaysDisables = always; }

private:
    static constexpr std::int32_t kActivated = 1;

    const LatchPointManagerStatic* getStatic(const ShipStatic& type) const override;
    bool isImmobilised() const;
    void complete(Ship& target, Ship& capturer);
    void sobAdded(Sob* sob) override;
    void sobRemoved(Sob* sob) override;
    /// Counts this manager in s_boarded while it has registered ships.
    void countBoarders();

    /// The managers with registered ships.
    static inline std::size_t s_boarded = 0;

    float m_captureProgess = 0.0f;
    std::int32_t m_activationState = kActivated;
    float m_disabledTime = 0.0f;
    bool m_captureAlwaysDisables = false;
    bool m_counted = false;  // in s_boarded; not saved, as loading registers the ships again
};
