#pragma once

class Task;

/// Keeps the buffer of frames whose orders every peer has delivered at a useful depth, by stretching or shortening the
/// period of the running game's task: with fewer frames in hand than the target depth the game slows down a little,
/// with more it speeds up a little, and the target itself rises when the buffer runs dry and falls when it stays
/// comfortably full. The period stays between 0.8 and 1.333 times the nominal one.
///
/// A peer-to-peer network owns one and feeds it once per tick while the game is not paused. Everything is single
/// precision, as on every machine; what it changes is only how fast this machine runs, never what it computes.
class FramePacer {
public:
    static constexpr int kStartDepth = 3;
    static constexpr int kLeastDepth = 2;
    static constexpr int kMostDepth = 15;

    /// `nominalPeriod`: seconds of one step at the set rate. The task only lends its period.
    FramePacer(Task& gameTask, float nominalPeriod);

    /// One sample: the smallest number of consecutive frames, over all peers, whose orders are ready.
    void update(int bufferedFrames);

    int targetDepth() const { return m_targetDepth; }
    float lowerLimit() const { return m_lowerLimit; }
    float upperLimit() const { return m_upperLimit; }

private:
    static constexpr int kSamplesPerVerdict = 100;
    static constexpr int kSamplesBeforeRaising = 5;
    static constexpr int kNoSmallest = 2147483647;

    void adaptDepth(int sample);
    void resetStatistics();
    float wantedPeriod(int sample, float period) const;

    Task& m_task;
    float m_nominalPeriod = 0.0f;
    float m_lowerLimit = 0.0f;
    float m_upperLimit = 0.0f;
    int m_targetDepth = kStartDepth;
    int m_sampleCount = 0;
    int m_smallestSample = kNoSmallest;
    int m_largestSample = 0;
};
