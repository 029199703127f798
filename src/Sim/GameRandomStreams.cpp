/*
 * Owns the one set of random streams and ties its life to the application's and the game's
 * modules. startup() creates the set and publishes it by name; the hooks for reset, save and load
 * use it without a null test, so they may run only between startup() and shutdown(). Resetting and
 * seeding both end in setAll(), which puts all the streams in the same state, so they part only
 * through the draws made from each.
 */
#include "Sim/GameRandomStreams.h"

#include "Platform/CmdLine.h"
#include "Platform/NamedInterface.h"
#include "Platform/Timer.h"
#include "Sim/Save/SaveTable.h"

#include <chrono>
#include <memory>

namespace {

constexpr std::string_view kInterfaceName = "gamerandom";

std::unique_ptr<GameRandomStreams> g_streams;

}  // namespace

// The fields marked Deterministic are the streams of deterministicStreams() and the last checksum;
// those of localStreams() go without the mark. A new stream needs an entry here and a place in one
// of those lists. m_fixedSeed has no entry, so a save does not carry it.
const SaveTable GameRandomStreams::s_fields{
    "GameRandomStreams",
    {saveField<&GameRandomStreams::m_randyDamage>("m_randyDamage", Deterministic),
     saveField<&GameRandomStreams::m_randyBattle>("m_randyBattle", Deterministic),
     saveField<&GameRandomStreams::m_randyStatic>("m_randyStatic", Deterministic),
     saveField<&GameRandomStreams::m_randyGame>("m_randyGame", Deterministic),
     saveField<&GameRandomStreams::m_randyCommands>("m_randyCommands", Deterministic),
     saveField<&GameRandomStreams::m_randyWeapon>("m_randyWeapon", Deterministic),
     saveField<&GameRandomStreams::m_randyMissile>("m_randyMissile", Deterministic),
     saveField<&GameRandomStreams::m_randySob>("m_randySob", Deterministic),
     saveField<&GameRandomStreams::m_randyAttackStyle>("m_randyAttackStyle", Deterministic),
     saveField<&GameRandomStreams::m_randyPath>("m_randyPath", Deterministic),
     saveField<&GameRandomStreams::m_randyLua>("m_randyLua", Deterministic),
     saveField<&GameRandomStreams::m_syncRandom>("m_syncRandom", Deterministic),
     saveField<&GameRandomStreams::m_lastChecksum>("m_lastChecksum", Deterministic),
     saveField<&GameRandomStreams::m_randyAIPlayer>("m_randyAIPlayer"),
     saveField<&GameRandomStreams::m_randyParticleStream>("m_randyParticleStream"),
     saveField<&GameRandomStreams::m_randyETG>("m_randyETG"),
     saveField<&GameRandomStreams::m_randySound>("m_randySound"),
     saveField<&GameRandomStreams::m_randyTrails>("m_randyTrails"),
     saveField<&GameRandomStreams::m_randyRender>("m_randyRender")}};

GameRandomStreams* GameRandomStreams::instance() {
    return g_streams.get();
}

bool GameRandomStreams::startup() {
    g_streams = std::make_unique<GameRandomStreams>();
    NamedInterface::i()->add(kInterfaceName, g_streams.get());
    return true;
}

bool GameRandomStreams::shutdown() {
    // The name goes first, while the object still exists, so that it never leads to a deleted one.
    NamedInterface::i()->remove(kInterfaceName);
    g_streams.reset();
    return true;
}

// Without the switch, every game starts from the state of a default RandomStream, and a seed given
// to setFixedSeed() plays no part here.
bool GameRandomStreams::resetForGame() {
    if (CmdLine::Exist("useRandomSeed"))  // which no recording can follow
        g_streams->seedAll(g_streams->getClockSeed());
    else
        g_streams->resetAll();
    return true;
}

bool GameRandomStreams::saveModule(SaveGameData& data, SaveMode mode) {
    return g_streams->save(data, mode);
}

bool GameRandomStreams::loadModule(SaveGameData& data) {
    // Clears what the game before left, in case the load does not fill every field.
    g_streams->resetAll();
    return g_streams->load(data);
}

std::array<RandomStream*, 12> GameRandomStreams::deterministicStreams() {
    return {&m_randyDamage,  &m_randyBattle, &m_randyStatic,      &m_randyGame, &m_randyCommands, &m_randyWeapon,
            &m_randyMissile, &m_randySob,    &m_randyAttackStyle, &m_randyPath, &m_randyLua,      &m_syncRandom};
}

std::array<RandomStream*, 6> GameRandomStreams::localStreams() {
    return {&m_randyAIPlayer, &m_randyParticleStream, &m_randyETG, &m_randySound, &m_randyTrails, &m_randyRender};
}

void GameRandomStreams::setAll(const RandomStream& stream) {
    for (RandomStream* target : deterministicStreams())
        *target = stream;
    for (RandomStream* target : localStreams())
        *target = stream;
    m_lastChecksum = 0;
}

int GameRandomStreams::getClockSeed() const {
    // Tests whether a seed is present, not its value, so a fixed seed of 0 counts too.
    if (m_fixedSeed)
        return *m_fixedSeed;
    // A clock driven by hand goes by frames, so a played file gets the same seeds on every run; its time of day
    // would not.
    if (Plat::Clock::isDrivenByHand())
        return static_cast<int>(static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Plat::Clock::drivenByHandFor()).count()));
    // The count since the epoch is too large for an int; the cast keeps its low bits, so the seed
    // may be negative.
    return static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count());
}

void GameRandomStreams::resetAll() {
    setAll(RandomStream());
}

void GameRandomStreams::seedAll(int seed) {
    RandomStream seeded;
    seeded.seed(seed);
    setAll(seeded);
}

// Each call moves every deterministic stream on by one draw, so even a call made just to look at
// the sum changes the numbers the simulation gets next. The unsigned sum wraps round on overflow:
// 0xFFFFFFFF + 2 gives 1.
std::uint32_t GameRandomStreams::computeChecksum() {
    m_lastChecksum = 0;
    for (RandomStream* stream : deterministicStreams())
        m_lastChecksum += stream->next();
    return m_lastChecksum;
}
