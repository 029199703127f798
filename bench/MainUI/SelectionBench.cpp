// How the interface's per-frame work over a large selection grows with the number of ships: the move disc's feet,
// which merge the shadows of ships above each other, and the marks drawn once for each selected ship while the
// pointer lies over the whole fleet (a sensors blob, a group's circle); selecting, adding to, letting go of and
// band-boxing the fleet itself; and a whole frame of the interface over a battle in view.
//
// The game runs without drawing, so the marks' figure is what the pass spends before anything reaches the screen.

#include "MainUI/EventPointerDrawing.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIMarks.h"
#include "MainUI/OrderFeedbackManager.h"
#include "MainUI/PiePlate.h"
#include "MainUI/PingManager.h"
#include "MainUI/SelectionPriorities.h"
#include "MainUI/UISelection.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Platform/InputInterface.h"
#include "Sim/EventPointerManager.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/UniverseInterp.h"
#include "SimVis/View/Viewer.h"
#include "Sob/SobWithMesh.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/Game/TestView.h"
#include "Support/Render/QuietDebugRender.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

constexpr int kMostShips = 5000;
constexpr float kSpacing = 4000.0f;  // apart enough that most shadows stay apart, even far from the camera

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

/// The one game of the run, started anew for each scene.
TestGame& game() {
    static TestGame running;
    return running;
}

enum class Scene { None, Fleet, Battle };
Scene s_scene = Scene::None;

/// A scene of the game, one for the whole run, built again whenever another scene has played since.
template <class Built, Scene kScene>
class SceneOf {
public:
    static Built& get() {
        static Built built;
        if (s_scene != kScene) {
            s_scene = kScene;
            built.start();
        }
        return built;
    }
};

/// The game with the largest fleet of lone frigates, their squadrons in order.
class Fleet : public SceneOf<Fleet, Scene::Fleet> {
public:
    std::vector<Squadron*> squadrons;

    /// The ships of the first `count` squadrons.
    Selection shipsOfFirst(std::int64_t count) const {
        Selection ships;
        for (std::int64_t i = 0; i < count; ++i)
            ships.addSelection(squadrons[std::size_t(i)]->getShips());
        return ships;
    }

private:
    friend SceneOf;

    void start() {
        squadrons.clear();
        game().start();
        for (const vector3& place : spreadFleet(kMostShips))
            squadrons.push_back(&game().spawn("Kor_AssaultFrigate", 0, place));
        game().step(1);
    }
};

/// A battle in front of the camera: 500 ships of the player's and 500 enemies, each side 60 squadrons of five
/// fighters and 200 lone frigates, the two sides' slabs facing each other. The player's first 200 ships are selected.
class Battle : public SceneOf<Battle, Scene::Battle> {
public:
    static constexpr int kSelected = 200;

    std::vector<Sob*> own;

private:
    friend SceneOf;

    void start() {
        own.clear();
        game().start();
        for (int side = 0; side < 2; ++side) {
            const float z = side == 0 ? -16000.0f : -19000.0f;
            for (int i = 0; i < 260; ++i) {
                const bool fighters = i < 60;
                const vector3 place{float(i % 26) * 700.0f - 9000.0f, float(i / 26) * 500.0f - 2500.0f,
                                    z - float(i % 3) * 600.0f};
                Squadron& squadron =
                    game().spawn(fighters ? "Kor_Fighter" : "Kor_AssaultFrigate", side, place, fighters ? 5 : 1);
                if (side == 0)
                    for (Sob* ship : squadron.getShips())
                        own.push_back(ship);
            }
        }
        CameraCommand::instance()->useCameraPoint({{0, 0, -18000}, {0, 6000, 6000}});
        game().step(20);  // the sensors find the enemies, and they fade into view
        for (int frame = 0; frame < 20; ++frame)
            viewFrame();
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
    const Selection ships = fleet.shipsOfFirst(state.range(0));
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

/// Selecting that many ships at once, as a band box over the fleet does, and letting them go again.
static void SelectAndDeselect(benchmark::State& state) {
    Fleet& fleet = Fleet::get();
    UISelection& selection = *UISelection::instance();
    selection.clearAll();
    const Selection ships = fleet.shipsOfFirst(state.range(0));
    for (auto _ : state) {
        selection.selectList(ships);
        selection.clearSelected();
    }
}
BENCHMARK(SelectAndDeselect)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

/// Adding the second half of that many ships to a selection of the first, then letting every other ship go at once.
static void AddAndLetGo(benchmark::State& state) {
    Fleet& fleet = Fleet::get();
    UISelection& selection = *UISelection::instance();
    selection.clearAll();
    Selection first;
    Selection second;
    Selection everyOther;
    for (int i = 0; i < state.range(0); ++i) {
        (i < state.range(0) / 2 ? first : second).addSelection(fleet.squadrons[std::size_t(i)]->getShips());
        if (i % 2 == 0)
            everyOther.addSelection(fleet.squadrons[std::size_t(i)]->getShips());
    }
    for (auto _ : state) {
        state.PauseTiming();
        selection.selectList(first);
        state.ResumeTiming();
        selection.selectList(second);
        selection.deselectShips(everyOther);
        state.PauseTiming();
        selection.clearSelected();
        state.ResumeTiming();
    }
}
BENCHMARK(AddAndLetGo)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

/// A band box over that many ships on screen, and selecting what it holds.
static void BandBoxSelect(benchmark::State& state) {
    Fleet& fleet = Fleet::get();
    UISelection& selection = *UISelection::instance();
    selection.clearAll();
    // Every ship's picking shape fills the middle of the screen, at a distance that the priorities let it be picked.
    Camera camera;
    camera.update();
    Selection ships;
    for (int i = 0; i < state.range(0); ++i)
        for (Sob* sob : fleet.squadrons[std::size_t(i)]->getShips()) {
            Viewer::instance()
                ->makeSelectionTarget(*sob->asSobWithMesh())
                .project({0, 0, -3000}, sob->getBoundingRadius(), matrix3(), 0.0f, camera);
            viewOf(*sob).distanceToCamera = 3000.0f;
            ships.add(sob);
        }
    const MainUIImpl& ui = MainUI::instance()->impl();
    const std::uint32_t filter = MainUIImpl::bandBoxFilterOf(CommandMode::Normal, false);
    std::size_t boxed = 0;
    for (auto _ : state) {
        selection.bandBoxSelect(ships, {0.0f, 0.0f, 1.0f, 1.0f}, filter, ui.bandBoxPriorities(),
                                ui.priorities.bandBoxMix);
        selection.selectBandBox();
        state.PauseTiming();
        boxed = selection.getSelected().size();
        selection.clearSelected();
        state.ResumeTiming();
    }
    state.counters["selected"] = double(boxed);
}
BENCHMARK(BandBoxSelect)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

namespace {

/// The battle in view with its ships selected, the pointer over the fleet, or the move disc up when `discUp`; ended
/// by its destruction.
class InterfaceScene {
public:
    explicit InterfaceScene(bool discUp)
        : m_battle(Battle::get()), m_ui(*MainUI::instance()), m_disc(*m_ui.piePlate()), m_discUp(discUp) {
        UISelection& selection = m_ui.selection();
        selection.clearAll();
        Selection chosen;
        for (int i = 0; i < Battle::kSelected; ++i)
            chosen.add(m_battle.own[std::size_t(i)]);
        selection.selectList(chosen);
        InputInterface::i()->setMousePosition({0.5f, 0.45f});
        if (m_discUp) {
            m_disc.resetHeight();
            m_disc.setState(PiePlate::kShown);
            m_disc.show(true);
            m_disc.setShips(selection.getSelected());
            m_disc.setOrderType(1);
            m_ui.impl().setInterfaceState(InterfaceState::MoveDisc);
        }
    }
    ~InterfaceScene() {
        if (m_discUp) {
            m_ui.impl().setInterfaceState(InterfaceState::Normal);
            m_disc.reset();
            m_disc.show(false);
        }
        m_ui.selection().clearAll();
    }
    InterfaceScene(const InterfaceScene&) = delete;
    InterfaceScene& operator=(const InterfaceScene&) = delete;

    /// The interface's update and what it draws over the world, handed to the device.
    void frame() {
        Camera& camera = CameraCommand::instance()->getCamera();
        m_ui.update(0.0f);
        MainUIMarks::draw(m_ui.impl(), false);
        m_ui.impl().updateBlobs(false, camera);
        m_disc.updateCentre();
        m_disc.render(camera, camera.getProjection());
        if (OrderFeedbackManager* feedback = OrderFeedbackManager::instance())
            feedback->render(camera, Task::getTotalTime());
        if (PingManager* pings = PingManager::instance())
            pings->render(camera, 0.0f);
        if (EventPointerManager* pointers = Universe::instance().getEventPointerManager())
            EventPointerDrawing::render(*pointers, camera);
        DebugRender::Display();  // hands on what the overlays queued, as the frame does
    }

private:
    Battle& m_battle;
    MainUI& m_ui;
    PiePlate& m_disc;
    bool m_discUp;
};

}  // namespace

/// The interface's own share of a frame over the battle in view, with its 200 ships selected: the interface's update
/// (pruning, the pointer's pass with the group targets and the mode vote, the band box, the disc) and what it draws
/// over the world (the marks, the blobs' upkeep, the disc with its feet, waypoints, order feedback, pings, event
/// pointers), and handing the frame's queued overlay drawing to the device. Argument 0: the pointer lies over the
/// fleet; 1: the move disc is up, the pointer on the disc's plane. The world's own drawing is not in the figure.
static void InterfaceFrame(benchmark::State& state) {
    InterfaceScene scene(state.range(0) == 1);
    for (auto _ : state)
        scene.frame();
    const UISelection& selection = MainUI::instance()->selection();
    state.counters["inRenderList"] = double(Viewer::instance()->getRenderList().size());
    state.counters["selected"] = double(selection.getSelected().size());
    state.counters["underPointer"] = double(selection.getMouseOver().size());
}
BENCHMARK(InterfaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

namespace {

/// Stands in for the overlay device while `--overlay-digest` runs: folds every record queued for drawing, with its
/// display, into one number, so that two builds can be shown to queue the same drawing.
class OverlayDigest : public QuietDebugRender {
public:
    void Draw(DebugRender::Record record, std::string_view display) override {
        ++m_records;
        feed(display);
        feed(std::uint32_t(record.index()));
        std::visit([this](const auto& r) { fields(r); }, record);
    }

    std::uint64_t value() const { return m_hash; }
    std::size_t records() const { return m_records; }

private:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_hash = (m_hash ^ p[i]) * 1099511628211ull;
    }
    void feed(std::uint32_t v) { bytes(&v, sizeof v); }
    void feed(float v) { bytes(&v, sizeof v); }
    void feed(const vector2& v) { feed(v.x), feed(v.y); }
    void feed(const vector3& v) { feed(v.x), feed(v.y), feed(v.z); }
    void feed(const vector4& v) { feed(v.x), feed(v.y), feed(v.z), feed(v.w); }
    void feed(std::string_view v) { feed(std::uint32_t(v.size())), bytes(v.data(), v.size()); }
    void feed(std::u16string_view v) { feed(std::uint32_t(v.size())), bytes(v.data(), v.size() * 2); }
    void feed(const FatVertex& v) { bytes(&v, sizeof v); }

    template <class R>
    void fields(const R& r) {
        using T = std::decay_t<R>;
        if constexpr (std::is_same_v<T, DebugRender::Point2D> || std::is_same_v<T, DebugRender::Point>)
            feed(r.position), feed(r.colour);
        else if constexpr (std::is_same_v<T, DebugRender::Line2D>)
            feed(r.from), feed(r.to), feed(r.colour), feed(r.width);
        else if constexpr (std::is_same_v<T, DebugRender::Lines2DDupeVerts>)
            for (const FatVertex& v : r.vertices)
                feed(v);
        else if constexpr (std::is_same_v<T, DebugRender::Tri2D> || std::is_same_v<T, DebugRender::Tri>) {
            for (const auto& c : r.corners)
                feed(c);
            feed(r.colour);
        } else if constexpr (std::is_same_v<T, DebugRender::Tris2DDupeVerts>) {
            for (const FatVertex& v : r.vertices)
                feed(v);
            for (int i : r.indices)
                feed(std::uint32_t(i));
        } else if constexpr (std::is_same_v<T, DebugRender::RectOutline> || std::is_same_v<T, DebugRender::Line>)
            feed(r.from), feed(r.to), feed(r.colour);
        else if constexpr (std::is_same_v<T, DebugRender::OvalOutline>)
            feed(r.centre), feed(r.radii), feed(r.colour), feed(r.width);
        else if constexpr (std::is_same_v<T, DebugRender::Texture2D>)
            feed(r.from), feed(r.to), feed(r.colour), bytes(&r.texture, sizeof r.texture);
        else if constexpr (std::is_same_v<T, DebugRender::Text2D> || std::is_same_v<T, DebugRender::WText2D>)
            feed(r.position), feed(r.text), feed(r.colour), feed(std::uint32_t(r.justification)), feed(r.font);
        else if constexpr (std::is_same_v<T, DebugRender::Cube>) {
            for (const auto& c : r.corners)
                feed(c);
            feed(r.colour);
        } else if constexpr (std::is_same_v<T, DebugRender::Sphere>)
            feed(r.centre), feed(r.radius), feed(r.colour);
        else if constexpr (std::is_same_v<T, DebugRender::Cylinder>)
            feed(r.base), feed(r.radiusX), feed(r.radiusZ), feed(r.height), feed(r.colour), feed(r.segments);
        else
            feed(r.position), feed(r.text), feed(r.colour), feed(r.verticalOffset), feed(r.font);
    }

    std::uint64_t m_hash = 14695981039346656037ull;
    std::size_t m_records = 0;
};

/// Prints the digest of what three frames of each interface scene queue for drawing.
void printOverlayDigests() {
    for (const bool discUp : {false, true}) {
        InterfaceScene scene(discUp);
        scene.frame();  // the first frame settles what the pointer is over
        OverlayDigest digest;
        DebugRender::Register(&digest);
        for (int frame = 0; frame < 3; ++frame)
            scene.frame();
        DebugRender::Unregister(&digest);
        std::printf("InterfaceFrame/%d: %zu records, digest %016llx\n", discUp ? 1 : 0, digest.records(),
                    static_cast<unsigned long long>(digest.value()));
    }
}

}  // namespace

// The game ends before the program's own statics go, as some that it uses are made after it.
int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--overlay-digest") {
        printOverlayDigests();
        game().stop();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    game().stop();
    benchmark::Shutdown();
    return 0;
}
