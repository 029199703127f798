#pragma once

#include "Math/Matrix.h"
#include "Math/Quaternion.h"
#include "Math/Shapes.h"
#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"
#include "Sim/SobType.h"
#include "Sim/TrackingList.h"
#include "Sob/SobFlags.h"
#include "Sob/Visibility.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Mesh;
class MeshInstance;
class Missile;
class Player;
class RenderModelVis;
class Selection;
class Ship;
class SobRigidBody;
class SobStatic;
class SobVis;
class SobWithMesh;
class SubSystem;
class Volume;
class WeaponFire;
enum class SobViewField : std::uint8_t;

namespace Collision {
class Proxy;
}

/// A spot on an object for weapons to aim at, in the object's own frame.
struct TargetPoint {
    vector3 offset{};
    vector3 normal{0.0f, 1.0f, 0.0f};
};

/// A space object: the base of everything that exists in the simulated space.
///
/// It has a kind, a shared definition (SobStatic), a handle, health, per-player visibility and world-space bounds.
/// It does not move by itself: a body family (SobRigidBody, SobZeroMassBody, SobUnmoveable) supplies the motion.
///
/// The universe owns sobs, and game logic never deletes one. It kills it; the universe retires it at the end of the
/// step, which empties its handles and takes it out of every tracking Selection, and deletes it in the next step.
/// So a plain pointer is good for the current step; keep a SobID or a Selection for longer.
class Sob : public SaveObject {
public:
    /// Damage of exactly this amount kills even what is invulnerable.
    static constexpr float kInstantKillDamage = std::numeric_limits<float>::max();

    ~Sob() override;
    Sob(const Sob&) = delete;
    Sob& operator=(const Sob&) = delete;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isListedLate() const override { return m_sobType == SobType::WeaponFire; }
    bool load(SaveGameData& data) override;
    void postLoad() override;

    // Identity

    SobType getSobType() const { return m_sobType; }
    const SobID& getSobID() const { return m_sobID; }
    /// The name of the object's type, which finds its static.
    const std::string& getSobName() const { return m_sobName; }
    const SobStatic& getSobStatic() const { return *m_sobStatic; }
    bool hasModel() const;
    const Mesh* getMesh() const;
    /// The box of the model's root joint, in model space.
    const OBB& getModelOBB() const;
    virtual void reloadStatic();

    /// The owning player; null for objects that nobody owns.
    virtual Player* getOwner() const { return nullptr; }
    /// The owner's index; -1 for the neutral player or none.
    int getOwnerIndex() const;

    // The object as a more special class, or null when it is of another kind.
    Ship* asShip();
    const Ship* asShip() const;
    SubSystem* asSubSystem();
    const SubSystem* asSubSystem() const;
    Missile* asMissile();
    const Missile* asMissile() const;
    Volume* asVolume();
    const Volume* asVolume() const;
    WeaponFire* asWeaponFire();
    const WeaponFire* asWeaponFire() const;
    virtual SobWithMesh* asSobWithMesh() { return nullptr; }
    const SobWithMesh* asSobWithMesh() const { return const_cast<Sob*>(this)->asSobWithMesh(); }
    virtual SobRigidBody* asSobRigidBody() { return nullptr; }
    const SobRigidBody* asSobRigidBody() const { return const_cast<Sob*>(this)->asSobRigidBody(); }
    virtual bool isRigidBody() const { return false; }

    // Life cycle

    /// One simulation step. What the result means is up to the list that makes the call: ships and missiles answer
    /// whether they stay, weapon fire whether it has left its list.
    virtual bool update(float dt);
    /// Marks the object dead and has it removed. `remover` is the index of the player who gets the credit.
    virtual void kill(KillReason reason, int remover = 0);
    /// Drops the health to 0, plays the death and kills.
    void dieNow();
    /// Seconds that the object stays in the world after its death.
    virtual float getDieTime() const;
    /// Plays the named death, or "Death" when the name is empty or unknown.
    virtual void startDeathAnimation(std::string_view name);
    virtual void setSleeping(bool sleeping);
    virtual void setInHyperspace(bool inHyperspace);
    /// Leaves every tracking selection and both spatial indexes. Harmless when repeated.
    virtual void removeFromWorld();
    /// Takes the object out of the world for good and empties its handles. Called by the universe.
    void retire();
    /// The stages of what retire() reads, and the deletion of a retired object, each asked for once the one before
    /// has come: the object, its earliest tracking entries, and then in the first few selections that hold it what
    /// removing it reads. For a run of objects leaving together, whose lists lie all over memory, while the selections
    /// that nearly all of them leave, the universe's lists, are at hand. Changes nothing.
    enum class RetireFetch { Object, Entries, IndexSlots, Places };
    void fetchRetireEarly(RetireFetch stage) const;

    /// The selections that track this object, one entry for each membership. Kept by Selection.
    TrackingList& getTrackingSelections() { return m_trackingSelections; }
    /// Where the universe's ship index keeps this object in its list. Kept by ShipIndex.
    std::uint32_t getShipIndexPlace() const { return m_shipIndexPlace; }
    void setShipIndexPlace(std::uint32_t place) { m_shipIndexPlace = place; }

    // Synchronised flags

    bool hasFlag(SobFlag flag) const { return (m_deterministicFlags & static_cast<std::uint32_t>(flag)) != 0; }
    bool isDead() const { return hasFlag(SobFlag::Dead); }
    bool isInHyperspace() const { return hasFlag(SobFlag::InHyperspace); }
    bool isNewborn() const { return hasFlag(SobFlag::Newborn); }
    bool isRetired() const { return hasFlag(SobFlag::Retired); }
    bool isInvulnerable() const { return hasFlag(SobFlag::Invulnerable); }
    bool hasQuietDeath() const { return hasFlag(SobFlag::QuietDeath); }
    bool isSleeping() const { return hasFlag(SobFlag::Sleeping); }
    /// Asks memory early for the line of the flags above, for a walk over many objects that reads them. Changes
    /// nothing.
    void fetchFlagsEarly() const { __builtin_prefetch(&m_deterministicFlags); }
    void setDead(bool on) { setFlag(SobFlag::Dead, on); }
    void setNewborn(bool on) { setFlag(SobFlag::Newborn, on); }
    void setRetired(bool on) { setFlag(SobFlag::Retired, on); }
    void setInvulnerable(bool on) { setFlag(SobFlag::Invulnerable, on); }
    void setQuietDeath(bool on) { setFlag(SobFlag::QuietDeath, on); }

    // Flags of this machine

    bool testLocalFlags(SobLocalFlag flag) const { return (m_localFlags & static_cast<std::uint32_t>(flag)) != 0; }
    void setLocalFlags(SobLocalFlag flag, bool on) { setBits(m_localFlags, static_cast<std::uint32_t>(flag), on); }
    bool isSelected() const { return testLocalFlags(SobLocalFlag::Selected); }
    void setSelected(bool on) { setLocalFlags(SobLocalFlag::Selected, on); }
    bool isSelectable() const { return !testLocalFlags(SobLocalFlag::NotSelectable); }
    bool isHidden() const { return testLocalFlags(SobLocalFlag::Hidden); }
    void setHidden(bool on) { setLocalFlags(SobLocalFlag::Hidden, on); }
    bool isCulled() const { return testLocalFlags(SobLocalFlag::Culled); }
    /// `group` counts from 1; other numbers name no group.
    bool isInHotkeyGroup(int group) const;
    void setHotkeyGroup(int group, bool on);

    // Health

    float getHealth() const { return m_currentHealth; }
    virtual float getMaxHealth() const;
    virtual float getHealthRegenerationMultiplier() const { return 1.0f; }
    virtual bool isDamageImmune() const { return false; }
    /// Sets, clamps and reports the change. It never kills.
    void setHealth(float health);
    void setHealthSilently(float health);
    void clampHealth();
    /// Heals an object that is below its maximum, and returns its health.
    float addHealth(float amount);
    void regenerateHealth(float dt);
    /// Takes health away and kills at 0, playing `deathName`.
    virtual void applyDamage(float amount, std::string_view deathName = {}, int remover = 0,
                             KillReason reason = KillReason::Unspecified);
    void applyDamageFrom(float amount, const WeaponFire* fire);
    void applyDamageFromMissile(float amount, const Missile* missile);
    /// Told after the health has changed by `delta`.
    virtual void onHealthChanged(float delta);

    // Visibility

    Visibility& getVisibility() { return *m_effectiveVisibility; }
    const Visibility& getVisibility() const { return *m_effectiveVisibility; }
    /// A long walk that judges targets asks for them some turns ahead in two stages: first for the object's flags,
    /// health and visibility, then, once those are near, for what the players know of it, which lies elsewhere.
    void prefetchTargetState() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_deterministicFlags);
    }
    void prefetchVisibility() const { m_effectiveVisibility->prefetchStates(); }
    /// For a walk that is about to call prefetchVisibility(): the line that leads to the record.
    void prefetchVisibilityLink() const { __builtin_prefetch(&m_effectiveVisibility); }
    /// For a loop over many objects that is about to ask this one for its static.
    void prefetchStaticLink() const { __builtin_prefetch(&m_sobStatic); }
    /// Makes a part as visible as its whole, which must outlive the arrangement. Null ends it.
    void shareVisibilityOf(Sob* whole) { m_effectiveVisibility = whole ? &whole->m_visibility : &m_visibility; }
    virtual void clearCloakLevels();

    // Motion. An orientation's columns are the right, up and forward axes.

    /// Read from the body for the kinds that a rigid body moves, which are nearly all; the others tell their own.
    const vector3& getPosition() const { return m_bodyPosition ? *m_bodyPosition : getOwnPosition(); }
    /// For a loop that reads the positions of objects that lie apart: asks memory for a body's. Changes nothing.
    void fetchPositionEarly() const { __builtin_prefetch(m_bodyPosition); }
    virtual const matrix3& getOrientation() const;
    virtual const quaternion& getRotation() const;
    virtual const vector3& getVelocity() const;
    /// About the object's own axes.
    virtual const vector3& getAngularVelocity() const;
    virtual vector3 getUp() const;
    vector3 getHeading() const;
    /// The world velocity of a point given in the object's frame.
    vector3 getPointVelocity(const vector3& localPoint) const;
    virtual bool isMoving() const { return false; }
    virtual bool isRotating() const { return false; }

    // The state before the last physics step.
    virtual const vector3& getPreviousPosition() const { return getPosition(); }
    virtual const quaternion& getPreviousRotation() const { return getRotation(); }
    virtual const vector3& getPreviousVelocity() const { return getVelocity(); }
    virtual const vector3& getPreviousAngularVelocity() const { return getAngularVelocity(); }

    virtual void setPosition(const vector3& position) {}
    virtual void setOrientation(const matrix3& orientation) {}
    virtual void setRotation(const quaternion& rotation) {}
    virtual void setPositionAndOrientation(const vector3& position, const matrix3& orientation) {}
    virtual void setVelocity(const vector3& velocity) {}
    virtual void setAngularVelocity(const vector3& angularVelocity) {}
    virtual void setRandomAngularVelocity(float maxRate) {}
    /// Moves the object so that the drawing jumps too, instead of sweeping across.
    void teleport(const vector3& position, const matrix3& orientation);

    // Geometry, in world space

    vector3 localToWorld(const vector3& localPoint) const;
    /// For a caller that holds getOrientation() already: a body works out whether it has turned at every reading.
    vector3 localToWorld(const vector3& localPoint, const matrix3& orientation) const;
    const vector3& getGeometricCentre() const { return m_geometricCentre; }
    float getBoundingRadius() const { return m_boundingRadius; }
    const AABB& getWorldBox() const { return m_worldBox; }
    const OBB& getWorldOBB() const { return m_worldOBB; }
    const capsule& getAvoidanceCapsule() const { return m_avoidanceCapsule; }
    /// The gap between the two bounding spheres; negative when they overlap.
    float surfaceDistance(const Sob& other) const;
    /// Where to fly to meet a moving target.
    vector3 getInterceptPoint(const Sob& target) const;
    /// Where an attacker should aim. May draw from the game's random stream.
    virtual TargetPoint getTargetPoint(const vector3& attackerPosition, float spread) const { return {}; }

    /// Brings the world shapes and the spatial entries in line with the pose.
    virtual void onTransformChanged();
    void updateWorldGeometry();
    void updateAvoidanceCapsule();
    void updateSpatialEntries();
    // The same, for a caller that holds getOrientation() already.
    void updateWorldGeometry(const matrix3& orientation);
    void updateAvoidanceCapsule(const matrix3& orientation);
    /// Makes the entries that the kind needs in the collision and avoidance indexes; none while the object sleeps
    /// or is in hyperspace.
    void registerCollisionEntries();

    // Presentation. Nothing here may feed back into the simulation; the view keeps what it draws by SobID.

    /// Null for kinds that have no visual.
    SobVis* getSobVis() const { return m_sobVis.get(); }
    /// Makes the visual of each new object; the presentation registers it as the program loads. Without one, no
    /// object has a visual.
    using VisualMaker = std::unique_ptr<SobVis> (*)(Sob& sob, bool forLoad);
    static void setVisualMaker(VisualMaker maker);
    /// The visual, when it is one that plays animation events and effects.
    RenderModelVis* getRenderModelVis() const;
    MeshInstance* getMeshInstance() const { return m_meshInstance.get(); }
    /// Tells the visual to bind to the static's current model.
    void refreshVis();
    /// Seen by every player, and so always listed to be drawn.
    bool isAlwaysInRenderList() const { return m_bAlwaysInRenderList; }
    /// For a walk over many objects that is about to ask each whether it is always listed. Changes nothing.
    void fetchRenderListMarkEarly() const { __builtin_prefetch(&m_bAlwaysInRenderList); }
    void setAlwaysInRenderList(bool always) { m_bAlwaysInRenderList = always; }

protected:
    /// Where the object is when no body holds its position.
    virtual const vector3& getOwnPosition() const;
    /// The position that the object's body keeps for it, in a place that lasts as long as the body; null for none.
    void setBodyPosition(const vector3* position) { m_bodyPosition = position; }

    /// A new object of the named type. A type that cannot be loaded is a fatal error that names it.
    Sob(SobType type, std::string_view staticName, bool registerNow);
    /// A new object of a type already loaded, taken as it is and not looked up again. It keeps the type's name, by
    /// which a saved game finds the type again.
    Sob(const SobStatic& definition, bool registerNow);
    /// An empty object for a saved game to fill.
    Sob(SobType type, bool registerNow);

    // For the kinds whose shape is their own and not their model's: fields, clouds, nebulae.
    void setBoundingSphere(const vector3& centre, float radius) {
        m_geometricCentre = centre;
        m_boundingRadius = radius;
    }
    void setWorldBox(const AABB& box) { m_worldBox = box; }
    /// For an object that has come to rest: shrinks the entries that still cover its last move.
    void settleSpatialEntries();
    /// Asks memory early for the entries that a move rewrites. Changes nothing.
    void fetchSpatialEntriesEarly() const;

private:
    static void setBits(std::uint32_t& word, std::uint32_t bits, bool on) { word = on ? word | bits : word & ~bits; }
    void setFlag(SobFlag flag, bool on) { setBits(m_deterministicFlags, static_cast<std::uint32_t>(flag), on); }
    void bindStatic(bool reload);
    void attachMesh();
    /// What a new object does once it has its type: its shape, health and visual, its id and its entries.
    void enterWorld();
    void destroyCollisionEntries();
    void updateCollisionEntry();
    /// As updateCollisionEntry(), from the world box as it was just made.
    void updateCollisionEntry(const AABB& worldBox);
    /// Sets the world shapes and returns the world box, for the entries to take from registers and not from a
    /// reload of stores that cannot be forwarded.
    AABB placeWorldShapes(const matrix3& orientation);
    /// Needs the avoidance entry.
    void updateAvoidanceEntry(const matrix3& orientation);
    void setDetachedBy(SobFlag flag, bool on);
    void saveType(SaveGameData& data) const;
    void checkType(SaveGameData& data);
    void saveShapes(SaveGameData& data) const;
    void loadShapes(SaveGameData& data);
    void saveVisual(SaveGameData& data) const;
    void loadVisual(SaveGameData& data);
    // What the view keeps of the object, at the places where the record has always held it.
    template <SobViewField Field>
    void saveView(SaveGameData& data) const;
    template <SobViewField Field>
    void loadView(SaveGameData& data);

    // What the searches over many objects read of each, together at the front beside the table of virtual
    // functions, so that such a search finds it in one or two lines.
    const vector3* m_bodyPosition = nullptr;  // first, as it is read more often than anything else
    vector3 m_geometricCentre{};
    float m_boundingRadius = 0.0f;
    SobType m_sobType = SobType::Ship;
    std::uint32_t m_deterministicFlags = 0;
    float m_currentHealth = 100.0f;
    std::uint32_t m_shipIndexPlace = ~0u;
    Visibility* m_effectiveVisibility = &m_visibility;
    const SobStatic* m_sobStatic = nullptr;  // found again by kind and name after a load

    SobID m_sobID;
    // Starts a line, so that what the fog of war and the target checks read of it fills that line alone.
    Visibility m_visibility;
    std::string m_sobName;
    TrackingList m_trackingSelections;
    std::uint32_t m_localFlags = 0;
    [[maybe_unused]] std::uint32_t m_spare = 0;  // up to the line start below

    // What the step moves and the collision and avoidance entries it sets fill two lines of a ship of their own.
    AABB m_worldBox{};
    OBB m_worldOBB{};
    capsule m_avoidanceCapsule{};
    std::unique_ptr<Collision::Proxy> m_collisionProxy;
    std::unique_ptr<Collision::Proxy> m_avoidanceProxy;

    std::unique_ptr<MeshInstance> m_meshInstance;
    std::unique_ptr<SobVis> m_sobVis;
    bool m_bAlwaysInRenderList = false;
};
