#pragma once

#include "Sob/Collision/Span.h"
#include "Sob/SobZeroMassBody.h"

#include <optional>
#include <span>
#include <vector>

class Weapon;
class WeaponFireStatic;
class WeaponStatic;
class WeaponTargetInfo;
struct Shot;
enum class WeaponFireType : std::int32_t;

/// A shot in flight: it knows its weapon's definition, who fired it and how long it has left, and it looks for its own
/// hits once a step. Whether it is accurate is decided when it is fired.
class WeaponFire : public SobZeroMassBody {
public:
    ~WeaponFire() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// Sets a new shot going. `weapon` is null for one that another shot has spawned.
    void start(const WeaponStatic& definition, const Weapon* weapon, int playerIndex, bool accurate,
               const vector3& direction);

    bool update(float dt) override;
    void onTransformChanged() override;
    /// Looks for hits; the universe calls it once a step.
    void collide();
    /// For a loop over shots that then collide(): asks memory, a stage a few shots apart, first for the shot's lines
    /// that lead to its flight, then for its body, which holds the flight. Changes nothing.
    enum class CollideFetch { Shot, Body };
    void fetchCollideEarly(CollideFetch stage) const;
    /// For a loop over shots that then update(): asks memory, a stage a few shots apart, for the same as
    /// fetchCollideEarly() and the handle of what the shot follows, then for the handle's record, the object and where
    /// it is. Changes nothing.
    enum class UpdateFetch { Shot, Body, FollowedRecord, Followed, FollowedPlace };
    void fetchUpdateEarly(UpdateFetch stage) const;

    /// Where a shot's line meets an object.
    struct Hit {
        Sob* sob = nullptr;
        vector3 point{};
        vector3 normal{};
        float fraction = 0.0f;  // of the line
    };
    /// One object that a shot's line may meet, and the line as that object sees it.
    struct Probe {
        Sob* sob = nullptr;
        lineSegment line{};
    };
    enum class Lookout : std::uint8_t {
        Nothing,  ///< it can hit nothing in this step
        AtTurn,   ///< it looks for its hits only at its turn, as collide() does
        Probed,   ///< its probes hold everything that it would test
    };

    // collide() in three parts, so that the exact tests of many shots can run on several threads. Applying a hit
    // changes health, shields, timers, velocities, target lists, random streams and what a defence field has let
    // through, and may start new shots, which have no collision entries; it never moves, reshapes, adds or removes
    // anything that a shot can meet. So the objects that a shot's line meets, and where, are the same before the first
    // hit of a step as at the shot's own turn, and only what follows from them is left to the turn.
    /// What probe() works with, one for each thread.
    class ProbeRoom {
    public:
        /// The objects of the categories that the segment may touch, in the order of querySegment().
        const std::vector<Sob*>& querySegment(const lineSegment& segment, std::uint32_t categories);

    private:
        Collision::Internal::Span::QueryRoom m_query;
        std::vector<Sob*> m_found;
    };
    /// Any thread, once the collision space is ready for queries and before any shot of the step has struck: appends
    /// what the shot will test. Reads the space and the objects, and writes only the shot and the room.
    virtual Lookout probe(std::vector<Probe>& out, ProbeRoom& room);
    /// On the stepping thread, after probe() and before test(): works out what the test needs that a first reading
    /// would write, so that tests on other threads only read.
    static void readyForTest(const Probe& probe);
    /// Any thread: reads only the probe's object.
    static std::optional<Hit> test(const Probe& probe) { return intersect(*probe.sob, probe.line); }
    /// At the shot's turn, with each of its probes' results: strikes as collide() would have.
    void collideProbed(std::span<const Probe> probes, std::span<const std::optional<Hit>> found);

    const WeaponStatic& getDefinition() const { return *m_definition; }
    const WeaponFireStatic& getWeaponFireStatic() const;
    /// The death that its victims play.
    std::string_view getDeathType() const;
    int getPlayerIndex() const { return m_playerIndex; }
    bool isAccurate() const { return m_accurate; }
    float getExpireTime() const { return m_expireTime; }

    // Each is null when there is none, or it is gone.
    Sob* getShooter() const { return m_pOwner.get(); }
    Ship* getOwnerShip() const;
    Weapon* getFiringWeapon() const;

protected:
    WeaponFire(WeaponFireType type, const WeaponFireStatic& definition, const Sob* owner);
    explicit WeaponFire(WeaponFireType type);

    /// The kind's part of start(). Returns the shot's life in seconds.
    virtual float launch(const vector3& direction) = 0;
    /// One step of a shot that has time left. Returns whether it goes on.
    virtual bool advance() = 0;
    virtual void findHits() = 0;
    /// findHits() after probe() and test(). Only the kinds whose probe() can answer Probed need it.
    virtual void strikeProbed(std::span<const Probe> probes, std::span<const std::optional<Hit>> found) {}
    virtual float getDamageScale() const { return m_globalDamageMultiplier; }
    /// The handle of what the shot follows, if it follows anything.
    virtual const SobID* getFollowed() const { return nullptr; }
    virtual bool shouldIgnore(const Sob& sob) const;

    /// Applies the weapon's results, unless an inaccurate shot passes the target by. Returns whether it did.
    bool onHit(Sob& target, const vector3& point, const vector3& normal);
    void applyMissResults(const vector3& point, const vector3& normal);

    /// Fields are only hit from outside; a line that starts in a dust cloud hits it there.
    static std::optional<Hit> intersect(Sob& sob, const lineSegment& line);
    /// An error of 0.01 to 0.02 on each axis, to add to a direction.
    static vector3 drawAimError();
    /// Emptied for each use; shots look for hits one after the other.
    static std::vector<Sob*>& scratchList();

private:
    bool hitsDespiteInaccuracy(const Sob& target) const;
    Shot describe();

    const WeaponStatic* m_definition = nullptr;
    std::string m_weaponName;
    WeaponFireType m_type;
    std::int32_t m_playerIndex = -1;
    SobID m_pOwner;
    std::int32_t m_weaponOwnerID = -1;  // the index of the weapon that fired it
    bool m_accurate = true;
    float m_expireTime = 0.0f;
    float m_globalDamageMultiplier = 1.0f;
};

// Both return null when the look of the shot cannot be loaded. The universe owns the shot.

/// Fires a bullet, beam or burst from a weapon, along the orientation's forward axis.
WeaponFire* wfSpawnWeaponFire(const Weapon& weapon, const vector3& position, const matrix3& orientation,
                              const WeaponTargetInfo& target);
/// One that nobody has aimed, such as the blast of a shell.
WeaponFire* spawnWeaponFireFromDefinition(const WeaponStatic& definition, const vector3& position,
                                          const vector3& direction, int playerIndex);
