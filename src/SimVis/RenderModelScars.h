#pragma once

#include "BattleScar/BattleScarManager.h"
#include "BattleScar/ScarStats.h"

#include <span>
#include <string_view>
#include <vector>

class Camera;
class CollisionMesh;
class MeshAnimatorList;
class SaveGameData;
class Sob;

/// The battle scars of one drawn object: a list of the manager's scars for each joint of its model, kept on the
/// joints as they move, thinned out when the object is repaired, and saved with the object's visual.
///
/// There is always one list per joint of the model once the joints are known, whatever a saved game claims.
class RenderModelScars {
public:
    /// `initialise` is false for an object that a load makes: rebuild() initialises it once the object is whole.
    RenderModelScars(Sob& sob, bool initialise);
    ~RenderModelScars();
    RenderModelScars(const RenderModelScars&) = delete;
    RenderModelScars& operator=(const RenderModelScars&) = delete;

    /// The joints may be null, which keeps the lists for when they come back.
    void setJoints(MeshAnimatorList* animators);

    /// A scar where a shot hit, in world space.
    ScarResult addScar(std::string_view typeName, const ScarHit& hit, float time, const WeaponFireStatic* source);
    /// Scars at random points of the model's hull, until `count` are made, a cap is reached or too many attempts
    /// fail. Answers how many were made.
    int addRandomScars(std::string_view typeName, int count);
    /// The object's health has changed: a repair removes scars.
    void updateDamage();
    /// Once a frame: moves the scars with the joints while the object is drawn close enough to show them.
    void update(const Camera& camera, float renderTime, float fade, bool inHyperspace);
    /// The pass of an object that passes through a hyperspace window: its scars lose their effects, are placed as in
    /// update() and are drawn at once, alone, under the clip plane that the caller set to the window's.
    void drawInWindow(const Camera& camera, float fade);
    /// Gives every scar back to the manager.
    void releaseAll();

    void save(SaveGameData& data) const;
    void load(SaveGameData& data);
    /// After a load: initialises the record and drops the scars that the model can no longer hold.
    void rebuild();

    /// The most triangles that the object's scars may cover.
    int getTriangleBudget() const;
    std::span<const ScarHandleList> getJointLists() const { return m_jointLists; }
    float getLastHealth() const { return m_lastHealth; }
    const ScarStats& getStats() const { return m_stats; }

private:
    static constexpr int kMostFailedAttempts = 50;

    void initialise();
    /// One list for each joint of the model; the scars of lists beyond it are released.
    void fitListsToModel();
    bool isShownAt(const Camera& camera) const;
    void positionScars(BattleScarManager& manager, float fade);
    ScarHit randomHit(const CollisionMesh& hull) const;
    const CollisionMesh* findHull() const;

    Sob& m_sob;
    MeshAnimatorList* m_animators = nullptr;  // the object's
    float m_lastHealth = 0.0f;
    ScarStats m_stats;
    std::vector<ScarHandleList> m_jointLists;  // in the order of the joints
    std::vector<ScarPart> m_parts;             // reused from request to request
};
