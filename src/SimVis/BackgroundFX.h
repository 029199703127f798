#pragma once

#include "FX/FXHandle.h"
#include "Math/Matrix.h"
#include "SimVis/Camera/CameraCommand.h"

#include <string_view>
#include <vector>

/// Effects on the background: each is held in one direction from the camera, at three quarters of the far plane, so
/// that it never comes nearer however the camera moves. Scripts start them; the camera command moves them after each
/// of its own moves.
class BackgroundFX final : public CameraCommandExtUpdate {
public:
    /// Null outside a game.
    static BackgroundFX* instance();
    /// The game module's hooks.
    static bool startModule();
    static bool stopModule();

    /// 0 when no effect has that name; otherwise the effect's id, from 1.
    int addEffect(std::string_view effectName, const vector3& direction, const matrix3& orientation, float scale);
    /// Lets it wind down. Ids that are 0, unknown or already free are ignored.
    void stopEffect(int id);
    /// At once.
    void destroyEffect(int id);

    void update(const Camera& camera) override;

private:
    struct Entry {
        FXHandle effect;
        vector3 direction;  // of unit length
        matrix3 orientation;
        bool inUse = false;
    };

    Entry* find(int id);

    std::vector<Entry> m_entries;  // never shrinks: free entries are used again
};
