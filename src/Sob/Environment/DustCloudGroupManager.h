#pragma once

#include "Sim/Selection.h"
#include "Sob/Environment/CloudGroupManager.h"
#include "Sob/Environment/NebulaGroupBase.h"

class DustCloud;

/// The dust clouds of one name, which the interface shows as one blob from afar. It lasts the whole game.
class DustCloudGroup final : public NebulaGroupBase {
public:
    explicit DustCloudGroup(std::string_view name = {}) : m_name(name) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    const std::string& getName() const { return m_name; }
    const Selection& getDustClouds() const { return m_DustClouds; }
    void addDustCloud(DustCloud& cloud);

    /// The sphere round the clouds' centres.
    void computeBounds() { m_radius = m_DustClouds.getBounds(nullptr, nullptr, &m_position); }
    const vector3& getPosition() const { return m_position; }
    float getRadius() const { return m_radius; }

private:
    std::string m_name;
    Selection m_DustClouds;
    vector3 m_position{};
    float m_radius = 0.0f;
};

/// Owns the named groups of dust clouds.
class DustCloudGroupManager final : public CloudGroupManager<DustCloudGroupManager, DustCloudGroup> {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// The game module "DustCloudGroups", which starts when the level has been placed.
    static bool computeAllBounds();
};
