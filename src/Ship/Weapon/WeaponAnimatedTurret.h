#pragma once

#include "Ship/Weapon/Weapon.h"

/// Turns towards its target at a limited rate: in azimuth about the mount's up axis, and in declination above that
/// plane.
class WeaponAnimatedTurret final : public Weapon {
public:
    WeaponAnimatedTurret(SobWithMesh& owner, std::int32_t index) : Weapon(owner, index) {}
    WeaponAnimatedTurret() = default;
    ~WeaponAnimatedTurret() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Limits that make no sense are fatal.
    void bind() override;
    float getAzimuth() const override { return m_azimuthOffset; }
    float getDeclination() const override { return m_declinationOffset; }

private:
    struct Angles {
        float azimuth = 0.0f;
        float declination = 0.0f;
    };

    FireFrame getLocalFireFrame(FireFrameUp up) const override;
    FireFrame getLocalFireFrame(const Angles& angles, FireFrameUp up) const;
    bool canReach(const WeaponTargetInfo& target) override;
    std::optional<WeaponRange> getRangeForScan() override { return getRange(); }
    WeaponRange getRange() const;
    void trackTarget() override;
    bool moveToHome() override;
    void computeTargetPoint(WeaponTargetInfo& target) const override;
    void copyFrom(const Weapon& driver) override;

    /// Where to turn, and whether the barrel already points at the target ship.
    struct Track {
        Angles aim;
        bool onTarget = false;
    };
    void prepareTracking() override;
    /// At the target, which is `ship` when it is one.
    Track workOutTrack(const Ship* ship) const;
    /// The share of the full turn rate that the turret turns at.
    float rateFor(const Track& track) const;
    /// Towards a point in world space.
    Angles computeAimAngles(const vector3& aimPoint) const;
    bool isPointingAt(const Ship& ship) const;
    /// Where a turn from the present angles ends, and whether the goal was within the step.
    struct Turn {
        Angles to;
        bool reached = false;
    };
    Turn workOutTurn(const Angles& goal, float rate) const;
    // Each returns whether the goal was within the step.
    bool turnTowards(const Angles& goal, float rate);
    /// Turns the angles towards the goal at the share `rate` of the full rates.
    bool turn(const Angles& goal, float rate, float& azimuth, float& declination) const;
    bool turnAzimuth(float goal, float step, float& azimuth) const;
    bool turnDeclination(float goal, float step, float& declination) const;
    void playTurningSound(const Ship& target);
    void stopTurningSound();

    /// The sine and cosine of the angle last asked for. A turret at rest or on its mark asks for those of the same
    /// angles step after step, and each costs far more than the arithmetic that uses it.
    struct SineCosine {
        float angle = 0.0f;
        float sin = 0.0f;
        float cos = 0.0f;
        bool known = false;

        const SineCosine& of(float angle);
    };

    float m_azimuthOffset = 0.0f;
    float m_declinationOffset = 0.0f;
    bool m_bThreeSixty = false;
    // A track worked out ahead in the round m_preparedRound, 0 for none; not saved, as it is taken in that round. Kept
    // in pieces that fill the gaps of the layout, so that the turret still fits in the lines that a loop asks for.
    bool m_preparedOnTarget = false;
    // Not saved: worked out again as asked. Written by const members, which only the serial stages of the step and the
    // weapon's own preparation (prepareAim()) call.
    mutable SineCosine m_azimuthTrig;
    mutable SineCosine m_declinationTrig;
    std::uint32_t m_preparedRound = 0;
    Angles m_preparedAim;
    // The id of the carrier under which the view was told that it turns, 0 when it was not; only for show, and so
    // not saved.
    std::uint32_t m_turningToldFor = 0;

    /// The angles towards the point, in the mount's frame, that computeAimAngles() last worked out: they depend on
    /// nothing else but the pivot of the mount, which only bind() changes, and so forgets them. Whatever else comes
    /// to bear on the angles must be part of the point that they are kept for. A turret that tracks its target in the
    /// weapons' update mostly asks again for that very point when its squadron tests whether it may keep the target, as
    /// nothing has moved in between. Not saved, and written as the sines and cosines are; it fills a line of its own,
    /// which the loops that aim weapons ask for.
    struct AimFor {
        vector3 point{};
        Angles angles;
        bool known = false;
    };
    mutable AimFor m_lastAim;
};
