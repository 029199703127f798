#include "UI/Widgets/ProgressBar.h"

#include "UI/Widgets/Graphic.h"

namespace UI {

// PENDING(UI): reading the bar's keys, drawing the fill, and the fraction of an empty range
ProgressBar::ProgressBar(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
ProgressBar::ProgressBar(Scriptory& layout) {}
ProgressBar::ProgressBar(const ProgressBar& other) : InterfaceElement(other) {}
ProgressBar::~ProgressBar() = default;
std::unique_ptr<InterfaceElement> ProgressBar::clone() const {
    return std::make_unique<ProgressBar>(*this);
}
void ProgressBar::draw(UIPoint origin, const UIBox& clip) {}
void ProgressBar::setProgress(std::int32_t progress) {}
void ProgressBar::setFraction(float fraction) {}
float ProgressBar::getFraction() const {
    return 0;
}

}  // namespace UI
