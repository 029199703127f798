/*
 * Runs the exchange between machines before a game. update() sends keep-alives and polls the
 * session; staging messages go through onMessage() to the apply methods, which store the bytes and
 * tell the owner, while arrivals and departures change the slots. The host sends its changes to
 * the others and applies its own start message by the same path as a client. That start gives the
 * session away, so m_session is null afterwards and methods must check it before use.
 */
#include "Net/Staging/StagingArea.h"

#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Sim/Setup/BadgeRef.h"
#include "Util/Text.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

namespace {

constexpr int kOrdered = 0;
constexpr int kUnordered = 1;
constexpr int kNormalPriority = 1;
constexpr std::uint32_t kNoPing = 9999;

// Only the text after the last dot counts, in either case: "a.tga.txt" is refused and "a.b.PNG"
// accepted. A name without a dot is no image.
bool isImageName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == name.npos)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    return strEqualNoCase(extension, "tga") || strEqualNoCase(extension, "png") || strEqualNoCase(extension, "jpg");
}

// The two header bytes that onMessage() skips before it reads a body.
std::vector<std::uint8_t> message(StagingArea::Subtype subtype) {
    return {StagingArea::kType, subtype};
}

}  // namespace

// Slot records

std::uint32_t StagingSlot::machine() const {
    // The id starts at byte 41, which is not aligned for a 32-bit read, so it is copied instead of
    // read through a pointer.
    std::uint32_t id = 0;
    std::memcpy(&id, bytes.data() + kMachineOffset, sizeof id);
    return id;
}

void StagingSlot::setMachine(std::uint32_t id) {
    std::memcpy(bytes.data() + kMachineOffset, &id, sizeof id);
}

// Zeroing everything also sets the machine id to 0, which means that no machine holds the slot.
void StagingSlot::reset(int index) {
    bytes.fill(0);
    bytes[0] = std::uint8_t(index & 0x07);
    const BadgeRef::Bytes badge = BadgeRef().toBytes();
    std::ranges::copy(badge, bytes.begin() + kBadgeOffset);
}

void StagingSlot::keepBadgeSafe() {
    BadgeRef::Bytes raw{};
    std::copy_n(bytes.begin() + kBadgeOffset, raw.size(), raw.begin());
    BadgeRef badge = BadgeRef::fromBytes(raw);
    // The extension decides whether the badge stays. Either way the bytes are written back from
    // the BadgeRef, not kept as they came.
    if (!isImageName(badge.getFileName()))
        badge.reset();
    const BadgeRef::Bytes safe = badge.toBytes();
    std::ranges::copy(safe, bytes.begin() + kBadgeOffset);
}

// The staging area

StagingArea::StagingArea(std::unique_ptr<Net::Session> session, ICallbacks& callbacks, std::uint64_t ownerValue)
    : m_session(std::move(session)), m_callbacks(callbacks), m_ownerValue(ownerValue) {
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        m_slots[slot].reset(int(slot));
    // This runs inside the constructor, so the owner must be ready for initHostOptions() before it
    // has its StagingArea. A client keeps zeroed options until the host sends some.
    if (m_session && m_session->isHost())
        m_callbacks.initHostOptions(m_options);
}

StagingArea::~StagingArea() = default;

// Id 0 is never the host, even if the session were to report 0 as its host's id.
bool StagingArea::isHostMachine(std::uint32_t playerId) const {
    return m_session && playerId != 0 && playerId == m_session->getHostPlayerId();
}

void StagingArea::update(float elapsedSeconds) {
    if (!m_session)
        return;
    m_keepAliveClock += elapsedSeconds;
    if (m_keepAliveClock >= kKeepAlivePeriod) {
        // Subtracting keeps the remainder: with frames of 0.04 s the clock reaches 0.12, one
        // message goes out and 0.02 stays. A long frame sends just one, and the following updates
        // catch up.
        m_keepAliveClock -= kKeepAlivePeriod;
        const std::vector<std::uint8_t> keepAlive = message(KeepAlive);
        m_session->sendToAll(keepAlive.data(), keepAlive.size(), kUnordered, kNormalPriority);
    }
    // The session and the start are tested before each poll because a start message handled in the
    // loop moves the session away. Events not yet polled stay in it for the game.
    for (Net::SessionEvent event; m_session && !m_started && m_session->poll(event);) {
        switch (event.kind) {
        case Net::SessionEventKind::Received:
            if (isStagingMessage(event.data))
                onMessage(event.playerId, event.data);
            else if (Net::mayQueue(m_later.size(), m_laterBytes, event)) {
                // Counted before the move, after which event.data can no longer be relied on.
                m_laterBytes += event.data.size();
                m_later.push_back(std::move(event));  // of a machine that started before this one heard the start
            }
            break;
        case Net::SessionEventKind::PlayerCreated:
            if (m_session->isHost())
                onJoined(event.playerId);
            else
                onMet(event.playerId);
            break;
        case Net::SessionEventKind::PlayerDestroyed: onDeparted(event.playerId); break;
        case Net::SessionEventKind::HostMigrated:
            // The game is still being set up: whoever hosts it now takes the machines that come to fill its places.
            if (m_session->isHost())
                m_session->setAcceptConnections(true);
            m_callbacks.hostMigrated();
            break;
        default: break;
        }
    }
}

bool StagingArea::isStagingMessage(std::span<const std::uint8_t> payload) {
    // The lowest bit is ignored, so 0x5E and 0x5F both count as staging messages.
    return !payload.empty() && (payload[0] & 0xFE) == kType;
}

void StagingArea::onMessage(std::uint32_t from, std::span<const std::uint8_t> payload) {
    // Messages of a departed machine that are still on their way are dropped, so they cannot
    // change a slot that has been vacated since.
    if (payload.size() < 2 || m_departed.count(from) != 0)
        return;
    const std::span<const std::uint8_t> body = payload.subspan(2);
    switch (payload[1]) {
    case Slot:
        // The length is a minimum; surplus bytes are ignored. The same holds for options and
        // start, and the apply methods rely on these checks for their fixed offsets.
        if (payload.size() >= kSlotMessageBytes) {
            StagingSlot slot;
            std::copy_n(body.begin(), StagingSlot::kBytes, slot.bytes.begin());
            applySlot(slot, from);
        }
        break;
    case Options:
        if (payload.size() >= kOptionsMessageBytes && isHostMachine(from))
            applyOptions(body);
        break;
    case Start:
        if (payload.size() >= kStartMessageBytes && isHostMachine(from))
            applyStart(body);
        break;
    case Chat: {
        // The speaker's slot comes from the sender's session id, not from the message, so no
        // machine can chat as another.
        const int slot = getSlotOfPlayer(from);
        if (slot < 0)
            break;
        std::u16string text;
        // Characters come low byte first and end at a zero pair: 48 00 49 00 00 00 reads as "HI".
        // An odd last byte is ignored.
        for (std::size_t at = 0; at + 1 < body.size() && text.size() < kMostChatCharacters; at += 2) {
            const auto character = char16_t(body[at] | body[at + 1] << 8);
            if (character == 0)
                break;
            text.push_back(character);
        }
        m_callbacks.chatReceived(slot, text);
        break;
    }
    default: break;
    }
}

void StagingArea::applySlot(StagingSlot slot, std::uint32_t from) {
    // Three bits can name slots 6 and 7, which do not exist.
    const int index = slot.bytes[0] & 0x07;
    if (index >= int(kSlots))
        return;
    slot.keepBadgeSafe();
    StagingSlot& stored = m_slots[std::size_t(index)];
    if (from != 0 && !isHostMachine(from)) {
        // A client changes its own slot alone, and cannot give it to another machine.
        if (stored.machine() != from || slot.machine() != from)
            return;
    }
    stored = slot;
    // A slot that is not a player's has no name to look up. The kind is read from the options held
    // now, so options must arrive before the slots that depend on them.
    if (m_options.bytes[std::size_t(index)] != kNetworkSlot) {
        m_callbacks.slotChanged(stored, u"", false, false);
        return;
    }
    // The host knows every machine it gives a slot to; a client may hear of a slot before it meets its machine.
    if (!tellSlotOfMachine(stored) && m_session && m_session->isHost() && stored.machine() != 0)
        m_session->destroyPlayer(stored.machine());
}

bool StagingArea::tellSlotOfMachine(const StagingSlot& slot) {
    const std::uint32_t machine = slot.machine();
    Net::PlayerInfo info;
    if (machine == 0 || !m_session || !m_session->getPlayerInfo(machine, info))
        return false;
    m_callbacks.slotChanged(slot, info.name, machine == m_session->getLocalPlayerId(),
                            machine == m_session->getHostPlayerId());
    return true;
}

// If the machine is met before its slot is heard of, nothing matches here and applySlot() tells
// the owner later.
void StagingArea::onMet(std::uint32_t playerId) {
    for (const StagingSlot& slot : m_slots)
        if (playerId != 0 && slot.machine() == playerId && m_options.bytes[std::size_t(slot.index())] == kNetworkSlot &&
            m_session)
            tellSlotOfMachine(slot);
}

void StagingArea::applyOptions(std::span<const std::uint8_t> body) {
    std::copy_n(body.begin(), StagingOptions::kBytes, m_options.bytes.begin());
    // The token follows the 76 option bytes, low byte first: 34 12 gives 0x1234. The flag is the
    // byte after it.
    m_options.token = std::uint16_t(body[StagingOptions::kBytes] | body[StagingOptions::kBytes + 1] << 8);
    m_options.flag = body[StagingOptions::kBytes + 2];
    m_callbacks.optionsChanged(m_options);
}

// The options go first because applySlot() reads the slot kinds from them.
void StagingArea::applyStart(std::span<const std::uint8_t> body) {
    m_started = true;
    applyOptions(body);
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        StagingSlot record;
        // Records start at byte 79 of the body, 45 bytes each, so slot 2 is at 169.
        std::copy_n(body.begin() + StagingOptions::kBytes + 3 + slot * StagingSlot::kBytes, StagingSlot::kBytes,
                    record.bytes.begin());
        // Sender 0 passes the ownership check, which would refuse records of other machines'
        // slots.
        applySlot(record, 0);
    }
    // The kept messages must return to the session before it is handed over, or the game would
    // never see them.
    m_session->putBack(std::move(m_later));
    m_later.clear();
    m_laterBytes = 0;
    Net::holdGameSession(std::move(m_session));
    m_callbacks.gameStarting();
}

void StagingArea::onJoined(std::uint32_t playerId) {
    StagingSlot slot;
    slot.reset(0);
    // With no free slot, or an index outside the six, the machine is dropped again.
    if (!m_callbacks.assignSlot(slot) || slot.index() >= int(kSlots)) {
        m_session->destroyPlayer(playerId);
        return;
    }
    // The kind must be set before applySlot(), which would otherwise report the slot without a
    // player name.
    m_options.bytes[std::size_t(slot.index())] = kNetworkSlot;
    slot.setMachine(playerId);
    m_callbacks.optionsChanged(m_options);
    sendOptions(0);
    applySlot(slot, 0);
    // The newcomer has heard of no slot yet, so it gets all six; the local player already shares
    // these records.
    if (m_session && playerId != m_session->getLocalPlayerId())
        for (const StagingSlot& each : m_slots)
            sendSlot(each, playerId);
}

void StagingArea::onDeparted(std::uint32_t playerId) {
    for (StagingSlot& slot : m_slots) {
        if (playerId != 0 && slot.machine() == playerId) {
            // The owner is told before the record is cleared, so it can still read who held the
            // slot.
            m_callbacks.slotVacated(slot.index());
            slot.reset(slot.index());
        }
    }
    m_departed.insert(playerId);
}

void StagingArea::sendOptions(std::uint32_t to) {
    std::vector<std::uint8_t> bytes = message(Options);
    bytes.insert(bytes.end(), m_options.bytes.begin(), m_options.bytes.end());
    bytes.insert(bytes.end(), {std::uint8_t(m_options.token), std::uint8_t(m_options.token >> 8), m_options.flag});
    to == 0 ? m_session->sendToAll(bytes.data(), bytes.size(), kOrdered, kNormalPriority)
            : m_session->sendTo(to, bytes.data(), bytes.size(), kOrdered, kNormalPriority);
}

void StagingArea::sendSlot(const StagingSlot& slot, std::uint32_t to) {
    std::vector<std::uint8_t> bytes = message(Slot);
    bytes.insert(bytes.end(), slot.bytes.begin(), slot.bytes.end());
    to == 0 ? m_session->sendToAll(bytes.data(), bytes.size(), kOrdered, kNormalPriority)
            : m_session->sendTo(to, bytes.data(), bytes.size(), kOrdered, kNormalPriority);
}

void StagingArea::startGame() {
    if (!m_session || !m_session->isHost() || m_started)
        return;
    // Newcomers are shut out before the slots are packed, since a machine that joined later would
    // not be in the message.
    m_session->setAnswerEnumeration(false);
    m_session->setAcceptConnections(false);
    const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
    std::minstd_rand draw(static_cast<std::uint32_t>(clock));
    // The low 16 bits of the draw travel in the start message, so all machines get the same token;
    // StagingSettings::apply() makes it the random seed.
    m_options.token = static_cast<std::uint16_t>(draw());

    std::vector<std::uint8_t> bytes = message(Start);
    bytes.insert(bytes.end(), m_options.bytes.begin(), m_options.bytes.end());
    bytes.insert(bytes.end(), {std::uint8_t(m_options.token), std::uint8_t(m_options.token >> 8), m_options.flag});
    for (const StagingSlot& slot : m_slots)
        bytes.insert(bytes.end(), slot.bytes.begin(), slot.bytes.end());
    // Sending must come before applyStart(), which gives the session away.
    m_session->sendToAll(bytes.data(), bytes.size(), kOrdered, kNormalPriority);
    applyStart(std::span(bytes).subspan(2));
}

void StagingArea::setOptions(const StagingOptions& options) {
    if (!m_session || !m_session->isHost())
        return;
    // A player's slot that becomes another kind, say from 1 to 2, loses its machine unless that is
    // the local one. The loop needs the old kinds, so m_options is replaced after it.
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        if (m_options.bytes[slot] == kNetworkSlot && options.bytes[slot] != kNetworkSlot &&
            m_slots[slot].machine() != m_session->getLocalPlayerId() && m_slots[slot].machine() != 0)
            m_session->destroyPlayer(m_slots[slot].machine());
    m_options = options;
    sendOptions(0);
}

// Unlike applySlot(), this does not call slotChanged(): the caller already knows of its own
// change. Receivers still refuse a client's record for a slot it does not hold.
void StagingArea::setSlot(const StagingSlot& slot) {
    if (!m_session || slot.index() >= int(kSlots))
        return;
    StagingSlot safe = slot;
    safe.keepBadgeSafe();
    m_slots[std::size_t(safe.index())] = safe;
    sendSlot(safe, 0);
}

void StagingArea::sendChat(const std::u16string& text, std::uint32_t playerId) {
    if (!m_session)
        return;
    std::vector<std::uint8_t> bytes = message(Chat);
    for (const char16_t character : text.substr(0, kMostChatCharacters))
        bytes.insert(bytes.end(), {std::uint8_t(character), std::uint8_t(character >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    playerId == 0 ? m_session->sendToAll(bytes.data(), bytes.size(), kOrdered, kNormalPriority)
                  : m_session->sendTo(playerId, bytes.data(), bytes.size(), kOrdered, kNormalPriority);
    // The sender's own line is reported here, uncut. The slot is -1 when the local machine holds
    // none, so the owner must allow for that.
    m_callbacks.chatReceived(getSlotOfPlayer(m_session->getLocalPlayerId()), text);
}

void StagingArea::kickPlayer(std::uint32_t playerId) {
    if (m_session)
        m_session->destroyPlayer(playerId);
}

int StagingArea::getSlotOfPlayer(std::uint32_t playerId) const {
    // Empty slots carry machine 0, so without this test id 0 would match the first of them.
    if (playerId == 0)
        return -1;
    for (const StagingSlot& slot : m_slots)
        if (slot.machine() == playerId)
            return slot.index();
    return -1;
}

std::uint32_t StagingArea::getPlayerCount() const {
    return m_session ? m_session->getPlayerCount() : 0;
}

std::uint32_t StagingArea::getSlotPing(int slot) const {
    if (!m_session || slot < 0 || slot >= int(kSlots))
        return kNoPing;
    const std::uint32_t machine = m_slots[std::size_t(slot)].machine();
    if (machine == m_session->getLocalPlayerId())
        return 0;
    std::uint32_t roundTrip = 0;
    // 9999 also stands for a machine whose connection the session cannot describe.
    return m_session->getConnectionInfo(machine, roundTrip) ? roundTrip : kNoPing;
}
