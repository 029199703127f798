#pragma once

#include "Math/Matrix.h"
#include "Objects/Core/Light/LensFlare.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Camera;

/// The lens flares of the scene. They fade in and out as their lights come into view and leave it, and wash the whole
/// view with colour while the camera faces them.
class LensFlareManager {
public:
    /// The game's answer to whether something hides a distant light.
    class CollisionInterface {
    public:
        /// The position runs from 0 to 1 across the view, y upward.
        virtual bool isOccluded(const Camera* camera, const vector2& position) const = 0;

    protected:
        ~CollisionInterface() = default;
    };

    static bool Startup();
    static bool Shutdown();
    static LensFlareManager* Instance();

    void SetGL(rndTable* gl) { m_gl = gl; }
    void SetCollisionInterface(const CollisionInterface* collision) { m_collision = collision; }
    /// Scales the opacity of every flare and of the washout.
    void SetColourMultiplier(float multiplier) { m_colourMultiplier = multiplier; }

    /// Infinite flares are placed as the background is drawn, in the window's shape: call when the window changes.
    void SetAspectRatio(float aspect);

    /// The new flare's id, or 0 when its file cannot be loaded. The position of an infinite flare is a direction.
    unsigned ObjectCreate(const std::string& name, const vector3& position, bool infinite);
    /// False for id 0 only. These five ignore an id that names no flare.
    bool ObjectDelete(unsigned id);
    void ObjectSetFade(unsigned id, float fade);
    void ObjectSetScale(unsigned id, float scale);
    void ObjectSetVisible(unsigned id, bool visible);
    void ObjectSetPosition(unsigned id, const vector3& position);

    /// Call while the unit square covers the view. The camera is only handed to the collision interface.
    void Render(const Camera* camera, const matrix4& view, const matrix4& projection, float time);

private:
    /// One flare in the scene.
    struct LensFlareObject {
        const LensFlare* flare = nullptr;
        vector3 position;
        bool infinite = false;
        bool enabled = true;
        float opacity = 1.0f;
        float scale = 1.0f;
        LensFlareFade fade = {};
        float lastTime = 0.0f;
    };

    struct Placement;
    struct Washout;

    LensFlareManager();
    LensFlareObject* findObject(unsigned id);
    Placement place(const LensFlareObject& object, const matrix4& view, const matrix4& projection) const;
    bool isVisible(const LensFlareObject& object, const Placement& placement, const Camera* camera) const;
    void drawObject(const LensFlareObject& object, const Placement& placement, Washout& washout) const;
    void drawWashout(const Washout& washout) const;

    rndTable* m_gl = nullptr;
    const CollisionInterface* m_collision = nullptr;
    std::map<std::string, std::unique_ptr<LensFlare>> m_flares;  // null for a name that failed to load
    std::map<unsigned, LensFlareObject> m_objects;               // by id, and so in order of creation
    matrix4 m_infiniteProjection;
    float m_colourMultiplier = 1.0f;
};
