#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GameSettings;
class MD5Digest;
struct GamePlayerInfo;
struct LevelDescription;
struct GameSetupOption;

/// What a game will be, as the set-up screen shows it: the level, six slots and the choices of the options that the
/// game rules declare. The screen draws it and changes it; so may a network session. Every change names its source,
/// and each listener hears every change with that source, so that a session can send on what the player changed and
/// the screen can redraw what the session changed. The model checks every value it is given: a change that names a
/// slot, race, team, colour, badge, level or choice that does not exist is refused and changes nothing. No two fleets
/// wear one colour: a player's choice of a colour that another fleet wears is refused, and a place that comes to hold
/// a fleet in a colour that another wears is given the first one that none wears.
class GameSetupModel {
public:
    static constexpr int kSlots = 6;
    enum class SlotKind : std::uint8_t { Open, Closed, Human, Computer };
    enum class Source : std::uint8_t { Local, Session };

    struct Slot {
        SlotKind kind = SlotKind::Closed;
        std::u16string name;
        int race = 1;       ///< the place in the race file
        int team = 0;       ///< 0 to kSlots - 1
        int colour = 0;     ///< in fleetColours()
        int badge = 0;      ///< in the badges offered
        int cpuLevel = 1;   ///< for a computer player
        int machineId = 0;  ///< 0 without a session
        bool operator==(const Slot&) const = default;
    };

    struct FleetColour {
        std::u16string name;
        std::array<std::uint8_t, 3> base{};
        std::array<std::uint8_t, 3> stripe{};
    };
    static std::span<const FleetColour> fleetColours();
    /// The badges a player may wear: those that data:badges/ holds, then, once offered, the game's built-in ones.
    struct Badge {
        std::string_view name;  ///< as the set-up shows it
        std::string_view path;
    };
    static std::span<const Badge> badges();
    /// Adds the built-in badges to those offered, or takes them away again.
    static void offerBuiltInBadges(bool offered);

    using Listener = std::function<void(Source)>;
    /// The number takes the listener out again, which whoever outlives the model must do.
    std::uint32_t addListener(Listener listener);
    void removeListener(std::uint32_t id);

    /// The levels of the selected rules in their sorted order, the first level chosen, the host (the profile's
    /// player, `hostName`) in the first slot and a computer player in the second; the rules' default choices.
    void reset(std::u16string_view hostName);

    /// The levels and the options' default choices of the rules selected now, the slots kept (a session's host may
    /// play other rules than this machine chose).
    void reloadRules(Source source);
    /// Between machines the level, the options and the kinds of the slots are the host's: a client locks them, and
    /// then refuses its player's own changes of them (source Local) while the session's still pass. A client that
    /// becomes the host unlocks them; the listeners hear that as a change of the session's.
    void lockSharedSettings(bool locked);
    bool sharedSettingsLocked() const { return m_sharedLocked; }

    std::span<const LevelDescription* const> levels() const { return m_levels; }
    const LevelDescription* level() const;
    int levelIndex() const { return m_level; }
    bool selectLevel(int index, Source source);
    /// By the level's file name without its ending, as the data spells it.
    bool selectLevelByName(std::string_view name, Source source);
    /// False when the level of that digest is not offered.
    bool selectLevelById(const MD5Digest& digest, Source source);
    /// Slots beyond the level's number of players cannot be used.
    int usableSlots() const;

    const Slot& slot(int index) const { return m_slots.at(static_cast<std::size_t>(index)); }
    bool setSlotKind(int index, SlotKind kind, Source source);
    /// Open, closed, computer and back; the host's own slot stays human.
    bool cycleSlotKind(int index, Source source);
    bool setRace(int index, int race, Source source);
    bool setTeam(int index, int team, Source source);
    /// Refused when another fleet wears the colour.
    bool setColour(int index, int colour, Source source);
    /// The next colour after the slot's own that no other fleet wears.
    bool cycleColour(int index, Source source);
    /// Whether a fleet of another slot wears the colour.
    bool colourWornByOther(int index, int colour) const;
    bool setBadge(int index, int badge, Source source);
    /// A slot's race, team, computer level, colours and badge as another machine describes them. Refused, changing
    /// nothing, when it names a race that players may not choose or a colour or badge that the game does not offer.
    /// The host keeps the slot's colour when another fleet wears the one described (its record goes back to the
    /// player as it keeps it); elsewhere the host's word is taken as it comes.
    bool setLooks(int index, const GamePlayerInfo& player, Source source);
    /// The same values of a slot, for a machine to describe it to others.
    static void describe(const Slot& slot, GamePlayerInfo& player);
    /// Whole records, as a session hands them over; each is checked as the single setters check.
    bool setSlot(int index, const Slot& record, Source source);

    /// The options that the selected rules declare, in the order in which the settings keep them.
    std::span<const GameSetupOption> options() const;
    int optionChoice(int option) const;
    bool setOptionChoice(int option, int choice, Source source);
    bool cycleOption(int option, Source source);

    /// A game can start with a level, a human player and at least one other player.
    bool canStart() const;
    /// Writes everything into the settings: the level and its number of players, the slots (open ones as missing
    /// players), the colours and badges, and the choices.
    void applyTo(GameSettings& settings) const;

private:
    bool refusedShared(Source source) const { return m_sharedLocked && source == Source::Local; }
    bool validSlot(int index) const { return index >= 0 && index < usableSlots(); }
    void changed(Source source);
    void defaultChoices();
    void fitSlotsToLevel();
    /// A fleet in a colour that another wears takes the first one that none wears; the host's word stands elsewhere.
    void giveOwnColour(int index);
    std::u16string computerName(int index) const;

    std::vector<const LevelDescription*> m_levels;
    int m_level = -1;
    std::array<Slot, kSlots> m_slots{};
    std::vector<int> m_choices;
    std::vector<std::pair<std::uint32_t, Listener>> m_listeners;
    std::uint32_t m_lastListener = 0;
    bool m_sharedLocked = false;
};
