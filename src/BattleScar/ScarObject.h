#pragma once

#include "BattleScar/BattleScarManager.h"
#include "FX/FXHandle.h"

#include <memory>
#include <string>
#include <vector>

class DecalObj;

/// An effect that a scar carries: where it sits relative to the scar's joint, and how large it is.
struct ScarEffectEntry {
    std::string name;
    float scale = 1.0f;
    FXHandle effect;
    matrix4 local;
};

/// One decal piece of a scar, with the spheres that it was cut around and the effects that sit on it.
struct ScarMeshEntry {
    /// Kinds of piece; the point scars leave it at None.
    enum Kind : std::int32_t { None = -1, StartDot = 1, Dot = 4, Dash = 8 };

    ScarMeshEntry();
    ~ScarMeshEntry();  ///< Gives the piece back to the pool and ends the effects.
    ScarMeshEntry(const ScarMeshEntry&) = delete;
    ScarMeshEntry& operator=(const ScarMeshEntry&) = delete;

    /// The least squared distance from the point to a sphere's centre; the list must not be empty.
    float closestSphereDistanceSquared(const vector3& point) const;

    std::unique_ptr<DecalObj> piece;
    std::int32_t kind = None;
    std::vector<vector4> spheres;  ///< centre and radius, in the joint's space
    std::vector<ScarEffectEntry> effects;
};

/// Where an object lives: its place in the manager's list, and the serial that handles must match.
struct ScarSlot {
    std::uint32_t index = 0;
    std::int32_t serial = -1;  ///< -1 while free
    std::unique_ptr<BattleScarManager::Object> object;
};

/// One scar: the pieces that it laid on one joint of a ship, and what is needed to draw, heal and save it.
class BattleScarManager::Object {
public:
    Object(Type& type, ScarHandle handle) : m_type(&type), m_handle(handle) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Hands the pieces to the type's batch for this pass.
    virtual void addToRenderBatch() = 0;
    /// Whether the point, in the joint's space, is near enough to the scar to keep another away.
    virtual bool isNear(const vector3& localPoint, float distanceSquared) const = 0;

    Type& getType() const { return *m_type; }
    const ScarHandle& getHandle() const { return m_handle; }

    /// Moves the scar with its joint, and its effects with it; effects that have ended are dropped.
    void setTransform(const matrix4& transform);
    const matrix4& getTransform() const { return m_transform; }
    void setEffectsVisible(bool visible);
    bool getEffectsVisible() const { return m_effectsVisible; }
    /// After a load: rebuilds the pieces and drops those whose mesh is gone. False when none is left.
    bool refreshMeshes();
    bool hasMeshes() const { return m_hasMeshes; }
    void clearEffects();
    /// An effect was put on one of the pieces: the scar moves its effects again from now on.
    void noteEffectStarted() { m_mayHaveEffects = true; }

    ScarMeshEntry& addMeshEntry();
    /// A new last piece that copies the other's triangles and shares its effects.
    ScarMeshEntry& addMeshEntryCopy(const ScarMeshEntry& entry);
    void appendMeshEntry(std::unique_ptr<ScarMeshEntry> entry);
    void removeFirstMeshEntry();
    void removeLastMeshEntry();
    /// Null when there is none.
    std::unique_ptr<ScarMeshEntry> takeLastMeshEntry();
    const std::vector<std::unique_ptr<ScarMeshEntry>>& getMeshes() const { return m_meshes; }
    void recountTriangles();

    float getTime() const { return m_time; }
    void setTime(float time) { m_time = time; }
    float getDamageShare() const { return m_damageShare; }
    void setDamageShare(float share) { m_damageShare = share; }
    int getTriangleCount() const { return m_triangleCount; }
    const WeaponFireStatic* getSource() const { return m_source; }
    void setSource(const WeaponFireStatic* source) { m_source = source; }
    float getFade() const { return m_fade; }
    void setFade(float fade) { m_fade = fade; }
    bool isVisibleThisFrame() const { return m_visibleThisFrame; }
    void setVisibleThisFrame(bool visible) { m_visibleThisFrame = visible; }
    const vector4& getSphere() const { return m_sphere; }
    void setSphere(const vector4& sphere) { m_sphere = sphere; }
    const matrix3& getFrame() const { return m_frame; }
    const vector3& getFrameCentre() const { return m_frameCentre; }
    void setFrame(const matrix3& frame, const vector3& centre) {
        m_frame = frame;
        m_frameCentre = centre;
    }

    /// The record of a saved game; every kind of scar keeps the same one. The record is read by the manager, which
    /// knows the type only once the record has been read.
    void save(SaveGameData& data) const;

private:
    friend class BattleScarManager;

    Type* m_type;
    ScarHandle m_handle;
    bool m_hasMeshes = true;
    const WeaponFireStatic* m_source = nullptr;  // null for scripted scars
    float m_time = 0.0f;                         // of the game, when the scar was made or last grew
    float m_damageShare = 0.0f;
    matrix4 m_transform;
    float m_fade = 1.0f;
    bool m_effectsVisible = true;
    std::int32_t m_triangleCount = 0;
    vector4 m_sphere;  // centre in the joint's space, and radius
    bool m_visibleThisFrame = true;
    bool m_mayHaveEffects = false;  // false once no piece carries an effect: moving the scar is then a copy
    std::vector<std::unique_ptr<ScarMeshEntry>> m_meshes;
    matrix3 m_frame;  // rows: u axis, v axis, normal
    vector3 m_frameCentre;
};
