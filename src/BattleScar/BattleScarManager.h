#pragma once

#include "Math/Matrix.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Camera;
class DecalRefMesh;
class SaveGameData;
class ScarStats;
class VertexPool;
class WeaponFireStatic;

struct ScarSlot;
/// One scar object of the manager. It resolves to nothing once its object is gone, even after the slot is reused.
struct ScarHandle {
    ScarSlot* slot = nullptr;
    std::int32_t serial = -1;

    bool operator==(const ScarHandle&) const = default;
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

/// Case does not matter in the names of scar types.
struct ScarNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

/// The scars that weapons leave on hulls: damage marks cut from a simplified copy of each ship's surface, with now and
/// then an effect on them. They are only looks: every random number they draw comes from the render stream, nothing
/// of them enters the sync check, but a saved game keeps them.
///
/// The manager owns the scar types, read from their files in the scar folder on first use, and every scar object,
/// which the rest of the game names by ScarHandle only. Ships keep lists of handles, one for each joint of their
/// model, and drive the per-frame updates; the manager draws all scars in one pass.
///
/// A type name that yields no type is remembered as missing until flushMissingTypes(), so that a weapon whose scar
/// type is gone costs one trace and not a file search for every hit.
class BattleScarManager final : public Saveable {
public:
    class Type;
    class Object;

    /// Blocks of the vertex pool: one triangle each.
    static constexpr int kVertexPoolBlocks = 100000;
    /// Scars younger than this are not healed away, in seconds.
    static constexpr float kLeastHealAge = 5.0f;

    BattleScarManager();
    ~BattleScarManager() override;
    BattleScarManager(const BattleScarManager&) = delete;
    BattleScarManager& operator=(const BattleScarManager&) = delete;

    // The game module: one manager from the start of a game, or its load, to its end.
    static bool startup();
    static bool shutdown();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);
    /// Null while no game runs.
    static BattleScarManager* instance();

    /// A weapon's definition names the type that its hits leave: it is read now, if a game runs.
    static void registerScarType(std::string_view name);
    /// Whether scars are drawn at all.
    static void setScarsShown(bool shown);
    /// Reads the textures of every type again, and forgets the missing types.
    static void reloadTextures();

    /// The player's choice, which a new manager starts from.
    static bool areScarsAllowed() { return s_scarsAllowed; }
    static void setScarsAllowed(bool allowed) { s_scarsAllowed = allowed; }
    /// The caps are on unless the command line switched them off when the module started.
    static bool isHealthCapOn() { return s_healthCap; }
    static bool isTriangleCapOn() { return s_triangleCap; }
    static void setCaps(bool healthCap, bool triangleCap);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    /// Scales the triangles that a ship's size allows it.
    float getTriangleBudgetScale() const { return m_triangleBudgetScale; }
    void setTriangleBudgetScale(float scale) { m_triangleBudgetScale = scale; }
    const std::string& getFolder() const { return m_folder; }
    void setFolder(std::string folder) { m_folder = std::move(folder); }
    VertexPool& getVertexPool() { return *m_vertexPool; }
    void setClipPlaneOn(bool on) { m_clipPlaneOn = on; }
    bool isClipPlaneOn() const { return m_clipPlaneOn; }

    // Types

    /// The type of that name, read from its file when it is not known yet. Null for a name that is no plain file
    /// name, and for one whose file is missing or faulty.
    Type* findOrLoadType(std::string_view name);
    Type* findType(std::string_view name) const;
    void flushMissingTypes() { m_missingTypes.clear(); }
    void reloadTypeTextures();

    // Requests

    /// False, with the result left as it was when the type is unknown, when no scar was made.
    bool addScar(std::string_view typeName, const ScarHit& hit, float time, const WeaponFireStatic* source,
                 int triangleBudget, float maxHealth, float health, ScarStats& stats, std::span<const ScarPart> parts,
                 ScarResult& result);

    // Objects and handles

    ScarHandle createObject(Type& type);
    /// Does nothing for a dead handle.
    void destroyObject(const ScarHandle& handle);
    Object* resolveHandle(const ScarHandle& handle) const;
    bool isHandleDead(const ScarHandle& handle) const { return resolveHandle(handle) == nullptr; }
    std::size_t getObjectCount() const { return m_handles.size(); }
    std::span<const ScarHandle> getHandles() const { return m_handles; }

    // Handle lists

    void setTransform(const ScarHandleList& list, const matrix4& transform);
    void markVisible(const ScarHandleList& list, float fade);
    /// After a load, once the model exists: rebuilds the scars on it and drops those that cannot be rebuilt.
    void refreshList(ScarHandleList& list);
    void removeDeadHandles(ScarHandleList& list) const;
    void clearEffects(const ScarHandleList& list);
    /// Each handle is written as its object's place among the manager's objects, which the manager's section keeps;
    /// a handle whose object is gone is left out.
    static void saveHandleList(SaveGameData& data, const ScarHandleList& list);
    /// Refuses an index that names no object of the section; one whose scar was dropped on loading is left out.
    static void restoreHandleList(SaveGameData& data, ScarHandleList& list);

    // Repairs

    bool needsHeal(float damageTaken, const ScarStats& stats) const;
    /// Removes scars list by list until what is left of them matches the damage taken.
    void heal(float damageTaken, float time, ScarStats& stats, std::span<ScarHandleList> nodeLists);

    /// Draws every scar whose ship was marked visible since the last pass.
    void render(const Camera& camera);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

private:
    float healList(float excess, float time, ScarStats& stats, ScarHandleList& list);
    std::unique_ptr<Type> loadType(std::string_view name) const;
    std::optional<std::uint32_t> indexOf(const ScarHandle& handle) const;
    /// A loaded scar by its index in the section; nothing for one that was dropped.
    std::optional<ScarHandle> loadedHandleAt(std::uint32_t index) const;
    void saveObjects(SaveGameData& data) const;
    void loadObjects(SaveGameData& data);

    std::string m_folder = "data:art/battlescar";
    std::map<std::string, std::unique_ptr<Type>, ScarNameLess> m_types;
    std::set<std::string, ScarNameLess> m_missingTypes;
    std::int32_t m_nextSerial = 0;
    std::vector<ScarHandle> m_handles;  // every live object; its slot holds its index here
    std::vector<std::unique_ptr<ScarSlot>> m_slots;
    std::vector<ScarSlot*> m_freeSlots;
    std::vector<std::optional<ScarHandle>> m_loadedHandles;  // by index in the loaded section
    std::unique_ptr<VertexPool> m_vertexPool;
    float m_triangleBudgetScale = 1.0f;
    bool m_enabled = true;
    bool m_shown = true;
    bool m_clipPlaneOn = false;

    static inline bool s_scarsAllowed = true;
    static inline bool s_healthCap = true;
    static inline bool s_triangleCap = true;
};
