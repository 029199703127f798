#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Net {
class Session;
struct SessionEvent;
}  // namespace Net

/// What the machines of a game fetch from each other between the staging area and the first frame: the level, which
/// only the host is sure to have, and the badges of the other players. Files travel compressed in chunks of 256
/// bytes; every machine serves what is asked of it and waits until every machine has said that it has everything.
///
/// Messages of type 0x60, with a subtype: 0 done (two bytes), 1 request, 2 file header (184 bytes), 3 data chunk (264
/// bytes), 4 progress. A request that its owner cannot serve (it lacks the file, or may not send it) is answered with a
/// header of no size, which ends the request at once. Nothing of a peer is trusted: a header is taken only for a
/// request that this machine sent to that peer and is taken once, a chunk only for a transfer of that peer, sizes are
/// capped, a level is kept only when its digest is the settings' (it is then a file in its own folder, run later as a
/// level in the script sandbox), and a badge only as a new file under its plain name in the players' badge folder. A
/// peer that sends nothing for a while is given up on.
class ContentDownload {
public:
    static constexpr std::uint8_t kType = 0x60;
    enum Subtype : std::uint8_t { Done = 0, Request = 1, Header = 2, Chunk = 3, Progress = 4 };
    static constexpr std::size_t kRequestBytes = 12;
    static constexpr std::size_t kHeaderBytes = 184;
    static constexpr std::size_t kChunkBytes = 264;
    static constexpr std::size_t kProgressBytes = 12;
    static constexpr std::size_t kChunkData = 256;
    static constexpr std::size_t kNameBytes = 64;
    static constexpr std::size_t kLevelIdBytes = 108;
    static constexpr std::int32_t kLevelIndex = -1;
    static constexpr std::uint32_t kLevelKind = 0;
    static constexpr std::uint32_t kBadgeKind = 1;
    /// Sizes past which a file is refused: what it takes compressed, and expanded.
    static constexpr std::uint32_t kMostCompressed = 8u << 20;
    static constexpr std::size_t kMostExpanded = 32u << 20;
    static constexpr std::size_t kMostQueued = 9;
    static constexpr std::chrono::milliseconds kProgressPeriod{101};
    /// Without a word of the download from any machine for this long, it gives up; and after this long in any case,
    /// so that a machine that keeps talking without ever being done holds nobody for good.
    static constexpr std::chrono::seconds kSilence{30};
    static constexpr std::chrono::minutes kLongest{10};

    /// received and expected chunks of the machine that is furthest behind, for the loading screen.
    using ProgressDisplay = std::function<void(std::uint32_t received, std::uint32_t expected)>;

    explicit ContentDownload(Net::Session& session, ProgressDisplay display = {});
    ~ContentDownload();

    /// Fetches and serves until every machine is done, or the others fall silent. Whether the level is here now.
    bool run();

    /// One pass of run(): for tests, which drive several machines in one process. True once every machine is done.
    bool pass();
    void requestMissing();

    struct Record {
        std::uint32_t done = 0;
        std::uint32_t outstanding = 0;
        std::uint32_t received = 0;
        std::uint32_t expected = 1;
    };
    const std::map<std::uint32_t, Record>& progress() const { return m_progress; }

private:
    struct Incoming {
        std::uint32_t sender = 0;
        std::int32_t index = 0;
        std::uint32_t size = 0;
        std::string name;
        std::vector<std::uint8_t> levelId;
        std::vector<std::uint8_t> data;
    };
    struct Outgoing {
        std::uint32_t receiver = 0;
        std::int32_t index = 0;
        std::vector<std::uint8_t> data;
        std::size_t sent = 0;
    };

    void onMessage(std::uint32_t from, Net::SessionEvent& event);
    void onRequest(std::uint32_t from, std::span<const std::uint8_t> bytes);
    /// A header of no size says that the file asked for cannot be sent.
    void sendHeader(std::uint32_t to, std::int32_t index, std::uint32_t size, std::string_view name,
                    const std::vector<std::uint8_t>& levelId);
    void onHeader(std::uint32_t from, std::span<const std::uint8_t> bytes);
    void onChunk(std::uint32_t from, std::span<const std::uint8_t> bytes);
    void onDeparture(std::uint32_t player);
    /// Keeps a message or a departure for the game, within the session's bounds.
    void keepForLater(Net::SessionEvent& event);
    void markDone(std::uint32_t player);
    void request(std::uint32_t owner, std::int32_t index, std::uint32_t kind);
    /// The request to that machine is over, whether or not a file came of it.
    void settle(std::uint32_t owner, std::int32_t index);
    void store(const Incoming& transfer);
    bool pump(Outgoing& transfer);
    void sendProgressIfDue();
    void showProgress() const;
    bool levelPresent() const;
    Record& record(std::uint32_t player) { return m_progress[player]; }

    Net::Session& m_session;
    ProgressDisplay m_display;
    std::map<std::uint32_t, Record> m_progress;
    bool m_doneSent = false;
    std::set<std::pair<std::uint32_t, std::int32_t>> m_asked;   // requests sent, by owner and index
    std::set<std::pair<std::uint32_t, std::int32_t>> m_served;  // requests answered, by requester and index
    std::vector<Incoming> m_incoming;
    std::vector<Outgoing> m_outgoing;
    std::vector<Net::SessionEvent> m_later;  // for the game: start messages, frames
    std::size_t m_laterBytes = 0;            // of their data
    std::chrono::steady_clock::time_point m_lastProgress;
    std::chrono::steady_clock::time_point m_lastHeard;
    bool m_progressChanged = true;
    bool m_requested = false;
};
