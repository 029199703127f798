#include "App/DeveloperTools.h"

#include "App/Render/Renderer.h"
#include "App/SYWatcher.h"
#include "Debug/Debug.h"
#include "Objects/StateBlock/StateBlockMeasure.h"
#include "ScriptAPI/RuleProfiler.h"

namespace {

constexpr std::string_view kMeasuredFrame = "frame";

/// Runs after each drawn frame while a measure is asked for: the first call opens the frame, the second writes it.
void afterMeasuredFrame() {
    StateBlockMeasure& measure = StateBlockMeasure::Instance();
    if (!measure.isMeasuring()) {
        measure.PushFrame(kMeasuredFrame);
        return;
    }
    if (measure.Dump(kStateChangesFile))
        dbTracef("the state changes of one frame are written to %s", kStateChangesFile.data());
    else
        dbTracef("cannot write the state changes to %s", kStateChangesFile.data());
    measure.Clear();
    removeAfterDrawFunction(afterMeasuredFrame);
}

}  // namespace

void toggleRuleProfiler() {
    RuleProfiler::setEnabled(!RuleProfiler::isEnabled());
}

void toggleValueWatcher() {
    SYWatcher* watcher = SYWatcher::instance();
    if (!watcher)
        return;
    if (watcher->isActive()) {
        watcher->cancelEdit();
        watcher->activate(false);
        return;
    }
    watcher->activate(true);
    if (watcher->getFilters().empty())
        watcher->addFilter({}, "");
}

void measureStateChangesOfNextFrame() {
    addAfterDrawFunction(afterMeasuredFrame);  // once, however often it is asked
}
