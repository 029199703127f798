#pragma once

#include "Math/Vector.h"
#include "Sim/GameEventSys.h"
#include "Sim/RandomStream.h"

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Gives the fleet its voice and the game's events their sound: the local player's ships speak when they come under
/// fire, finish a task or are lost, and docking, harvesting, hyperspace, missiles and mines setting off and ships
/// breaking up are heard where they happen. It exists during a game and listens to the game-event bus.
///
/// What is said comes from "data:sound/speech/chatter.lua", which sets the table `chatter`: for each line kind the
/// chance that an event speaks it, the seconds before that kind may speak again, and the names of its lines, one of
/// which is picked at random. Lines are files of the fleet's folder, "speech/allships/fleet/".
///
///     chatter = { UnderAttack = { chance = 0.7, interval = 20, lines = { "underattack_1", "underattack_2" } } }
class SoundEventHandler final : public GameEventSys::Listener {
public:
    /// The chatter frequency at which every line keeps the probability that its data gives it.
    static constexpr int kNormalChatterFrequency = 256;
    /// The folder under "speech/allships/" that the fleet speaks from.
    static constexpr std::string_view kFleetFolder = "fleet";
    /// No line of chatter follows another sooner than this, in seconds.
    static constexpr float kChatterGap = 2.5f;

    struct Chatter {
        float chance = 1.0f;
        float interval = 10.0f;
        std::vector<std::string> lines;
    };

    SoundEventHandler();
    ~SoundEventHandler();
    SoundEventHandler(const SoundEventHandler&) = delete;
    SoundEventHandler& operator=(const SoundEventHandler&) = delete;

    static bool startup();
    static bool shutdown();
    /// Null outside a game.
    static SoundEventHandler* instance();

    void setChatterFrequency(int frequency) { m_chatterFrequency = frequency; }

    /// Reads the chatter table from its text; false, with a trace, when it holds none.
    bool loadChatter(std::string_view name, std::string_view text);
    const std::map<std::string, Chatter, std::less<>>& chatter() const { return m_chatter; }

    void onEvent(const GameEventSys::Event& event) override;

    /// Speaks a line of that kind, if its chance, its interval and the gap since the last line allow: the name of
    /// the line, or empty when nothing was said. `now` is in seconds of any clock that only goes forwards.
    std::string speak(std::string_view kind, double now);

private:
    void chatterFor(const GameEventSys::Event& event);
    void effectsFor(const GameEventSys::Event& event);
    double now() const;

    std::map<std::string, Chatter, std::less<>> m_chatter;
    std::map<std::string, double, std::less<>> m_lastSpoken;  // by kind
    double m_lastLine = -1.0e9;
    // Its own random numbers: drawing from the game's would change the simulation.
    RandomStream m_random;
    int m_chatterFrequency = kNormalChatterFrequency;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    bool m_listening = false;
};
