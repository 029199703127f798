// What the presentation loads of each type's model for drawing, beside what the simulation loads.
#pragma once

#include "Sob/Animation/JointTree.h"

#include <memory>
#include <span>
#include <vector>

class DecalRefMesh;

/// The surfaces of one joint that take battle scars.
class JointScarSurfaces final : public JointAttachment {
public:
    JointScarSurfaces();
    ~JointScarSurfaces() override;

    std::vector<std::unique_ptr<DecalRefMesh>> surfaces;
};

/// Empty for a joint without any, and once they have been released.
std::span<const std::unique_ptr<DecalRefMesh>> getDecalRefs(const JointNode& joint);

/// Has every type's model read its markers, events, scar surfaces, engines and navigation lights from now on.
bool modelDrawingStartup();
bool modelDrawingShutdown();
