#pragma once

#include "Orvask/ByteReader.h"
#include "Orvask/FileStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Order;

enum class RecorderMode { Idle = 0, Playback = 1, Recording = 2 };

/// What came of loading a recording. Scripts see the numbers.
enum class RecordingLoad {
    Loaded = 255,
    LoadedUnclosed = 254,  ///< Its game never ended; it plays up to its last order.
    CannotOpen = 253,
    WrongVersion = 252,
    Damaged = 251,
};

constexpr bool hasLoaded(RecordingLoad result) {
    return result == RecordingLoad::Loaded || result == RecordingLoad::LoadedUnclosed;
}

/// Records a game as its settings and every order with its frame, which is all that a deterministic simulation needs
/// to play it again. Each game begins with an idle recorder.
///
/// A game that was loaded from a saved game is recorded from there: the recording holds the saved game's file, and its
/// playback loads that and plays the orders given after the load, so it gives the checksums that the loaded game gave.
///
/// A campaign mission's recording also holds the fleet that the mission before handed on, as that file's text, and its
/// playback gives the mission that fleet: it does not live in the profile of whoever plays the recording.
///
/// The file: version, length of what follows the header (-1 while open), local player, end frame, the length of the
/// saved game that the recording starts from (0 for a game that starts at the level's beginning) and the settings'
/// image; then that saved game's file; in the version with a fleet handed on, the fleet's length and text; and for each
/// order the frame count before it ran, its length and its bytes.
class Recorder {
public:
    static constexpr std::string_view kTemporaryFile = "player:playback\\temp\\recGame-temp.rec";

    // What playFrame() answers when there is nothing more to play.
    static constexpr int kPlaybackEnded = -6;
    static constexpr int kPlaybackDamaged = -7;

    /// Created on first use.
    static Recorder* instance();
    static bool isPlayingBack();
    static bool isRecording();
    /// What changes a game and is no order cannot be recorded, so a recording or its replay would go another way:
    /// while a game is recorded or played back such a change is refused, with `refusal` as the warning. True where it
    /// may go ahead.
    static bool allowsChangesOutsideTheOrders(const char* refusal);

    // The game module's hooks, and the application module's.
    static bool gameStartup();
    static bool gameShutdown();
    static bool shutdown();

    RecorderMode getMode() const { return m_mode; }

    /// Needs the option "enablerecord", and a game that has not begun. Returns whether recording is now on.
    bool enableRecording(bool on);
    /// The game about to be loaded comes from this saved game's file. A recording of it starts from there, so the
    /// loaded game may be recorded although its frame count is not 0. An empty file forgets it.
    void startFromSave(std::vector<std::uint8_t> savedGame);
    /// Begins the temporary file, if recording is on. In God mode nothing is recorded, and recording is off.
    void startRecordingFile();
    void recordOrder(const Order& order);
    /// Copies what has been recorded so far into a recording of its own that ends at this frame.
    void writeSnapshot(std::uint32_t frame);
    /// Copies the temporary file.
    bool saveRecordingAs(std::string_view path) const;

    /// Loads a file of "player:playback" and takes on its settings; once it has loaded, the application starts the
    /// game. With `playbackSync` the replay runs the most thorough sync check.
    RecordingLoad loadRecording(std::string_view name, bool playbackSync);
    /// The same for any file.
    RecordingLoad loadRecordingFile(std::string_view path, bool playbackSync);

    /// Whether the recording being played starts from a saved game rather than from its settings.
    bool playsFromSave() const { return m_mode == RecorderMode::Playback && !m_startingSave.empty(); }
    /// Writes the saved game that the recording being played starts from, for the application to load.
    bool writeStartingSave(std::string_view path) const;

    /// Hands the frame's orders to `submit` and returns their number, or kPlaybackEnded or kPlaybackDamaged.
    int playFrame(std::uint32_t frame, const std::function<void(std::unique_ptr<Order>)>& submit);
    std::uint32_t getEndFrame() const { return m_endFrame; }
    /// Why a recording was refused or stopped early, naming the file. It has been reported as a warning.
    const std::string& getLastError() const { return m_lastError; }

    /// The player through whose eyes a playback is watched.
    int getLocalPlayerIndex() const { return m_localPlayerIndex; }
    void setLocalPlayerIndex(int index) { m_localPlayerIndex = index; }
    void requestPlayerSwitch() { m_switchPending = m_mode == RecorderMode::Playback; }
    void applyPendingSwitch();

private:
    void closeRecording();
    RecordingLoad refuse(RecordingLoad result, std::string_view reason);
    int stopDamaged(std::uint32_t frame);

    RecorderMode m_mode = RecorderMode::Idle;
    FileStream m_output;

    std::string m_path;
    std::vector<std::uint8_t> m_recording;
    std::vector<std::uint8_t> m_startingSave;  // the file of the saved game that the game recorded or played began as
    ByteReader m_entries;                      // over m_recording, at the next one to play
    std::uint32_t m_endFrame = 0;
    int m_stopReason = 0;  // once playback is over
    int m_localPlayerIndex = 0;
    bool m_playbackSync = false;
    bool m_switchPending = false;
    std::string m_lastError;
};
