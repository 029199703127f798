/*
 * Declares an object that reads its motion from a ZeroMassBody and builds its orientation matrix
 * on demand.
 */
#pragma once

#include "Sob/SobOnBody.h"

/// A space object that coasts on a ZeroMassBody: weapon fire.
class SobZeroMassBody : public SobOnBody<ZeroMassBody> {
public:
    ~SobZeroMassBody() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool update(float dt) override;

    const matrix3& getOrientation() const override;
    const quaternion& getRotation() const override;
    const quaternion& getPreviousRotation() const override;
    bool isMoving() const override;
    bool isRotating() const override;

protected:
    SobZeroMassBody(const SobStatic& definition, bool registerNow);
    SobZeroMassBody(SobType type, bool registerNow);

private:
    // Callers get a reference to this, so a later getOrientation() call can change the matrix they
    // hold.
    mutable matrix3 m_orientation{};  // filled by getOrientation()
};
