/*
 * Tests points, segments and other volumes against named points, spheres and axis-aligned boxes.
 * The base class picks the test for a pair of volumes and handles segments that start inside; each
 * shape supplies Inside() and crossSurface(). Points and spheres are measured from their position,
 * while a box is measured from its six stored bounds. A volume's type is fixed when it is
 * constructed, and the casts in intersects() depend on it.
 */
#include "Sob/Volume.h"

#include "Command/Hyperspace/HyperspaceManager.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"

#include <algorithm>

namespace {

/// How far from a point, along each axis, still counts as on it.
constexpr float kPointTolerance = 0.001f;

// The nearest point of the box is the centre clamped to its bounds. With the centre at x = 5,
// radius 2 and a box ending at x = 3, the squared gap is 4 and the radius squared is 4, so
// touching counts.
bool sphereMeetsBox(const Sphere& sphere, const AxisAlignBox& box) {
    vector3 nearest = sphere.getPosition();
    nearest.clampComponents(box.getMin(), box.getMax());
    return distanceSq(nearest, sphere.getPosition()) <= square(sphere.getRadius());
}

// The boxes meet only if they overlap on all three axes. Ranges 0 to 1 and 1 to 2 merely share a
// face, which does not count.
bool boxMeetsBox(const AxisAlignBox& a, const AxisAlignBox& b) {
    for (int axis = 0; axis < 3; ++axis)
        if (a.getMin()[axis] >= b.getMax()[axis] || a.getMax()[axis] <= b.getMin()[axis])
            return false;
    return true;
}

}  // namespace

const SaveTable Volume::s_fields{"Volume",
                                 SobUnmoveable::s_fields,
                                 {saveCustom<&Volume::saveType, &Volume::checkType>("m_volumeType", Deterministic),
                                  saveField<&Volume::m_volName>("m_volName", Deterministic),
                                  saveField<&Volume::m_hyperspaceable>("m_hyperspaceable", Deterministic)}};

Volume::Volume(std::string_view name, VolumeType type, bool registerNow)
    : SobUnmoveable(SobType::Volume, "Volume", registerNow), m_volumeType(type), m_volName(name) {}

// Leaves the name empty and, through the derived constructors, the sizes at zero, for the save
// table to fill.
Volume::Volume(VolumeType type) : SobUnmoveable(SobType::Volume, true), m_volumeType(type) {}

void Volume::saveType(SaveGameData& data) const {
    data.write(m_volumeType);
}

// The type is compared and never assigned: the object already has its class, so a different saved
// type cannot be taken over.
void Volume::checkType(SaveGameData& data) {
    data.checkField(data.read<VolumeType>() == m_volumeType);
}

SurfaceCrossings Volume::intersectSegment(const vector3& start, const vector3& end) const {
    // A start on a sphere's surface is inside and is returned as the one crossing; a start on a
    // box's face goes on to crossSurface().
    return Inside(start) ? SurfaceCrossings{1, {start}} : crossSurface(lineSegment::between(start, end));
}

bool Volume::intersects(const Volume& other) const {
    // Swapping so that the lower type comes first leaves few pairs to handle: a point with
    // anything, sphere with sphere, sphere with box, and box with box. Changing the enum's order
    // would break the casts below.
    if (m_volumeType > other.m_volumeType)
        return other.intersects(*this);
    if (m_volumeType == VolumeType::Point)
        return other.Inside(getPosition());
    if (m_volumeType == VolumeType::AxisAlignBox)
        return boxMeetsBox(static_cast<const AxisAlignBox&>(*this), static_cast<const AxisAlignBox&>(other));

    const auto& sphere = static_cast<const Sphere&>(*this);
    if (other.m_volumeType == VolumeType::AxisAlignBox)
        return sphereMeetsBox(sphere, static_cast<const AxisAlignBox&>(other));
    // Spheres that just touch meet: radii 1 and 2 reach centres 3 apart.
    const float reach = sphere.getRadius() + static_cast<const Sphere&>(other).getRadius();
    return distance(getPosition(), other.getPosition()) <= reach;
}

void Volume::setHyperspaceState(bool on) {
    HyperspaceManager& hyperspace = Universe::instance().getHyperspaceManager();
    on ? hyperspace.addInhibitor(getSobID()) : hyperspace.removeInhibitor(getSobID());
    m_hyperspaceable = on;
}

const SaveTable Point::s_fields{"Point", Volume::s_fields, {saveField<&Point::m_radius>("m_radius", Deterministic)}};

Point::Point(std::string_view name, const vector3& position, bool registerNow)
    : Volume(name, VolumeType::Point, registerNow) {
    setPosition(position);
}

bool Point::Inside(const vector3& point) const {
    // The tolerance forms a small cube, not a ball. A gap of 0.0005 on x and 0.002 on z is off the
    // point because of z alone.
    const vector3 gap = (point - getPosition()).abs();
    return gap.x <= kPointTolerance && gap.y <= kPointTolerance && gap.z <= kPointTolerance;
}

const SaveTable Sphere::s_fields{"Sphere", Volume::s_fields, {saveField<&Sphere::m_radius>("m_radius", Deterministic)}};

Sphere::Sphere(std::string_view name, const vector3& position, float radius, bool registerNow)
    : Volume(name, VolumeType::Sphere, registerNow), m_radius(radius) {
    setPosition(position);
}

bool Sphere::Inside(const vector3& point) const {
    return distanceSq(point, getPosition()) <= square(m_radius);
}

SurfaceCrossings Sphere::crossSurface(const lineSegment& segment) const {
    return segmentIntersectsSphere(segment, {getPosition(), m_radius});
}

const SaveTable AxisAlignBox::s_fields{
    "AxisAlignBox",
    Volume::s_fields,
    {saveField<&AxisAlignBox::m_x0>("m_x0", Deterministic), saveField<&AxisAlignBox::m_x1>("m_x1", Deterministic),
     saveField<&AxisAlignBox::m_y0>("m_y0", Deterministic), saveField<&AxisAlignBox::m_y1>("m_y1", Deterministic),
     saveField<&AxisAlignBox::m_z0>("m_z0", Deterministic), saveField<&AxisAlignBox::m_z1>("m_z1", Deterministic)}};

// Sorting each pair keeps the lower bound first, which Inside() and the box tests need: bounds of
// 5 and -5 are stored as -5 and 5.
AxisAlignBox::AxisAlignBox(std::string_view name, float x0, float x1, float y0, float y1, float z0, float z1,
                           bool registerNow)
    : Volume(name, VolumeType::AxisAlignBox, registerNow), m_x0(std::min(x0, x1)), m_x1(std::max(x0, x1)),
      m_y0(std::min(y0, y1)), m_y1(std::max(y0, y1)), m_z0(std::min(z0, z1)), m_z1(std::max(z0, z1)) {
    // The bounds are already set here, since member initialisers run before the body.
    setPosition(getMin());
}

bool AxisAlignBox::Inside(const vector3& point) const {
    // The strict comparisons leave out the faces, so a box with no extent along some axis contains
    // nothing.
    return m_x0 < point.x && point.x < m_x1 && m_y0 < point.y && point.y < m_y1 && m_z0 < point.z && point.z < m_z1;
}

SurfaceCrossings AxisAlignBox::crossSurface(const lineSegment& segment) const {
    return segmentIntersectionsOBB(segment, OBB::fromCorners(getMin(), getMax()));
}
