/*
 * Declares a space object that takes its position and velocity from a point mass it owns, and
 * leaves rotation to its base.
 */
#pragma once

#include "Sob/Sob.h"

#include <memory>

class PointMass;

/// A space object moved by a PointMass. It has no orientation.
class SobPointMass : public Sob {
public:
    // Defined in the source file, because unique_ptr needs the complete PointMass to delete it.
    ~SobPointMass() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    bool update(float dt) override;
    void reloadStatic() override;
    void removeFromWorld() override;

    const vector3& getOwnPosition() const override;
    const vector3& getVelocity() const override;
    const vector3& getPreviousPosition() const override;
    const vector3& getPreviousVelocity() const override;
    bool isMoving() const override;

    void setPosition(const vector3& position) override;
    void setPositionAndOrientation(const vector3& position, const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;

    /// Null once the object has left the world.
    PointMass* getPointMass() const { return m_pointMass.get(); }

protected:
    SobPointMass(SobType type, std::string_view staticName, bool registerNow);
    // For loading: the point mass stays null until the saved fields are read.
    SobPointMass(SobType type, bool registerNow);

private:
    void applyStaticMass();

    // Reset by removeFromWorld, so code that uses it must test for null.
    std::unique_ptr<PointMass> m_pointMass;
};
