#include "Menus/SpeechRecall.h"

#include "Menus/PatternRows.h"
#include "Menus/ScreenElements.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

#include <algorithm>

namespace UI {

namespace {
SpeechRecall* s_recall = nullptr;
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

void SpeechRecall::draw() {
    // A window of another size wraps the lines anew in the fonts of its size: their rows are laid out again for it.
    if (m_shown && m_laidOutFor != UIDraw::displayGeneration())
        refreshList();
    NewUIScreen::draw();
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
    m_laidOutFor = UIDraw::displayGeneration();
    if (InterfaceElement* pattern = Menus::find(*this, "tplLine"))
        Menus::showNewestLines(*pattern, "line", m_lines, Menus::text("RecallEmpty", u"Nothing has been said yet."));
}

}  // namespace UI
