/*
 * Holds the latest list of lagging machines, shows or hides itself by whether that list is empty,
 * and turns the selected row back into a machine id for the caller's drop action.
 */
#include "Menus/PlayerLaggingScreen.h"

#include "UI/UIScreenManager.h"

namespace UI {

PlayerLaggingScreen::PlayerLaggingScreen(std::string_view name) : NewUIScreen(name) {}
PlayerLaggingScreen::~PlayerLaggingScreen() = default;

PlayerLaggingScreen* PlayerLaggingScreen::find(bool warn) {
    UIScreenManager* screens = UIScreenManager::instance();
    return screens ? dynamic_cast<PlayerLaggingScreen*>(screens->findScreen("PlayerLaggingScreen", warn)) : nullptr;
}

void PlayerLaggingScreen::bindElements() {
    m_rows = RowList(*this, "lstLagging");
    onClick(*this, "btnDrop", [this] { dropSelected(); });
}

void PlayerLaggingScreen::setLagging(std::vector<Lagging> lagging, DropAction drop) {
    // The action is replaced even when the list is unchanged, while the rows are made again only
    // for a different list.
    m_drop = std::move(drop);
    if (lagging != m_lagging) {
        m_lagging = std::move(lagging);
        std::vector<std::u16string> rows;
        for (const Lagging& each : m_lagging)
            rows.push_back(each.player);
        m_rows.setRows(rows, "lagging");
    }
    UIScreenManager* screens = UIScreenManager::instance();
    if (!screens)
        return;
    if (!m_lagging.empty() && !isShown())
        screens->showScreen(this, ScreenTransition::Popup);
    else if (m_lagging.empty() && isShown())
        screens->hideScreen(this);
}

void PlayerLaggingScreen::dropSelected() {
    int row = m_rows.selected();
    // With nothing selected, a single lagging machine is taken as meant; with two or more, nothing
    // is dropped.
    if (row < 0 && m_lagging.size() == 1)
        row = 0;
    if (row < 0 || row >= int(m_lagging.size()) || !m_drop)
        return;
    // Row numbers serve as indices because the rows were made from m_lagging in its order.
    m_drop(m_lagging[std::size_t(row)].machineId);
}

}  // namespace UI
