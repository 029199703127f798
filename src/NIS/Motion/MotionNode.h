// The actors of a cinematic: invisible leaders that fly paths or their own curves, and followers that stand for the
// objects the cinematic shows and move in their leader's frame.
#pragma once

#include "Math/AnimCurve.h"
#include "Math/Matrix.h"
#include "Sim/SobID.h"
#include "Sim/SobType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class MotionPath;
class NISView;
class Sob;

/// Which way round the three angles of a node apply. Files store the value.
enum class RotationOrder : std::int32_t { None = 0, XYZ = 1, YZX = 2, ZXY = 3, XZY = 4, YXZ = 5, ZYX = 6 };

/// The rotation of three angles (radians) in that order; the identity for an order that is none of them.
matrix3 rotationMatrix(const vector3& angles, RotationOrder order);

/// A frame that curves animate: a translation and three angles, each component perhaps driven by a curve.
class MotionNode {
public:
    MotionNode() = default;
    MotionNode(const MotionNode&) = delete;
    MotionNode& operator=(const MotionNode&) = delete;
    virtual ~MotionNode() = default;

    /// The curves' values at a time, and the orientation from them.
    virtual void update(float time);
    void setTranslateCurve(unsigned axis, std::unique_ptr<AnimCurve> curve);
    void setRotateCurve(unsigned axis, std::unique_ptr<AnimCurve> curve);
    /// By the channel's name ("translateX" ... "rotateZ"); false for another name.
    bool setCurve(std::string_view channel, std::unique_ptr<AnimCurve> curve);
    const AnimCurve* translateCurve(unsigned axis) const {
        return m_translateCurves ? m_translateCurves->get(axis) : nullptr;
    }
    const AnimCurve* rotateCurve(unsigned axis) const { return m_rotateCurves ? m_rotateCurves->get(axis) : nullptr; }

    void setName(std::string name) { m_name = std::move(name); }
    const std::string& name() const { return m_name; }
    void setTranslation(const vector3& translation) { m_translation = translation; }
    void setRotation(const vector3& radians) { m_rotation = radians; }
    void setRotationOrder(RotationOrder order) { m_rotationOrder = order; }
    const vector3& translation() const { return m_translation; }
    const vector3& rotation() const { return m_rotation; }
    const matrix3& orientation() const { return m_orientation; }
    RotationOrder rotationOrder() const { return m_rotationOrder; }

    /// The live object that the node places, or null.
    Sob* getSob() const;
    const SobID& sobID() const { return m_sob; }
    /// Where the object is drawn; where it is in the simulation while it is newborn or without a view.
    vector3 sobPosition(const NISView* view) const;
    matrix3 sobOrientation(const NISView* view) const;
    void refreshInterpolation(NISView* view) const;

protected:
    std::string m_name;
    vector3 m_translation;
    vector3 m_rotation;  // radians
    matrix3 m_orientation;
    std::unique_ptr<AnimCurveTriple> m_translateCurves;
    std::unique_ptr<AnimCurveTriple> m_rotateCurves;
    SobID m_sob;
    RotationOrder m_rotationOrder = RotationOrder::XYZ;
};

/// An invisible frame, on a path or on its own curves, with a point object that followers and the debug view read.
/// The point exists while the cinematic plays, so that nothing of a cinematic that is not playing is in the game.
class MotionLeader final : public MotionNode {
public:
    ~MotionLeader() override { releaseSob(); }

    void createSob();
    void releaseSob();

    void setPath(MotionPath* path);
    MotionPath* path() const { return m_path; }
    /// Places the point at a time, in the cinematic's frame.
    void place(float time, const vector3& origin, const matrix3& orientation);

private:
    MotionPath* m_path = nullptr;  // the cinematic's
};

/// The bits of what becomes of a follower's object at the end. Saved nowhere.
namespace FollowerFlags {
enum : std::uint32_t { FocusAtEnd = 1, RemainAtEnd = 2, KeepMovingAtEnd = 4 };
}

/// One object of the cinematic, made when it starts and placed at every step.
class MotionFollower final : public MotionNode {
public:
    static constexpr std::size_t kEffectSlots = 4;

    void setSobType(SobType type, std::string definition);
    SobType sobType() const { return m_sobType; }
    const std::string& sobTypeName() const { return m_sobTypeName; }
    void setLeader(const MotionNode* leader) { m_leader = leader; }
    const MotionNode* leader() const { return m_leader; }

    void setFlag(std::uint32_t mask, bool on);
    bool hasFlag(std::uint32_t mask) const { return (m_flags & mask) != 0; }
    void setRemainTarget(std::string name) { m_remainTarget = std::move(name); }
    void setKeepMovingTarget(std::string name) { m_keepMovingTarget = std::move(name); }
    const std::string& remainTarget() const { return m_remainTarget; }
    const std::string& keepMovingTarget() const { return m_keepMovingTarget; }

    void createSob(NISView* view);
    /// Takes the object out of the game.
    void releaseSob();
    /// Forgets the object, which the game keeps.
    void forgetSob() { m_sob = {}; }
    void place(float time, const vector3& origin, const matrix3& orientation, NISView* view);
    const vector3& velocity() const { return m_velocity; }

    /// Keeps up to four running effects; a fifth is dropped.
    void addEffect(std::uint32_t effect, const NISView* view);
    void stopEffects(NISView* view);
    void destroyEffects(NISView* view);
    std::size_t effectCount() const;
    bool isSobTypeValid() const;

private:
    std::uint32_t m_initialFlags = 0;
    SobType m_sobType = SobType::Volume;
    std::string m_sobTypeName;
    const MotionNode* m_leader = nullptr;
    std::uint32_t m_flags = 0;
    std::string m_remainTarget;
    std::string m_keepMovingTarget;
    vector3 m_velocity;
    std::array<std::uint32_t, kEffectSlots> m_effects{};
};

/// Makes the object that a follower stands for: a ship in a squadron of its own, an asteroid, salvage, a pebble or
/// a point; a point named "badNISFollower" for any other kind or a type that cannot be made.
Sob* createNisSob(SobType type, std::string_view definition);
void destroyNisSob(Sob& sob);
