#pragma once

#include "Sob/Environment/CloudSpin.h"
#include "Sob/SobWithMesh.h"

class NebulaGroup;
class NebulaStatic;

/// A cloud that never moves and hides the ships inside from sensors. Its group harms and modifies them.
class Nebula final : public SobWithMesh {
public:
    /// The universe owns the nebula.
    static Nebula* spawn(std::string_view groupName, std::string_view type, const vector3& position,
                         const vector4& colour, float degrees, float radius);

    Nebula(std::string_view groupName, std::string_view type);
    /// An empty nebula for a saved game to fill.
    Nebula();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    const NebulaStatic& getNebulaStatic() const;
    bool update(float dt) override;
    void onTransformChanged() override;
    /// Kills it, for a group that is about to go.
    void dissolve();

    /// As drawn; it acts within a part of that.
    float getRadius() const { return m_radius; }
    void setRadius(float radius);
    void onSobInside(Sob& sob);
    void applyModifiersTo(Ship& ship) const;

    // Presentation

    vector4 getFadedColour() const { return m_colour * m_fading; }
    void setColour(const vector4& colour) { m_colour = colour; }
    void setFading(float strength) { m_fading = strength; }
    /// How its billboard is turned. The view turns it on as it draws the object.
    CloudSpin& getSpin() const { return m_spin; }

    /// The ambient light in which a level has its nebulae drawn, if any.
    static inline std::optional<vector4> ambientOverride;

private:
    float m_radius = 1000.0f;
    NebulaGroup* m_nebulaGroup = nullptr;  // null once dissolved
    vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fading = 1.0f;
    mutable CloudSpin m_spin;  // only for show
};
