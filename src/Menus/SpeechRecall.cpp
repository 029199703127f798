#include "Menus/SpeechRecall.h"

#include "Menus/PatternRows.h"
#include "Menus/ScreenElements.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ScrollView.h"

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
        refreshList(Place::Newest);
}

void SpeechRecall::draw() {
    // A window of another size wraps the lines anew in the fonts of its size: their rows are laid out again for it.
    if (m_shown && m_laidOutFor != UIDraw::displayGeneration())
        refreshList(Place::Newest);
    NewUIScreen::draw();
}

void SpeechRecall::addLine(std::u16string_view text, int) {
    if (text.empty())
        return;
    m_lines.emplace_back(text);
    if (m_lines.size() > kMaxLines) {
        m_lines.erase(m_lines.begin());
        m_oldestShown -= std::min<std::size_t>(m_oldestShown, 1);
    }
    if (m_shown)
        refreshList(Place::Kept);
}

void SpeechRecall::refreshList(Place place) {
    m_laidOutFor = UIDraw::displayGeneration();
    InterfaceElement* pattern = Menus::find(*this, "tplLine");
    if (!pattern)
        return;
    // The newest lines that fit the window; a newest line longer than the whole window scrolls within it, from its
    // start, so that every word of it can be read. A player who has scrolled down such a line reads on where they
    // were when another line comes: the lines shown stay, the new one comes under them, and the window keeps its
    // place.
    auto* view = dynamic_cast<ScrollView*>(Menus::find(*this, "frmLines"));
    const std::int32_t scrolled = view && place == Place::Kept ? view->verticalScroll() : 0;
    // Lines kept once for a player who scrolled stay kept when they scroll back up to the first of them.
    m_kept = view && place == Place::Kept && (m_kept || scrolled > 0);
    if (view) {
        view->setVertScrollBarVisible(false);
        view->setContentsRect({0, 0, view->viewport().w, view->viewport().h});
    }
    m_oldestShown =
        Menus::showNewestLines(*pattern, "line", m_lines, Menus::text("RecallEmpty", u"Nothing has been said yet."),
                               m_kept ? std::optional(m_oldestShown) : std::nullopt);
    if (!view || !pattern->parent())
        return;
    std::int32_t bottom = 0;
    for (const InterfaceElement* row : pattern->parent()->childPointers())
        if (row != pattern && row->isVisible())
            bottom = std::max(bottom, row->getRect().y + row->height() + pattern->getRect().y);
    if (bottom <= view->viewport().h)
        return;
    view->setVertScrollBarVisible(true);
    view->setContentsRect({0, 0, view->viewport().w, bottom});
    if (scrolled > 0)
        view->scrollVerticallyTo(scrolled);
}

}  // namespace UI
