#include "Menus/SpeechRecall.h"

#include "Menus/ScreenElements.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

#include <algorithm>

namespace UI {

namespace {
SpeechRecall* s_recall = nullptr;
constexpr std::int32_t kRowGap = 1;
}  // namespace

SpeechRecall::SpeechRecall(std::string_view name) : NewUIScreen(name) {
    s_recall = this;
}

SpeechRecall::~SpeechRecall() {
    if (s_recall == this)
        s_recall = nullptr;
}

SpeechRecall* SpeechRecall::instance() {
    return s_recall;
}

void SpeechRecall::bindElements() {
    Menus::onClick(*this, "btnClose", [this] { UIScreenManager::instance()->hideScreen(this); });
}

void SpeechRecall::onShown(bool shown) {
    if (shown)
        refreshList();
}

void SpeechRecall::addLine(std::u16string_view text, int) {
    if (text.empty())
        return;
    m_lines.emplace_back(text);
    if (m_lines.size() > kMaxLines)
        m_lines.erase(m_lines.begin());
    if (m_shown)
        refreshList();
}

void SpeechRecall::refreshList() {
    InterfaceElement* pattern = Menus::find(*this, "tplLine");
    if (!pattern || !pattern->parent())
        return;
    Menus::clearRows(*pattern);
    const UIBox box = pattern->getRect();
    const std::int32_t rows = std::max(1, (pattern->parent()->height() - box.y) / (box.h + kRowGap));
    const std::size_t first = m_lines.size() > static_cast<std::size_t>(rows) ? m_lines.size() - rows : 0;
    std::int32_t y = box.y;
    for (std::size_t n = first; n < m_lines.size(); ++n) {
        Menus::setText(Menus::addRow(*pattern, "line" + std::to_string(n), box.x, y), m_lines[n]);
        y += box.h + kRowGap;
    }
}

}  // namespace UI
