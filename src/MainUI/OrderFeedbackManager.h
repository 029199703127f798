#pragma once

#include "Math/Vector.h"
#include "Squadron/SquadronList.h"

#include <array>
#include <memory>
#include <vector>

class Camera;
class Scriptory;
class Selection;
struct CommandSummary;

/// How the feedback of one kind of command looks.
struct OrderFeedbackConfig {
    bool showFeedback = true;
    float pulseSize = 0.0f;   // of the line's length
    float pulseHertz = 0.0f;  // pulses a second
    vector4 pulseColour{0, 0, 0, 0};
    vector4 headColour{0, 0, 0, 0};
    vector4 tailColour{0, 0, 0, 0};
};

/// What a squadron's feedback line is made of.
struct FeedbackPath {
    struct Segment {
        vector3 from;
        vector3 to;
        bool continued = false;  ///< after the first of its run: it leaves a ring at its start free too
    };
    std::vector<Segment> segments;  ///< a run for each formation
    std::vector<vector3> minePoints;
};

/// The lines that confirm an order: they grow from the ordered squadrons to where they go, stay for the player's
/// delay, and fade.
class OrderFeedbackManager {
public:
    static constexpr unsigned kMinDelay = 0;
    static constexpr unsigned kMaxDelay = 100;
    static constexpr int kKindCount = 22;

    struct Entry {
        SquadronList squadrons;
        float creationTime = 0.0f;
    };

    OrderFeedbackManager();
    ~OrderFeedbackManager();

    /// The manager of the running game; null outside a game.
    static OrderFeedbackManager* instance();
    static bool startModule();
    static bool stopModule();

    /// Reads the times and the kinds' looks from an open file; a missing key keeps its value.
    void readConfig(Scriptory& lua);
    /// The squadrons of the ships were just ordered: they leave older entries.
    void add(const Selection& ships);
    void add(const Selection& ships, float time);
    /// Draws the lines, and forgets those whose fade has ended.
    void render(const Camera& camera, float time);
    void setDelay(unsigned delay);
    unsigned getDelay() const { return m_delay; }
    static unsigned getMinDelay() { return kMinDelay; }
    static unsigned getMaxDelay() { return kMaxDelay; }
    /// The seconds a line stays: 1 for a delay of 0, for ever at the most.
    float effectiveDelay() const;
    /// Whether the marks are shown.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    const OrderFeedbackConfig& getConfig(int commandType) const;
    float getFadeTime() const { return m_fadeTime; }
    const std::vector<std::unique_ptr<Entry>>& entries() const { return m_entries; }
    /// Drops the entries without squadrons, and those whose fade has ended at that time unless one of their
    /// squadrons' orders has been sent and not run yet.
    void prune(float time);
    /// The alpha of an entry's line at an age: 1 until the delay, then fading.
    /// Whether the tactical overlay's settings keep the squadron's line on.
    static bool isHeldOn(const Squadron& squadron);
    float alphaAt(float age) const;
    /// The segments and points that show where the summary's squadron is going; empty when it shows nothing: the
    /// kind shows no feedback, a strike group leads the squadron, it is there already, or it is latched with no
    /// order on its way.
    FeedbackPath pathOf(const CommandSummary& summary) const;

private:
    void drawSummary(const Camera& camera, const CommandSummary& summary, float alpha, float grow, float time) const;
    void drawSegment(const Camera& camera, const FeedbackPath::Segment& segment, float baseRadius,
                     const OrderFeedbackConfig& config, float alpha, float grow, float time) const;

    std::vector<std::unique_ptr<Entry>> m_entries;
    unsigned m_delay = 10;
    bool m_enabled = true;
    float m_fadeTime = 3.0f;
    float m_pingLifetime = 0.4f;
    std::array<OrderFeedbackConfig, kKindCount> m_configs{};
};
