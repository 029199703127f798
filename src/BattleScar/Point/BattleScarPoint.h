#pragma once

#include "BattleScar/ScarGeometry.h"
#include "BattleScar/ScarObject.h"
#include "BattleScar/ScarType.h"

#include <map>
#include <span>
#include <string>
#include <vector>

class Texture;

/// The round scar: a textured patch laid around the hit on every joint of the model that it reaches, with now and
/// then one effect (smoke, sparks, fire) on it. Heavier effects may choose a texture set of their own.
namespace BattleScarPoint {

/// A patch's pieces are queued by texture while a pass collects them, then drawn texture by texture.
struct ScarBatchItem {
    const ScarMeshEntry* entry = nullptr;
    const matrix4* transform = nullptr;  ///< its object's, which stays put for the pass
    float fade = 1.0f;
    std::span<const std::uint32_t> indices;  ///< of its piece, taken while queuing it
};

class Type final : public BattleScarManager::Type {
public:
    /// A patch stretched more than this over the hull looks smeared, and is not made.
    static constexpr float kMostStretch = 3.5f;
    /// The least triangles that a patch may keep, whatever the ship's budget.
    static constexpr int kLeastTriangles = 10;

    explicit Type(std::string name);
    ~Type() override;

    bool load(Scriptory& config) override;
    void beginRender() override {}
    void endRender() override;
    std::unique_ptr<BattleScarManager::Object> constructObject(const ScarHandle& handle) override;
    void reloadTextures() override;
    int getTextureCount() const override { return static_cast<int>(m_textures.size()); }

    bool usesHealthCap(float, const ScarStats&) const override { return true; }
    bool rejectByChance() override;
    bool isTooClose(const ScarHit& hit, float time, const ScarHandleList& handles,
                    const matrix4& partTransform) const override;
    void beginScar(const ScarHit& hit, float time, int triangleBudget, const WeaponFireStatic* source,
                   ScarStats& stats) override;
    void endScar() override;
    bool projectOntoPart(const ScarPart& part) override;

    void queue(const ScarMeshEntry& entry, const matrix4& transform, float fade);
    float getRadius() const { return m_radius; }

private:
    /// Plain textures, and those of heavy damage.
    enum Set : int { Plain = 0, HeavyDamage = 1, SetCount = 2 };
    struct TextureSet {
        int count = 0;
        int first = 0;
    };
    struct Effect {
        std::string name;
        float size = 0.0f;
        int set = Plain;
    };

    void readTextures(Scriptory& config, std::string_view key, Set set, bool nested);
    void readEffects(Scriptory& config, bool nested);
    bool chooseTangent(vector3& uAxis, vector3& vAxis);
    bool failPart(const ScarHandle& handle, bool abortScar);
    void removeBackFaces(ScarScratch& scratch) const;

    // From the file
    float m_radius = 0.0f;
    float m_scarProbability = 1.0f;
    float m_shallowAngleCos = 1.0f;  // kept, for files that give it; no step reads it
    float m_minScarDistSquared = 0.0f;
    int m_textureOrient = 0;
    std::vector<Texture*> m_textures;  // the plain set, then the heavy-damage one; a reference each
    std::vector<float> m_textureSizes;
    TextureSet m_sets[SetCount];
    std::vector<Effect> m_effects;
    float m_fxProbability = 1.0f;

    // The scar being made, from beginScar() to endScar()
    ScarHit m_hit;
    float m_time = 0.0f;
    int m_maxTriangles = 0;
    const WeaponFireStatic* m_source = nullptr;
    float m_scarRadius = 0.0f;
    int m_partsDone = 0;
    int m_textureIndex = 0;
    vector3 m_normal;
    vector3 m_uAxis;
    vector3 m_vAxis;
    float m_stretch = 1.0f;
    int m_fxIndex = -1;
    float m_fxScale = 1.0f;
    bool m_aborted = false;
    int m_trianglesMade = 0;
    ScarStats* m_stats = nullptr;
    std::vector<ScarHandleList*> m_touchedLists;
    std::vector<ScarHandle> m_created;

    std::map<int, std::vector<ScarBatchItem>> m_batch;  // by texture index
    int m_lastBatchIndex = 0;                           // the pieces of a ship mostly share one: its list is kept
    std::vector<ScarBatchItem>* m_lastBatch = nullptr;
    std::vector<std::uint32_t> m_runIndices;  // of the pieces drawn at once
};

class Obj final : public BattleScarManager::Object {
public:
    using BattleScarManager::Object::Object;

    void addToRenderBatch() override;
    bool isNear(const vector3& localPoint, float distanceSquared) const override;
};

}  // namespace BattleScarPoint
