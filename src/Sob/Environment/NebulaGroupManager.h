#pragma once

#include "Sim/Selection.h"
#include "Sob/Environment/CloudGroupManager.h"
#include "Sob/Environment/NebulaGroupBase.h"

class Nebula;

/// The nebulae of one name. The first one's type decides what happens to the squadrons inside any of them.
class NebulaGroup final : public NebulaGroupBase {
public:
    explicit NebulaGroup(std::string_view name = {}) : m_name(name) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    const std::string& getName() const { return m_name; }
    void addNebula(Nebula& nebula);

    /// The group is finished when it has no nebulae left.
    bool update(float dt) override;
    void applyModifiers() const;
    /// The nebulae weaken for that long, and are then removed.
    void startFade(float seconds);
    void resetFade();

private:
    float getStrength() const;
    void damageShips(float dt) const;
    void fade(float dt);

    std::string m_name;
    Selection m_nebulas;
    bool m_fading = false;
    float m_currentTime = 0.0f;  // into the fade
    float m_deathTime = 0.0f;
};

/// Owns the named groups of nebulae.
class NebulaGroupManager final : public CloudGroupManager<NebulaGroupManager, NebulaGroup> {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void applyModifiers() const;
};
