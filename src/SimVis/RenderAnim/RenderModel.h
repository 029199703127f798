#pragma once

#include "Math/AnimCurve.h"
#include "Math/Matrix.h"
#include "SimVis/RenderAnim/AnimEventContainer.h"

#include <array>
#include <deque>
#include <span>

class IFF;
class IFFChunk;
class JointTree;
class Mesh;
class Scriptory;

/// A named place on a model, for effects and sounds. Curves may move it.
struct RenderModelMarker {
    /// What has no curve is 0, not at rest.
    matrix4 evaluate(float time) const;

    std::string name;
    matrix4 restMatrix;
    std::array<std::optional<AnimCurve>, 6> curves;  // position, then rotation
};

/// A stretch of time in which events happen and markers move.
struct RenderModelAnim {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<int> markers;
    // A child plays while its parent's value, such as the damage, is within its range.
    std::string parentName;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

/// The markers, animations and events that all objects of one type share. None of it bears on the simulation.
///
/// Markers are numbered: first the model's own, then its joints. Names ignore case.
class RenderModel {
public:
    static constexpr int kNoMarker = -1;

    explicit RenderModel(const JointTree& joints) : m_joints(joints) {}

    /// Has the parser read the model file's "MRKR" forms.
    void addIFFParseHandlers(IFF& iff);
    void setMesh(const Mesh* mesh) { m_mesh = mesh; }
    /// Reads an ".events" file, also anew: the events are replaced, an animation of a name read before is updated where
    /// it is. Without a table "animations" no events are read. After a fault, which is traced, what was read before it
    /// stays.
    bool loadEvents(const std::string& path);

    /// Null when there is none. Animations stay at their addresses.
    const RenderModelAnim* findAnim(std::string_view name) const;
    const std::deque<RenderModelAnim>& getAnims() const { return m_anims; }
    const AnimEventContainer& getEvents() const { return m_events; }

    /// "random" picks any.
    int findMarker(std::string_view name) const;
    std::span<const RenderModelMarker> getMarkers() const { return m_markers; }
    const JointTree& getJoints() const { return m_joints; }
    float getRadius() const;

private:
    bool readMarkerHead(IFFChunk& chunk);
    bool readMarkerCurve(IFFChunk& chunk);
    RenderModelAnim& readAnim(const Scriptory& file, std::span<const RenderModelAnim* const> readBefore);
    void readEvent(const Scriptory& file);

    const JointTree& m_joints;
    const Mesh* m_mesh = nullptr;
    std::vector<RenderModelMarker> m_markers;
    std::deque<RenderModelAnim> m_anims;
    AnimEventContainer m_events;
};
