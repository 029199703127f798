#pragma once

#include "UI/InterfaceElement.h"

namespace UI {

/// Shows a value between a minimum and a maximum as a filled part from the left: a graphic revealed as the value
/// grows, or a plain colour. The fraction is progress / (max - min), not offset by min; an empty range gives 0.
class ProgressBar : public InterfaceElement {
public:
    using Listeners = ListenerList<ProgressBar*, std::int32_t /*progress*/>;

    explicit ProgressBar(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// readLayout, then "min", "max", "progress", "stepSize", "progressColor", "ProgressGraphic".
    explicit ProgressBar(Scriptory& layout);
    /// Listeners included.
    ProgressBar(const ProgressBar& other);
    ~ProgressBar() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    /// The element, then the fill, then children and lines clipped to the bar (no margins).
    void draw(UIPoint origin, const UIBox& clip) override;

    /// Clamped into [min, max]; every listener hears it, also when unchanged.
    void setProgress(std::int32_t progress);
    std::int32_t progress() const { return m_progress; }
    void setFraction(float fraction);
    float getFraction() const;
    Listeners& progressListeners() { return m_progressListeners; }

    std::int32_t m_min = 0;
    std::int32_t m_max = 100;
    std::int32_t m_stepSize = 1;  ///< kept and copied
    std::shared_ptr<Graphic> m_progressGraphic;
    UIBox m_fillBox;  ///< the filled part at the last draw
    UIColor m_progressColor;

private:
    std::int32_t m_progress = 0;
    Listeners m_progressListeners;
};

}  // namespace UI
