#pragma once

#include "Math/Matrix.h"
#include "Ship/Weapon/WeaponActivation.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Sim/Save/SaveObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class Player;
class Selection;
class Ship;
class Sob;
class SobWithMesh;
class TargetOptions;
class WeaponSlotStatic;
class WeaponStatic;
struct lineSegment;

/// The cache line that a weapon's first bytes fill, in bytes.
inline constexpr std::size_t kWeaponLine = 64;

/// Where a shot leaves a weapon, in world space.
struct FireFrame {
    vector3 position;
    vector3 direction;
    vector3 up;  // zero where it was not asked for
};

/// How far a weapon reaches from its mount: a target whose range target lies further off is out of reach.
struct WeaponRange {
    float squared = 0.0f;     // of the distance
    bool endIncluded = true;  // whether a target just that far off is within reach

    bool isBeyond(float distanceSquared) const {
        return endIncluded ? distanceSquared > squared : distanceSquared >= squared;
    }
};

/// Whether a fire frame is wanted with its up, which costs more than the rest and which only a missile's launch reads.
enum class FireFrameUp : std::uint8_t { Wanted, NotWanted };

/// One gun, launcher or beam on one mount of a ship or subsystem, which owns it.
///
/// A lock lasts one step: whoever wants the weapon to fight calls acquireTarget() before every update(). A slave has no
/// target of its own; it copies the mount before it, and fires a little after that one. Subclasses differ in how they
/// aim.
///
/// Every weapon is visited at every step, and most of them only count down their timers and now and then draw a new
/// pause: all that this reads (the lock, whether it rests, the timers, the definition and the driver) fills the
/// object's second cache line, so that an idle weapon reads that line alone. The first holds the virtual table with
/// the rest of the base, which an idle weapon does not need.
class alignas(kWeaponLine) Weapon : public SaveObject {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// The ship itself, or the one that a subsystem is mounted on; null for anything else.
    static Ship* shipOf(Sob* carrier);
    /// Null when the object has no such weapon.
    static Weapon* find(const Sob* carrier, std::int32_t index);

    /// Finds its definition, mount and partners. The owner calls it again after a load.
    virtual void bind();

    /// Locks on to the target or, if the definition allows, to one of the options: a candidate or any enemy in range.
    bool acquireTarget(const WeaponTargetInfo& target, TargetOptions& options);
    void clearTarget() { m_ActualTarget = {}; }
    /// Returns whether it fired.
    bool update(float dt);
    /// Fires at nothing, if the weapon is ready and of that activation, and returns what it made.
    /// A mine will wait at `launchPoint`.
    Sob* fireImmediate(WeaponActivation activation, const vector3& launchPoint);

    const WeaponStatic& getStatic() const { return *m_static; }
    const WeaponSlotStatic& getSlot() const { return *m_slot; }
    std::int32_t getWeaponIndex() const { return m_weaponIndex; }
    SobWithMesh& getOwner() const { return *m_owner; }
    Ship* getOwnerShip() const;
    Player* getOwnerPlayer() const;
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool usesVelocityPrediction() const { return m_useVelocityPred; }
    const WeaponTargetInfo& getTarget() const { return m_ActualTarget; }
    bool isTargeted() const { return m_isTargeted; }
    /// The cache line that every step reads, for a loop that asks memory for it early.
    const void* getStepLine() const { return &m_bLockedOn; }
    /// If it is locked on, asks memory for what update() reads of the target at once: first for the record that its
    /// handle shares, and once that is near, for the target itself. Change nothing.
    void fetchTargetLinkEarly() const;
    void fetchTargetEarly() const;
    /// Each update of the weapons is a round, started from the stepping thread before it, in which their aim may first
    /// be prepared on any thread: what tracking works out from the world as it stands, which nothing done in the update
    /// changes, kept by each weapon for its own update to take in that round alone.
    static void startAimRound() {
        if (++s_aimRound == 0)
            ++s_aimRound;  // 0 stands for none prepared, also after the count comes round
    }
    /// For a weapon locked on to a living target: reads the target and the owner and writes only the weapon itself.
    /// Leaves out a weapon for which that would make an orientation matrix, which is kept where others read it.
    void prepareAim();
    /// Jumps to the definition's fireTime with each shot, and counts down from there.
    float getTimeTillNextFire() const { return m_timeTillNextFire; }

    // With the ship's multipliers.
    float getAccuracy(std::int32_t attackFamily) const;
    float getAccuracy(const Sob& target) const;
    float getDamageMultiplier() const;
    /// Which activations may fire now.
    WeaponActivation getFireModeMask() const;

    vector3 getMountWorldPosition() const;
    vector3 getMountVelocity() const;
    vector3 toMountLocal(const vector3& worldPoint) const;
    FireFrame getFireFrame(FireFrameUp up = FireFrameUp::Wanted) const;
    // In radians.
    virtual float getAzimuth() const { return 0.0f; }
    virtual float getDeclination() const { return 0.0f; }
    /// Where a gimballed gun points, in its mount's frame; nothing for any other weapon.
    virtual std::optional<vector3> getGimbalAim() const { return std::nullopt; }

protected:
    Weapon(SobWithMesh& owner, std::int32_t index) : m_owner(&owner), m_weaponIndex(index) {}
    Weapon() = default;

    /// The muzzle, in the mount's frame.
    virtual FireFrame getLocalFireFrame(FireFrameUp up) const = 0;
    /// A frame in the mount's frame, in world space.
    FireFrame toWorld(const FireFrame& local, FireFrameUp up) const;
    /// Whether the weapon could be brought to bear on a target that it is able to harm.
    virtual bool canReach(const WeaponTargetInfo& target) = 0;
    /// The range beyond which canReach() refuses every target as the weapon stands, for a scan that passes over those
    /// without reading more of them; nothing where that cannot be told without changing the weapon.
    virtual std::optional<WeaponRange> getRangeForScan() = 0;
    /// Aims for this step, and says so through setTargeted().
    virtual void trackTarget() = 0;
    /// Turns back towards rest, and returns whether it has come to rest: until it aims again, further calls would
    /// change nothing.
    virtual bool moveToHome() { return true; }
    virtual void computeTargetPoint(WeaponTargetInfo& target) const {}
    /// What of trackTarget() a weapon works out ahead, for prepareAim().
    virtual void prepareTracking() {}
    /// For prepareTracking(), once it knows that the weapon will be on target with its muzzle at `muzzle`: if the
    /// weapon may fire in this round's update, works out whether its line of fire is clear, for the update to take.
    /// The collision space must be ready for queries; it is only read, as are the objects that the line meets.
    void prepareLineOfFire(const vector3& muzzle);
    static std::uint32_t aimRound() { return s_aimRound; }
    virtual void copyFrom(const Weapon& driver);

    /// False, doing nothing, for a weapon that is no slave.
    bool copyFromSlaveDriver();
    /// Also moves a weapon that fires in bursts on to its next phase.
    bool isReadyToFire();
    bool firesInBursts() const;
    /// Whether the weapon will still be reloading once the update has counted down this step.
    bool reloadsThroughStep() const;
    void setTargeted(bool targeted) { m_isTargeted = targeted; }

private:
    enum class BurstState : std::int32_t { NotStarted = 0, Firing = 1, Waiting = 2 };  // saved by value

    // The search returns the accuracy against the target that it took (worked out once, as the lock needs it too),
    // zero for one that is not living, and nothing when it took none.
    std::optional<float> findTarget(const WeaponTargetInfo& wanted, TargetOptions& options);
    std::optional<float> findSecondaryTarget(const SobID& primary, TargetOptions& options);
    std::optional<float> takeFirstInReach(const Selection& sobs, const SobID& except);
    /// The accuracy against the target, if the weapon could fight it: it is living, the weapon's accuracy against it
    /// is not zero and it is in reach.
    std::optional<float> canTarget(const WeaponTargetInfo& target);
    /// Against the current target; zero when it is not living.
    float getAccuracyOnTarget() const;

    void updateTimers(float dt);
    bool isInBurst();
    bool isWaitingForPartner() const;
    bool canFireAt(const WeaponTargetInfo& target);
    bool isBeyondFireRange(const WeaponTargetInfo& target) const;
    bool hasClearLineOfFire(const Sob& target, const vector3& aimPoint) const;
    /// Whether none of `nearby`, which the space found along the line, blocks it.
    bool isLineClearOf(std::span<Sob* const> nearby, const Sob& target, const lineSegment& line) const;
    bool wouldBlockShotAt(Sob& obstacle, const Sob& target) const;
    void announceAttackOn(Sob& target) const;
    Sob* fire(const WeaponTargetInfo& target, const vector3& launchPoint);

    static inline std::uint32_t s_aimRound = 0;

    // In the first line, after the base: what only an aiming or firing weapon reads.
    SobWithMesh* m_owner = nullptr;
    std::int32_t m_weaponIndex = 0;
    BurstState m_burstState = BurstState::NotStarted;

    // The second line: what every step reads.
    alignas(kWeaponLine) bool m_bLockedOn = false;
    // What moveToHome() last said, since the weapon last aimed. Not saved: a loaded weapon works it out again.
    bool m_atRest = false;
    // Whether the line of fire was clear, as worked out ahead in the round m_lineOfFireRound, 0 for none. Not saved,
    // as it is taken in that round; the two fill gaps of the layout.
    bool m_lineOfFireClear = false;
    // Seconds.
    float m_timeTillNextFire = 0.0f;
    float m_pauseBeforeFiring = 0.0f;  // keeps weapons that find a target together from firing together
    float m_burstTimer = 0.0f;
    float m_moveToHomeTimer = 0.0f;
    std::uint32_t m_lineOfFireRound = 0;
    const WeaponStatic* m_static = nullptr;
    Weapon* m_slaveDriver = nullptr;
    const WeaponSlotStatic* m_slot = nullptr;
    Weapon* m_fireOffsetFrom = nullptr;

    WeaponTargetInfo m_ActualTarget;
    bool m_enabled = true;
    bool m_useVelocityPred = false;
    bool m_dataBound = false;
    bool m_isTargeted = false;
};
