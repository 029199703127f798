#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class Player;

/// Up to SquadronSpotted, events come from the simulation; up to PlayerNameChanged, from the interface of this machine
/// alone; from EffectsFirst on, from the simulation to the presentation (ViewEvents.h).
/// Each listener names the kinds it is told of (GameEventSys::Interest): a new kind goes into the interests of the
/// listeners that handle it.
enum class GameEventKind : std::int32_t {
    BuildUnitStart = 1,
    BuildUnitComplete = 2,
    BuildSubSystemComplete = 3,
    BuildUnitCancel = 4,
    BuildUnitUnitCaps = 5,
    BuildAvailable = 6,
    Research = 7,
    PlayerKilled = 8,
    ShipRemoved = 9,
    AddSquadronToPlayer = 10,
    RemoveSquadronFromPlayer = 11,
    AddShipToSquadron = 12,
    ShipCaptured = 13,
    ShipCaptureFailed = 14,
    ShipRepairs = 15,
    ResourceCollection = 16,
    PlayerAlliance = 17,
    ShipDocked = 18,
    ShipLaunched = 19,
    CloakingStatusChange = 20,
    CommandGiven = 21,
    CommandCouldNotBeIssued = 22,
    TacticsSet = 23,
    StrikeGroupFormed = 26,
    Combat = 27,
    DefenseFieldStatusChange = 28,
    CommandCancelled = 29,
    HyperspaceStatus = 30,
    SpecialSpeech = 31,
    SubSystemEvent = 32,
    CloudEvent = 34,
    CommandCompelete = 35,
    SquadronSpotted = 36,
    HotkeyGroupSelected = 37,
    ShipsSelected = 38,
    SubSystemSelected = 39,
    BattleStatus = 40,
    Objectives = 41,
    RenderModel = 42,
    BuildingUnit = 43,
    PlayerNameChanged = 44,

    // From here on, news that the simulation gives the presentation alone: what to show and to play. No simulation
    // listener reads them, and raising one changes nothing in the game. Their structs are in ViewEvents.h.

    // Shots, hits and effects
    EffectsFirst = 100,
    ShotFired = EffectsFirst,
    ShotLaunched = 101,
    BeamShown = 102,
    ShotEffectEnded = 103,
    BeamLength = 104,
    BurstRadius = 105,
    ShotStruck = 106,
    BeamPassedThrough = 107,
    EffectAt = 108,
    StretchedEffect = 109,
    EngineTrails = 110,
    BattleScar = 111,
    HyperspaceWindow = 113,

    // Animation of the objects' models
    AnimationFirst = 140,
    ModelAnimationStarted = AnimationFirst,
    ModelAnimationStopped = 141,
    MadStateMoment = 142,

    // Sound
    SoundFirst = 160,
    EngineSounds = SoundFirst,
    TurretTurning = 161,
    TurretStill = 162,
    SoundPaused = 163,
    SpeechSubtitlePath = 164,
    DefaultMusic = 165,
    MusicPlayed = 166,
    SpeechActorMuted = 167,
    IntelEvent = 168,
    SpeechEnabled = 169,
    MissileLaunched = 170,

    // Camera
    CameraFirst = 180,
    ShipWentInside = CameraFirst,
    GameRestored = 181,

    // Objects that appear, change or leave the view
    ObjectsFirst = 200,
    SobLeftView = ObjectsFirst,
    SobModelBound = 201,
    SobDeleted = 202,
    EnginesStepped = 203,
    SobPlaced = 204,
    SobPoseTaken = 205,
    ShipLeftInterface = 206,
    ShipJoinsGroupsOf = 207,
    SquadronJumped = 208,

    // The view's clock
    ClockFirst = 220,
    StepTaken = ClockFirst,
    GameSpeed = 221,
};

/// Carries news of the game from where it happens to whoever listens: the computer players, the statistics, sound and
/// the interface. The events themselves are in GameEvents.h.
class GameEventSys {
public:
    /// Lives on the raiser's stack, for the dispatch only.
    struct Event {
        Player* player;  ///< Whom it concerns; may be null.
        GameEventKind kind;

        /// Null for an event of another class: `if (const auto* combat = event.as<GameEvent_Combat>())`.
        template <class T>
        const T* as() const {
            return kind == T::kKind ? static_cast<const T*>(this) : nullptr;
        }

        /// Whether every machine sees it. A listener that feeds the simulation must ignore all others.
        bool isDeterministic() const;

        /// The localised line for the events screen, for the few events that have one.
        std::optional<std::u16string> getText() const;
    };

    class Listener {
    public:
        virtual void onEvent(const Event& event) = 0;

    protected:
        ~Listener() = default;
    };

    /// The kinds of event that a listener is told of. Most listeners care for a few kinds; telling them only those
    /// keeps the events that every ship raises every step cheap.
    class Interest {
    public:
        static constexpr std::size_t kKindCount = 256;

        static Interest all();
        static Interest of(std::initializer_list<GameEventKind> kinds);
        /// The kinds from first to last, both included.
        static Interest range(GameEventKind first, GameEventKind last);

        Interest operator|(const Interest& other) const;
        bool has(GameEventKind kind) const;

    private:
        std::bitset<kKindCount> m_kinds;
    };

    /// Null outside a game.
    static GameEventSys* instance();
    static bool startup();
    static bool shutdown();

    /// Listeners are borrowed. They may be added and removed from inside onEvent(); one added during a dispatch is
    /// first told of the next event.
    void addListener(Listener* listener, const Interest& interest = Interest::all());
    void removeListener(Listener* listener);
    bool hasListener(const Listener* listener) const;

    /// Tells every listener of the event's kind at once, in the order in which they were added.
    void sendEvent(const Event& event);

private:
    static std::size_t slotOf(GameEventKind kind);

    std::vector<Listener*> m_listeners;
    // For each kind, its listeners in the order added; one removed during a dispatch leaves a null until that ends.
    std::array<std::vector<Listener*>, Interest::kKindCount> m_byKind;
    int m_dispatchDepth = 0;
    bool m_sweepPending = false;
};

/// Sends the event, unless no game is running: `raiseGameEvent(GameEvent_PlayerKilled{nullptr, this})`.
void raiseGameEvent(const GameEventSys::Event& event);
