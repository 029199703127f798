/*
 * Reduces the deterministic state to one number, in a way that the level chooses: 0 without
 * checking, stateHash() at Minimal, and the checksum of a deterministic save at the levels above.
 * create() makes the one instance, and startup() then reads the settings into it. A reset()
 * switches the history off until the next startup(). While it is on, each snapshot is kept with
 * its frame for dumpSyncFiles().
 */
#include "Sim/SyncChecker.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kHistoryDepth = 3;  // frames kept besides the current one
constexpr int kDumpedFrames = 3;

std::unique_ptr<SyncChecker> g_syncChecker;

int currentFrame() {
    return Universe::instance().getFrameCount();
}

// The name becomes part of the dump's file names, so one that is unset or is no plain file name
// gives way to "local".
std::string machineName() {
    const char* name = std::getenv("COMPUTERNAME");
    return name && FilePath::IsPlainFileName(name) ? name : "local";
}

}  // namespace

SyncChecker* SyncChecker::instance() {
    return g_syncChecker.get();
}

bool SyncChecker::create() {
    g_syncChecker = std::make_unique<SyncChecker>();
    return true;
}

bool SyncChecker::destroy() {
    g_syncChecker.reset();
    return true;
}

bool SyncChecker::startup() {
    g_syncChecker->m_keepHistory = GameSettings::i()->getGameRubric() == GameRubric::Multiplayer;
    // An unknown level in the settings is refused, and the level set before stays.
    g_syncChecker->setLevel(GameSettings::i()->getSyncCheckingLevel());
    return true;
}

bool SyncChecker::shutdown() {
    g_syncChecker->reset();
    return true;
}

SyncChecker::SyncChecker() {
    setLevel(GameSettings::i()->getSyncCheckingLevel());
    reset();
}

SyncChecker::~SyncChecker() = default;

bool SyncChecker::setLevel(int level) {
    if (!isValidLevel(level))
        return false;
    m_level = static_cast<Level>(level);
    return true;
}

void SyncChecker::reset() {
    // -1 stands for no chosen frame, unless the command line names one.
    m_outOfSyncFrame = -1;
    CmdLine::Get("outOfSync", m_outOfSyncFrame);
    m_keepHistory = false;
    m_history.clear();
}

std::uint32_t SyncChecker::computeSyncValue() {
    passFrame();
    return currentValue();
}

void SyncChecker::passFrame() {
    // One extra draw moves this machine's synchronised random stream ahead of its peers', which
    // drew nothing here.
    if (currentFrame() == m_outOfSyncFrame)
        gameRandom().m_syncRandom.next();
}

std::uint32_t SyncChecker::currentValue() {
    if (m_level == NoChecking)
        return 0;
    return m_level == Minimal ? stateHash() : snapshotChecksum();
}

std::unique_ptr<SaveGameData> SyncChecker::makePass() const {
    SaveStreamKind kind = SaveStreamKind::Memory;
    if (m_level == ExtremeFast)  // both kinds give the same value; bytes that no dump will want are not kept
        kind = m_isHost && m_keepHistory ? SaveStreamKind::MemoryAndChecksum : SaveStreamKind::ChecksumOnly;
    return std::make_unique<SaveGameData>(kind, m_level == ExtremeText ? SaveEncoding::Text : SaveEncoding::Binary);
}

std::uint32_t SyncChecker::snapshotChecksum() {
    std::unique_ptr<SaveGameData> data = makePass();
    try {
        SaveGameIO::saveTo(*data, SaveMode::DeterministicOnly);
    } catch (const SaveError& error) {
        // The save is closed as far as it got, so there is still a checksum to return, though of a
        // part only.
        dbWarningf("The sync check covers only part of the game: %s", error.what());
        data->finishSave();
    }
    const std::uint32_t checksum = data->checksum();
    if (m_keepHistory) {
        m_history.push_back({std::move(data), currentFrame()});
        // At frame 10 this drops what is older than frame 7. The loop cannot empty the queue, as
        // the snapshot just added bears the current frame.
        while (m_history.front().frame < currentFrame() - kHistoryDepth)
            m_history.pop_front();
    }
    return checksum;
}

void SyncChecker::dumpSyncFiles() const {
    const int frame = currentFrame();
    const std::string machine = machineName();
    const std::string savePath = strFormat("sync:sync-%08d-saveDetGameOutOfSync-%s.sav", frame, machine.c_str());
    static_cast<void>(SaveGameIO::instance()->saveGame(savePath, SaveMode::DeterministicOnly));
    for (const SyncSnapshot& snapshot : m_history)
        if (snapshot.frame > frame - kDumpedFrames)
            snapshot.data->writeToFile(strFormat("sync:sync-%08d-%s.txt", snapshot.frame, machine.c_str()));
}
