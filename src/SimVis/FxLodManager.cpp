/*
 * Picks which effect a name stands for at a given distance from the camera, and judges whether
 * one-off effects are worth starting. Each name's table is loaded on first use and kept until
 * flush(), sorted by how far each level reaches. The counts of shouldCreateEffect() lie outside
 * the manager, and a task started by startUp() clears them every second.
 */
#include "SimVis/FxLodManager.h"

#include "Debug/Debug.h"
#include "FX/FXManager.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Task/Task.h"
#include "SimVis/Camera/CameraCommand.h"

#include <memory>

namespace {

std::unique_ptr<FxLodManager> s_instance;
EffectCullCounts s_cullCounts;

/// Clears the counts of shouldCreateEffect(), so that they tell how many effects each second brings.
class CullCountsReset final : public Task {
public:
    int execute(float) override {
        s_cullCounts = {};
        return kContinue;
    }
};
std::unique_ptr<CullCountsReset> s_cullCountsReset;

float distanceFromCamera(const vector3& position) {
    CameraCommand* command = CameraCommand::instance();
    // Without a camera everything counts as near, so nothing is refused for distance.
    return command ? distance(position, command->getCamera().getEyePosition()) : 0.0f;
}

}  // namespace

bool FxLodManager::startUp() {
    s_instance = std::make_unique<FxLodManager>();
    s_cullCounts = {};
    s_cullCountsReset = std::make_unique<CullCountsReset>();
    s_cullCountsReset->start("CullFX_StatsReset", 1.0f, TaskList::NonDeterministic);
    return true;
}

bool FxLodManager::shutDown() {
    s_cullCountsReset.reset();
    s_instance.reset();
    return true;
}

FxLodManager* FxLodManager::instance() {
    return s_instance.get();
}

std::string_view FxLodManager::getLodEffect(std::string_view name, const vector3& position) {
    if (name.empty())
        return {};
    const FxLodTable& table = tableOf(name);
    // Finds the first level that reaches at least this far. With reaches of 500 and 2000, a
    // distance of 500 takes the first, 501 the second, and 2001 none.
    const auto level = table.lower_bound(m_forceFull ? 0.0f : distanceFromCamera(position));
    return level == table.end() ? std::string_view() : level->second;
}

void FxLodManager::preload(std::string_view name) {
    if (name.empty())
        return;
    for (const auto& [reach, effect] : tableOf(name))
        FXManager::instance()->preloadType(effect);
}

const FxLodManager::FxLodTable& FxLodManager::tableOf(std::string_view name) {
    const auto found = m_tables.find(name);
    // An empty table is stored too, so a bad file is not read again at each request. Map entries
    // stay in place as others are added, which keeps the returned references and names good.
    return found != m_tables.end() ? found->second : m_tables[std::string(name)] = loadTable(std::string(name));
}

FxLodManager::FxLodTable FxLodManager::loadTable(const std::string& name) {
    Scriptory file{{}, Scriptory::kDataBudget};
    // A name without a file gets a single level of unlimited reach that plays the name itself. A
    // file whose levels are malformed gives an empty table instead, and nothing is played.
    if (!file.LoadFile("data:art/fxlod/" + name + ".lod"))
        return {{kFloatMax, name}};

    FxLodTable table;
    const auto levels = file.Enter("lods");
    if (!levels) {
        dbTracef("The levels of detail of the effect %s are not a table", name.c_str());
        return {};
    }
    for (const Scriptory::Entry& entry : file.Entries()) {
        const auto level = file.Enter(entry.key);
        if (!level) {
            dbTracef("A level of detail of the effect %s is not a table", name.c_str());
            return {};
        }
        // The order in the file does not matter, as the map sorts by distance. A level without an
        // effect's name plays nothing within its reach.
        table.emplace(file.GetOr("distance", 0.0f), file.GetOr("fx", ""));
    }
    return table;
}

bool shouldCreateEffect(std::string_view name, const vector3& position) {
    constexpr float kFar = 3000.0f;
    constexpr float kShort = 6.0f;  // seconds
    const std::optional<float> duration = FXManager::instance()->getTypeDuration(name);
    // An effect of unknown duration is refused without being counted.
    if (!duration)
        return false;
    // An effect of 5 seconds is refused at a distance of 3500, while one of 6 seconds passes at
    // any distance.
    const bool worth = *duration >= kShort || distanceFromCamera(position) <= kFar;
    ++(worth ? s_cullCounts.passed : s_cullCounts.refused);
    return worth;
}

const EffectCullCounts& getEffectCullCounts() {
    return s_cullCounts;
}
