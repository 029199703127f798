// What shots, turrets and ships tell the presentation.
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Sim/ViewEvents.h"
#include "Support/Game/FiringRange.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

/// The kinds of the view events that the game raises while it lives, in order, with the object each concerns.
class ViewEventLog final : private GameEventSys::Listener {
public:
    // The subject only tells objects apart and is never dereferenced: a shot may be gone by the
    // time a test reads its entry, and for turrets it holds an id instead of an address.
    struct Entry {
        GameEventKind kind;
        const void* subject = nullptr;
    };

    // The game keeps this object's address until the destructor takes it back, so the log can't be
    // copied. Events raised before this point are missed, which lets a test finish its setup
    // first.
    ViewEventLog() { GameEventSys::instance()->addListener(this); }
    ViewEventLog(const ViewEventLog&) = delete;
    ~ViewEventLog() { GameEventSys::instance()->removeListener(this); }

    std::vector<Entry> entries;

    std::size_t count(GameEventKind kind, const void* subject) const {
        return std::ranges::count_if(
            entries, [&](const Entry& entry) { return entry.kind == kind && entry.subject == subject; });
    }
    // Repeats in a row are merged, so Turning, Turning, Still reads as Turning, Still, while a
    // second turn after the rest would show again. Use count() where the number of events matters.
    std::vector<GameEventKind> kindsOf(const void* subject) const {
        std::vector<GameEventKind> kinds;
        for (const Entry& entry : entries)
            if (entry.subject == subject && (kinds.empty() || kinds.back() != entry.kind))
                kinds.push_back(entry.kind);
        return kinds;
    }

private:
    void onEvent(const GameEventSys::Event& event) override {
        using enum GameEventKind;
        // This relies on the order of the enum: kinds placed before EffectsFirst aren't logged.
        if (event.kind < EffectsFirst)
            return;
        // A kind without a branch below is still logged, with a null subject. So are engine sounds
        // of a moment other than Stepped, which keeps them out of a ship's count.
        const void* subject = nullptr;
        if (const auto* fired = event.as<GameEvent_ShotFired>())
            subject = fired->shooter;
        else if (const auto* launched = event.as<GameEvent_ShotLaunched>())
            subject = launched->shot;
        else if (const auto* ended = event.as<GameEvent_ShotEffectEnded>())
            subject = ended->shot;
        else if (const auto* struck = event.as<GameEvent_ShotStruck>())
            subject = struck->target;
        else if (const auto* scar = event.as<GameEvent_BattleScar>())
            subject = scar->shot;
        else if (const auto* sounds = event.as<GameEvent_EngineSounds>())
            subject = sounds->moment == GameEvent_EngineSounds::Stepped ? sounds->ship : nullptr;
        else if (const auto* turning = event.as<GameEvent_TurretTurning>())
            subject = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(turning->carrier));
        else if (const auto* still = event.as<GameEvent_TurretStill>())
            subject = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(still->carrier));
        entries.push_back({event.kind, subject});
    }
};

// Turret events name their carrier by id, so the same cast as in onEvent must be made here for the
// two to compare equal.
const void* turretKey(const Ship& carrier) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(carrier.getSobID().getId()));
}

}  // namespace

TEST(ShotsTellTheView, ThatTheyAreFiredSetOffStrikeScarAndEnd) {
    FiringRange game;
    game.start({});
    Ship& hulk = game.hulk(600);
    ViewEventLog log;
    game.fireAt(hulk);
    game.run(1.5s);

    EXPECT_EQ(log.count(GameEventKind::ShotFired, &game.gunship()), 1u);
    const auto launched = std::ranges::find(log.entries, GameEventKind::ShotLaunched, &ViewEventLog::Entry::kind);
    ASSERT_NE(launched, log.entries.end());
    const void* bullet = launched->subject;
    // The strike is missing from this list because it is logged under the ship that was hit, which
    // the last check covers.
    EXPECT_EQ(log.kindsOf(bullet),
              (std::vector{GameEventKind::ShotLaunched, GameEventKind::BattleScar, GameEventKind::ShotEffectEnded}));
    EXPECT_EQ(log.count(GameEventKind::ShotStruck, &hulk), 1u);
}

TEST(ShipsTellTheView, EveryStepToKeepTheirEngineSoundsUp) {
    FiringRange game;
    game.start({});
    ViewEventLog log;
    game.run(1s);
    // Ten steps make up a second. kindsOf() would merge them into one entry.
    EXPECT_EQ(log.count(GameEventKind::EngineSounds, &game.gunship()), 10u);
}

TEST(TurretsTellTheView, ThatTheyStopTurningOnlyOnceTheyHaveTurned) {
    FiringRange game;
    game.start({.mount = "AnimatedTurret", .fireTime = 0.5f});
    ViewEventLog log;
    game.run(1s);
    EXPECT_TRUE(log.kindsOf(turretKey(game.gunship())).empty());

    // Level with the mount and 900 to its side, the target makes the turret turn before it can
    // fire.
    Ship& target = game.hulk(game.weapon().getMountWorldPosition().z, 1, 900);
    game.aimAt(target, 4s);
    game.run(4s);
    EXPECT_EQ(log.kindsOf(turretKey(game.gunship())),
              (std::vector{GameEventKind::TurretTurning, GameEventKind::TurretStill}));
}
