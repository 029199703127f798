#include "Net/Recorder.h"

#include "Debug/Debug.h"
#include "Net/Orders/OrderFactory.h"
#include "Orvask/ByteWriter.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Rules/Campaign.h"
#include "Ship/GodFlag.h"
#include "Sim/PersistantData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SyncChecker.h"
#include "Sim/Universe.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr std::uint32_t kVersion = 0x0102A809;
/// A recording of a mission that was handed a fleet: the fleet's text follows the saved game, as its length and its
/// bytes. Other games are recorded as ever, in the version before.
constexpr std::uint32_t kVersionWithFleet = 0x0102A80A;
constexpr std::uint32_t kStillOpen = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 1440;  // with the settings' image
constexpr std::string_view kFolder = "player:playback\\";

struct Header {
    std::uint32_t version = kVersion;
    std::uint32_t length = kStillOpen;
    std::int32_t localPlayer = 0;
    std::uint32_t endFrame = 0;
    std::uint32_t startingSave = 0;  // bytes; recordings of the level's start have always had 0 here
};

struct RecordedOrderEntry {
    std::uint32_t frame;
    std::span<const std::uint8_t> order;
};

std::unique_ptr<Recorder> g_recorder;

std::uint32_t currentFrame() {
    return Universe::exists() ? static_cast<std::uint32_t>(Universe::instance().getFrameCount()) : 0;
}

std::optional<RecordedOrderEntry> readEntry(ByteReader& reader) {
    const auto frame = reader.get<std::uint32_t>();
    const std::span<const std::uint8_t> order = reader.take(reader.get<std::uint32_t>());
    return reader.ok() ? std::optional(RecordedOrderEntry{frame, order}) : std::nullopt;
}

/// No game is played for longer than a week (at ten steps a second); a header that says so is damaged, not a recording
/// to play for billions of steps.
constexpr std::uint32_t kMostFrames = 7 * 24 * 60 * 60 * 10;

/// The frame of the last entry that reads whole; what lies beyond it the playback reports as damage when it gets there.
std::optional<std::uint32_t> lastEntryFrame(ByteReader entries) {
    std::optional<std::uint32_t> last;
    while (const std::optional<RecordedOrderEntry> entry = readEntry(entries))
        last = entry->frame;
    return last;
}

/// Whether a closed recording's end frame agrees with its entries: none lies beyond it. A snapshot ends on the frame of
/// its last orders, which are not played.
bool endFrameAgrees(std::uint32_t endFrame, const ByteReader& entries) {
    const std::optional<std::uint32_t> last = lastEntryFrame(entries);
    return endFrame <= kMostFrames && (!last || *last <= endFrame);
}

/// A game that crashed has no end frame, and may have got only part of its last entry out. Gives the length of the
/// entries that read whole.
std::size_t repairUnclosed(Header& header, ByteReader entries) {
    const std::size_t start = entries.position();
    std::size_t length = 0;
    header.endFrame = 0;
    while (const std::optional<RecordedOrderEntry> entry = readEntry(entries)) {
        length = entries.position() - start;
        header.endFrame = entry->frame + 1;
    }
    return length;
}

bool overwriteWord(FileStream& file, std::size_t position, std::uint32_t value) {
    return file.SetPos(position) && file.Write(&value, sizeof value) == sizeof value;
}

/// Fills in what the header could not know when the recording began.
bool finishFile(FileStream& file, std::uint32_t endFrame) {
    const auto length = static_cast<std::uint32_t>(file.GetLen() - kHeaderSize);
    return overwriteWord(file, offsetof(Header, endFrame), endFrame) &&
           overwriteWord(file, offsetof(Header, length), length) && file.Close();
}

bool append(FileStream& file, std::span<const std::uint8_t> bytes) {
    return file.Write(bytes.data(), bytes.size()) == bytes.size();
}

/// The fleet that the mission about to be played was handed by the one before it, which a replay cannot find in the
/// profile of whoever plays it.
std::optional<std::string> handedOnFleet() {
    const Campaign* campaign = Campaign::instance();
    if (!GameSettings::i()->isCampaign() || !campaign)
        return std::nullopt;
    return PersistantData::readFleetText(campaign->getCurrentMission());
}

/// The game's settings ask whom a playback watches.
std::optional<int> playbackViewer() {
    return Recorder::isPlayingBack() ? std::optional(Recorder::instance()->getLocalPlayerIndex()) : std::nullopt;
}

}  // namespace

Recorder* Recorder::instance() {
    if (!g_recorder) {
        g_recorder = std::make_unique<Recorder>();
        GameSettings::setPlaybackViewer(playbackViewer);
    }
    return g_recorder.get();
}

bool Recorder::isPlayingBack() {
    return g_recorder && g_recorder->m_mode == RecorderMode::Playback;
}

bool Recorder::isRecording() {
    return g_recorder && g_recorder->m_mode == RecorderMode::Recording;
}

bool Recorder::allowsChangesOutsideTheOrders(const char* refusal) {
    if (!isRecording() && !isPlayingBack())
        return true;
    dbWarningf("%s", refusal);
    return false;
}

bool Recorder::gameStartup() {
    if (GameSettings::i()->getSyncCheckingLevel() != SyncChecker::NoChecking)
        instance()->enableRecording(true);
    return true;
}

bool Recorder::gameShutdown() {
    if (g_recorder)
        g_recorder->closeRecording();
    return shutdown();
}

bool Recorder::shutdown() {
    g_recorder.reset();
    PersistantData::setRecordedFleet(std::nullopt);
    return true;
}

// Recording

bool Recorder::enableRecording(bool on) {
    // Orders given before now are not in the recording, unless the game was loaded and the recording starts there.
    const bool fromTheStart = currentFrame() == 0 || !m_startingSave.empty();
    if (!CmdLine::Exist("enablerecord") || m_playbackSync || !fromTheStart || m_mode == RecorderMode::Playback)
        return false;
    m_mode = on ? RecorderMode::Recording : RecorderMode::Idle;
    return on;
}

void Recorder::startFromSave(std::vector<std::uint8_t> savedGame) {
    // Kept only where a recording could use it: a saved game may be large.
    if (m_mode != RecorderMode::Playback && CmdLine::Exist("enablerecord"))
        m_startingSave = std::move(savedGame);
}

void Recorder::startRecordingFile() {
    if (m_mode != RecorderMode::Recording)
        return;
    // A recording cannot tell that its ships were spared, so its replay would go another way. Nor may an earlier
    // game's recording be kept as this one's.
    if (gGodFlag) {
        dbWarningf("The game is not recorded, as God mode is on: its recording would not play back the same.");
        m_mode = RecorderMode::Idle;
        FilePath::RemoveFile(kTemporaryFile);
        return;
    }
    const std::optional<std::string> fleet = handedOnFleet();
    ByteWriter header;
    header.write(Header{.version = fleet ? kVersionWithFleet : kVersion,
                        .localPlayer = GameSettings::i()->getLocalPlayerIndex(),
                        .startingSave = static_cast<std::uint32_t>(m_startingSave.size())});
    GameSettings::i()->writeImage(header);
    ByteWriter fleetSection;
    if (fleet)
        fleetSection.write(std::string_view(*fleet));
    if (!m_output.OpenInPlace(kTemporaryFile) || !append(m_output, header.bytes()) ||
        !append(m_output, m_startingSave) || !append(m_output, fleetSection.bytes()))
        dbFatalf("GameSettings file '%s' could not be opened\n", kTemporaryFile.data());
}

void Recorder::recordOrder(const Order& order) {
    if (!m_output.IsOpen() || order.getType() == OrderType::Pause || order.getType() == OrderType::Unpause)
        return;
    const std::vector<std::uint8_t> bytes = order.toBytes();
    ByteWriter entry;
    entry.writeAll(currentFrame(), static_cast<std::uint32_t>(bytes.size()));
    entry.writeArray(bytes);
    if (append(m_output, entry.bytes()))
        return;
    // Left unclosed, the file plays as far as it got.
    dbWarningf("The recording '%s' could not be written and ends here.", kTemporaryFile.data());
    m_output.Close();
}

void Recorder::closeRecording() {
    if (m_output.IsOpen() && !finishFile(m_output, currentFrame()))
        dbWarningf("The recording '%s' could not be closed.", kTemporaryFile.data());
}

void Recorder::writeSnapshot(std::uint32_t frame) {
    if (!m_output.IsOpen())
        return;
    const std::string path = strFormat("%srecGame-%08u-snapshot.rec", kFolder.data(), frame);
    const auto recorded = FilePath::ReadFile(kTemporaryFile);
    FileStream copy;
    if (recorded && copy.Open(path, StreamMode::Write) && append(copy, *recorded) && finishFile(copy, frame))
        return;
    copy.Discard();
    dbWarningf("The recording '%s' could not be written.", path.c_str());
}

bool Recorder::writeStartingSave(std::string_view path) const {
    return playsFromSave() && FilePath::WriteFile(path, m_startingSave);
}

bool Recorder::saveRecordingAs(std::string_view path) const {
    const auto recorded = FilePath::ReadFile(kTemporaryFile);
    return recorded && FilePath::WriteFile(path, *recorded);
}

// Playback

RecordingLoad Recorder::loadRecording(std::string_view name, bool playbackSync) {
    m_path = std::string(kFolder).append(name);
    if (!isConfinedPath(m_path))
        return refuse(RecordingLoad::CannotOpen, "It is not in the folder of recordings.");
    return loadRecordingFile(std::string(m_path), playbackSync);
}

RecordingLoad Recorder::loadRecordingFile(std::string_view path, bool playbackSync) {
    m_path = path;
    std::optional<std::vector<std::uint8_t>> file = FilePath::ReadFile(path);
    if (!file)
        return refuse(RecordingLoad::CannotOpen, "The file could not be read.");

    ByteReader reader(*file);
    auto header = reader.get<Header>();
    if (header.version != kVersion && header.version != kVersionWithFleet) {
        dbTracef("Cannot load Recorded game. Version is too old.");
        return refuse(RecordingLoad::WrongVersion, "It is not a recording of this version.");
    }
    auto settings = std::make_unique<GameSettings>();
    if (!settings->readImage(reader) || header.localPlayer < GameSettings::kNoPlayer ||
        header.localPlayer >= settings->getPlayerCount())
        return refuse(RecordingLoad::Damaged, "Its settings are damaged.");
    const bool closed = header.length != kStillOpen;
    if (closed && header.length != reader.remaining())
        return refuse(RecordingLoad::Damaged, "It does not have the length that it should.");
    const std::span<const std::uint8_t> startingSave = reader.take(header.startingSave);
    if (!reader.ok())
        return refuse(RecordingLoad::Damaged, "The saved game that it starts from is cut short.");
    std::optional<std::string> fleet;
    if (header.version == kVersionWithFleet) {
        const std::span<const std::uint8_t> text = reader.take(reader.get<std::uint32_t>());
        if (!reader.ok())
            return refuse(RecordingLoad::Damaged, "The fleet that its mission was handed is cut short.");
        fleet.emplace(text.begin(), text.end());
    }
    if (closed && !endFrameAgrees(header.endFrame, reader))
        return refuse(RecordingLoad::Damaged, "Its end frame does not agree with its orders.");
    const std::size_t entriesAt = reader.position();
    const std::size_t entriesLength = closed ? reader.remaining() : repairUnclosed(header, reader);

    m_startingSave.assign(startingSave.begin(), startingSave.end());
    m_recording = std::move(*file);
    m_entries = ByteReader(std::span(m_recording).subspan(entriesAt, entriesLength));
    m_endFrame = header.endFrame;
    m_stopReason = 0;
    m_localPlayerIndex = header.localPlayer;
    m_playbackSync = playbackSync;
    m_mode = RecorderMode::Playback;
    PersistantData::setRecordedFleet(std::move(fleet));
    if (playbackSync)
        settings->setSyncCheckingLevel(SyncChecker::ExtremeText);
    GameSettings::restore(std::move(settings));
    return closed ? RecordingLoad::Loaded : RecordingLoad::LoadedUnclosed;
}

RecordingLoad Recorder::refuse(RecordingLoad result, std::string_view reason) {
    m_lastError = "Could not play the recording '" + m_path + "': " + std::string(reason);
    dbWarningf("%s", m_lastError.c_str());
    return result;
}

int Recorder::stopDamaged(std::uint32_t frame) {
    refuse(RecordingLoad::Damaged, strFormat("It is damaged at frame %u.", frame));
    return m_stopReason = kPlaybackDamaged;
}

int Recorder::playFrame(std::uint32_t frame, const std::function<void(std::unique_ptr<Order>)>& submit) {
    if (m_stopReason == 0 && frame >= m_endFrame)
        m_stopReason = kPlaybackEnded;
    if (m_stopReason != 0)
        return m_stopReason;

    int count = 0;
    while (!m_entries.atEnd()) {
        ByteReader next = m_entries;
        const std::optional<RecordedOrderEntry> entry = readEntry(next);
        if (!entry || entry->frame < frame || entry->frame > m_endFrame)
            return stopDamaged(frame);
        if (entry->frame > frame)
            break;
        ByteReader bytes(entry->order);
        std::unique_ptr<Order> order = ReadOrder(bytes);
        if (!order || !bytes.atEnd())
            return stopDamaged(frame);
        // A pause in a recording would hold its playback for good; none is ever recorded.
        if (order->getType() != OrderType::Pause && order->getType() != OrderType::Unpause)
            submit(std::move(order));
        m_entries = next;
        ++count;
    }
    return count;
}

void Recorder::applyPendingSwitch() {
    if (std::exchange(m_switchPending, false))
        Universe::instance().cycleLocalPlayer();
}
