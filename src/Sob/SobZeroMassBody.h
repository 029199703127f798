#pragma once

#include "Sob/Sob.h"

#include <memory>

class ZeroMassBody;
struct BodyState;

/// A space object that coasts on a ZeroMassBody: weapon fire.
/// Once it has left the world it has no body any more, and reads as resting where it was last.
class SobZeroMassBody : public Sob {
public:
    ~SobZeroMassBody() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool update(float dt) override;
    void removeFromWorld() override;

    const vector3& getPosition() const override;
    const matrix3& getOrientation() const override;
    const quaternion& getRotation() const override;
    const vector3& getVelocity() const override;
    const vector3& getAngularVelocity() const override;
    const vector3& getPreviousPosition() const override;
    const quaternion& getPreviousRotation() const override;
    const vector3& getPreviousVelocity() const override;
    const vector3& getPreviousAngularVelocity() const override;
    bool isMoving() const override;
    bool isRotating() const override;

    void setPosition(const vector3& position) override;
    void setOrientation(const matrix3& orientation) override;
    void setRotation(const quaternion& rotation) override;
    void setPositionAndOrientation(const vector3& position, const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;
    void setAngularVelocity(const vector3& angularVelocity) override;

    /// Null once the object has left the world.
    ZeroMassBody* getZeroMassBody() const { return m_zeroMassBody.get(); }

protected:
    SobZeroMassBody(SobType type, std::string_view staticName, bool registerNow);
    SobZeroMassBody(SobType type, bool registerNow);

private:
    const BodyState& currentState() const;
    const BodyState& previousState() const;

    std::unique_ptr<ZeroMassBody> m_zeroMassBody;
    mutable matrix3 m_orientation{};  // filled by getOrientation()
    vector3 m_finalPosition{};        // where it left the world
};
