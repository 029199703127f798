#pragma once

#include "App/Match.h"
#include "Debug/ReportCapture.h"
#include "Math/Vector.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

class Order;
class Player;
class Squadron;
class Universe;

using namespace std::chrono_literals;

/// A game in the real application, one step at a time.
///
///     TestGame game;
///     game.writeData("ship/probe/probe.ship", ...);  // optional, like anything in `setup`
///     game.start(R"(addAsteroid("Asteroid_2", {0, 0, 2000}, 100, 0, 0, 0, 0))");
///     Squadron& scouts = game.spawn("Kor_Scout", 0, {0, 0, 0});
///     scouts.move({0, 0, 1000}, false, CommandOrigin::Script);
///     EXPECT_TRUE(game.runUntil([&] { return scouts.isIdle(); }, 60s));
///
/// Unless `setup` says otherwise there are two players, both enemies and neither a computer, and no script, so nothing
/// happens that the test does not ask for. A warning or a script error that was not expected fails the test. A game
/// that cannot be started, saved or loaded throws.
class TestGame {
public:
    using Seconds = std::chrono::duration<double>;

    TestGame();
    ~TestGame();

    // Before the start

    MatchSetup setup;
    /// A file that is used in place of the game data's.
    void writeData(const std::string& name, std::string_view contents);
    /// Writes a ship type of this name, in lower case, that looks, is built and flies as a collector of the game data,
    /// followed by these statements, which know the type as `ship`.
    void writeCollectorLike(const std::string& name, std::string_view statements);
    /// The mission script. Clear `setup.script` to play by the rules' own.
    void writeScript(std::string_view lua);
    /// Allows the warnings and script errors that hold this text, and fails the test if there is none.
    void expectReport(std::string text);

    /// Starts a level whose DetermChunk() holds these statements. Each start is a new run of the application.
    void start(std::string_view levelStatements = {});
    /// Starts a skirmish level of the game data, or one that writeData() has put beside them.
    void startLevel(std::string_view name);
    /// The text of a level file for six players.
    static std::string makeLevel(std::string_view statements);

    // Playing

    Universe& universe();
    Player& player(int index);
    /// The first of that name; throws when there is none.
    Squadron& squadron(std::string_view name);
    /// Awake and facing +Z, named after its type. A `count` of 0 is the type's own size. The other players see it only
    /// from their next sensor pass, at most eight steps on, and until then a player's attack on it ends at its first
    /// step, as it would in play: step a second before such an order.
    Squadron& spawn(std::string_view shipType, int playerIndex, const vector3& position = {}, int count = 0);
    /// From this many awake ships on, the step's loops over ships share the worker pool's threads when it has several.
    static constexpr std::size_t kShipsThatShareThePool = WorkerPool::LeastCounts{}.awakeShips;
    /// Stands `count` squadrons of one idle, passive ship of the type in rows from `corner` on, 400 m apart, far from
    /// anything that a test looks at, so that the step's loops over ships are long enough to share the worker pool.
    void spawnCrowd(std::string_view shipType, int playerIndex, std::size_t count = kShipsThatShareThePool,
                    const vector3& corner = {-40000, 0, 60000});
    /// The order is executed by the next step.
    void order(std::unique_ptr<Order> order);

    /// False once the game is over.
    bool step(int count = 1);
    /// These count simulated time.
    bool run(Seconds time);
    [[nodiscard]] bool runUntil(const std::function<bool()>& done, Seconds limit);
    int frame() { return match().getFrame(); }

    /// Of the whole deterministic state, whatever the sync-checking level. Taking it changes nothing.
    static std::uint32_t checksum();
    /// The same state as text, for finding out where two games differ.
    static std::string stateText();

    /// A load makes new objects: find the squadrons again by their names or ids.
    void save(const std::string& name = "test");
    void load(const std::string& name = "test");
    void saveAndLoad();
    std::string savePath(const std::string& name = "test") const { return files / ("saves/" + name + ".sav"); }

    Match& match() { return *m_match; }
    /// Runs the application without starting a game, for tests that use match() to do so.
    void launch();
    void stop() { m_match.reset(); }

    /// The user folder: "bin/Profiles" and so on.
    TempFolder files;
    ReportCapture reports;

private:
    void checkReports() const;

    std::vector<std::string> m_expectedReports;
    std::optional<Match> m_match;
};

/// Steps the game's heavy loops on this many threads while it lives, and on one again after, even when a failed
/// assertion or an exception ends the test early. A game sets its own number as it starts or loads, so make it after.
class Threads {
public:
    explicit Threads(unsigned count) { WorkerPool::setThreads(count); }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
    ~Threads() { WorkerPool::setThreads(1); }
};

/// While it lives, each loop of the step that may share the worker pool shares it whenever the pool has several
/// threads, however few its items, so that a small game takes the paths of a large one.
class EveryLoopShared {
public:
    EveryLoopShared() {
        WorkerPool::setLeastCounts(
            {.awakeShips = 0, .shots = 0, .avoidancePairs = 0, .treeBoxes = 0, .physicsObjects = 0});
    }
    EveryLoopShared(const EveryLoopShared&) = delete;
    EveryLoopShared& operator=(const EveryLoopShared&) = delete;
    ~EveryLoopShared() { WorkerPool::setLeastCounts(m_before); }

private:
    WorkerPool::LeastCounts m_before = WorkerPool::leastCounts();
};

/// Compares two results of TestGame::stateText(), and shows where they first differ.
testing::AssertionResult SameState(const std::string& expected, const std::string& actual);
