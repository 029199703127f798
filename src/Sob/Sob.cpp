// A space object's identity, life cycle, health and saving. Its geometry and its drawing have files of their own.
#include "Sob/Sob.h"

#include "Debug/Debug.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Sim/PresentationReaders.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Collision/Proxy.h"
#include "Sob/SobVis.h"
#include "Sob/Static/SobStatic.h"
#include "Sob/Volume.h"

#include <algorithm>
#include <cstddef>

namespace {

// Played by startDeathAnimation() when the caller gives no name or the visual does not have the
// one it gives.
constexpr std::string_view kDefaultDeath = "Death";

/// A dying shot leaves about four selections, a ship those and often many more: the earliest so many are asked for
/// while it waits to leave, the others as it leaves them.
constexpr std::size_t kSelectionsFetchedBeforeLeaving = 4;

// Constant initialisation puts the null in place before any dynamic initialiser runs, so a maker
// registered while the program loads is not overwritten afterwards.
constinit Sob::VisualMaker s_visualMaker = nullptr;

/// Null for the kinds that have no visual, and for all without a presentation. With `forLoad` the object has no
/// static yet.
std::unique_ptr<SobVis> createVisual(Sob& sob, bool forLoad) {
    if (s_visualMaker)
        return s_visualMaker(sob, forLoad);
    return nullptr;
}

// Group 1 gives the FirstHotkeyGroup bit itself, group 3 that bit shifted left by two. A number
// out of range gives 0, so a test with it is false and setting it changes nothing.
std::uint32_t hotkeyBit(int group) {
    const bool valid = group >= 1 && group <= kHotkeyGroupCount;
    return valid ? static_cast<std::uint32_t>(SobLocalFlag::FirstHotkeyGroup) << (group - 1) : 0;
}

// The cast has no check at run time beyond the kind, so an object must be constructed with the
// kind that matches its class. A const object needs a const `Kind`.
template <class Kind, class AnySob>
Kind* narrow(AnySob* sob, SobType type) {
    return sob->getSobType() == type ? static_cast<Kind*>(sob) : nullptr;
}

}  // namespace

// The definition is not in the record. Its kind and name are, and load() looks it up again from
// those two.
const SaveTable Sob::s_fields{
    "Sob",
    {saveField<&Sob::m_sobID>("m_sobID", Deterministic),
     saveCustom<&Sob::saveType, &Sob::checkType>("m_sobType", Deterministic),
     saveField<&Sob::m_sobName>("m_sobName", Deterministic),
     saveField<&Sob::m_deterministicFlags>("m_deterministicFlags", Deterministic),
     saveField<&Sob::m_currentHealth>("m_currentHealth", Deterministic),
     saveField<&Sob::m_visibility>("m_visibility", Deterministic | PostLoad),
     saveField<&Sob::m_localFlags>("m_localFlags"),
     saveCustom<&Sob::saveView<SobViewField::DistanceToCamera>, &Sob::loadView<SobViewField::DistanceToCamera>>(
         "m_distanceToCamera"),
     saveCustom<&Sob::saveView<SobViewField::CurrentNlips>, &Sob::loadView<SobViewField::CurrentNlips>>(
         "m_currentNlips"),
     saveCustom<&Sob::saveView<SobViewField::InRenderList>, &Sob::loadView<SobViewField::InRenderList>>(
         "m_bIsInRenderList"),
     saveCustom<&Sob::saveView<SobViewField::Interpolation>, &Sob::loadView<SobViewField::Interpolation>>(
         "m_interpolData"),
     saveField<&Sob::m_bAlwaysInRenderList>("m_bAlwaysInRenderList"),
     saveCustom<&Sob::saveVisual, &Sob::loadVisual>("m_sobVis"),
     saveCustom<&Sob::saveShapes, &Sob::loadShapes>("m_shapes")}};

Sob::Sob(SobType type, std::string_view staticName, bool registerNow)
    : SaveObject(registerNow), m_sobType(type), m_sobName(staticName) {
    // Must come before enterWorld(), which reads the definition without testing it for null.
    bindStatic(false);
    if (!m_sobStatic)
        dbFatalf("Could not load the definition of %s", SobStatic::makeKey(type, staticName).c_str());
    enterWorld();
}

// Keeps the address of the definition, which must therefore outlive the object, but a copy of its
// name.
Sob::Sob(const SobStatic& definition, bool registerNow)
    : SaveObject(registerNow), m_sobType(definition.getType()), m_sobStatic(&definition),
      m_sobName(definition.getName()) {
    attachMesh();
    enterWorld();
}

// Needs m_sobStatic. The order matters: the visual is made once health and flags are set, and the
// visibility record is handed the id, so it has to follow assignNew(). The universe lists the
// object before it has an id.
void Sob::enterWorld() {
    m_boundingRadius = m_sobStatic->getBoundingSphere().w;
    m_bAlwaysInRenderList = m_sobStatic->alwaysInRenderList;
    m_currentHealth = m_sobStatic->maxhealth;
    // Only a priority of exactly 0 makes the type unselectable.
    setLocalFlags(SobLocalFlag::NotSelectable, m_sobStatic->selectionPriority == 0.0f);
    m_sobVis = createVisual(*this, false);

    Universe::instance().addNewbornSob(*this);
    m_sobID.assignNew(*this);
    m_visibility.setManagedSob(m_sobID);
    registerCollisionEntries();
}

// Leaves the object without definition or id and outside the world. load() supplies the first two,
// and postLoad() has the universe list it if need be.
Sob::Sob(SobType type, bool registerNow) : SaveObject(registerNow), m_sobType(type) {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Sob, m_visibility) % 64 == 0, "an object's visibility starts a line of a ship");
    static_assert(offsetof(Sob, m_worldBox) % 64 == 0 &&
                      offsetof(Sob, m_avoidanceProxy) + sizeof(void*) <= offsetof(Sob, m_worldBox) + 128,
                  "an object's moving geometry and its entries fill two lines of a ship");
#pragma clang diagnostic pop
    m_sobVis = createVisual(*this, true);
}

Sob::~Sob() {
    // The destructors of the derived classes have already run, so a listener can use no more of
    // the object than its Sob part.
    raiseGameEvent(GameEvent_SobDeleted{*this});
    Sob::removeFromWorld();
    // After retire() the handle has been released already, so it is released here only if it still
    // leads to this object.
    if (m_sobID.get() == this)
        m_sobID.release();
}

// Saving

bool Sob::load(SaveGameData& data) {
    if (!SaveObject::load(data))
        return false;
    // Done now, so that every object's postLoad() finds the definitions and handles of all the others in place.
    bindStatic(false);
    // The constructor ends the program over a missing definition; here an exception lets the
    // caller give up the load instead.
    if (!m_sobStatic)
        throw SaveError("\nSavegame needs a missing definition:  " + SobStatic::makeKey(m_sobType, m_sobName));
    // The table has read only the id's number; this ties it to the new object in memory.
    m_sobID.bind(m_sobID.getId(), *this);
    // A retired object has left the world and given up its id, so a record with that flag set is
    // refused.
    saveCheck(!isRetired(), "m_deterministicFlags");
    return true;
}

// Runs when the definition is bound, as the radius is read from it.
void Sob::postLoad() {
    m_boundingRadius = m_sobStatic->getBoundingSphere().w;
    if (m_sobVis)
        m_sobVis->afterLoad();
    Universe::instance().relistLoadedNewborn(*this);
}

void Sob::saveType(SaveGameData& data) const {
    data.write(m_sobType);
}

// The class decides the kind, and every cast relies on that.
void Sob::checkType(SaveGameData& data) {
    data.checkField(data.read<SobType>() == m_sobType);
}

// An object without a visual writes nothing and passes the check.
void Sob::saveVisual(SaveGameData& data) const {
    data.checkField(!m_sobVis || m_sobVis->save(data));
}

// The visual to fill exists already, because the loading constructor made it before any field was
// read.
void Sob::loadVisual(SaveGameData& data) {
    data.checkField(!m_sobVis || m_sobVis->load(data));
}

namespace {

/// What the view keeps of an object that it has never drawn, written in the field's own type.
void writeUnseen(SobViewField field, SaveGameData& data) {
    // The list mark is a bool, the distance and the nlips are floats, and for the interpolation
    // nothing is written.
    if (field == SobViewField::InRenderList)
        data.write(false);
    else if (field != SobViewField::Interpolation)
        data.write(0.0f);
}

// Must read the same types as writeUnseen() writes, so the two change together. The values are
// dropped.
void skipUnseen(SobViewField field, SaveGameData& data) {
    if (field == SobViewField::InRenderList)
        data.read<bool>();
    else if (field != SobViewField::Interpolation)
        data.read<float>();
}

}  // namespace

// A template, so that each field has a function of its own for the table to point to. Without a
// presentation the field is still written, with the values of an undrawn object.
template <SobViewField Field>
void Sob::saveView(SaveGameData& data) const {
    if (const auto save = presentationReaders().saveSobView)
        save(*this, Field, data);
    else
        writeUnseen(Field, data);
}

template <SobViewField Field>
void Sob::loadView(SaveGameData& data) {
    if (const auto load = presentationReaders().loadSobView)
        load(*this, Field, data);
    else
        skipUnseen(Field, data);
}

// The visual

RenderModelVis* Sob::getRenderModelVis() const {
    return m_sobVis ? m_sobVis->asRenderModelVis() : nullptr;
}

void Sob::refreshVis() {
    if (m_sobVis)
        m_sobVis->bindModel();
}

// Identity

void Sob::bindStatic(bool reload) {
    // When nothing is found the old definition stays, so a failed reload leaves the object usable.
    // In a new or loading object the pointer stays null, which the callers test for.
    if (const SobStatic* found = SobStatic::findOrLoad(m_sobType, m_sobName, reload))
        m_sobStatic = found;
    attachMesh();
}

void Sob::attachMesh() {
    // A definition without a mesh, as may come with a reload, drops the instance of the earlier
    // one.
    if (!m_sobStatic || !getMesh())
        return m_meshInstance.reset();
    if (!m_meshInstance)
        m_meshInstance = std::make_unique<MeshInstance>();
    // The instance is kept and only its mesh is exchanged, so a pointer from getMeshInstance()
    // survives a change from one mesh to another.
    if (m_meshInstance->getMesh() != getMesh())
        m_meshInstance->attachMesh(getMesh());
}

void Sob::reloadStatic() {
    bindStatic(true);
}

bool Sob::hasModel() const {
    return m_sobStatic->model != nullptr;
}

const Mesh* Sob::getMesh() const {
    return m_sobStatic->getMesh();
}

const OBB& Sob::getModelOBB() const {
    return m_sobStatic->getModelOBB();
}

int Sob::getOwnerIndex() const {
    const Player* owner = getOwner();
    return owner ? owner->getIndex() : Player::kNeutralIndex;
}

Ship* Sob::asShip() {
    return narrow<Ship>(this, SobType::Ship);
}
const Ship* Sob::asShip() const {
    return narrow<const Ship>(this, SobType::Ship);
}
SubSystem* Sob::asSubSystem() {
    return narrow<SubSystem>(this, SobType::SubSystem);
}
const SubSystem* Sob::asSubSystem() const {
    return narrow<const SubSystem>(this, SobType::SubSystem);
}
Missile* Sob::asMissile() {
    return narrow<Missile>(this, SobType::Missile);
}
const Missile* Sob::asMissile() const {
    return narrow<const Missile>(this, SobType::Missile);
}
Volume* Sob::asVolume() {
    return narrow<Volume>(this, SobType::Volume);
}
const Volume* Sob::asVolume() const {
    return narrow<const Volume>(this, SobType::Volume);
}
WeaponFire* Sob::asWeaponFire() {
    return narrow<WeaponFire>(this, SobType::WeaponFire);
}
const WeaponFire* Sob::asWeaponFire() const {
    return narrow<const WeaponFire>(this, SobType::WeaponFire);
}

// Life cycle

bool Sob::update(float dt) {
    regenerateHealth(dt);
    return false;
}

void Sob::kill(KillReason reason, int remover) {
    // Only the first kill counts: the object is queued for removal once, however many hits follow
    // in the same step.
    if (isDead())
        return;
    setDead(true);
    Universe::instance().queueSobRemoval(*this);
}

void Sob::dieNow() {
    if (isDead())
        return;
    // Set directly, so neither immunity nor onHealthChanged() has a part in it. The empty name
    // below selects the default death.
    m_currentHealth = 0.0f;
    startDeathAnimation({});
    kill(KillReason::Unspecified);
}

float Sob::getDieTime() const {
    return m_sobStatic->sobDieTime;
}

void Sob::startDeathAnimation(std::string_view name) {
    if (!m_sobVis)
        return;
    const bool known = !name.empty() && m_sobVis->hasAnimation(name);
    m_sobVis->startAnimationNow(known ? name : kDefaultDeath);
}

void Sob::setSleeping(bool sleeping) {
    setDetachedBy(SobFlag::Sleeping, sleeping);
}

void Sob::setInHyperspace(bool inHyperspace) {
    setDetachedBy(SobFlag::InHyperspace, inHyperspace);
}

// The flag goes first, because registerCollisionEntries() goes by it. Two flags share the entries:
// an object that wakes in hyperspace still gets none until it has left hyperspace too.
void Sob::setDetachedBy(SobFlag flag, bool on) {
    setFlag(flag, on);
    registerCollisionEntries();
    // A proxy here means the object is in the index, perhaps newly, so its entries are brought to
    // the present pose.
    if (m_collisionProxy)
        updateSpatialEntries();
}

// A ship may be a target in hundreds of selections, which lie all over memory: at each that it leaves, the next few are
// each asked for one stage more of what leaving them reads, the one after them for its entry's holder. An object in
// only a few, such as a shot, has had them asked for as it waited to leave.
void Sob::removeFromWorld() {
    using Stage = Selection::RemovalFetch;
    // Indexed by distance: the selection one ahead is asked for its Place, the one four ahead for
    // the Selection itself. An entry first seen five ahead has its holder fetched, then passes
    // through all four stages in the turns before its own.
    static constexpr Stage kStageAhead[] = {Stage::Place, Stage::IndexSlot, Stage::Index, Stage::Selection};
    constexpr std::size_t kHolderAhead = std::size(kStageAhead) + 1;
    const auto fetchLeaving = [this](std::size_t ahead, const TrackingList::Holder& entry) {
        if (ahead == kHolderAhead)
            __builtin_prefetch(&entry);
        else if (ahead > 0 && entry.selection)
            entry.selection->fetchRemovalEarly(this, kStageAhead[ahead - 1]);
    };
    // The front is read afresh each turn, and the loop ends only because Selection::remove() takes
    // the entry out of this list.
    while (Selection* selection = m_trackingSelections.front()) {
        // With four entries or fewer the fetching would come too late to pay, and
        // fetchRetireEarly() covers that many.
        if (m_trackingSelections.placesFromEarliest() > kSelectionsFetchedBeforeLeaving)
            m_trackingSelections.visitEarliest(kHolderAhead + 1, fetchLeaving);
        selection->remove(this);
    }
    destroyCollisionEntries();
}

void Sob::retire() {
    // Told first, while the object still has its id, its selections and its entries.
    raiseGameEvent(GameEvent_SobPoseTaken{*this, isMoving() || isRotating()});
    removeFromWorld();
    setRetired(true);
    // Comes last, so the id stays valid while the selections let go. The destructor then finds
    // nothing to release.
    m_sobID.release();
}

void Sob::fetchRetireEarly(RetireFetch stage) const {
    const auto fetchInSelections = [this](Selection::RemovalFetch selectionStage) {
        m_trackingSelections.visitEarliest(kSelectionsFetchedBeforeLeaving,
                                           [&](std::size_t, const TrackingList::Holder& entry) {
                                               if (entry.selection)
                                                   entry.selection->fetchRemovalEarly(this, selectionStage);
                                           });
    };
    switch (stage) {
    case RetireFetch::Object:
        // The three addresses lie apart in the object, and the later stages read through them.
        __builtin_prefetch(this);
        __builtin_prefetch(&m_trackingSelections);
        __builtin_prefetch(&m_collisionProxy);
        break;
    case RetireFetch::Entries:
        // Reads the list and the body pointer, which the Object stage asked for; run earlier, it
        // would wait for memory itself.
        m_trackingSelections.prefetchEarliest();
        __builtin_prefetch(m_bodyPosition);  // its pose is told as it leaves
        break;
    case RetireFetch::IndexSlots: fetchInSelections(Selection::RemovalFetch::IndexSlot); break;
    case RetireFetch::Places: fetchInSelections(Selection::RemovalFetch::Place); break;
    }
}

bool Sob::isInHotkeyGroup(int group) const {
    return (m_localFlags & hotkeyBit(group)) != 0;
}

void Sob::setHotkeyGroup(int group, bool on) {
    setBits(m_localFlags, hotkeyBit(group), on);
}

void Sob::clearCloakLevels() {
    m_visibility.clearCloakLevels();
}

// Health

float Sob::getMaxHealth() const {
    return m_sobStatic->maxhealth;
}

void Sob::setHealth(float health) {
    const float before = m_currentHealth;
    setHealthSilently(health);
    // Reports the change after clamping: at 90 of 100, setHealth(150) reports 10.
    onHealthChanged(m_currentHealth - before);
}

void Sob::setHealthSilently(float health) {
    m_currentHealth = health;
    clampHealth();
}

void Sob::clampHealth() {
    m_currentHealth = clampRef(m_currentHealth, 0.0f, getMaxHealth());
}

float Sob::addHealth(float amount) {
    // At full health nothing is set and onHealthChanged() is not called.
    if (m_currentHealth < getMaxHealth()) {
        setHealthSilently(m_currentHealth + amount);
        onHealthChanged(amount);
    }
    return m_currentHealth;
}

void Sob::regenerateHealth(float dt) {
    const SobStatic& type = *m_sobStatic;
    // Health of 0 never grows back, so regeneration cannot revive the dead. A regentime of 0 means
    // the type does not regenerate.
    if (!(m_currentHealth > 0.0f && type.regentime > 0.0f))
        return;
    const float whole = type.maxhealth * dt;
    const float amount = whole / type.regentime * getHealthRegenerationMultiplier();
    // minRegenTime caps what the multiplier can do. With maxhealth 1000, dt 0.1 and regentime 100
    // the step heals 1; a multiplier of 5 makes that 5, but a minRegenTime of 40 holds it to 2.5.
    addHealth(type.minRegenTime > 0.0f ? std::min(amount, whole / type.minRegenTime) : amount);
}

void Sob::applyDamage(float amount, std::string_view deathName, int remover, KillReason reason) {
    const float before = m_currentHealth;
    // Tested before immunity, so it gets past both kinds. The comparison is exact: the constant
    // must arrive unscaled.
    if (amount == kInstantKillDamage)
        m_currentHealth = 0.0f;
    else if (isDamageImmune() || isInvulnerable())
        return;
    else
        m_currentHealth -= amount;

    // Health may end below 0, as it is not clamped here. An object already dead still loses health
    // but does not start its death again.
    if (m_currentHealth <= 0.0f && !isDead()) {
        // Returns with the health already lowered, but without a death, a kill or a call of
        // onHealthChanged().
        if (m_sobType == SobType::SubSystem)
            return;  // they die in their own way
        startDeathAnimation(deathName);
        kill(reason, remover);
    }
    // The change is negative and not cut at 0: damage of 50 to a health of 30 reports -50.
    onHealthChanged(m_currentHealth - before);
}

// Without a weapon fire the damage has no named death, the default remover and an unspecified
// reason.
void Sob::applyDamageFrom(float amount, const WeaponFire* fire) {
    fire ? applyDamage(amount, fire->getDeathType(), fire->getPlayerIndex(), KillReason::Weapon) : applyDamage(amount);
}

// A missile names no death, so the default one is played.
void Sob::applyDamageFromMissile(float amount, const Missile* missile) {
    missile ? applyDamage(amount, {}, missile->getPlayerIndex(), KillReason::Weapon) : applyDamage(amount);
}

void Sob::onHealthChanged(float delta) {
    if (m_sobVis)
        m_sobVis->updateDamage();
}

// Affects only objects made from now on; those that exist keep the visual they have, or none.
void Sob::setVisualMaker(VisualMaker maker) {
    s_visualMaker = maker;
}
