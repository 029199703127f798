#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Net {
class Session;
struct SessionEvent;
}  // namespace Net

/// The game options as the machines of a staging area share them. What the bytes mean beyond the kinds of the six
/// slots belongs to the game setup (StagingSettings.h).
struct StagingOptions {
    static constexpr std::size_t kBytes = 76;
    std::array<std::uint8_t, kBytes> bytes{};
    std::uint16_t token = 0;  // drawn by the host when it starts the game
    std::uint8_t flag = 0;

    bool operator==(const StagingOptions&) const = default;
};

/// One player slot as the machines of a staging area share it: the slot's index in the low three bits of its first
/// word, the badge at bytes 8 to 40 and the machine's session id at 41 to 44; the rest belongs to the game setup.
struct StagingSlot {
    static constexpr std::size_t kBytes = 45;
    static constexpr std::size_t kBadgeOffset = 8;
    static constexpr std::size_t kMachineOffset = 41;
    std::array<std::uint8_t, kBytes> bytes{};

    int index() const { return bytes[0] & 0x07; }
    std::uint32_t machine() const;
    void setMachine(std::uint32_t id);
    /// Empty, with its index and the stock badge.
    void reset(int index);
    /// Whatever a peer wrote there, a known folder and a plain image name, or the stock badge.
    void keepBadgeSafe();

    bool operator==(const StagingSlot&) const = default;
};

/// The meeting of the machines of a multiplayer game before it starts: the host hands the six slots to the machines
/// that join, every change of the options or of a slot goes to all, players chat, and the host starts the game, which
/// hands the session to the game settings. It only carries the bytes; its owner, the game setup, says what they mean.
///
/// Messages of type 0x5E, with a subtype: 0 keep-alive, 1 slot, 2 options, 3 start, 4 chat. What a peer may do is
/// checked: options and the start come from the host alone, a client changes only its own slot and never the machine
/// that holds it, and a chat line comes only from a machine that holds a slot.
class StagingArea {
public:
    static constexpr std::uint8_t kType = 0x5E;
    static constexpr std::size_t kSlots = 6;
    static constexpr std::uint8_t kNetworkSlot = 1;  // the kind, in the first six option bytes, of a player's slot
    static constexpr std::size_t kSlotMessageBytes = 2 + StagingSlot::kBytes;
    static constexpr std::size_t kOptionsMessageBytes = 2 + StagingOptions::kBytes + 3;
    static constexpr std::size_t kStartMessageBytes = kOptionsMessageBytes + kSlots * StagingSlot::kBytes;
    static constexpr std::size_t kMostChatCharacters = 1024;
    static constexpr float kKeepAlivePeriod = 0.1f;

    enum Subtype : std::uint8_t { KeepAlive = 0, Slot = 1, Options = 2, Start = 3, Chat = 4 };

    class ICallbacks {
    public:
        virtual ~ICallbacks() = default;
        virtual void initHostOptions(StagingOptions& options) = 0;
        /// On the host, for a machine that joins: write a free slot's index into the record, or say there is none.
        virtual bool assignSlot(StagingSlot& slot) = 0;
        virtual void slotVacated(int slot) = 0;
        virtual void slotChanged(const StagingSlot& slot, const std::u16string& playerName, bool isLocal,
                                 bool isHost) = 0;
        virtual void optionsChanged(const StagingOptions& options) = 0;
        /// The start has been applied; the session now belongs to the game settings.
        virtual void gameStarting() = 0;
        virtual void chatReceived(int slot, const std::u16string& text) = 0;
        virtual void hostMigrated() = 0;
    };

    StagingArea(std::unique_ptr<Net::Session> session, ICallbacks& callbacks, std::uint64_t ownerValue);
    ~StagingArea();

    void update(float elapsedSeconds);
    /// Host only.
    void startGame();
    /// Host only; a client's call does nothing.
    void setOptions(const StagingOptions& options);
    void setSlot(const StagingSlot& slot);
    /// To one player, or to all for 0.
    void sendChat(const std::u16string& text, std::uint32_t playerId);
    void kickPlayer(std::uint32_t playerId);

    int getSlotOfPlayer(std::uint32_t playerId) const;
    std::uint32_t getPlayerCount() const;
    std::uint32_t getSlotPing(int slot) const;
    static void resetSlot(StagingSlot& slot, int index) { slot.reset(index); }

    const StagingOptions& getOptions() const { return m_options; }
    const StagingSlot& getSlot(int index) const { return m_slots[std::size_t(index)]; }
    bool hasStarted() const { return m_started; }
    /// Null once the game has it.
    Net::Session* session() const { return m_session.get(); }

private:
    static bool isStagingMessage(std::span<const std::uint8_t> payload);
    void onMessage(std::uint32_t from, std::span<const std::uint8_t> payload);
    void onJoined(std::uint32_t playerId);
    void onDeparted(std::uint32_t playerId);
    /// A client meets another machine: the slot it holds, heard of before, now has a name.
    void onMet(std::uint32_t playerId);
    /// Tells the owner of a person's slot with its player's name; false while its machine is not known here.
    bool tellSlotOfMachine(const StagingSlot& slot);
    /// `from` 0: the host's own record, or one of the start.
    void applySlot(StagingSlot slot, std::uint32_t from);
    void applyOptions(std::span<const std::uint8_t> body);
    void applyStart(std::span<const std::uint8_t> body);
    bool isHostMachine(std::uint32_t playerId) const;
    void sendOptions(std::uint32_t to);
    void sendSlot(const StagingSlot& slot, std::uint32_t to);

    std::unique_ptr<Net::Session> m_session;
    ICallbacks& m_callbacks;
    StagingOptions m_options;
    std::array<StagingSlot, kSlots> m_slots{};
    float m_keepAliveClock = 0.0f;
    std::set<std::uint32_t> m_departed;
    bool m_started = false;
    /// What others send before this machine hears the start and that is not the staging's own (their content and
    /// their first frames) stays for the game, in its order, within the session's bounds in number and in bytes.
    std::vector<Net::SessionEvent> m_later;
    std::size_t m_laterBytes = 0;  // of their data
    std::uint64_t m_ownerValue = 0;
};
