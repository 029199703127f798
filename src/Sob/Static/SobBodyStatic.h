#pragma once

#include "Sob/Static/SobStatic.h"

/// The definition of a type that a rigid body moves.
class SobRigidBodyStatic : public SobStatic {
public:
    using SobStatic::SobStatic;

    float mass = 10.0f;
};

/// The definition of a type that a point mass moves.
class SobPointMassStatic : public SobStatic {
public:
    using SobStatic::SobStatic;

    float mass = 10.0f;
};

/// The definition of a type that coasts: weapon fire.
class SobZeroMassBodyStatic : public SobStatic {
public:
    using SobStatic::SobStatic;
};
