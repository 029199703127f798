#pragma once

#include "Sim/GameEventSys.h"
#include "Sim/Selection.h"
#include "Sim/SobType.h"
#include "Sim/Task/Task.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

class Camera;
class SelTarg;
class NavLightSet;
class SobWithMesh;
class Ship;
class ShipEngineTrails;
class Squadron;

/// Stores in every object its distance from the camera. The game view calls it directly, before the viewer.
class CameraDistanceTask final : public Task {
public:
    /// Null outside a game.
    static CameraDistanceTask* instance();

    void setCamera(const Camera* camera) { m_camera = camera; }
    int execute(float period) override;

private:
    const Camera* m_camera = nullptr;
};

/// Decides each frame which objects are drawn: those that the local player sees, and those still fading from sight.
/// Objects outside the camera's view stay in the render list, marked as culled. It drops an object as soon as the
/// game tells that it has left the view.
class Viewer final : public Task, public Saveable, private GameEventSys::Listener {
public:
    Viewer();
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    /// Null outside a game.
    static Viewer* instance();

    // These also make and destroy the CameraDistanceTask.
    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    /// Without a camera, execute() does nothing.
    void setCamera(Camera* camera) { m_camera = camera; }
    Camera* getCamera() const { return m_camera; }
    int execute(float period) override;

    const Selection& getRenderList() const { return m_renderList; }
    const Selection& getVisibleTypeList(SobType type) const { return m_renderListType[toIndex(type)]; }
    /// The objects that have left the render list in this frame.
    const Selection& getLeftRenderList() const { return m_leftRenderList; }
    void removeVisibleSob(Sob& sob);

    /// The rectangle that a squadron covers on screen in the frame being drawn.
    struct ScreenExtents {
        float minX = std::numeric_limits<float>::max() / 2.0f;
        float minY = std::numeric_limits<float>::max() / 2.0f;
        float maxX = std::numeric_limits<float>::lowest();
        float maxY = std::numeric_limits<float>::lowest();
        float drawTime = 0.0f;  ///< When its overlay was last drawn.
    };
    /// Null for a squadron of which no ship has been projected.
    const ScreenExtents* getScreenExtents(const Squadron& squadron) const;

    /// The box round a squadron's ships as they are drawn.
    struct RenderBounds {
        vector3 centre{};
        vector3 min{};
        vector3 max{};
        float radius = 0.0f;
    };
    /// Taken anew while the squadron has ships; the last box it had once it has none.
    const RenderBounds& updateRenderBounds(const Squadron& squadron);
    void resetScreenExtents(const Squadron& squadron);
    /// Called by the tactical overlay when it has drawn the squadron.
    void markDrawn(const Squadron& squadron);
    bool wasDrawnThisFrame(const Squadron& squadron) const;

    /// Where the object was on the screen when last projected; null before that, and for kinds without a mesh.
    SelTarg* getSelectionTarget(const Sob& sob) const;
    /// The selection target, made for the object's current model when first asked for.
    SelTarg& makeSelectionTarget(const SobWithMesh& sob);

    /// The navigation lights of a ship or a subsystem as drawn; null before it is first drawn.
    NavLightSet* getNavLights(const Sob& sob) const;
    /// The navigation lights, made for the object's current model when first asked for.
    NavLightSet& makeNavLights(const SobWithMesh& sob);

    /// The engines of a ship or a missile as drawn; null before they are first asked for.
    ShipEngineTrails* getEngineTrails(const Sob& sob) const;
    /// The engines, made for the object's current model when first asked for.
    ShipEngineTrails& makeEngineTrails(const SobWithMesh& sob);

    std::uint32_t getAddedCount() const { return m_numAddedToRenderList; }
    std::uint32_t getRemovedCount() const { return m_numRemovedFromRenderList; }

private:
    /// Makes the viewer and its distance task, keeping what the view holds of each object.
    static bool create();
    void onEvent(const GameEventSys::Event& event) override;
    /// Drops what hangs on the object's model.
    void forget(const Sob& sob);
    void review(const Selection& sobs, int localPlayer, float period);
    /// Brings the engines' glow and trails up to the frame.
    void advanceTrails(const Sob& sob, float period);
    void prepareForDrawing(Sob& sob);
    void setListed(Sob& sob, bool listed);
    void extendScreenExtents(const Ship& ship);

    std::uint32_t m_numAddedToRenderList = 0;
    std::uint32_t m_numRemovedFromRenderList = 0;
    Selection m_renderList;
    std::array<Selection, kSobTypeCount> m_renderListType;
    Selection m_leftRenderList;
    Camera* m_camera = nullptr;
    std::unordered_map<std::int32_t, ScreenExtents> m_screenExtents;                      // by squadron id
    std::unordered_map<std::int32_t, RenderBounds> m_renderBounds;                        // by squadron id
    std::unordered_map<std::uint32_t, std::unique_ptr<SelTarg>> m_selectionTargets;       // by SobID
    std::unordered_map<std::uint32_t, std::unique_ptr<NavLightSet>> m_navLights;          // by SobID
    std::unordered_map<std::uint32_t, std::unique_ptr<ShipEngineTrails>> m_engineTrails;  // by SobID
};
