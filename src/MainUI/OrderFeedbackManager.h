#pragma once

/// The marks that confirm an order.
class OrderFeedbackManager {
public:
    // PENDING(MainUI): all but these entry points
    static constexpr unsigned kMinDelay = 0;
    static constexpr unsigned kMaxDelay = 100;
    static OrderFeedbackManager* instance() { return nullptr; }
    void setDelay(unsigned delay) {}
    /// Whether the marks are shown.
    void setEnabled(bool enabled) {}
};
