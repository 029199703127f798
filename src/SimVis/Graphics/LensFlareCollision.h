#pragma once

#include "Objects/Core/Light/LensFlareManager.h"

/// Whether a ship in view hides a distant light: its hull, as it is posed now, must lie on the line of sight.
class LensFlareCollision final : public LensFlareManager::CollisionInterface {
public:
    bool isOccluded(const Camera* camera, const vector2& position) const override;
};
