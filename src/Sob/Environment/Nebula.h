#pragma once

#include "Sob/SobWithMesh.h"

/// A cloud that hides the ships inside and acts on them.
class Nebula : public SobWithMesh {
public:
    // PENDING(Sob/Environment): all but this entry point
    void onSobInside(Sob& sob) {}
};
