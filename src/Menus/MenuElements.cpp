#include "Menus/MenuElements.h"

#include "Debug/Debug.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <cmath>
#include <set>

namespace Menus {

namespace {

/// Each missing thing is told once in a run, not once a frame.
bool firstReport(std::string key) {
    static std::set<std::string> s_reported;
    return s_reported.insert(std::move(key)).second;
}

UI::InterfaceElement* findNamed(UI::NewUIScreen& screen, std::string_view name, bool ofRightClass) {
    UI::InterfaceElement* element = screen.getElement(name);
    if ((!element || !ofRightClass) && firstReport(screen.name() + "/" + std::string(name)))
        dbTracef("The screen %s has no element %s of the kind it needs", screen.name().c_str(),
                 std::string(name).c_str());
    return element;
}

}  // namespace

template <class Element>
Element* findElement(UI::NewUIScreen& screen, std::string_view name) {
    UI::InterfaceElement* element = screen.getElement(name);
    auto* typed = dynamic_cast<Element*>(element);
    if (!typed)
        findNamed(screen, name, false);
    return typed;
}

template UI::InterfaceElement* findElement(UI::NewUIScreen&, std::string_view);
template UI::NewButton* findElement(UI::NewUIScreen&, std::string_view);
template UI::TextButton* findElement(UI::NewUIScreen&, std::string_view);
template UI::NewTextLabel* findElement(UI::NewUIScreen&, std::string_view);

}  // namespace Menus

#include "UI/StyleSheet.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/Movie.h"
#include "UI/Widgets/NewDropDownListBox.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewScrollBar.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/ProgressBar.h"

namespace Menus {

template UI::NewListBox* findElement(UI::NewUIScreen&, std::string_view);
template UI::NewTextInput* findElement(UI::NewUIScreen&, std::string_view);
template UI::ProgressBar* findElement(UI::NewUIScreen&, std::string_view);
template UI::Movie* findElement(UI::NewUIScreen&, std::string_view);
template UI::NewScrollBar* findElement(UI::NewUIScreen&, std::string_view);

bool onClick(UI::NewUIScreen& screen, std::string_view button, std::function<void()> action) {
    auto* found = findElement<UI::NewButton>(screen, button);
    if (!found)
        return false;
    found->clickListeners().add([action = std::move(action)](UI::NewButton*) { action(); });
    return true;
}

void setText(UI::NewUIScreen& screen, std::string_view element, std::u16string_view text) {
    UI::InterfaceElement* found = screen.getElement(element);
    if (auto* label = dynamic_cast<UI::NewTextLabel*>(found))
        label->setText(text, false);
    else if (auto* button = dynamic_cast<UI::TextButton*>(found))
        button->text().setText(text, false);
    else
        findNamed(screen, element, false);
}

void setEnabled(UI::NewUIScreen& screen, std::string_view element, bool enabled) {
    if (UI::InterfaceElement* found = findElement<UI::InterfaceElement>(screen, element))
        found->setEnabled(enabled);
}

void setVisible(UI::NewUIScreen& screen, std::string_view element, bool visible) {
    if (UI::InterfaceElement* found = findElement<UI::InterfaceElement>(screen, element))
        found->setVisible(visible);
}

void setPressed(UI::NewUIScreen& screen, std::string_view button, bool pressed) {
    if (auto* found = findElement<UI::NewButton>(screen, button))
        found->setPressed(pressed);
}

namespace {

UI::NewUIScreen* show(std::string_view name, std::int32_t transition) {
    UIScreenManager* manager = UIScreenManager::instance();
    if (!manager)
        return nullptr;
    UI::NewUIScreen* screen = manager->findScreen(name, false);
    if (!screen) {
        if (firstReport("screen/" + std::string(name)))
            dbTracef("The menus have no screen %s to show", std::string(name).c_str());
        return nullptr;
    }
    manager->showScreen(screen, transition);
    return screen;
}

}  // namespace

bool showScreen(std::string_view name) {
    return show(name, ScreenTransition::Transition) != nullptr;
}

bool showPopup(std::string_view name) {
    return show(name, ScreenTransition::Popup) != nullptr;
}

void hideScreen(std::string_view name) {
    if (UIScreenManager* manager = UIScreenManager::instance())
        if (UI::NewUIScreen* screen = manager->findScreen(name, false))
            manager->hideScreen(screen);
}

std::unique_ptr<UI::ListBoxItem> makeRow(std::string_view name, std::u16string_view text, int height) {
    auto row = std::make_unique<UI::TextListBoxItem>(name);
    if (StyleSheet* styles = StyleSheet::instance())
        if (const UI::TextButton* look = styles->findButtonStyle("ListRow"))
            row->copyTextButtonFrom(*look);
    row->setName(name);
    row->m_toggleButton = true;
    row->setSize(row->width(), height);
    row->text().setText(text, false);
    return row;
}

UI::ListBoxItem& addRow(UI::NewListBox& list, std::string_view name, std::u16string_view text, int height) {
    auto row = makeRow(name, text, height);
    UI::ListBoxItem& added = *row;
    row->setSize(list.width(), height);
    list.addItem(std::move(row), true);
    return added;
}

std::u16string percentText(float fraction) {
    const float clamped = std::fmin(std::fmax(fraction, 0.0f), 1.0f);
    return toWide(std::to_string(static_cast<int>(std::lround(clamped * 100.0f))) + "%");
}

}  // namespace Menus
