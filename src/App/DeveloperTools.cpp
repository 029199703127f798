#include "App/DeveloperTools.h"

#include "App/Render/Renderer.h"
#include "App/SYWatcher.h"
#include "Debug/Debug.h"
#include "Objects/StateBlock/StateBlockMeasure.h"
#include "Platform/InputInterface.h"
#include "ScriptAPI/RuleProfiler.h"

#include <array>
#include <functional>

namespace {

constexpr std::string_view kMeasuredFrame = "frame";

struct DeveloperKey {
    KeyCode key;
    void (*action)();
};

constexpr std::array kDeveloperKeys{
    DeveloperKey{Key::F6, toggleRuleProfiler},
    DeveloperKey{Key::F7, toggleValueWatcher},
    DeveloperKey{Key::F8, measureStateChangesOfNextFrame},
};

// The context under which the keys are registered.
const int s_keysContext = 0;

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

void bindDeveloperKeys() {
    for (const DeveloperKey& each : kDeveloperKeys) {
        InputInterface::i()->addKeyCallback(
            each.key, &s_keysContext, [action = each.action](KeyCode, KeyEventType type) {
                if (type == KeyEventType::Down && InputInterface::i()->isKeyDown(Key::Control))
                    action();
            });
    }
}

void unbindDeveloperKeys() {
    for (const DeveloperKey& each : kDeveloperKeys)
        InputInterface::i()->removeKeyCallback(each.key, &s_keysContext);
}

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
