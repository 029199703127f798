/*
 * Steps bodies by hand or through the engine and checks where they end up, which motion they keep
 * and what they see of each other. Pilot and Follower are the controllers: a body's step calls
 * their update, which pushes the body or notes that it was called. The save tests write a body to
 * memory, load the bytes into a second body and step that one too. The engine is one shared
 * instance, so the tests that use it destroy their bodies first and then call stopModule. The
 * thread tests also set the pool back to one thread.
 */
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Save/SaveGameData.h"
#include "Sob/Physics/BodyController.h"
#include "Sob/Physics/PhysicsEngine.h"
#include "Sob/Physics/PointMass.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/Physics/ZeroMassBody.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Keeps the expected values easy to work out by hand: an acceleration of 10 adds 1 to the speed in
// one step, and that speed moves the body by 0.1.
constexpr float kStep = 0.1f;

// Hands the body it is attached to over to a callback, so that a test can write its steering in
// place. update dereferences getRigidBody without a check, so it may run only while the controller
// is attached. Locals that a callback captures by reference must outlive the steps.
class Pilot final : public RigidBodyController {
public:
    explicit Pilot(std::function<void(RigidBody&)> steer) : m_steer(std::move(steer)) {}
    void update(float dt) override { m_steer(*getRigidBody()); }

private:
    std::function<void(RigidBody&)> m_steer;
};

/// The body as a save file writes it.
std::vector<std::uint8_t> bytesOf(const RigidBody& body) {
    // beginSave and finishSave have to enclose the body's own save, and the bytes are read after
    // finishSave. They are copied out because the stream dies with data on return.
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    data.beginSave(SaveMode::Full);
    body.save(data, SaveMode::Full);
    data.finishSave();
    return std::vector<std::uint8_t>(data.stream().bytes().begin(), data.stream().bytes().end());
}

}  // namespace

TEST(RigidBody, OneOffPushesCountForOneStep) {
    RigidBody body;
    // The acceleration gives a speed of 10 * 0.1 = 1 that stays, so x goes to 0.1 and then to 0.2.
    // The additional velocity moves the body by 20 * 0.1 = 2 in the first step and does not enter
    // getVelocity. Had they lasted for the second step too, the speed would be 2 and y would be 4.
    body.addAcceleration({10, 0, 0});
    body.setAdditionalVelocity({0, 20, 0});
    body.update(kStep);
    body.update(kStep);
    EXPECT_THAT(body.getVelocity(), IsNear(vector3(1, 0, 0)));
    EXPECT_THAT(body.getPosition(), IsNear(vector3(0.2f, 2, 0)));
    EXPECT_THAT(body.getPreviousState().position, IsNear(vector3(0.1f, 2, 0)));
}

TEST(RigidBody, DampingStopsItDeadUnlessAControllerDrivesIt) {
    RigidBody body;
    body.setDamping(true, true);
    body.setVelocity({100, 0, 0});
    body.setAngularVelocity({0.3f, 0.2f, 0.1f});
    {
        // Even a push this small keeps damping off for the step, so the speed stays at exactly
        // 100. It points along y and cannot change x itself.
        Pilot pilot([](RigidBody& steered) { steered.addAcceleration({0, 1e-9f, 0}); });
        body.attachController(pilot);
        body.update(kStep);
        EXPECT_EQ(body.getVelocity().x, 100.0f);
    }
    // The pilot died at the end of the block while the body lives on, so this update must no
    // longer call it. With no push, damping takes 2 percent: 100 becomes 98.
    body.update(kStep);
    EXPECT_FLOAT_EQ(body.getVelocity().x, 98.0f);
    // Losing 2 percent a step would not reach zero by itself: after 701 steps about 7e-5 of the
    // 100 would be left. The body must count as standing still all the same.
    for (int i = 0; i < 700; ++i)
        body.update(kStep);
    EXPECT_FALSE(body.hasMoved());
}

TEST(RigidBody, TurnsAboutItsOwnAxes) {
    RigidBody body;
    body.setRotationFromMatrix(orientationFromHeading({1, 0, 0}));
    // At half pi, 100 steps of 0.01 make a quarter turn about the body's own right axis: a nose
    // along +x ends along -y, and right stays put. About the world's x axis, which is the heading
    // here, the body would merely roll.
    body.setAngularVelocity({kHalfPi, 0, 0});
    const vector3 right = body.getRotation().toMatrix3().right();
    for (int i = 0; i < 100; ++i)
        body.update(0.01f);
    EXPECT_THAT(body.getRotation().toMatrix3().right(), IsNear(right, 1e-3f));
    EXPECT_THAT(body.getRotation().toMatrix3().forward(), IsNear(vector3(0, -1, 0), 1e-3f));
}

TEST(RigidBody, ComesBackFromAFileWithBothStatesWhicheverTookTheLastTurn) {
    RigidBody body(false);
    body.setAngularVelocity({0, 0.5f, 0});
    // Saves are taken after an odd and an even number of steps. The push grows from 10 to 20,
    // which makes the speed 1 and then 3, so a current state loaded as the previous one cannot
    // pass unnoticed.
    for (int step = 1; step <= 2; ++step) {
        body.addAcceleration({10.0f * static_cast<float>(step), 0, 0});
        body.update(kStep);
        const std::vector<std::uint8_t> bytes = bytesOf(body);
        SaveGameData data(bytes, SaveEncoding::Binary);
        RigidBody loaded(false);
        loaded.load(data);
        EXPECT_EQ(loaded.getPosition(), body.getPosition()) << "after step " << step;
        EXPECT_EQ(loaded.getVelocity(), body.getVelocity());
        EXPECT_EQ(loaded.getRotation(), body.getRotation());
        EXPECT_EQ(loaded.getPreviousState().velocity, body.getPreviousState().velocity);
        EXPECT_EQ(loaded.getPreviousState().rotation, body.getPreviousState().rotation);
        // Saving the loaded body again also covers what the file holds beyond the values compared
        // above.
        EXPECT_EQ(bytesOf(loaded), bytes);
        loaded.update(kStep);
        EXPECT_EQ(loaded.getPreviousState().position, body.getPosition()) << "it goes on from the current state";
    }
}

TEST(RigidBody, PushesGivenOutsideAStepSurviveAFileAndExtraMotionFromAControllerCountsAtOnce) {
    const auto sameState = [](const BodyState& a, const BodyState& b) {
        return a.position == b.position && a.velocity == b.velocity && a.rotation == b.rotation &&
               a.angularVelocity == b.angularVelocity && a.acceleration == b.acceleration &&
               a.angularAcceleration == b.angularAcceleration;
    };
    // The four pushes are saved before a first step has used them up. The loaded body knows them
    // from the file alone, so a lost one would set the two bodies apart in the first step.
    RigidBody body(false);
    body.addAcceleration({10, 0, -0.0f});
    body.addAngularAcceleration({0, 0.5f, 0});
    body.setAdditionalVelocity({0, 20, 0});
    body.setAdditionalAngularVelocity({0, 0, 0.25f});
    const std::vector<std::uint8_t> bytes = bytesOf(body);
    SaveGameData data(bytes, SaveEncoding::Binary);
    RigidBody loaded(false);
    loaded.load(data);
    for (int step = 1; step <= 2; ++step) {
        body.update(kStep);
        loaded.update(kStep);
        EXPECT_TRUE(sameState(loaded.getCurrentState(), body.getCurrentState())) << "after step " << step;
    }
    // The acceleration gives a lasting speed of 1, so x reaches 0.2 in two steps, while y gains 20
    // * 0.1 = 2 once. The spin keeps 0.5 * 0.1 = 0.05 about y; the additional 0.25 about z is not
    // kept.
    EXPECT_THAT(body.getPosition(), IsNear(vector3(0.2f, 2, 0)));
    EXPECT_THAT(body.getAngularVelocity(), IsNear(vector3(0, 0.05f, 0)));

    RigidBody steered;
    bool pushed = false;
    // exchange returns the old value, so the first call alone gives the push. Though set in the
    // middle of a step, it moves the body in that same step by 30 * 0.1 = 3.
    Pilot pusher([&pushed](RigidBody& own) {
        if (!std::exchange(pushed, true))
            own.setAdditionalVelocity({0, 0, 30});
    });
    steered.attachController(pusher);
    steered.update(kStep);
    EXPECT_THAT(steered.getPosition(), IsNear(vector3(0, 0, 3)));
    steered.update(kStep);
    EXPECT_THAT(steered.getPosition(), IsNear(vector3(0, 0, 3))) << "for one step only";
}

TEST(RigidBody, ItsControllersSteerInTheOrderOfAttachmentWhicheverLeaves) {
    std::string order;
    // The returned Pilot is built directly in a, b or c, without a copy or move. Its letters
    // gather in order, which then reads as the sequence of calls.
    const auto pilot = [&order](char name) { return Pilot([&order, name](RigidBody&) { order += name; }); };
    Pilot a = pilot('a'), b = pilot('b'), c = pilot('c');
    RigidBody body, other;
    const auto steered = [&] {
        order.clear();
        body.update(kStep);
        return order;
    };
    EXPECT_EQ(steered(), "");
    for (Pilot* each : {&a, &b, &c})
        body.attachController(*each);
    EXPECT_EQ(steered(), "abc");
    body.detachController(a);
    EXPECT_EQ(steered(), "bc");
    // A controller steers one body at a time, so attaching b to other takes it off body. a returns
    // to the end of the queue and not to its old place, which gives "ca". other is not stepped, so
    // b stays silent.
    other.attachController(b);
    body.attachController(a);
    EXPECT_EQ(steered(), "ca");
    body.detachAllControllers();
    EXPECT_EQ(steered(), "");
    // b still belongs to other here and moves back without being detached first.
    body.attachController(b);
    EXPECT_EQ(steered(), "b");
}

TEST(RigidBody, AControllerMayOutliveIt) {
    Pilot pilot([](RigidBody&) {});
    // The temporary body dies at the end of this statement with the pilot still attached, so it
    // has to clear the pilot's pointer as it goes.
    RigidBody().attachController(pilot);
    EXPECT_EQ(pilot.getRigidBody(), nullptr);
}

TEST(PointMass, AForceActsThroughItsMass) {
    PointMass body;
    body.setMass(4.0f);
    // 80 / 4 is an acceleration of 20, which gives a speed of 2 after 0.1. The force lasts one
    // step and the speed stays, so z goes to 0.2 and then to 0.4.
    body.addForce({0, 0, 80});
    body.update(kStep);
    body.update(kStep);
    EXPECT_THAT(body.getCurrentState().velocity, IsNear(vector3(0, 0, 2)));
    EXPECT_THAT(body.getCurrentState().position, IsNear(vector3(0, 0, 0.4f)));
}

TEST(ZeroMassBody, CoastsAndNeverSweepsAcrossAJump) {
    ZeroMassBody body;
    body.setVelocity({0, 0, 500});
    body.update(kStep);
    EXPECT_THAT(body.getCurrentState().position - body.getPreviousState().position, IsNear(vector3(0, 0, 50)));
    // Setting the position overwrites the previous state as well. Otherwise the two states would
    // span a path from (0, 0, 50) to the new place that the body never flew.
    body.setPosition({9, 9, 9});
    EXPECT_EQ(body.getPreviousState().position, vector3(9, 9, 9));
}

TEST(PhysicsEngine, TheLastBodyFillsAGapAndDisabledOnesStandStill) {
    PhysicsEngine& engine = PhysicsEngine::instance();
    std::string order;
    std::vector<std::unique_ptr<RigidBody>> bodies;
    std::vector<std::unique_ptr<Pilot>> pilots;
    for (const char name : std::string("abcd")) {
        engine.add(*bodies.emplace_back(std::make_unique<RigidBody>()));
        pilots.push_back(std::make_unique<Pilot>([&order, name](RigidBody&) { order += name; }));
        bodies.back()->attachController(*pilots.back());
    }
    // The last body moves into the gap, so a b c d becomes d b c. The second call finds nothing to
    // remove and must leave the list alone. With b disabled, d steps first and then c.
    engine.remove(*bodies[0]);
    engine.remove(*bodies[0]);
    bodies[1]->setSimulationEnabled(false);
    engine.step(kStep);
    EXPECT_EQ(order, "dc");

    // Destroyed bodies take themselves off the engine's list, which the count of zero shows.
    bodies.clear();
    EXPECT_EQ(engine.getObjectCount(), 0u);
    PhysicsEngine::stopModule();
}

namespace {

/// Steers towards another body, or its own way without one, and remembers where it saw it at each step. It tells the
/// engine what it reads unless it is made not to.
class Follower final : public RigidBodyController {
public:
    /// A reading may also be noted beside the leader, as a space object keeps what it works out when it is read.
    Follower(const RigidBody* leader, bool tells, std::vector<int>* readings = nullptr, int id = 0)
        : m_leader(leader), m_tells(tells), m_readings(readings), m_id(id) {}

    // The position seen is noted and also fed back as a push, so a reading taken at the wrong time
    // shows in m_seen and in the follower's own path.
    void update(float) override {
        RigidBody& own = *getRigidBody();
        const vector3 seen = m_leader ? m_leader->getPosition() : vector3(0, 1, 0);
        m_seen.push_back(seen);
        if (m_readings)
            m_readings->push_back(m_id);
        own.addAcceleration(seen - own.getPosition());
    }
    // The leader is listed even when the answer is false. The return value tells the engine
    // whether it may rely on the list to order the steps.
    bool listReads(std::vector<const PhysicsObject*>& read) const override {
        if (m_leader)
            read.push_back(m_leader);
        return m_tells;
    }

    std::vector<vector3> m_seen;

private:
    const RigidBody* m_leader;
    bool m_tells;
    // Neither owned nor locked: followers that share a vector must step one after the other.
    std::vector<int>* m_readings;
    int m_id;
};

/// As many bodies as a large battle has, so that the engine shares them out on several threads, which coast, some of
/// which follow others, listed in the engine; one more body outside it.
struct Convoy {
    static constexpr int kBodies = 10000;
    static constexpr int kOutside = -1;
    // Both numbers are indices into bodies. They are also places in the engine's list, as the
    // constructor adds the bodies in order to an empty engine.
    struct Link {
        int follower;
        int leader;  // kOutside for the body outside the engine
        bool tells;
    };
    // The first two entries must stay in front: the test takes followers[0] and followers[1] as
    // the readers that step before and after body 20.
    static constexpr std::array kLinks{
        Link{10, 20, true},  // sees the leader before the leader's step
        Link{30, 20, true},  // and after it
        Link{40, 40, true},  // itself
        Link{50, 60, true},  // one that does not step
        Link{70, kOutside, true},
        Link{200, 300, false},  // cannot tell: everything listed before it steps first,
                                // everything after it later
        Link{250, 100, false},
        Link{260, 270, true},  // beside those that cannot tell
        Link{290, 280, true},
        Link{400, 401, true},
        Link{402, 401, true},
        Link{598, 599, true},
        // Groups that read only each other step in the order of the list, each on one thread, while the rest step
        // on others: a chain, a ring, and a reader of one in another stretch of the list.
        Link{600, 601, true},
        Link{602, 600, true},
        Link{605, 602, true},
        Link{603, 604, true},
        Link{604, 603, true},
        Link{700, 9000, true},
        Link{9001, 700, true},
    };
    /// A crowd, too many to share a job with other groups, that follows one of them from either side.
    static constexpr int kCrowdFirst = 5000;
    // The end is exclusive. Without the leader that makes 199 followers, 100 listed before it and
    // 99 after it.
    static constexpr int kCrowdEnd = 5200;
    static constexpr int kCrowdLeader = 5100;

    Convoy() {
        outside.setVelocity({0, 0, 5});
        for (int i = 0; i < kBodies; ++i) {
            RigidBody& body = *bodies.emplace_back(std::make_unique<RigidBody>());
            // The speed depends on the index, so reading the wrong body gives other numbers. Body
            // 20 has 20 % 7 = 6 and flies at (20, 3, 0).
            body.setVelocity({static_cast<float>(i), 0.5f * static_cast<float>(i % 7), 0});
            PhysicsEngine::instance().add(body);
        }
        bodies[60]->setSimulationEnabled(false);
        for (const Link& link : kLinks) {
            const RigidBody* leader = link.leader == kOutside ? &outside : bodies[link.leader].get();
            follow(link.follower, leader, link.tells);
        }
        for (int i = kCrowdFirst; i < kCrowdEnd; ++i)
            if (i != kCrowdLeader)
                follow(i, bodies[kCrowdLeader].get(), true);
    }

    // An index means the same follower in followers and followerBodies, which lets a failure name
    // the body. Followers are held by pointer because bodies refer to them and a growing vector
    // would move them.
    void follow(int follower, const RigidBody* leader, bool tells) {
        followers.push_back(std::make_unique<Follower>(leader, tells));
        bodies[follower]->attachController(*followers.back());
        followerBodies.push_back(follower);
    }

    // Members are destroyed in reverse order, so the followers go while the bodies they are
    // attached to still exist.
    std::vector<std::unique_ptr<RigidBody>> bodies;
    std::vector<std::unique_ptr<Follower>> followers;
    std::vector<int> followerBodies;
    RigidBody outside;
};

}  // namespace

TEST(PhysicsEngine, BodiesThatReadOthersFindThemAsInTheOrderOfTheListOnAnyNumberOfThreads) {
    constexpr int Steps = 4;
    struct Outcome {
        std::vector<int> followers;
        std::vector<std::vector<vector3>> seen;
        std::vector<vector3> positions;
    };
    const auto play = [](unsigned threads) {
        WorkerPool::setThreads(threads);
        Outcome outcome;
        {
            Convoy convoy;
            for (int step = 0; step < Steps; ++step)
                PhysicsEngine::instance().step(kStep);
            // Everything that is compared later is copied out here, because the convoy ends with
            // this block, ahead of stopModule.
            outcome.followers = convoy.followerBodies;
            for (const auto& follower : convoy.followers)
                outcome.seen.push_back(follower->m_seen);
            for (const auto& body : convoy.bodies)
                outcome.positions.push_back(body->getPosition());

            const auto& leader = *convoy.bodies[20];
            // In the fourth step body 20 goes from (6, 0.9, 0) to (8, 1.2, 0). Body 10 steps
            // before it and last saw the first place; body 30 steps after it and saw the second.
            EXPECT_EQ(convoy.followers[0]->m_seen.back(), leader.getPreviousState().position) << threads << " threads";
            EXPECT_EQ(convoy.followers[1]->m_seen.back(), leader.getPosition()) << threads << " threads";
        }
        WorkerPool::setThreads(1);
        PhysicsEngine::stopModule();
        return outcome;
    };
    // A single thread gives the reference that the shared runs have to match.
    const Outcome alone = play(1);
    for (const unsigned threads : {2u, 3u, 8u}) {
        const Outcome shared = play(threads);
        ASSERT_EQ(shared.seen.size(), alone.seen.size());
        for (std::size_t i = 0; i < alone.seen.size(); ++i)
            EXPECT_EQ(shared.seen[i], alone.seen[i])
                << "follower " << alone.followers[i] << ", " << threads << " threads";
        EXPECT_EQ(shared.positions, alone.positions) << threads << " threads";
    }
}

// Two bodies that read one beyond their stretch of the list, too far apart in it to share a job unless they are
// grouped, note their readings beside it in the order of the list.
TEST(PhysicsEngine, ReadersOfOneBodyBeyondTheirStretchReadItInTheOrderOfTheListOnAnyNumberOfThreads) {
    constexpr int Bodies = 10000;
    constexpr int Leaders = 100;
    constexpr int FirstLeader = 9000;
    constexpr std::array FirstReaders{1000, 2000};
    constexpr int Steps = 4;
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
        WorkerPool::setThreads(threads);
        {
            std::vector<std::unique_ptr<RigidBody>> bodies;
            for (int i = 0; i < Bodies; ++i)
                PhysicsEngine::instance().add(*bodies.emplace_back(std::make_unique<RigidBody>()));
            // Sized once and for all, because the followers keep pointers to its elements, which
            // growth would move.
            std::vector<std::vector<int>> readings(Leaders);
            std::vector<std::unique_ptr<Follower>> followers;
            for (int leader = 0; leader < Leaders; ++leader)
                for (const int first : FirstReaders) {
                    followers.push_back(std::make_unique<Follower>(bodies[FirstLeader + leader].get(), true,
                                                                   &readings[leader], first + leader));
                    bodies[first + leader]->attachController(*followers.back());
                }
            for (int step = 0; step < Steps; ++step)
                PhysicsEngine::instance().step(kStep);

            for (int leader = 0; leader < Leaders; ++leader) {
                // For leader 9000 this is 1000, 2000, repeated four times. A swapped pair or a
                // step that overlaps the next would break the pattern.
                std::vector<int> expected;
                for (int step = 0; step < Steps; ++step)
                    for (const int first : FirstReaders)
                        expected.push_back(first + leader);
                EXPECT_EQ(readings[leader], expected)
                    << "leader " << FirstLeader + leader << ", " << threads << " threads";
            }
        }
        WorkerPool::setThreads(1);
        PhysicsEngine::stopModule();
    }
}
