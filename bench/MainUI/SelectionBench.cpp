// How the interface's per-frame work over a large selection grows with the number of ships: the move disc's feet,
// which merge the shadows of ships above each other, and the marks drawn once for each selected ship while the
// pointer lies over the whole fleet (a sensors blob, a group's circle).
//
// The game runs without drawing, so the marks' figure is what the pass spends before anything reaches the screen.

#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIMarks.h"
#include "MainUI/PiePlate.h"
#include "MainUI/UISelection.h"
#include "SimVis/Camera/Camera.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kMostShips = 5000;
constexpr float kSpacing = 4000.0f;  // apart enough that most shadows stay apart, even far from the camera

/// A camera at a place, looking along -Z.
class FixedCamera : public Camera {
public:
    explicit FixedCamera(const vector3& eye) {
        m_view = matrix4::fromTranslation(-eye);
        update();
    }
};

/// A fleet spread over a square, at heights above and below the disc's plane, the same on every run.
std::vector<vector3> spreadFleet(int count) {
    std::vector<vector3> places;
    const int side = int(std::ceil(std::sqrt(float(count))));
    std::uint32_t seed = 12345u;
    const auto next = [&] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1u << 24); };
    for (int i = 0; i < count; ++i) {
        const float jitter = next() * 200.0f;
        const float height = (next() < 0.5f ? -1.0f : 1.0f) * (300.0f + next() * 2000.0f);
        places.push_back({float(i % side) * kSpacing + jitter - side * kSpacing * 0.5f, height,
                          -float(i / side) * kSpacing - jitter});
    }
    return places;
}

/// The game with the largest fleet of lone frigates, their squadrons in order; one for the whole run.
class Fleet {
public:
    static Fleet& get() {
        static Fleet fleet;
        return fleet;
    }

    TestGame game;
    std::vector<Squadron*> squadrons;

private:
    Fleet() {
        game.start();
        for (const vector3& place : spreadFleet(kMostShips))
            squadrons.push_back(&game.spawn("Kor_AssaultFrigate", 0, place));
        game.step(1);
    }
};

}  // namespace

/// Offering every ship's shadow to the disc in one frame, and clearing them as the frame's drawing does.
static void MoveDiscFeet(benchmark::State& state) {
    Fleet& fleet = Fleet::get();
    PiePlate& disc = *MainUI::instance()->piePlate();
    disc.reset();
    disc.setState(PiePlate::kShown);
    disc.setShips(fleet.squadrons.front()->getShips());
    disc.updateCentre();
    const FixedCamera camera(disc.getCentre() + vector3(0, 6000, 40000));
    const std::vector<vector3> places = spreadFleet(int(state.range(0)));
    std::size_t feet = 0;
    for (auto _ : state) {
        for (const vector3& place : places)
            disc.offerFoot(place, 40.0f, camera.getView(), camera.getProjection());
        feet = disc.getFeet().size();
        disc.clearFeet();
    }
    state.counters["feet"] = double(feet);
    disc.reset();
}
BENCHMARK(MoveDiscFeet)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

/// The marks of a selection of that many ships, with the pointer over all of them. With none selected, the figure is
/// what the other passes spend on the whole fleet.
static void SelectionMarks(benchmark::State& state) {
    Fleet& fleet = Fleet::get();
    UISelection& selection = *UISelection::instance();
    selection.clearAll();
    Selection ships;
    for (int i = 0; i < state.range(0); ++i)
        ships.addSelection(fleet.squadrons[std::size_t(i)]->getShips());
    selection.selectList(ships);
    for (Sob* ship : ships)
        selection.addMouseOver(ship);
    state.counters["selected"] = double(selection.getSelected().size());
    state.counters["underPointer"] = double(selection.getMouseOver().size());
    MainUIImpl& ui = MainUI::instance()->impl();
    for (auto _ : state)
        MainUIMarks::draw(ui, false);
    selection.clearAll();
}
BENCHMARK(SelectionMarks)->Arg(0)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
