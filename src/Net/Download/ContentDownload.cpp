/*
 * Exchanges files between the machines of a session before the game: fetches the host's level and
 * the other players' badges that are absent here, and serves what the others ask for. run asks
 * once and then repeats pass, which drains the session's events, feeds the outgoing transfers and
 * says Done when nothing asked for is still open. A file travels as request, header and fixed-size
 * chunks, checked against the shared tables m_asked, m_served and m_incoming. Events that belong
 * to the game are kept and put back into the session at the end.
 */
#include "Net/Download/ContentDownload.h"

#include "Debug/Debug.h"
#include "Net/Session/Session.h"
#include "Orvask/FilePath.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <zlib.h>

namespace {

constexpr int kOrdered = 0;
constexpr int kNormalPriority = 1;
constexpr std::size_t kExpansion = 5;
constexpr std::uint8_t kStagingType = 0x5E;
constexpr std::uint8_t kDigestComplete = 1;
// Offsets into a Header message: 4 bytes of head, 4 of size and 4 of index put the name at 12, and
// 64 bytes of name put the level id at 76. sendHeader writes the fields in this order, so the two
// must change together.
constexpr std::size_t kNameOffset = 12;
constexpr std::size_t kLevelIdOffset = 76;

// The copy allows any alignment. Nothing is checked here: the caller must know that four bytes
// stand at this offset, as onMessage does by testing the message's length first.
std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void put(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

std::vector<std::uint8_t> head(ContentDownload::Subtype subtype) {
    return {ContentDownload::kType, subtype, 0, 0};
}

// Rounds up, so a last partial chunk counts as one: kChunkData bytes make 1 chunk, kChunkData + 1
// make 2, and 0 make none.
std::uint32_t chunksOf(std::size_t bytes) {
    return std::uint32_t((bytes + ContentDownload::kChunkData - 1) / ContentDownload::kChunkData);
}

/// The level's digest as the settings keep it: a flag, then the digest; the rest is zero.
std::vector<std::uint8_t> levelIdOf(const MD5Digest& digest) {
    std::vector<std::uint8_t> id(ContentDownload::kLevelIdBytes, 0);
    if (digest.isValid()) {
        id[0] = kDigestComplete;
        std::ranges::copy(digest.bytes(), id.begin() + 1);
    }
    return id;
}

std::optional<std::vector<std::uint8_t>> compress(const std::vector<std::uint8_t>& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<std::uint8_t> packed(size);
    if (::compress2(packed.data(), &size, bytes.data(), uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return std::nullopt;
    packed.resize(size);
    return packed;
}

/// Text levels often pack far tighter than five to one, so the room grows as the data needs it, up to the cap.
std::optional<std::string> expand(const std::vector<std::uint8_t>& packed) {
    z_stream stream{};
    if (::inflateInit(&stream) != Z_OK)
        return std::nullopt;
    std::string bytes(
        std::clamp(packed.size() * kExpansion, ContentDownload::kChunkData, ContentDownload::kMostExpanded), '\0');
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        // The room doubles only when it is full. Because resize may move the buffer, next_out and
        // avail_out are worked out anew from total_out on each turn.
        if (stream.total_out == bytes.size()) {
            if (bytes.size() >= ContentDownload::kMostExpanded)
                break;  // larger than any honest file
            bytes.resize(std::min(bytes.size() * 2, ContentDownload::kMostExpanded));
        }
        stream.next_out = reinterpret_cast<Bytef*>(bytes.data()) + stream.total_out;
        stream.avail_out = uInt(bytes.size() - stream.total_out);
        // Input that ends early makes inflate return Z_BUF_ERROR once it can make no progress,
        // which ends the loop as any error does.
        result = ::inflate(&stream, Z_NO_FLUSH);
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    bytes.resize(stream.total_out);
    ::inflateEnd(&stream);
    if (!whole)
        return std::nullopt;  // damaged, cut short, or larger than any honest file
    return bytes;
}

const GamePlayerInfo* slotOfMachine(std::uint32_t machine) {
    const GameSettings& settings = *GameSettings::i();
    const int slot = settings.findSlotOfMachine(int(machine));
    return settings.getPlayerInfo(slot);
}

}  // namespace

ContentDownload::ContentDownload(Net::Session& session, ProgressDisplay display)
    : m_session(session), m_display(std::move(display)) {
    std::vector<std::uint32_t> ids;
    m_session.getPlayerIds(ids);
    // The machines in the session now are the ones waited for. operator[] gives each an empty
    // record; a message from a machine without one is not handled here but kept for the game.
    for (const std::uint32_t id : ids)
        m_progress[id];
    m_lastProgress = m_lastHeard = std::chrono::steady_clock::now();
}

ContentDownload::~ContentDownload() = default;

bool ContentDownload::levelPresent() const {
    return GameSettings::exists() && GameSettings::i()->getLevelData() != nullptr;
}

// The answer is only whether the level is here. A badge that did not come, or a wait that was
// given up, does not make it false by itself.
bool ContentDownload::run() {
    requestMissing();
    const auto started = std::chrono::steady_clock::now();
    while (!pass()) {
        const auto now = std::chrono::steady_clock::now();
        // Two limits: kSilence runs anew with each download message from a known machine, kLongest
        // does not, so machines that keep talking without finishing cannot hold the game up for
        // ever.
        if (now - m_lastHeard > kSilence || now - started > kLongest) {
            dbWarningf("ContentDownload: the other machines have fallen silent; giving up");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_session.putBack(std::move(m_later));
    m_later.clear();
    m_laterBytes = 0;
    return levelPresent();
}

void ContentDownload::requestMissing() {
    if (std::exchange(m_requested, true))
        return;
    const std::uint32_t local = m_session.getLocalPlayerId();
    if (!m_session.isHost() && !levelPresent())
        request(m_session.getHostPlayerId(), kLevelIndex, kLevelKind);
    const GameSettings& settings = *GameSettings::i();
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        const GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        const auto machine = std::uint32_t(std::max(info.machineId, 0));
        // Only a player's own badges travel: those of the game's folders come with the content.
        if (machine == 0 || machine == local || info.badge.getLocation() != BadgeRef::Location::Profiles ||
            FilePath::FileExists(info.badge.getPath()))
            continue;
        request(machine, slot, kBadgeKind);
    }
}

void ContentDownload::request(std::uint32_t owner, std::int32_t index, std::uint32_t kind) {
    // The record is looked up first, so that m_asked gets no entry for a machine outside
    // m_progress. The entry does two jobs: it stops a second request for the same file, and
    // onHeader takes only headers that match one.
    if (m_progress.count(owner) == 0 || !m_asked.emplace(owner, index).second)
        return;
    std::vector<std::uint8_t> bytes = head(Request);
    put(bytes, std::uint32_t(index));
    put(bytes, kind);
    m_session.sendTo(owner, bytes.data(), bytes.size(), kOrdered, kNormalPriority);
    ++record(owner).outstanding;
}

// Closes a request whichever way it ended: refused, unusable or complete. What request adds to
// outstanding must come off here once, or pass would go on waiting. A machine that has left has no
// record any more, and the test for 0 keeps the count from falling below it.
void ContentDownload::settle(std::uint32_t owner, std::int32_t index) {
    m_asked.erase({owner, index});
    if (auto found = m_progress.find(owner); found != m_progress.end() && found->second.outstanding > 0)
        --found->second.outstanding;
}

// Returns true when each machine still in m_progress, this one included, is done. Events come
// first, so that answers and departures of this turn already count in the tests below.
bool ContentDownload::pass() {
    for (Net::SessionEvent event; m_session.poll(event);) {
        if (event.kind == Net::SessionEventKind::Received) {
            onMessage(event.playerId, event);
        } else {
            if (event.kind == Net::SessionEventKind::PlayerDestroyed)
                onDeparture(event.playerId);
            // The game hears of a machine that left from this: a flood before it must not crowd it out.
            keepForLater(event);
        }
    }
    if (!m_doneSent)
        sendProgressIfDue();
    std::erase_if(m_outgoing, [this](Outgoing& transfer) { return pump(transfer); });
    const bool nothingOutstanding =
        std::ranges::all_of(m_progress, [](const auto& each) { return each.second.outstanding == 0; });
    // Done means that this machine needs nothing more. Files it still has to send do not hold it
    // back: the machines waiting for them have not said Done themselves, so pass goes on pumping
    // until they have.
    if (!m_doneSent && nothingOutstanding && m_incoming.empty()) {
        const std::vector<std::uint8_t> done{kType, Done};
        m_session.sendToAll(done.data(), done.size(), kOrdered, kNormalPriority);
        m_doneSent = true;
        markDone(m_session.getLocalPlayerId());
    }
    showProgress();
    return std::ranges::all_of(m_progress, [](const auto& each) { return each.second.done == 1; });
}

void ContentDownload::onMessage(std::uint32_t from, Net::SessionEvent& event) {
    const std::span<const std::uint8_t> bytes = event.data;
    if (bytes.empty() || bytes[0] == kStagingType)
        return;
    const auto keep = [&] { keepForLater(event); };
    if ((bytes[0] & 0xFE) != kType || bytes.size() < 2 || m_progress.count(from) == 0)
        return keep();  // frames of machines that have started already, and the like
    m_lastHeard = std::chrono::steady_clock::now();
    switch (bytes[1]) {
    case Done:
        // The same two bytes say, once the download is over, that a machine starts its game.
        if (bytes.size() == 2 && m_progress[from].done == 0)
            return markDone(from);
        return keep();
    case Request:
        if (bytes.size() >= kRequestBytes)
            onRequest(from, bytes);
        break;
    case Header:
        if (bytes.size() >= kHeaderBytes)
            onHeader(from, bytes);
        break;
    case Chunk:
        if (bytes.size() >= kChunkBytes)
            onChunk(from, bytes);
        break;
    case Progress:
        // A Progress that comes after Done would overwrite the 1 of 1 of a finished machine, so it
        // is ignored. An expected count of 0 is raised to 1.
        if (bytes.size() >= kProgressBytes && m_progress[from].done == 0) {
            m_progress[from].received = u32(bytes, 4);
            m_progress[from].expected = std::max(1u, u32(bytes, 8));
        }
        break;
    default: break;
    }
}

void ContentDownload::keepForLater(Net::SessionEvent& event) {
    if (!Net::mayQueue(m_later.size(), m_laterBytes, event))
        return;
    m_laterBytes += event.data.size();
    m_later.push_back(std::move(event));
}

void ContentDownload::markDone(std::uint32_t player) {
    Record& done = record(player);
    done.done = 1;
    done.received = 1;
    done.expected = 1;
}

void ContentDownload::onRequest(std::uint32_t from, std::span<const std::uint8_t> bytes) {
    const auto index = std::int32_t(u32(bytes, 4));
    const std::uint32_t kind = u32(bytes, 8);
    // A machine asks for the level under its own number and for a badge under a slot of the game, each once: other
    // numbers would have this machine pack and queue its file again and again.
    const bool asked = kind == kLevelKind
                           ? index == kLevelIndex
                           : kind == kBadgeKind && index >= 0 && index < GameSettings::i()->getPlayerCount();
    if (!asked || !m_served.emplace(from, index).second)
        return;  // each request is answered once
    // What this machine cannot send is answered with a header of no size, so that the asker need not wait for it.
    const auto unavailable = [&] {
        dbWarningf("ContentDownload: machine %u asks for a file that this machine cannot send", from);
        sendHeader(from, index, 0, {}, std::vector<std::uint8_t>(kLevelIdBytes, 0));
    };
    std::string path, name;
    std::vector<std::uint8_t> levelId(kLevelIdBytes, 0);
    if (kind == kLevelKind) {
        const LevelDescription* level = GameSettings::i()->getLevelData();
        if (!level)
            return unavailable();
        path = level->path;
        name = level->name;
        levelId = levelIdOf(GameSettings::i()->getLevel());
    } else {
        // Whatever slot is asked for, a machine sends its own badge.
        const GamePlayerInfo* own = slotOfMachine(m_session.getLocalPlayerId());
        if (!own || own->badge.getLocation() != BadgeRef::Location::Profiles)
            return unavailable();
        path = name = own->badge.getPath();
    }
    const std::optional<std::vector<std::uint8_t>> file = FilePath::ReadFile(path);
    const std::optional<std::vector<std::uint8_t>> packed = file ? compress(*file) : std::nullopt;
    if (!packed || packed->empty() || packed->size() > kMostCompressed)
        return unavailable();
    sendHeader(from, index, std::uint32_t(packed->size()), name, levelId);
    m_outgoing.push_back({from, index, *packed, 0});
}

void ContentDownload::sendHeader(std::uint32_t to, std::int32_t index, std::uint32_t size, std::string_view name,
                                 const std::vector<std::uint8_t>& levelId) {
    std::vector<std::uint8_t> header = head(Header);
    put(header, size);
    put(header, std::uint32_t(index));
    std::vector<std::uint8_t> nameBytes(kNameBytes, 0);  // zero-filled: nothing of this machine's memory travels
    std::copy_n(name.begin(), std::min(name.size(), kNameBytes), nameBytes.begin());
    header.insert(header.end(), nameBytes.begin(), nameBytes.end());
    header.insert(header.end(), levelId.begin(), levelId.end());
    m_session.sendTo(to, header.data(), header.size(), kOrdered, kNormalPriority);
}

void ContentDownload::onHeader(std::uint32_t from, std::span<const std::uint8_t> bytes) {
    const std::uint32_t size = u32(bytes, 4);
    const auto index = std::int32_t(u32(bytes, 8));
    // An entry in m_asked is needed, made by request under the same machine and index. It stays
    // until the file is complete, hence the second test for a header that comes twice.
    if (m_asked.count({from, index}) == 0 || std::ranges::any_of(m_incoming, [&](const Incoming& each) {
            return each.sender == from && each.index == index;
        }))
        return;  // nobody asked this machine for it, or it is coming already
    Incoming transfer{from, index, size, {}, {}, {}};
    const auto name = bytes.subspan(kNameOffset, kNameBytes);
    transfer.name.assign(name.begin(), std::find(name.begin(), name.end(), 0));
    transfer.levelId.assign(bytes.begin() + kLevelIdOffset, bytes.begin() + kLevelIdOffset + kLevelIdBytes);
    const bool rightLevel = index != kLevelIndex || transfer.levelId == levelIdOf(GameSettings::i()->getLevel());
    if (size == 0) {
        dbWarningf("ContentDownload: machine %u cannot send the file that it was asked for", from);
        return settle(from, index);
    }
    // Settling lets pass finish without the file. Chunks that still arrive for it find no transfer
    // in m_incoming and are dropped.
    if (size > kMostCompressed || !rightLevel) {
        dbWarningf("ContentDownload: machine %u offers a file that cannot be taken", from);
        return settle(from, index);
    }
    transfer.data.reserve(size);
    record(m_session.getLocalPlayerId()).expected += chunksOf(size);
    m_progressChanged = true;
    m_incoming.push_back(std::move(transfer));
}

void ContentDownload::onChunk(std::uint32_t from, std::span<const std::uint8_t> bytes) {
    const auto index = std::int32_t(u32(bytes, 4));
    const auto found = std::ranges::find_if(
        m_incoming, [&](const Incoming& each) { return each.sender == from && each.index == index; });
    if (found == m_incoming.end())
        return;
    // Each chunk message has the same length and the last is padded, so the count is cut to what
    // is missing: of a file of 2 * kChunkData + 10 bytes, the third chunk gives 10. A full
    // transfer is removed at once, so the difference here is at least 1.
    const std::size_t count = std::min<std::size_t>(kChunkData, found->size - found->data.size());
    found->data.insert(found->data.end(), bytes.begin() + 8, bytes.begin() + 8 + std::ptrdiff_t(count));
    ++record(m_session.getLocalPlayerId()).received;
    m_progressChanged = true;
    if (found->data.size() < found->size)
        return;
    // Moved out before the erase, which ends the life of the element that found points to. The
    // request is settled before store, so a file that fails to unpack or to be written does not
    // keep pass waiting.
    const Incoming transfer = std::move(*found);
    m_incoming.erase(found);
    settle(transfer.sender, transfer.index);
    store(transfer);
}

void ContentDownload::store(const Incoming& transfer) {
    const std::optional<std::string> contents = expand(transfer.data);
    if (!contents) {
        dbWarningf("ContentDownload: the file of machine %u does not unpack", transfer.sender);
        return;
    }
    GameSettings& settings = *GameSettings::i();
    if (transfer.index == kLevelIndex) {
        // Its digest must be the settings'; it is kept in a folder of its own and run later as any level is.
        switch (LevelManager::writeReceivedLevel(settings.getLevel(), transfer.name, *contents)) {
        case LevelManager::Received::Kept: break;
        case LevelManager::Received::NotAPlainName:
            dbWarningf("ContentDownload: machine %u names its level with no plain file name", transfer.sender);
            break;
        case LevelManager::Received::OtherContents:
            dbWarningf("ContentDownload: the level of machine %u is not the game's", transfer.sender);
            break;
        case LevelManager::Received::NotWritten:
            dbWarningf("ContentDownload: the level of machine %u could not be written to %s", transfer.sender,
                       LevelManager::receivedLevelPath(settings.getLevel(), transfer.name).c_str());
            break;
        }
        return;
    }
    // The path comes from this machine's settings, never from the header.
    const GamePlayerInfo* slot = settings.getPlayerInfo(transfer.index);
    // Asked again because the file may have come in the meantime: when two slots name the same
    // badge path, the first transfer writes it and the second stops here.
    if (!slot || slot->badge.getLocation() != BadgeRef::Location::Profiles ||
        FilePath::FileExists(slot->badge.getPath()))
        return;
    // Part of a file left by a failed write would pass for the badge at the next FileExists, and
    // it would not be requested again.
    if (!FilePath::WriteFile(slot->badge.getPath(), *contents))
        FilePath::RemoveFile(slot->badge.getPath());
}

// Returns true when the transfer can be dropped, either sent in full or with its receiver gone,
// and false when the receiver's queue holds more than kMostQueued messages; the next pass then
// goes on from sent. The queue is asked before each chunk, so one large file cannot flood it at
// once.
bool ContentDownload::pump(Outgoing& transfer) {
    while (transfer.sent < transfer.data.size()) {
        std::uint32_t messages = 0, bytes = 0;
        if (!m_session.getSendQueueInfo(transfer.receiver, messages, bytes))
            return true;  // it has gone
        if (messages > kMostQueued)
            return false;
        std::vector<std::uint8_t> chunk = head(Chunk);
        put(chunk, std::uint32_t(transfer.index));
        const std::size_t count = std::min(kChunkData, transfer.data.size() - transfer.sent);
        chunk.insert(chunk.end(), transfer.data.begin() + std::ptrdiff_t(transfer.sent),
                     transfer.data.begin() + std::ptrdiff_t(transfer.sent + count));
        chunk.resize(kChunkBytes, 0);
        m_session.sendTo(transfer.receiver, chunk.data(), chunk.size(), kOrdered, kNormalPriority);
        transfer.sent += count;
    }
    return true;
}

void ContentDownload::sendProgressIfDue() {
    const auto now = std::chrono::steady_clock::now();
    // When the period has not passed, m_progressChanged stays set, so a later pass sends the
    // newest counts instead of one message per chunk.
    if (!m_progressChanged || now - m_lastProgress < kProgressPeriod)
        return;
    m_lastProgress = now;
    const Record& own = record(m_session.getLocalPlayerId());
    std::vector<std::uint8_t> bytes = head(Progress);
    put(bytes, own.received);
    put(bytes, own.expected);
    m_session.sendToAll(bytes.data(), bytes.size(), kOrdered, kNormalPriority);
    m_progressChanged = false;
}

void ContentDownload::showProgress() const {
    if (!m_display)
        return;
    // Picks the machine that is furthest behind, as the others wait for it: with 3 of 10, 5 of 8
    // and 1 of 1 the ratios are 0.3, 0.625 and 1, and the display gets 3 and 10. The first of
    // equals stays.
    const Record* slowest = nullptr;
    float ratio = 1.0f;
    for (const auto& [id, each] : m_progress) {
        const float own = float(each.received) / float(std::max(1u, each.expected));
        if (!slowest || own < ratio) {
            slowest = &each;
            ratio = own;
        }
    }
    if (slowest)
        m_display(slowest->received, slowest->expected);
}

void ContentDownload::onDeparture(std::uint32_t player) {
    Record& own = record(m_session.getLocalPlayerId());
    for (const Incoming& transfer : m_incoming) {
        if (transfer.sender != player)
            continue;
        // Takes the lost transfers out of the own counts before m_incoming forgets them. Both
        // subtractions are capped: received stops at 0 and expected at 1, so with expected 5 a
        // transfer of 8 chunks takes off 4.
        own.received -= std::min(own.received, chunksOf(transfer.data.size()));
        own.expected -= std::min(own.expected - 1, chunksOf(transfer.size));
        m_progressChanged = true;
    }
    std::erase_if(m_incoming, [&](const Incoming& each) { return each.sender == player; });
    std::erase_if(m_outgoing, [&](const Outgoing& each) { return each.receiver == player; });
    std::erase_if(m_asked, [&](const auto& asked) { return asked.first == player; });
    // Without its record the machine no longer counts for outstanding or done, so pass can finish
    // without it.
    m_progress.erase(player);
    // The game marks the machine's players at the frame that every machine agrees on (P2PNetwork), not here.
}
