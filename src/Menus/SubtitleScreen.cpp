/*
 * Puts subtitle text and icons on named elements of one screen and keeps a list of the names now
 * shown. Writing a text or an icon ends in setElementShown, which changes the element's visibility
 * and the list together; isEmpty and isElementShown answer from the list alone, so visibility set
 * by another path goes unnoticed. The screen constructed last is the one that instance() returns.
 */
#include "Menus/SubtitleScreen.h"

#include "UI/InterfaceElement.h"
#include "UI/Script/LuaUserInterfaceLib.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/NewTextLabel.h"
#include "Util/Text.h"

#include <algorithm>

namespace UI {

namespace {

SubtitleScreen* s_subtitles = nullptr;

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Adding 0.5 rounds to the nearest step: 0.5 gives 128, and 1 gives 255.5, cut to 255.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

SubtitleScreen::SubtitleScreen(std::string_view name) : NewUIScreen(name) {
    s_subtitles = this;
    setSubtitleScreenName(name);
}

SubtitleScreen::~SubtitleScreen() {
    // A screen constructed later may have taken the pointer over; destroying the older one must
    // not clear it.
    if (s_subtitles == this)
        s_subtitles = nullptr;
}

SubtitleScreen* SubtitleScreen::instance() {
    return s_subtitles;
}

void SubtitleScreen::show() {
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->showScreen(this, ScreenTransition::Popup);
}

void SubtitleScreen::hide() {
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->hideScreen(this);
}

void SubtitleScreen::disableMainElement() {
    if (InterfaceElement* root = rootElement())
        root->setGiveParentMouseInputRecursive(true);
    m_clickThrough = true;
}

void SubtitleScreen::setElementShown(std::string_view element, bool shown) {
    InterfaceElement* found = getElement(element);
    if (!found)
        return;
    found->setVisible(shown);
    // Lower case makes two spellings of a name one entry, listed at most once, so a single erase
    // removes it.
    const std::string key = lower(element);
    const auto listed = std::ranges::find(m_shownElements, key);
    if (shown && listed == m_shownElements.end())
        m_shownElements.push_back(key);
    else if (!shown && listed != m_shownElements.end())
        m_shownElements.erase(listed);
}

bool SubtitleScreen::isElementShown(std::string_view element) const {
    return std::ranges::find(m_shownElements, lower(element)) != m_shownElements.end();
}

void SubtitleScreen::writeText(std::string_view element, std::u16string_view text, const float (&colour)[4],
                               float progress) {
    auto* label = dynamic_cast<NewTextLabel*>(getElement(element));
    if (!label)
        return;
    label->text().m_colour = {channel(colour[0]), channel(colour[1]), channel(colour[2]), channel(colour[3])};
    if (label->text().text() != text)
        label->setText(text, false);
    // Whole percent, the fraction dropped: 0.559 is stored as 55.
    label->m_customData2 = static_cast<std::int32_t>(std::clamp(progress, 0.0f, 1.0f) * 100.0f);
    setElementShown(element, true);
}

void SubtitleScreen::showIcon(std::string_view element, const Texture* icon) {
    InterfaceElement* found = getElement(element);
    // Without an icon the element keeps its earlier graphic and visibility.
    if (!found || !icon)
        return;
    // The graphic only draws the texture; it is shared with the subtitle theme that owns it.
    found->m_backgroundGraphic = std::make_shared<Graphic>(const_cast<Texture*>(icon), "subtitleIcon");
    found->m_backgroundGraphicVisible = true;
    setElementShown(element, true);
}

}  // namespace UI
