#pragma once

#include <cstdint>
#include <deque>

class SquadronList;

/// What an alliance order asks for. Sent by value.
enum class AllianceOrderKind : std::int32_t {
    Form = 0,   ///< Offer, or accept.
    Break = 1,  ///< Or refuse.
    ShareVision = 2,
    StopSharingVision = 3,
    Give = 4,
};

/// News for the local player's diplomacy screen.
struct AllianceNotice {
    enum class Kind : std::int32_t { Offered = 0, Formed = 2, Refused = 3, Broken = 4 };

    Kind kind = Kind::Offered;
    int from = 0;
    int to = 0;
    std::int32_t frame = 0;
};

/// The one place that tests and changes alliances, which are kept as bits in the players. Two players are allied when
/// each has the other's bit; a bit on one side only is an offer. The neutral player takes no part.
///
/// The instance holds only what concerns the player at this machine, and none of it is saved.
class AllianceManager {
public:
    static AllianceManager& instance();
    /// Called when the universe ends.
    static void destroy();

    /// A player is its own ally.
    static bool areAllied(int a, int b);
    static bool isAlliedWithLocal(int player);
    static bool isSharingVision(int a, int b);
    static void setSharedVision(int a, int b, bool on);

    // The local player's requests. They send orders, and change nothing until those run.

    static void requestAlliance(int player);
    /// Breaks the alliance, or turns the offer down.
    static void requestBreak(int player);
    /// Returns the whole units offered, which are at most what the local player has.
    static int requestResourceTransfer(int player, int amount);
    static void requestSquadronTransfer(int player, const SquadronList& squadrons);

    // What every machine does alike. Amounts are whole units.

    void executeAllianceOrder(AllianceOrderKind kind, int from, int to, int amount = 0,
                              const SquadronList* squadrons = nullptr);
    void formAlliance(int a, int b);
    void breakAlliance(int a, int b);
    /// Returns what was given.
    static int transferResources(int from, int to, int amount);
    /// Squadrons for which the receiver has no room under its unit caps stay.
    static void transferSquadrons(int from, int to, const SquadronList& squadrons);

    // The diplomacy screen

    /// A blocked player's offers are turned down unseen.
    bool isBlocked(int player) const;
    void setBlocked(int player, bool on);
    bool hasNotices() const { return !m_notices.empty(); }
    /// Takes the oldest; there must be one.
    AllianceNotice popNotice();

private:
    void queueNotice(AllianceNotice::Kind kind, int from, int to);

    std::deque<AllianceNotice> m_notices;
    std::uint16_t m_blocked = 0;  // a PlayerMask
};
