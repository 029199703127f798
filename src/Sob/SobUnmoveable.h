#pragma once

#include "Sob/Sob.h"

#include <cstdint>

/// A space object that stays where it is put: volumes and waypoints.
class SobUnmoveable : public Sob {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool update(float dt) override { return false; }

    const vector3& getOwnPosition() const override { return m_position; }
    const matrix3& getOrientation() const override { return m_orientation; }
    const quaternion& getRotation() const override { return m_cachedQuat; }

    void setPosition(const vector3& position) override;
    void setOrientation(const matrix3& orientation) override;
    void setRotation(const quaternion& rotation) override;
    void setPositionAndOrientation(const vector3& position, const matrix3& orientation) override;

protected:
    SobUnmoveable(SobType type, std::string_view staticName, bool registerNow);
    SobUnmoveable(SobType type, bool registerNow);

private:
    void storeOrientation(const matrix3& orientation);

    vector3 m_position{};
    matrix3 m_orientation{};
    // Both are part of the synchronised state, so the setters refresh them: a reader must not change a checksum.
    quaternion m_cachedQuat{};
    std::int32_t m_lastFrame = 0;
};
