#pragma once

#include "Sob/Environment/CloudSpin.h"
#include "Sob/Sob.h"

#include <optional>

class DustCloudGroup;
class DustCloudStatic;

/// A cloud that hides the ships inside from sensors. Beams charge it; a charged cloud harms those ships, and lightning
/// passes its charge on to its neighbours.
class DustCloud final : public Sob {
public:
    /// The universe owns the cloud. It stays where it is put, whatever the velocity.
    static DustCloud* spawn(std::string_view groupName, std::string_view type, const vector3& position,
                            const vector3& velocity, const vector4& colour, float degrees, float radius);

    DustCloud(std::string_view groupName, std::string_view type);
    /// An empty cloud for a saved game to fill.
    DustCloud();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    const DustCloudStatic& getDustCloudStatic() const;
    bool update(float dt) override;
    const vector3& getOwnPosition() const override { return m_position; }
    void setPosition(const vector3& position) override;
    void onTransformChanged() override;
    /// As drawn; it acts within a part of that.
    float getRadius() const { return m_radius; }
    void setRadius(float radius);
    DustCloudGroup& getGroup() const { return *m_dustCloudGroup; }
    void onSobInside(Sob& sob);

    // Charge. A cloud that cannot be charged stays at 0.

    bool isChargeable() const;
    bool isCharged() const;
    float getCharge() const { return m_currentCharge; }
    /// May exceed the maximum until the next update, which is what sets lightning off.
    void addCharge(float amount);
    /// A cloud that has been hit by lightning passes it on in its next update.
    void setCharge(float charge, bool hitByLightning);

    // Presentation

    /// 1 from where the cloud counts as charged.
    float getChargeFraction() const;
    vector4 getColour() const;
    void setColour(const vector4& colour) { m_colour = colour; }
    vector4 getEmissiveColour() const;
    /// Lets the glow of a lightning die away; `dt` is the length of a drawn frame.
    void fadeGlow(float dt);
    /// How its billboard is turned. The view turns it on as it draws the object.
    CloudSpin& getSpin() const { return m_spin; }

    /// The ambient light in which a level has its dust clouds drawn, if any.
    static inline std::optional<vector4> ambientOverride;

private:
    void clampCharge();
    void updateLightning(float dt);
    /// Evens the charge out with the neighbour that has the most to gain for its distance.
    void propagate(float leastDifference, bool fromNewPoint);
    DustCloud* findLightningTarget(float leastDifference) const;
    void flicker(float dt);
    vector3 randomPoint() const;
    void shock(Ship& ship) const;

    vector3 m_position{};
    float m_radius = 1000.0f;
    DustCloudGroup* m_dustCloudGroup = nullptr;
    float m_currentCharge = 0.0f;
    bool m_hitByLightning = false;
    float m_lastTimeLightning = 0.0f;  // seconds until it may strike of its own accord

    // Only for show.
    vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    vector3 m_lightningPoint{};
    float m_lastChargedLightning = 0.0f;  // seconds until the next flicker
    float m_emissiveFactor = 0.0f;
    bool m_chargedInLastFrame = false;
    mutable CloudSpin m_spin;  // only for show
};
