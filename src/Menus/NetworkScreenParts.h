// What the network screens share: finding their elements, filling their lists from a row that the layout gives, and
// telling the player what went wrong.
#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Net {
class Session;
class SessionConnector;
}  // namespace Net

namespace UI {

class ListBoxItem;
class NewButton;
class NewListBox;

/// The named element of the screen when it is of that class; null otherwise.
template <class Element>
Element* findElement(NewUIScreen& screen, std::string_view name) {
    return dynamic_cast<Element*>(screen.getElement(name));
}

/// Calls `action` whenever the named button of the screen is clicked; nothing when it has no such button.
void onClick(NewUIScreen& screen, std::string_view button, std::function<void()> action);
/// The text of a label or input; empty when the element is missing.
std::u16string elementText(NewUIScreen& screen, std::string_view name);
void setElementText(NewUIScreen& screen, std::string_view name, std::u16string_view text);
/// The localised text of a number.
std::u16string localText(int textId);

/// Moves a connection under way on by `elapsedMs`. Null while it goes on, or when there is none. Once it has ended the
/// connector is dropped and its session returned; a failed one returns null and shows why in the screen's "lblStatus"
/// (blank when no reason is known).
std::unique_ptr<Net::Session> finishConnecting(NewUIScreen& screen, std::unique_ptr<Net::SessionConnector>& connector,
                                               std::int32_t elapsedMs);

/// A list whose rows are copies of the first row that its layout gives (which the list no longer shows).
class RowList {
public:
    RowList();
    RowList(NewUIScreen& screen, std::string_view list);
    ~RowList();
    RowList(RowList&&) noexcept;
    RowList& operator=(RowList&&) noexcept;

    bool exists() const { return m_list != nullptr; }
    /// Rows named by `prefix` and their place, so that played input can click them.
    void setRows(const std::vector<std::u16string>& texts, std::string_view prefix);
    /// Rows made from then on show a text too long for their width whole, over as many lines as it takes, as a label
    /// that wraps and sizes itself does. Fonts of another size take other lines: the owner sets the rows again then.
    void wrapLongTexts() { m_wrapping = true; }
    /// -1 without a selection.
    int selected() const;
    NewListBox* list() const { return m_list; }

private:
    NewListBox* m_list = nullptr;
    std::unique_ptr<ListBoxItem> m_row;
    bool m_wrapping = false;
};

/// Shows a message to the player on the message screen, or in the log when there is none.
void showNetworkText(std::u16string_view text);

}  // namespace UI
