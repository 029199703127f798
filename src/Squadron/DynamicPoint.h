#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Sim/Save/Saveable.h"
#include "Sim/SobID.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class PhysicsObject;
class Ship;
class Sob;
class Squadron;

/// A target that may move: a fixed point, a point on an object or by a squadron, or where one object meets another.
///
/// Each answer is worked out once a frame and remembered; when what it follows is gone, the last answer stays. Reading
/// therefore changes what the simulation will get, so the interface reads a copy.
class DynamicPoint final : public Saveable {
public:
    enum class Type : std::int32_t { Point = 0, Sob = 1, Intercept = 2, Squadron = 3 };  // saved by value

    /// Fixed at the origin.
    DynamicPoint() = default;
    explicit DynamicPoint(const vector3& position) : m_Position(position) {}
    /// A copy works its answers out afresh.
    DynamicPoint(const DynamicPoint& other);
    DynamicPoint& operator=(const DynamicPoint& other);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool load(SaveGameData& data) override;

    const vector3& getPosition() const;
    const matrix3& getOrientation() const;
    const vector3& getVelocity() const;

    void setPoint(const vector3& position);
    /// Becomes what a fresh fixed point given these three would be, last answers included, without building one.
    void setFixed(const vector3& position, const matrix3& orientation, const vector3& velocity);
    void setSob(const Sob* sob);
    /// The point at which `sob` would intercept `trackingSob`.
    void setSobPair(const Sob* sob, const Sob* trackingSob);
    void setSquadron(const Squadron& squadron);

    /// From the object or squadron followed.
    void setOffset(const vector3& offset);
    void setOffsetInBodySpace(bool inBodySpace);
    /// The orientation of a fixed point; for one that follows, a turn added to that of what it follows.
    void setOrientation(const matrix3& orientation);
    void setForward(const vector3& axis);
    void setUp(const vector3& axis);
    /// The velocity that a fixed point reports.
    void setVelocity(const vector3& velocity);
    void setForceZeroVelocity(bool force);

    Type getType() const { return m_Type; }
    /// Adds to `read` the bodies whose state the point's answers read, and says whether it could tell: a fixed point
    /// reads none, an object's point or an interception the bodies of its objects, and a squadron's is not told.
    bool listReads(std::vector<const PhysicsObject*>& read) const;
    const vector3& getOffset() const { return m_Offset; }
    bool isOffsetInBodySpace() const { return m_OffsetInBodySpace; }
    const SobID& getSobID() const { return m_SobID; }
    std::int32_t getSquadronID() const { return m_squadronID; }

    /// What the answers of a fixed point read, from its start; setFixed() writes no more of a point that it set last.
    static constexpr std::size_t fixedBytes();

private:
    template <class T>
    struct PerFrame {
        T value{};
        std::int32_t frame = -1;

        /// True once in each frame.
        bool needsRefresh();
    };

    // Nothing when what the point follows is gone.
    std::optional<vector3> findPosition() const;
    std::optional<vector3> findVelocity() const;
    matrix3 findOrientation() const;
    const Ship* findLeadShip() const;

    void follow(Type type, const Sob* sob, const Sob* trackingSob);
    void saveLastAnswers(SaveGameData& data) const;
    void loadLastAnswers(SaveGameData& data);
    void invalidateCaches() { m_positionCache.frame = m_orientationCache.frame = m_velocityCache.frame = -1; }

    /// Gives the members that only a point that follows something reads the values of a fresh point's.
    void clearFollowing();

    // What a fixed point reads and writes lies first, so that a ship's steering, which asks its goal every step, reads
    // few lines of it; what only a point that follows something reads comes after.
    Type m_Type = Type::Point;
    bool m_forceZeroVelocity = false;
    // While true, the members after the caches hold what a fresh point's do, so that setFixed() need not write them.
    bool m_followingClear = true;
    vector3 m_Position{};
    matrix3 m_orientation{};
    vector3 m_velocity{};

    mutable PerFrame<vector3> m_positionCache;
    mutable PerFrame<matrix3> m_orientationCache;
    mutable PerFrame<vector3> m_velocityCache;

    bool m_OffsetInBodySpace = true;
    std::int32_t m_squadronID = 0;
    vector3 m_Offset{};
    SobID m_SobID;
    SobID m_SobIDForTracking;
};

constexpr std::size_t DynamicPoint::fixedBytes() {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    return offsetof(DynamicPoint, m_OffsetInBodySpace);
#pragma clang diagnostic pop
}
