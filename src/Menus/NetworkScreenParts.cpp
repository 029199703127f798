/*
 * Small helpers that screens use to reach their elements by name and class, where a missing
 * element is passed over quietly. finishConnecting is made to be called again and again while a
 * connector works, and hands its session on when the work ends. RowList takes the layout's first
 * row out of the list, keeps it as a pattern and clones it for each text it is given.
 */
#include "Menus/NetworkScreenParts.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Menus/ErrorMessage.h"
#include "Menus/ScreenElements.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <algorithm>

namespace UI {

void onClick(NewUIScreen& screen, std::string_view button, std::function<void()> action) {
    if (auto* element = findElement<NewButton>(screen, button))
        element->clickListeners().add([action = std::move(action)](NewButton*) { action(); });
}

std::u16string elementText(NewUIScreen& screen, std::string_view name) {
    if (auto* input = findElement<NewTextInput>(screen, name))
        return input->realText();  // what was typed, also where a mask is shown
    if (auto* label = findElement<NewTextLabel>(screen, name))
        return label->text().text();
    return {};
}

void setElementText(NewUIScreen& screen, std::string_view name, std::u16string_view text) {
    if (auto* label = findElement<NewTextLabel>(screen, name))
        label->setText(text, false);
    else if (auto* button = findElement<TextButton>(screen, name))
        button->text().setText(text, false);
}

std::unique_ptr<Net::Session> finishConnecting(NewUIScreen& screen, std::unique_ptr<Net::SessionConnector>& connector,
                                               std::int32_t elapsedMs) {
    // A negative elapsed time counts as zero: cast to unsigned, -5 would become 4294967291
    // milliseconds.
    if (!connector || !connector->tick(std::uint32_t(std::max(0, elapsedMs))))
        return nullptr;
    std::unique_ptr<Net::Session> session = connector->takeSession();
    // Session and reason are both read before the reset, which destroys the connector that holds
    // them.
    const int failure = connector->failureText();
    connector.reset();
    if (!session)
        setElementText(screen, "lblStatus", failure ? localText(failure) : u"");
    return session;
}

std::u16string localText(int textId) {
    return Localizer::ConvertLocIDToLocalized(Localizer::LocID(textId));
}

RowList::RowList(NewUIScreen& screen, std::string_view list) : m_list(findElement<NewListBox>(screen, list)) {
    // Without a row in the layout there is no pattern, and setRows then leaves the list alone.
    if (m_list && m_list->itemCount() > 0)
        m_row = m_list->removeItemAt(0);
}

RowList::RowList() = default;
RowList::~RowList() = default;
RowList::RowList(RowList&&) noexcept = default;
RowList& RowList::operator=(RowList&&) noexcept = default;

void RowList::setRows(const std::vector<std::u16string>& texts, std::string_view prefix) {
    if (!m_list || !m_row)
        return;
    // The choice is kept by position, not by text: with row 4 chosen and only three new rows,
    // nothing is chosen again.
    const int chosen = selected();
    m_list->clear();
    for (std::size_t index = 0; index < texts.size(); ++index) {
        std::unique_ptr<InterfaceElement> copy = m_row->clone();
        // clone hands back the base class, so ownership is released and taken up again as the
        // row's own class; the cast relies on the pattern being a ListBoxItem.
        std::unique_ptr<ListBoxItem> row(static_cast<ListBoxItem*>(copy.release()));
        row->setName(std::string(prefix) + std::to_string(index));
        row->text().setText(texts[index], false);
        row->m_customData = std::int64_t(index);
        // Taken before the move, after which `row` is null and could not be used for the wrapping.
        ListBoxItem& added = *row;
        m_list->addItem(std::move(row), true);
        if (m_wrapping)
            Menus::wrapRowText(added, m_row->height());
    }
    if (chosen >= 0 && chosen < m_list->itemCount())
        m_list->select(chosen);
}

int RowList::selected() const {
    return m_list ? m_list->selectedIndex() : -1;
}

void showNetworkText(std::u16string_view text) {
    ErrorMessage::showMessage(text, ErrorMessage::kOkButton | ErrorMessage::kCancelButton);
}

}  // namespace UI
