// Orders at random, sensible and not, from every player at once, read from bytes as a peer's are and executed in the
// game's own frames, while four computer players fight on. The game must neither fail nor stop nor lose a ship into
// numbers that are not finite, however long it goes on and however often it is saved and loaded.

#include "App/Session/GameObj.h"
#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/OrderFactory.h"
#include "Net/Orders/PlayerOrders.h"
#include "Net/Orders/ProductionOrders.h"
#include "Net/Orders/SquadronOrders.h"
#include "Orvask/ByteReader.h"
#include "Rules/Players/AllianceManager.h"
#include "Sim/Universe.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"
#include "Squadron/Tactics.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace {

// Ten packets in each of 10,000 steps make 100,000, and a load after every 500 steps makes 20
// loads.
constexpr int kSteps = 10'000;
constexpr int kOrdersPerStep = 10;
constexpr int kStepsBetweenLoads = 500;
constexpr int kPlayerIndices = 8;  // all that an order's three bits can say, beyond the four who play
constexpr auto kLongestStep = std::chrono::seconds(20);  // longer is taken for a hang, even under the sanitizers

/// Would end the game or hold it, which is not what this test is after; their readers still run.
bool stopsTheGame(OrderType type) {
    // OrderMaker builds none of these, but spoil can turn another order into one by changing its
    // first byte or by filling the packet with random bytes, so they are sorted out after reading.
    return type == OrderType::Surrender || type == OrderType::DropPlayer || type == OrderType::Pause ||
           type == OrderType::Unpause;
}

/// Makes the bytes of orders from what the game holds at the moment: its squadrons, its objects and points about them.
/// Half of them are spoilt afterwards, from a flipped bit to a field that is not a number.
class OrderMaker {
public:
    // Unspoilt orders go through bytes too, so the reader is tested with good input as well.
    // Nothing of the game is kept between calls: squadrons and objects are looked up afresh, which
    // lets the maker go on after a load has replaced them.
    std::vector<std::uint8_t> next() {
        std::vector<std::uint8_t> bytes = sensible()->toBytes();
        if (chance(0.5))
            spoil(bytes);
        return bytes;
    }

private:
    using Make = std::function<std::unique_ptr<Order>()>;

    // The dice

    std::size_t upTo(std::size_t most) { return std::uniform_int_distribution<std::size_t>(0, most)(m_random); }
    bool chance(double odds) { return std::bernoulli_distribution(odds)(m_random); }
    float between(float size) { return std::uniform_real_distribution<float>(-size, size)(m_random); }
    template <class Range>
    auto& pick(Range& range) {
        // upTo includes its upper end, hence the - 1. For an empty range that would wrap to the
        // largest size_t, so the range must have elements.
        return range[upTo(std::size(range) - 1)];
    }

    // Returns the base type, so that the lambdas of both lists fit the one signature of Make.
    template <class T, class... Fields>
    static std::unique_ptr<Order> make(Fields&&... fields) {
        return std::make_unique<T>(std::forward<Fields>(fields)...);
    }

    // The chosen lambda is called at once, so the order describes the game at this moment. At 3 in
    // 100, about 3,000 of the 100,000 packets start as a ruinous order.
    std::unique_ptr<Order> sensible() {
        // Those that lose ships for good are rarer, so that there is something left to order about.
        return chance(0.03) ? pick(m_ruinous)() : pick(m_orders)();
    }

    // Needs at least one byte: three of the six cases use bytes[0] or bytes.size() - 1, which
    // wraps round on an empty packet.
    void spoil(std::vector<std::uint8_t>& bytes) {
        // Held as bit patterns, so that the same four bytes can land in a float or in an integer
        // field. As signed integers the last three are the largest, the smallest and -1.
        constexpr std::uint32_t kNasty[] = {
            std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()),
            std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity()),
            std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity()),
            std::bit_cast<std::uint32_t>(1.0e30f),
            std::bit_cast<std::uint32_t>(-1.0e30f),
            std::bit_cast<std::uint32_t>(std::numeric_limits<float>::denorm_min()),
            0x7FFFFFFF,
            0x80000000,
            0xFFFFFFFF,
        };
        switch (upTo(5)) {
        case 0:
            // One to three flips; two can hit the same bit and cancel out, so a packet may come
            // through unchanged.
            for (int flips = 1 + static_cast<int>(upTo(2)); flips > 0; --flips)
                bytes[upTo(bytes.size() - 1)] ^= static_cast<std::uint8_t>(1u << upTo(7));
            break;
        case 1: {
            const std::uint32_t value = pick(kNasty);
            // The place may be the very end, which appends the value. In a packet of 10 bytes, at
            // = 8 overwrites the last two and adds two, making 12. The place need not be aligned,
            // hence memcpy.
            const std::size_t at = upTo(bytes.size());
            bytes.resize(std::max(bytes.size(), at + sizeof value));
            std::memcpy(bytes.data() + at, &value, sizeof value);
            break;
        }
        // Cuts off at least one byte and at times all of them, so the reader meets empty packets
        // too.
        case 2: bytes.resize(upTo(bytes.size() - 1)); break;
        case 3:
            for (int extra = 1 + static_cast<int>(upTo(15)); extra > 0; --extra)
                bytes.push_back(byte());
            break;
        case 4:  // the fields of one type read as another's
            // Keeps the lowest bit, puts a value from 0 to 63 into the six bits above it and
            // clears the top one: 5 gives 10 or 11.
            bytes[0] = static_cast<std::uint8_t>(upTo(63) << 1 | (bytes[0] & 1));
            break;
        default:
            // Nothing of the order is kept: 1 to 41 random bytes take its place.
            bytes.resize(1 + upTo(40));
            for (std::uint8_t& each : bytes)
                each = byte();
        }
    }

    // What orders are made of. Most belong to the player whose order it is; the rest to anybody, or to nobody.

    int player() { return static_cast<int>(upTo(kPlayerIndices - 1)); }

    // squadrons() draws from all players, so even an order in the name of the first squadron's
    // owner can carry squadrons of others. Otherwise, and for an empty list, any index from 0 to 7
    // is taken.
    int owner(const SquadronList& squadrons) {
        return !squadrons.empty() && chance(0.7) ? squadrons[0]->getPlayerIndex() : player();
    }

    SquadronList squadrons() {
        SquadronList list;
        const auto& all = Universe::instance().getSquadrons();
        // About one list in ten is empty; the others take one to six draws, which can hit the same
        // squadron twice. With no squadrons in the game the count must be 0, as all.size() - 1
        // would wrap round.
        for (std::size_t wanted = all.empty() || chance(0.1) ? 0 : 1 + upTo(5); wanted > 0; --wanted)
            list.add(std::next(all.begin(), static_cast<std::ptrdiff_t>(upTo(all.size() - 1)))->second.get());
        return list;
    }

    // Null about once in twenty and whenever nothing is awake, so callers have to allow for it.
    // Sleeping objects are not picked.
    Sob* anySob() {
        const Selection& awake = Universe::instance().getAwakeSobList();
        return awake.empty() || chance(0.05) ? nullptr : awake[upTo(awake.size() - 1)];
    }

    // About one id in twenty is a random number of up to 24 bits, which need not belong to an
    // object.
    SobID sob() { return chance(0.05) ? SobID(static_cast<std::uint32_t>(upTo(0xFFFFFF))) : SobID::of(anySob()); }

    Selection sobs() {
        Selection list;
        for (std::size_t count = upTo(4); count > 0; --count)
            if (Sob* each = anySob())
                list.add(each);
        return list;
    }

    vector3 point() {
        const Sob* near = anySob();
        const vector3 centre = near ? near->getPosition() : vector3{};
        // Most points lie within 5,000 of an awake object along each axis; about one in twenty may
        // be up to 100 million away.
        const float spread = chance(0.05) ? 1.0e8f : 5000.0f;
        return centre + vector3{between(spread), between(spread), between(spread)};
    }

    std::vector<vector3> path() {
        std::vector<vector3> points(upTo(5));
        for (vector3& each : points)
            each = point();
        return points;
    }

    /// Mostly small, as indices and ids are; sometimes anything.
    int number() { return chance(0.9) ? static_cast<int>(upTo(40)) - 1 : static_cast<int>(m_random()); }
    bool coin() { return chance(0.5); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(upTo(255)); }

    // The fixed seed repeats the same dice from run to run. The distributions may turn them into
    // other values under another standard library.
    std::mt19937 m_random{11};

    // The arguments of one call are drawn in whatever order the compiler likes, which is fine for dice.
    std::vector<Make> m_orders{
        [this] {
            // Drawn before the call, because owner(s) and the order need the same list. The other
            // lambdas that call owner() do likewise.
            auto s = squadrons();
            return make<MoveOrder>(owner(s), s, point(), point(), coin());
        },
        [this] {
            auto s = squadrons();
            return make<MoveWaypointOrder>(owner(s), s, point(), path(), number(), coin(), coin());
        },
        [this] {
            auto s = squadrons();
            return make<MoveTempWaypointOrder>(owner(s), s, path(), sob());
        },
        [this] {
            auto s = squadrons();
            return make<MoveToSobOrder>(owner(s), s, sob(), point(), point());
        },
        [this] {
            auto s = squadrons();
            return make<HyperspaceOrder>(owner(s), s, point(), point(), coin());
        },
        [this] {
            auto s = squadrons();
            return make<LayMinesOrder>(owner(s), s, point(), point(), point());
        },
        [this] {
            auto s = squadrons();
            return make<AttackOrder>(owner(s), s, sobs(), coin());
        },
        [this] {
            auto s = squadrons();
            return make<GuardOrder>(owner(s), s, sobs());
        },
        [this] {
            auto s = squadrons();
            return make<RepairOrder>(owner(s), s, sobs());
        },
        [this] {
            auto s = squadrons();
            return make<ResourceOrder>(owner(s), s, sobs());
        },
        [this] {
            auto s = squadrons();
            return make<DockOrder>(owner(s), s, sob());
        },
        [this] {
            auto s = squadrons();
            return make<LaunchOrder>(owner(s), s, sob(), coin());
        },
        [this] {
            auto s = squadrons();
            return make<ParadeOrder>(owner(s), s, sob());
        },
        [this] {
            auto s = squadrons();
            return make<CaptureOrder>(owner(s), s, sob());
        },
        [this] {
            auto s = squadrons();
            return make<SalvageOrder>(owner(s), s, sob());
        },
        [this] {
            auto s = squadrons();
            return make<FormHyperspaceGateOrder>(owner(s), s, sob());
        },
        [this] {
            auto s = squadrons();
            return make<HyperspaceViaGateOrder>(owner(s), s, sob());
        },
        [this] {
            auto s = squadrons();
            return make<SetRallyPointOrder>(owner(s), s, sob());
        },
        [this] {
            auto s = squadrons();
            return make<SetRallyPointOrder>(owner(s), s, point());
        },
        [this] {
            auto s = squadrons();
            return make<HaltOrder>(owner(s), s);
        },
        [this] {
            auto s = squadrons();
            return make<SensorPingOrder>(owner(s), s);
        },
        [this] {
            auto s = squadrons();
            return make<CloakOrder>(owner(s), s, coin());
        },
        [this] {
            auto s = squadrons();
            return make<DefenseFieldOrder>(owner(s), s, coin());
        },
        [this] {
            auto s = squadrons();
            return make<SetTacticsOrder>(owner(s), s, static_cast<TacticsType>(number() % kTacticsTypeCount));
        },
        [this] {
            auto s = squadrons();
            return make<FormStrikeGroupOrder>(owner(s), s, number());
        },
        [this] {
            auto s = squadrons();
            return make<AddToStrikeGroupOrder>(owner(s), s, number());
        },
        [this] {
            auto s = squadrons();
            return make<LeaveStrikeGroupOrder>(owner(s), s);
        },
        [this] { return make<ToggleAutoLaunchOrder>(player(), sob()); },
        [this] { return make<AllianceOrder>(player(), player(), static_cast<AllianceOrderKind>(upTo(4))); },
        [this] { return make<AllianceTransferOrder>(player(), player(), number(), squadrons()); },
        [this] { return make<BuildOrder>(player(), sob(), number(), sob(), coin()); },
        [this] { return make<PauseQueueOrder>(player(), sob(), number()); },
        [this] { return make<MoveToTopOfBuildQueue>(player(), sob(), static_cast<std::uint32_t>(number())); },
        [this] { return make<ResearchOrder>(player(), number()); },
        [this] { return make<CancelResearchOrder>(player(), number()); },
        [this] { return make<MoveToTopOfResearchQueue>(player(), number()); },
        [this] { return make<PauseResearchOrder>(player()); },
    };
    // As in m_orders, the lambdas hold this, so an OrderMaker must stay where it was made: those
    // of a copy would still use the first one's dice.
    std::vector<Make> m_ruinous{
        [this] {
            auto s = squadrons();
            return make<RetireOrder>(owner(s), s);
        },
        [this] {
            auto s = squadrons();
            return make<DeSpawnOrder>(owner(s), s);
        },
        [this] {
            auto s = squadrons();
            return make<KamikazeOrder>(owner(s), s);
        },
        [this] { return make<ScuttleOrder>(player(), sobs()); },
        [this] { return make<RetireSubSystemsOrder>(player(), sobs()); },
    };
};

/// The first object whose position is not a finite point, or null.
const Sob* lostSob() {
    // Orders aim at awake objects, but sleeping ones have positions that can go wrong too, so both
    // lists are searched.
    for (const Selection* list : {&Universe::instance().getAwakeSobList(), &Universe::instance().getSleepingSobList()})
        for (const Sob* sob : *list)
            if (const vector3& at = sob->getPosition();
                !std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
                return sob;
    return nullptr;
}

}  // namespace

TEST(OrderPackets, AtRandomNeitherBreakNorStopNorLoseAGameBetweenComputerPlayers) {
    using Clock = std::chrono::steady_clock;
    TestGame game;
    game.setup.humans = 0;
    game.setup.players = 4;
    game.startLevel("crossroads");

    OrderMaker maker;
    int executed = 0;
    Clock::duration longest{};
    for (int step = 1; step <= kSteps; ++step) {
        for (int count = 0; count < kOrdersPerStep; ++count) {
            const std::vector<std::uint8_t> bytes = maker.next();
            ByteReader reader(bytes);
            std::unique_ptr<Order> order = ReadOrder(reader);
            if (order && !stopsTheGame(order->getType())) {
                // The type is asked for before the move, which leaves order empty.
                GameObj::i()->submitOrder(std::move(order));
                ++executed;
            }
        }
        // A step could succeed while the game stands still, so the frame number has to rise by
        // exactly one as well.
        const int frame = game.frame();
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(game.step()) << "at step " << step;
        // The earlier steps have passed the same limit, so if the greatest time so far exceeds it
        // below, this step is the cause.
        longest = std::max(longest, Clock::now() - start);
        ASSERT_EQ(game.frame(), frame + 1) << "the game stands still at step " << step;
        ASSERT_LT(longest, kLongestStep) << "at step " << step;
        // Looked for after each step, so that the failure names the step at which the position
        // went wrong, and before a save could carry it on.
        if (const Sob* lost = lostSob())
            FAIL() << lost->getSobName() << " is nowhere at step " << step;

        if (step % kStepsBetweenLoads == 0) {
            // The checksum must come out the same after the load. Play then goes on in the loaded
            // game, so the later steps also test what was restored.
            const std::uint32_t saved = TestGame::checksum();
            game.saveAndLoad();
            ASSERT_EQ(TestGame::checksum(), saved) << "at step " << step;
        }
    }
    // More than 25,000 of the 100,000 packets must become orders; otherwise the test could pass
    // with nearly all of them refused by the reader.
    EXPECT_GT(executed, kSteps * kOrdersPerStep / 4) << "a good share of the orders is readable";
    EXPECT_GT(game.match().countShips(), 0);
    std::printf("%d orders were read and given; the longest step took %.1f ms\n", executed,
                std::chrono::duration<double, std::milli>(longest).count());
}
