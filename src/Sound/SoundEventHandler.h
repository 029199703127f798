#pragma once

/// Gives the fleet its voice: turns game events into spoken acknowledgements and battle chatter. It exists during a
/// game.
class SoundEventHandler {
public:
    /// The chatter frequency at which every line keeps the probability that its data gives it.
    static constexpr int kNormalChatterFrequency = 256;

    static bool startup();
    static bool shutdown();
    /// Null outside a game.
    static SoundEventHandler* instance();

    int getChatterFrequency() const { return m_chatterFrequency; }
    void setChatterFrequency(int frequency) { m_chatterFrequency = frequency; }

private:
    int m_chatterFrequency = kNormalChatterFrequency;
};
