// How long a screen of long lists takes to open and to scroll, in a running interface: the stylesheet, the screen
// manager and a whole frame of the program, drawing included. A frame at 60 a second leaves 16.7 ms.
//
// The program draws with the device that draws nothing, so the figures are the interface's own share of a frame;
// UI_BENCH_DEVICE=OpenGL (with SDL_VIDEODRIVER=offscreen) draws for real, on Mesa's software driver where there is
// no display.

#include "Support/Game/TestApp.h"
#include "UI/NewUIScreen.h"
#include "UI/ScreenEntry.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewScrollBar.h"
#include "UI/Widgets/ScrollView.h"
#include "UI/Widgets/Table.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 500;
constexpr const char* kLayoutFile = "data:ui/bench/lists.lua";

/// A screen with a list of kRows rows, and one with a table of kRows rows in three columns.
std::string layout() {
    std::string text = "Ledger = { size = {0, 0, 800, 600};\n"
                       "  { type = \"ListBox\", name = \"rows\", position = {20, 20}, size = {360, 560};\n";
    for (int i = 0; i < kRows; ++i)
        text += "    { type = \"TextListBoxItem\", text = \"Frigate " + std::to_string(i) +
                "\", size = {340, 18}, resizeToListBox = 1 },\n";
    text += "  } }\n"
            "Tally = { size = {0, 0, 800, 600};\n"
            "  { type = \"Table\", name = \"tally\", position = {20, 20}, size = {760, 560}, columns = 3, rows = " +
            std::to_string(kRows) + " } }\n";
    return text;
}

/// The program with the two screens' layout among its data; one for the whole run.
class Interface {
public:
    static Interface& get() {
        static Interface interface;
        return interface;
    }

    UI::NewUIScreen* open(const char* name) {
        UIScreenManager& manager = *UIScreenManager::instance();
        manager.loadScreens({ScreenEntry{kLayoutFile, false, "UIScreen", name}});
        UI::NewUIScreen* screen = manager.findScreen(name, true);
        if (screen)
            manager.showScreen(screen, 0);
        game.runFrames(1);
        return screen;
    }

    void close(const char* name) {
        UIScreenManager::instance()->queueDeleteByName(name);
        game.runFrames(1);
    }

    TestApp game;

private:
    Interface() {
        game.writeData("ui/bench/lists.lua", layout());
        if (!game.start({}, std::getenv("UI_BENCH_DEVICE"))) {
            std::fprintf(stderr, "The program did not start: %s\n", game.error().c_str());
            std::exit(1);
        }
    }
};

/// Reading the layout, building every row, showing the screen and drawing its first frame.
void openScreen(benchmark::State& state, const char* name) {
    Interface& interface = Interface::get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(interface.open(name));
        state.PauseTiming();
        interface.close(name);
        state.ResumeTiming();
    }
}

}  // namespace

static void OpenListOf500Rows(benchmark::State& state) {
    openScreen(state, "Ledger");
}
BENCHMARK(OpenListOf500Rows)->Unit(benchmark::kMillisecond);

static void OpenTableOf500Rows(benchmark::State& state) {
    openScreen(state, "Tally");
}
BENCHMARK(OpenTableOf500Rows)->Unit(benchmark::kMillisecond);

static void ScrollListOf500RowsOneFrame(benchmark::State& state) {
    Interface& interface = Interface::get();
    UI::NewUIScreen* screen = interface.open("Ledger");
    auto* list = screen ? dynamic_cast<UI::NewListBox*>(screen->getElement("rows")) : nullptr;
    if (!list) {
        state.SkipWithError("no list");
        return;
    }
    std::int32_t min = 0, max = 0;
    list->scrollBar()->getRange(min, max);
    std::int32_t direction = 1;
    for (auto _ : state) {
        if (list->scrollBar()->getPosition() >= max)
            direction = -1;
        else if (list->scrollBar()->getPosition() <= min)
            direction = 1;
        list->scrollBar()->step(direction * 18);
        interface.game.runFrames(1);
    }
    interface.close("Ledger");
}
BENCHMARK(ScrollListOf500RowsOneFrame)->Unit(benchmark::kMillisecond);

static void ScrollTableOf500RowsOneFrame(benchmark::State& state) {
    Interface& interface = Interface::get();
    UI::NewUIScreen* screen = interface.open("Tally");
    auto* table = screen ? dynamic_cast<UI::Table*>(screen->getElement("tally")) : nullptr;
    auto* bar = table ? dynamic_cast<UI::NewScrollBar*>(table->contents()->findChild("m_sbarVert")) : nullptr;
    if (!bar) {
        state.SkipWithError("no table");
        return;
    }
    std::int32_t min = 0, max = 0;
    bar->getRange(min, max);
    std::int32_t direction = 1;
    for (auto _ : state) {
        if (bar->getPosition() >= max)
            direction = -1;
        else if (bar->getPosition() <= min)
            direction = 1;
        bar->step(direction * 4);
        interface.game.runFrames(1);
    }
    interface.close("Tally");
}
BENCHMARK(ScrollTableOf500RowsOneFrame)->Unit(benchmark::kMillisecond);

/// A frame of the program with nothing of these screens shown: what the two scrolling figures include anyway.
static void EmptyFrame(benchmark::State& state) {
    Interface& interface = Interface::get();
    for (auto _ : state)
        interface.game.runFrames(1);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
