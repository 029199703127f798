#pragma once

#include "Math/Shapes.h"
#include "Math/Vector.h"
#include "Sim/SobType.h"
#include "Sim/SoundPatchID.h"
#include "Sob/Static/DrawnPart.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IFF;
class JointTree;
class Mesh;
struct Family;
struct ModelLoadContext;

/// How an object is shown in the sensors manager.
enum class SMRepresentation : std::int32_t { Invisible = 0, Mesh = 1, SoftDot = 2, HardDot = 3 };

/// The family index of a type that its definition has not put into a family of that kind.
inline constexpr std::int32_t kNoFamily = -1;

/// One of a type's engine sounds.
struct ShipPatch {
    SoundPatchID patch = SoundPatchID::None;
    std::int32_t jointIndex = -1;
    std::string name;
};

/// The part of an object's avoidance capsule that its model alone fixes, in model space: a core of radius `core` round
/// the model box's long axis, running from `front` to `back`, and the distance `girth` from that axis to the box's
/// edge. All zero for an empty box.
struct AvoidanceShape {
    vector3 front;
    vector3 back;
    float core = 0.0f;
    float girth = 0.0f;

    static AvoidanceShape of(const OBB& model);
    bool operator==(const AvoidanceShape&) const = default;
};

/// The definition that all space objects of one type share, and the registry that finds or loads it.
///
/// The data members bear the names of the variables that fill them in the type's definition script. A static is
/// filled once and then only read. It stays at its address until the application stops, across games and reloads.
class SobStatic {
public:
    /// What a model file holds. Types may share one.
    struct Model {
        Model();
        ~Model();

        vector4 boundingSphere{};  ///< Centre and radius, in model space.
        std::unique_ptr<Mesh> mesh;
        std::unique_ptr<JointTree> jointTree;  ///< Never null.
        DrawnPart<RenderModel> renderModel;    ///< Markers and events.
    };

    SobStatic(std::string_view name, SobType type);
    virtual ~SobStatic();
    SobStatic(const SobStatic&) = delete;
    SobStatic& operator=(const SobStatic&) = delete;

    // The registry. Names of ships and subsystems are upper-cased; others are taken as they are.

    /// Null when the name is no plain file name or the definition does not load. A definition that failed is run
    /// again only once its file has changed, a source of files has been mounted or removed, or the failures are
    /// forgotten; each asking reports the failure. A reload whose trial run fails keeps the
    /// old data; one that fails on the type after its trial has passed keeps what ran, finished, and is null too.
    static SobStatic* findOrLoad(SobType type, std::string_view name, bool reload = false);
    /// A ship or subsystem type by its number in the identifier map.
    static SobStatic* findOrLoadById(SobType type, std::uint32_t id, bool reload = false);
    /// The first loaded static of exactly that name among the kinds.
    static SobStatic* findInTypes(std::string_view name, SobTypeMask types);
    /// The loaded statics that the predicate accepts, ordered by key. Which are loaded depends on what this machine
    /// has played before, so the simulation must not act on the result.
    static std::vector<SobStatic*> collectMatching(const std::function<bool(const SobStatic&)>& accept);
    static std::vector<SobStatic*> getAll();
    static void reloadChangedShips();
    /// Lets each definition that failed run again at its next asking, as its fault may lie in a file that it includes.
    static void forgetFailedDefinitions();
    static void reloadAllEvents();
    /// Stop hook of the application module "Sob Statics".
    static bool shutdownRegistry();

    /// Whether a name from a script, a file or a peer may become part of a path.
    static bool isValidName(std::string_view name);
    /// The kind's folder, a backslash and the name.
    static std::string makeKey(SobType type, std::string_view name);
    /// The path of the type's file with that extension (no dot), whether or not it exists.
    static std::string makeDataPath(SobType type, std::string_view name, std::string_view extension);
    /// The same path, only when the file exists.
    static std::optional<std::string> findDataFile(SobType type, std::string_view name, std::string_view extension);
    static std::optional<std::string> getBuildIconPath(SobType type, std::string_view name);

    // Loading

    /// Reads the type's model, or that of the type `sharedName`, unless it is loaded already. There may be none.
    void loadModel(std::string_view sharedName = {});
    void bindEvents();
    /// Called once the definition script has run.
    virtual void finishLoad();
    /// Empties the lists that the script appends to, before it runs again.
    virtual void prepareReload();
    /// Keeps a record that a reload replaces, since objects of the type may still point into it.
    template <class Record>
    void retire(Record record) {
        m_retired.push_back(std::make_shared<Record>(std::move(record)));
    }

    // Queries

    const std::string& getName() const { return name; }
    SobType getType() const { return type; }
    const vector4& getBoundingSphere() const { return boundingSphere; }
    /// The box of the model's root joint; an empty box at the origin without a model. Kept here when the model is
    /// read or shared, as every move reads it: the root joint lies four links away.
    const OBB& getModelOBB() const { return m_modelOBB; }
    /// Made from getModelOBB() when the model is read or shared, since objects ask for it on every move.
    const AvoidanceShape& getAvoidanceShape() const { return m_avoidanceShape; }
    /// False for the collision family "Small", which is hit by its boxes even when its model has hulls.
    bool usesCollisionHulls() const;
    JointTree* getJointTree() const { return model ? model->jointTree.get() : nullptr; }
    Mesh* getMesh() const { return model ? model->mesh.get() : nullptr; }

    /// Fatal for a type without one.
    std::int32_t getAttackFamily() const;
    std::int32_t getBuildFamily() const { return BuildFamily; }
    std::int32_t getDockFamily() const { return DockFamily; }
    std::int32_t getAvoidanceFamily() const { return AvoidanceFamily; }
    std::int32_t getCollisionFamily() const { return CollisionFamily; }
    std::int32_t getDisplayFamily() const { return DisplayFamily; }
    std::int32_t getAutoFormationFamily() const { return AutoFormationFamily; }
    std::int32_t getArmourFamily() const { return ArmourFamily; }
    std::int32_t getUnitCapsFamily() const { return UnitCapsFamily; }
    std::int32_t getUnitCapsShipType() const { return UnitCapsShipType; }

    // The entries of the family list; an empty entry for kNoFamily.
    const Family& getAttackFamilyEntry() const;
    const Family& getBuildFamilyEntry() const;
    const Family& getDockFamilyEntry() const;
    const Family& getAvoidanceFamilyEntry() const;
    const Family& getCollisionFamilyEntry() const;
    const Family& getDisplayFamilyEntry() const;
    const Family& getAutoFormationFamilyEntry() const;
    const Family& getArmourFamilyEntry() const;
    const Family& getUnitCapsFamilyEntry() const;
    const Family& getUnitCapsShipTypeEntry() const;

    /// The level of detail to draw. `current` is kept between the two switch distances, so that it does not flicker.
    unsigned getLODForDistance(float distance, unsigned current) const;
    /// The opacity of the goblins, the small detail meshes.
    float getGoblinFade(float distance) const;
    static void setGoblinFading(bool on);
    static void setForceLOD(bool force);
    static void setForcedLODLevel(unsigned level);

    // Definition data. Times are in seconds, and distances without another word are from the camera.

    static constexpr float kUnlimited = std::numeric_limits<float>::max();

    SobType type = SobType::Ship;
    std::string name;
    std::u16string displayedName;
    std::u16string sobDescription;
    std::uint32_t fileStamp = 0;  ///< Of the definition file, to notice that it has changed.

    float maxhealth = 1000.0f;
    float regentime = 0.0f;  ///< To heal from nothing; 0 for never.
    float minRegenTime = 0.0f;
    float sobDieTime = 0.0f;
    float deadSobFadeTime = 1.0f;

    std::int32_t AttackFamily = kNoFamily;
    std::int32_t BuildFamily = kNoFamily;
    std::int32_t DockFamily = kNoFamily;
    std::int32_t AvoidanceFamily = kNoFamily;
    std::int32_t CollisionFamily = kNoFamily;
    std::int32_t DisplayFamily = kNoFamily;
    std::int32_t AutoFormationFamily = kNoFamily;
    std::int32_t ArmourFamily = kNoFamily;
    std::int32_t UnitCapsFamily = kNoFamily;
    std::int32_t UnitCapsShipType = kNoFamily;

    std::string alternativeHyperspaceV;  ///< Visual effect.
    std::string alternativeHyperspaceA;  ///< Sound.
    float alternativeHyperspaceTime = 0.0f;

    // Drawing
    float nlips = 0.0f;  ///< Size boost by distance, up to nlipsRange.
    float nlipsRange = 0.0f;
    float nlipsFar = 0.0f;  ///< Size boost from nlipsFarRange on.
    float nlipsFarRange = 0.0f;
    float minLOD = 0.1f;
    float detailLevel = 0.5f;
    std::vector<float> upLOD;    ///< Ascending distances at which to switch when moving away.
    std::vector<float> downLOD;  ///< The same when coming closer.
    float goblinsStartFade = 0.0f;
    float goblinsOff = 0.0f;
    float meshRenderLimit = 1000.0f;
    float dotRenderLimit = 10.0f;
    std::int32_t battleScarMaxTriBase = 0;
    std::int32_t battleScarMaxTriInc = 0;
    bool alwaysInRenderList = false;
    bool visibleInSecondary = false;
    bool canHaveFog = true;
    bool canHaveShadows = true;
    bool canBlink = true;
    std::map<std::int32_t, ShipPatch> shipPatchList;  ///< By engine-sound slot.

    // Tactical overlay
    std::int32_t TOIcon = 0;
    float TOScale = 1.0f;
    float TODistanceFade0 = 5000.0f;
    float TODistanceDisappear0 = 4000.0f;
    float TODistanceFade1 = 1000.0f;
    float TODistanceDisappear1 = 800.0f;
    float TODistanceFade2 = 20000.0f;
    float TODistanceDisappear2 = 16000.0f;
    float TOGroupScale = 1.0f;
    float TOGroupMergeSize = 0.01f;

    // Selection and camera
    float selectionPriority = 50.0f;  ///< 0 makes the type unselectable.
    float selectionLimit = kUnlimited;
    float preciseSelectionLimit = 0.0f;
    float preciseATILimit = 0.0f;
    float selectionSizeMin = 0.0f;
    float selectionSizeMax = 0.0f;
    float mouseOverMinFadeSize = kUnlimited;
    float mouseOverMaxFadeSize = kUnlimited;
    float relativeMoveFactor = 2.0f;
    float minimumZoomFactor = 1.0f;
    std::int32_t healthBarStyle = 0;

    // Sensors manager
    ::SMRepresentation SMRepresentation = ::SMRepresentation::Invisible;
    float SMHighlightDistMin = 1000000.0f;
    float SMHighlightDistMax = 1000000.0f;
    std::u16string blobName;
    float blobNamePriority = 0.0f;

    vector4 boundingSphere{};  ///< The model's: centre and radius.
    std::shared_ptr<Model> model;
    std::string modelName;  ///< The type whose model it is.

protected:
    // The steps of loadModel(), which statics with more chunks to read extend.
    virtual bool openModelFile();
    virtual void addModelChunkHandlers(IFF& parser, Model& loading);
    virtual void parseModelFile();
    virtual void registerModel(const std::string& key);
    virtual void shareModel(const std::string& key);

    std::unique_ptr<ModelLoadContext> loadContext;  // only while a model is being read

private:
    /// The root joint's box, as the model holds it.
    const OBB& modelRootBox() const;

    std::vector<std::shared_ptr<void>> m_retired;
    OBB m_modelOBB{};
    AvoidanceShape m_avoidanceShape;
};
