#pragma once

#include "BattleScar/ScarGeometry.h"
#include "BattleScar/ScarObject.h"
#include "BattleScar/ScarType.h"

#include <map>
#include <string>
#include <vector>

class Texture;

/// The gouge: a scar that grows along the hull while hits from one source land close to each other, drawn as a round
/// dot where it began and then, for every later hit, a dash from the last end to the new one capped by a new dot.
///
/// What a request changes in a trail is provisional until the request ends: each trail keeps one pending change,
/// which endScar() commits, or undoes when any part failed, so that a failed request leaves every trail as it was.
namespace BattleScarTrail {

/// What a request did to a trail, until it ends.
enum class Pending : std::int32_t { None = 0, Started = 1, DashAndDot = 2, Lengthened = 3 };

struct TrailPending {
    Pending command = Pending::None;
    std::unique_ptr<ScarMeshEntry> heldDot;  // the pieces that a lengthened dash replaced, until the request ends
    std::unique_ptr<ScarMeshEntry> heldDash;
    ScarFrame frame;
    vector4 sphere;
};

class Obj;

class Type final : public BattleScarManager::Type {
public:
    /// A trail takes hits for this long after it last grew, in seconds.
    static constexpr float kExtendTime = 1.0f;
    /// How far beside its line, as a share of the radius, a hit may land and still lengthen the last dash.
    static constexpr float kSideTolerance = 0.25f;
    /// The texture of the dash's mask, in the scar folder.
    static constexpr std::string_view kDashMaskFile = "dashMask.tga";

    explicit Type(std::string name);
    ~Type() override;

    bool load(Scriptory& config) override;
    void beginRender() override {}
    void endRender() override;
    std::unique_ptr<BattleScarManager::Object> constructObject(const ScarHandle& handle) override;
    void reloadTextures() override;
    int getTextureCount() const override { return static_cast<int>(m_textures.size()); }

    bool usesHealthCap(float time, const ScarStats& stats) const override;
    bool rejectByChance() override { return false; }
    bool isTooClose(const ScarHit& hit, float time, const ScarHandleList& handles,
                    const matrix4& partTransform) const override;
    void beginScar(const ScarHit& hit, float time, int triangleBudget, const WeaponFireStatic* source,
                   ScarStats& stats) override;
    void endScar() override;
    bool projectOntoPart(const ScarPart& part) override;

    /// Draws the trail's pieces now, or queues them when the type draws in batches.
    void addTrail(const Obj& trail);
    float getRadius() const { return m_radius; }

private:
    struct QueuedDraw {
        const ScarMeshEntry* entry = nullptr;
        matrix4 transform;
        float fade = 1.0f;
    };

    Obj* findTrailToExtend(const ScarPart& part, const vector3& local) const;
    bool newTrail(const vector3& point, const ScarPart& part);
    ScarMeshEntry* makeDot(Obj& trail, const vector3& point, ScarMeshEntry::Kind kind, const ScarPart& part,
                           ScarProjection* projection);
    ScarMeshEntry* makeDash(Obj& trail, const vector3& point, const ScarPart& part);
    bool finishPiece(Obj& trail, const ScarPart& part, ScarMeshEntry::Kind kind, int textureIndex, const vector3& point,
                     ScarMeshEntry*& made);
    bool extendTrail(Obj& trail, const vector3& point, const ScarPart& part);
    bool isShallowOrStretched(const Obj& trail, const vector3& point, const ScarPart& part);
    bool isOffLine(const Obj& trail, const vector3& point, float tolerance) const;
    bool lengthenLastDash(Obj& trail, const vector3& point, const ScarPart& part);
    bool mergeDash(Obj& trail, ScarMeshEntry& dash, const ScarMeshEntry& dot, const vector3& end, const vector3& start,
                   const ScarPart& part);
    bool addDashAndDot(Obj& trail, const vector3& point, const ScarPart& part);
    void commitPending(Obj& trail) const;
    void discardPending(Obj& trail) const;
    void projectDashMaskCoords(const vector3& origin, const vector3& endPoint, const ScarFrame& frame,
                               std::span<FatVertex> vertices) const;
    void startRandomEffect(const std::vector<std::string>& names);

    void draw(const QueuedDraw& item) const;
    void bindTextures(int index);
    void unbindTextures(int index);
    int knownTexture(int index) const;

    // From the file
    float m_radius = 0.0f;
    float m_shallowAngleCos = 1.0f;  // kept, for files that give it; no step reads it
    float m_minScarDistSquared = 0.0f;
    float m_minExtendDistSquared = 0.0f;
    float m_maxExtendDistSquared = 0.0f;
    std::vector<Texture*> m_textures;  // dots, then dashes; a reference each
    std::vector<bool> m_isDash;
    Texture* m_dashMask = nullptr;
    int m_dotCount = 0;
    int m_dashCount = 0;
    std::vector<std::string> m_fxNames;
    float m_fxProbability = 1.0f;
    std::vector<std::string> m_transitionFxNames;
    bool m_batchRender = false;
    bool m_dashOverDot = false;
    float m_dashAspect = 1.0f;  // height over width of the dash textures

    // The request being made
    ScarHit m_hit;
    float m_time = 0.0f;
    const WeaponFireStatic* m_source = nullptr;
    int m_partsDone = 0;
    int m_dotTextureIndex = 0;
    int m_dashTextureIndex = 0;
    ScarFrame m_dotFrame;
    ScarFrame m_dashFrame;
    bool m_failed = false;
    ScarStats* m_stats = nullptr;
    std::vector<ScarHandleList*> m_touchedLists;
    std::vector<ScarHandle> m_touched;

    std::map<int, std::vector<QueuedDraw>> m_queue;  // by texture index
    bool m_secondUnitWasOn = false;
};

class Obj final : public BattleScarManager::Object {
public:
    using BattleScarManager::Object::Object;

    void addToRenderBatch() override;
    /// Near the scar's sphere, and nearer to one of its later pieces than to its first.
    bool isNear(const vector3& localPoint, float distanceSquared) const override;

    /// Where the trail ends now: the last sphere of its last piece.
    vector3 getEndPoint() const;

    TrailPending pending;
    ScarFrame head;  ///< the frame of the trail's end
};

}  // namespace BattleScarTrail
