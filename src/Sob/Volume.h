#pragma once

#include "Math/Intersect.h"
#include "Sob/SobUnmoveable.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class VolumeType : std::int32_t { Point = 0, Sphere = 1, AxisAlignBox = 2 };  // saved by value

/// A named region of space that a level or a script has placed. Hand a new one to SobFactory::add().
class Volume : public SobUnmoveable {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    VolumeType getVolumeType() const { return m_volumeType; }
    const std::string& getVolumeName() const { return m_volName; }

    virtual bool Inside(const vector3& point) const = 0;
    /// Where the segment crosses the surface; just its start when that is inside.
    SurfaceCrossings intersectSegment(const vector3& start, const vector3& end) const;
    bool intersects(const Volume& other) const;

    /// Switching the state on makes the volume inhibit hyperspace. A new volume does not, until it is switched on.
    void setHyperspaceState(bool on);

protected:
    Volume(std::string_view name, VolumeType type, bool registerNow);
    explicit Volume(VolumeType type);

    virtual SurfaceCrossings crossSurface(const lineSegment& segment) const = 0;

private:
    void saveType(SaveGameData& data) const;
    void checkType(SaveGameData& data);

    VolumeType m_volumeType;
    std::string m_volName;
    bool m_hyperspaceable = true;
};

/// A place, with an orientation: an anchor for scripts and cinematics.
class Point final : public Volume {
public:
    Point(std::string_view name, const vector3& position, bool registerNow = true);
    Point() : Volume(VolumeType::Point) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool Inside(const vector3& point) const override;
    float getRadius() const { return m_radius; }

private:
    SurfaceCrossings crossSurface(const lineSegment& segment) const override { return {}; }

    float m_radius = 0.0f;
};

/// Its surface counts as inside.
class Sphere final : public Volume {
public:
    Sphere(std::string_view name, const vector3& position, float radius, bool registerNow = true);
    Sphere() : Volume(VolumeType::Sphere) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool Inside(const vector3& point) const override;
    float getRadius() const { return m_radius; }

private:
    SurfaceCrossings crossSurface(const lineSegment& segment) const override;

    float m_radius = 0.0f;
};

/// Its faces count as outside, and its position is its minimum corner.
class AxisAlignBox final : public Volume {
public:
    /// The two bounds of an axis may come in either order.
    AxisAlignBox(std::string_view name, float x0, float x1, float y0, float y1, float z0, float z1,
                 bool registerNow = true);
    AxisAlignBox() : Volume(VolumeType::AxisAlignBox) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool Inside(const vector3& point) const override;
    vector3 getMin() const { return {m_x0, m_y0, m_z0}; }
    vector3 getMax() const { return {m_x1, m_y1, m_z1}; }

private:
    SurfaceCrossings crossSurface(const lineSegment& segment) const override;

    float m_x0 = 0.0f;
    float m_x1 = 0.0f;
    float m_y0 = 0.0f;
    float m_y1 = 0.0f;
    float m_z0 = 0.0f;
    float m_z1 = 0.0f;
};
