// The info screens: blocks of statistics lines, one for each part of the game, printed over the game view's top left
// corner. Scripts switch them all ("ShowInfo"); the view can switch them one by one.
#include "FX/FXManager.h"
#include "Lumenor/rndTable.h"
#include "NIS/Curve/NURBSCurve.h"
#include "Objects/Core/Core.h"
#include "Objects/Mesh/Geometry.h"
#include "Objects/Mesh/MeshBatcher.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/RenderTexture.h"
#include "Platform/Timer.h"
#include "Script/ScriptGlobals.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "SimVis/DebugDraw.h"
#include "SimVis/DetailScaler.h"
#include "SimVis/Engines/EngineTrailSystem.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/GameRender.h"
#include "SimVis/Graphics/ShipRender.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Physics/PhysicsEngine.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UIRenderProxy.h"
#include "Util/StatMonitor.h"
#include "Util/Text.h"

#include <array>
#include <cstdarg>
#include <optional>

namespace {

// In bytes; longer lines are cut.
constexpr std::size_t kLongestLine = 511;
constexpr std::size_t kLongestExtensions = 3119;
constexpr float kLineSpacing = 0.81f;  ///< of the font's height
constexpr float kAverageOverMilliseconds = 1000.0f;
constexpr vector4 kWhite{1, 1, 1, 1};
constexpr vector4 kHeadingColour{0, 1, 0, 1};
constexpr vector4 kRendererColour{1, 1, 0, 1};

// One block of lines that can be switched on by name.
struct Screen {
    const char* name;
    // May be null; then the block prints just its heading.
    void (*lines)();
    bool enabled = false;
};

// What renderTimer, frameRateMeter and renderAverage remember between calls. The timers are
// optional so that they are created on first use, not during static initialisation.
struct Timing {
    std::optional<Timer> renderTimer;
    // True between the call that starts a measurement and the one that ends it.
    bool rendering = false;
    float lastRenderMilliseconds = 0.0f;

    std::optional<Timer> rateTimer;
    // Time and frames gathered since the rate was last worked out; rate keeps the last result
    // until the next one is ready.
    float rateMilliseconds = 0.0f;
    float rateFrames = 0.0f;
    float rate = 0.0f;

    // The same for the average render time: a running sum and count, and the last finished
    // average.
    float renderSum = 0.0f;
    std::uint32_t renderCount = 0;
    float renderAverage = 0.0f;
};

/// Lines run from the top of the window down.
float s_lineY = 1.0f;
// Set from the font's height at the start of each drawDebugText, before any line is printed.
float s_lineStep = 0.0f;
Timing s_timing;
std::uint32_t s_obbViewLevel = 0;
// Borrowed and not deleted here: the monitor must outlive its use, or be replaced with null first.
StatMonitor* s_renderStats = nullptr;
constexpr std::string_view kRateChannel = "fps";
constexpr float kRateChartTop = 100.0f;

const rndTable& gl() {
    return *Core::getTable();
}

// Steps down before it prints, so s_lineY is the height of the last line printed. Colour and
// shadow are set for each line, so one line's colour does not carry over to the next.
void printInfoLine(const vector4& colour, std::string text) {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts)
        return;
    if (text.size() > kLongestLine)
        text.resize(kLongestLine);
    s_lineY -= s_lineStep;
    fonts->setColour(colour);
    fonts->setDropShadow(true);
    fonts->setDropShadowOffset(1, 1);
    fonts->setShadowColour(0, 0, 0, 1);
    fonts->print(0.0f, s_lineY, text);
}

void printInfoLine(std::string text) {
    printInfoLine(kWhite, std::move(text));
}

// Each call adds the last render time to the sum, so it should be called once a frame. When the
// sum passes 1000 ms, the average is renewed: with frames of 10 ms, the 101st call brings it to
// 1010, and 1010 / 101 gives 10 ms. Until then the previous average is returned, which is 0 at
// first.
float renderAverage() {
    // This reads the last time, but it also ends a measurement that is still running.
    const float last = GameRender::renderTimer(false);
    ++s_timing.renderCount;
    s_timing.renderSum += last;
    if (s_timing.renderSum > kAverageOverMilliseconds) {
        s_timing.renderAverage = s_timing.renderSum / static_cast<float>(std::max(s_timing.renderCount, 1u));
        s_timing.renderSum = 0.0f;
        s_timing.renderCount = 0;
    }
    return s_timing.renderAverage;
}

const char* rendererString(RenderString which) {
    // Both the table's entry and its answer may be null. An empty string takes their place,
    // because the result is passed to %s and used to build a std::string.
    const char* text = gl().getString ? gl().getString(which) : nullptr;
    return text ? text : "";
}

int counter(RenderCounter which) {
    // A renderer without counters shows 0.
    return gl().getCounter ? static_cast<int>(gl().getCounter(which)) : 0;
}

void renderLines() {
    if (MeshBatcher* batcher = MeshBatcher::Instance()) {
        const MeshBatcher::Stats& stats = batcher->GetStats();
        printInfoLine(strFormat("Batcher - shaders(%d), passes(%d), mats(%d), trigroups(%d), applies(%d), "
                                "appliesAvoided(%d)",
                                stats.shaders, stats.passes, stats.mats, stats.trigroups, stats.applies,
                                stats.appliesAvoided));
    }
    const Geometry::Stats geometry = Geometry::getStats();
    printInfoLine(strFormat("texChanges=%d;verts=%d,polys=%d;VACalls=%d,VAIndices=%d;primCalls=%d, primVerts=%d",
                            counter(RenderCounter::TextureChanges), geometry.vertices, geometry.polygons,
                            counter(RenderCounter::ArrayCalls), counter(RenderCounter::ArrayIndices),
                            counter(RenderCounter::ImmediateCalls), counter(RenderCounter::ImmediateVertices)));
    // Both stay 0 when there is no render texture manager.
    unsigned applies = 0;
    unsigned unapplies = 0;
    if (RenderTextureManager* textures = RenderTextureManager::i())
        textures->getStats(applies, unapplies);
    const ShipRender::Counts& ships = ShipRender::lastCounts();
    printInfoLine(strFormat("%u context switches. %i/%iships Batched. %i shadows", applies + unapplies, ships.batched,
                            ships.batched + ships.direct, ships.shadows));
    // Taken once and kept, because a second call would count the frame twice.
    const float average = renderAverage();
    const float universeRate = Universe::exists() ? Universe::instance().getMeasuredStepRate() : 0.0f;
    // An average of 20 ms prints as 50 fps. While the average is still 0, the division uses 1
    // instead and prints 1000 fps. The last argument also counts this frame in the overall rate.
    printInfoLine(strFormat("Rendering = %3.2fms/%3.2ffps, Universe = %3.2ffps, Overall fps = %3.2f", average,
                            1000.0f / (average > 0.0f ? average : 1.0f), universeRate,
                            GameRender::frameRateMeter(true)));
    const DisplayFormat display = gl().getDisplayFormat ? gl().getDisplayFormat() : DisplayFormat{};
    printInfoLine(
        strFormat("c%d d%d s%d a%d", display.colourBits, display.depthBits, display.stencilBits, display.alphaBits));
    printInfoLine("arrange");
    printInfoLine(kRendererColour,
                  strFormat("%s %s %s", rendererString(RenderString::Vendor), rendererString(RenderString::Version),
                            rendererString(RenderString::Device)));
}

void trailLines() {
    // Prints nothing while there is no trail system; the heading still appears.
    if (const EngineTrailSystem* trails = EngineTrailSystem::instance())
        printInfoLine(strFormat("(%zu of %zu)", trails->getCounts().drawn, trails->getCounts().all));
}

void physicsLines() {
    if (PhysicsEngine::exists())
        printInfoLine(PhysicsEngine::instance().describe());
}

void viewerLines() {
    if (const Viewer* viewer = Viewer::instance())
        printInfoLine(
            strFormat("%u added, %u removed from RenderList", viewer->getAddedCount(), viewer->getRemovedCount()));
}

// One line for each part of the interface, then the sum of their times.
void interfaceLines() {
    float total = 0.0f;
    for (const UIRenderStat& stat : UIDraw::getRenderStats()) {
        printInfoLine(strFormat("  %s, count = %d, time = %.2fms", stat.name.c_str(), stat.count, stat.time));
        total += stat.time;
    }
    printInfoLine(strFormat("  total UI time = %.2fms", total));
}

void curveLines() {
    printInfoLine(strFormat("  evals = %g, lens = %g, derivs = %g, arclenIterations = %g", curveStat(0), curveStat(1),
                            curveStat(2), curveStat(3)));
}

void effectLines() {
    if (const FXManager* fx = FXManager::instance()) {
        const FXManager::Stats& stats = fx->getStats();
        const EffectCullCounts& culled = getEffectCullCounts();
        printInfoLine(strFormat("  cullPass(%zu), cullFail(%zu), objectCount(%zu), renderCount(%zu), distCull(%zu), "
                                "shaderApply(%zu)",
                                culled.passed, culled.refused, stats.live.current, stats.drawn.current, stats.tooSmall,
                                stats.materialBinds));
    }
}

void detailLines() {
    if (const DetailScaler* scaler = DetailScaler::instance())
        printInfoLine(scaler->describe());
}

void extensionLines() {
    std::string all = rendererString(RenderString::Extensions);
    // The cut goes by length alone, so the last name may be incomplete.
    if (all.size() > kLongestExtensions)
        all.resize(kLongestExtensions);
    for (const std::string& token : splitText(all, " "))
        printInfoLine(token);
}

/// In the order they are printed. The heading follows the block that it names.
std::array<Screen, 14> s_screens{{
    {"render", renderLines},
    {"collision", nullptr},
    {"net", nullptr},
    {"particle", nullptr},
    {"trails", trailLines},
    {"physics", physicsLines},
    {"viewer", viewerLines},
    {"selection", nullptr},
    {"ui", interfaceLines},
    {"nurbs", curveLines},
    {"fx", effectLines},
    {"autolod", detailLines},
    {"help", nullptr},  // the list of help lines, which nothing fills
    {"extensions", extensionLines},
}};

// Looks the same for all blocks, and goes through printInfoLine so that it takes up a line of its
// own.
void printInfoHeading(const char* name) {
    printInfoLine(kHeadingColour, strFormat("***%s***", name));
}

}  // namespace

// With a name, switches that one screen, ignoring case, and returns false if there is none. With
// null, switches them all and returns true.
bool GameRender::showInfo(const char* name, bool on) {
    if (name) {
        for (Screen& screen : s_screens) {
            if (strEqualNoCase(screen.name, name)) {
                screen.enabled = on;
                return true;
            }
        }
        return false;
    }
    for (Screen& screen : s_screens)
        screen.enabled = on && !strEqualNoCase(screen.name, "extensions") && !strEqualNoCase(screen.name, "help");
    return true;
}

bool GameRender::isInfoShown(std::string_view name) {
    for (const Screen& screen : s_screens)
        if (strEqualNoCase(screen.name, name))
            return screen.enabled;
    // An unknown name counts as not shown.
    return false;
}

// Passing null detaches the monitor, after which drawDebugText logs nothing.
void GameRender::setRenderStatMonitor(StatMonitor* monitor) {
    s_renderStats = monitor;
    if (monitor)
        monitor->addChannel(kRateChannel, 0.0f, kRateChartTop);
}

void GameRender::drawDebugText() {
    // Comes before the font check, so the rate is logged even when no text can be drawn.
    if (s_renderStats) {
        const float period = Task::getCurrentPeriod();
        // The channel is asked for by name each time, and the result tells logValue where to
        // write. A period of 0.02 s logs 50; a period of 0 logs 0 rather than dividing by it.
        s_renderStats->logValue(s_renderStats->addChannel(kRateChannel, 0.0f, kRateChartTop),
                                period > 0.0f ? 1.0f / period : 0.0f);
    }
    FontSystem* fonts = FontSystem::instance();
    // Returns before any font state is touched, so the saving calls below are always matched by
    // those at the end.
    if (!fonts || !Core::getTable())
        return;
    fonts->stateSaver(true);
    fonts->setAll(true);
    fonts->setColour(kWhite);
    fonts->setFont("default");
    fonts->setJustification(FontSystem::Justification::Left);
    fonts->setDropShadow(true);
    fonts->resetStatCount();
    // With a font height of 0.02 the step is 0.0162. The start is then 0.9962, and the first line,
    // one step down, is printed at 0.98.
    s_lineStep = kLineSpacing * fonts->getFontHeight();
    // Lines stand closer than the font's height, so the first one is put a whole height down: its tallest letters
    // then end at the window's top edge rather than past it.
    s_lineY = 1.0f - fonts->getFontHeight() + s_lineStep;
    // The order of the array is the order on screen, and screens that are off take up no space.
    for (const Screen& screen : s_screens) {
        if (!screen.enabled)
            continue;
        if (screen.lines)
            screen.lines();
        printInfoHeading(screen.name);
    }
    if (settings().showUnitCaps) {
        // The text is moved out of each line, so the strings must not be read again after this
        // loop.
        for (std::string& line : DebugDraw::unitCapsLines())
            printInfoLine(std::move(line));
        printInfoHeading("Unit Caps");
    }
    // Labels carry their own positions and do not move the line height.
    for (const DebugDraw::Label& label : DebugDraw::frameLabels()) {
        fonts->setColour(label.colour);
        fonts->print(label.at.x, label.at.y, label.text);
    }
    // Labels last for one drawing; whoever wants one to stay must add it again each frame.
    DebugDraw::frameLabels().clear();
    // Undoes the two calls near the top, in reverse order.
    fonts->setAll(false);
    fonts->stateSaver(false);
}

void GameRender::bindScriptGlobals() {
    // Scripts write straight to the variable, so getOBBViewLevel returns the new value at once.
    sctBindGlobalVar("obbViewLevel", s_obbViewLevel, "Currently not used");
}

std::uint32_t GameRender::getOBBViewLevel() {
    return s_obbViewLevel;
}

// One function both starts and ends the measurement of a frame. Starting while idle returns the
// previous frame's time, and so does ending while idle, which makes renderTimer(false) a way to
// read the last value. A call while a measurement runs ends it and returns the new time.
float GameRender::renderTimer(bool start) {
    if (!s_timing.renderTimer)
        s_timing.renderTimer.emplace(Timer::Resolution::Microseconds);
    if (start && !s_timing.rendering) {
        s_timing.renderTimer->start();
        s_timing.rendering = true;
        return s_timing.lastRenderMilliseconds;
    }
    if (!start && !s_timing.rendering)
        return s_timing.lastRenderMilliseconds;
    // From microseconds to milliseconds: 16700 becomes 16.7.
    s_timing.lastRenderMilliseconds =
        static_cast<float>(static_cast<std::int64_t>(s_timing.renderTimer->getElapsedTimeReal())) / 1000.0f;
    s_timing.renderTimer->stop();
    s_timing.rendering = false;
    return s_timing.lastRenderMilliseconds;
}

// Measures frames per second from the time between counting calls, renewed about once a second.
float GameRender::frameRateMeter(bool count) {
    if (!s_timing.rateTimer)
        s_timing.rateTimer.emplace(Timer::Resolution::Microseconds);
    // Reading without counting leaves the sums and the timer alone, so it can be done at any time.
    if (!count)
        return s_timing.rate;
    s_timing.rateMilliseconds +=
        static_cast<float>(static_cast<std::int64_t>(s_timing.rateTimer->getElapsedTimeReal())) / 1000.0f;
    // Restarted at each count, so that the next call adds just the time since this one.
    s_timing.rateTimer->start();
    // With calls 20 ms apart, 50 of them make exactly 1000 ms, which is not yet over the limit.
    // The next brings the sum to 1020, and 50 * 1000 / 1020 gives about 49. The call that closes
    // the period is not added to the frames.
    if (s_timing.rateMilliseconds > kAverageOverMilliseconds) {
        s_timing.rate = s_timing.rateFrames * 1000.0f / s_timing.rateMilliseconds;
        s_timing.rateMilliseconds = 0.0f;
        s_timing.rateFrames = 0.0f;
    } else {
        s_timing.rateFrames += 1.0f;
    }
    return s_timing.rate;
}
