#pragma once

#include "Math/Matrix.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class Camera;
class DecalRefMesh;
class SaveGameData;
class ScarStats;
class WeaponFireStatic;

struct ScarSlot;
/// One scar object of the manager. It resolves to nothing once its object is gone, even after the slot is reused.
struct ScarHandle {
    ScarSlot* slot = nullptr;
    std::int32_t serial = -1;
};
/// The scars that lie on one joint of a model.
using ScarHandleList = std::vector<ScarHandle>;

/// Where a scar is asked for, in world space.
struct ScarHit {
    vector3 position;
    vector3 direction;
    vector3 normal;
    float damage = 0.0f;
};

/// One surface of a joint that a scar can be projected onto.
struct ScarPart {
    const DecalRefMesh* mesh = nullptr;
    ScarHandleList* handles = nullptr;
    matrix4 transform;  ///< Of the joint, in world space.
};

/// The answer to a request for a scar.
enum class ScarResult : std::int32_t { Made = 0, ByChance = 1, HealthCap = 2, TriangleCap = 3, NotAdded = 4 };

/// The scars that weapons leave on hulls.
class BattleScarManager {
public:
    // PENDING(BattleScar): the manager itself, its types and objects, its render pass and its own save section;
    // until then no game has a manager and no ship has scars.
    /// Null while no game runs.
    static BattleScarManager* instance() { return nullptr; }
    static void registerScarType(std::string_view name) {}
    /// Whether scars are drawn at all.
    static void setScarsShown(bool shown) {}
    static void reloadTextures() {}

    /// The player's choice, which a new manager starts from.
    static bool areScarsAllowed() { return s_scarsAllowed; }
    static void setScarsAllowed(bool allowed) { s_scarsAllowed = allowed; }

    /// Scales the triangles that a ship's size allows it.
    float getTriangleBudgetScale() const { return 1.0f; }
    /// False, with the result left as it was, when the type is unknown or the request is refused.
    bool addScar(std::string_view typeName, const ScarHit& hit, float time, const WeaponFireStatic* source,
                 int triangleBudget, float maxHealth, float health, ScarStats& stats, std::span<const ScarPart> parts,
                 ScarResult& result) {
        return false;
    }
    bool needsHeal(float damageTaken, const ScarStats& stats) const { return false; }
    /// Removes scars list by list until what is left of them matches the damage taken.
    void heal(float damageTaken, float time, ScarStats& stats, std::span<ScarHandleList> nodeLists) {}
    void setTransform(const ScarHandleList& list, const matrix4& transform) {}
    void markVisible(const ScarHandleList& list, float fade) {}
    /// After a load, once the model exists: drops the scars that cannot be rebuilt on it.
    void refreshList(ScarHandleList& list) {}
    void clearEffects(const ScarHandleList& list) {}
    void destroyObject(const ScarHandle& handle) {}
    void render(const Camera& camera) {}

    /// Each handle is written as its object's place among the manager's objects, which the manager's section keeps.
    static void saveHandleList(SaveGameData& data, const ScarHandleList& list);
    /// Refuses an index that names no object.
    static void restoreHandleList(SaveGameData& data, ScarHandleList& list);

private:
    std::optional<std::uint32_t> indexOf(const ScarHandle& handle) const { return std::nullopt; }
    std::optional<ScarHandle> handleAt(std::uint32_t index) const { return std::nullopt; }

    static inline bool s_scarsAllowed = true;
};
