#pragma once

#include "Sob/Environment/CloudSpin.h"
#include "Sob/Sob.h"

/// A cloud that is only scenery. It is not saved: the level places it again.
class Cloud final : public Sob {
public:
    /// The universe owns the cloud.
    static Cloud* spawn(std::string_view type, const vector3& position, const vector4& colour, float degrees,
                        float radius);

    explicit Cloud(std::string_view type);

    bool isDeterministic() const override { return false; }
    const vector3& getOwnPosition() const override { return m_position; }
    void setPosition(const vector3& position) override;
    float getRadius() const { return getBoundingRadius(); }
    void setRadius(float radius) { setBoundingSphere(m_position, radius); }
    const vector4& getColour() const { return m_colour; }
    void setColour(const vector4& colour) { m_colour = colour; }
    /// How its billboard is turned. The view turns it on as it draws the object.
    CloudSpin& getSpin() const { return m_spin; }

private:
    vector3 m_position{};
    vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    mutable CloudSpin m_spin;  // only for show
};
