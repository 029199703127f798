#include "UI/StyleSheet.h"

#include "UI/InterfaceElement.h"
#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/NewDropDownListBox.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewScrollBar.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/ScrollView.h"
#include "UI/Widgets/Table.h"
#include "UI/Widgets/TextButton.h"

// PENDING(UI): reading the settings file and every stylesheet file, and destroying the styles
bool StyleSheet::startup() {
    return true;
}
bool StyleSheet::shutdown() {
    return true;
}
StyleSheet* StyleSheet::instance() {
    return nullptr;
}
StyleSheet::StyleSheet() = default;
StyleSheet::~StyleSheet() = default;
void StyleSheet::readFile(std::string_view path, std::string_view name) {}
void StyleSheet::addStyleByType(Scriptory& state, std::string_view type, std::string_view name) {}

// PENDING(UI): getting a style from the lists or from the asking state, refusing cycles
UI::InterfaceElement* StyleSheet::getElementStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}
UI::ElementText* StyleSheet::getTextStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}
UI::ScrollView* StyleSheet::getScrollViewStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}
UI::TextButton* StyleSheet::getButtonStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}
UI::NewScrollBar* StyleSheet::getScrollBarStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}
UI::NewListBox* StyleSheet::getListBoxStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}
UI::NewDropDownListBox* StyleSheet::getDropDownListBoxStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}
UI::NewTextInput* StyleSheet::getTextInputStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}
UI::Table* StyleSheet::getTableStyle(Scriptory& state, std::string_view name) {
    return nullptr;
}

// PENDING(UI): finding a loaded style
UI::InterfaceElement* StyleSheet::findElementStyle(std::string_view name) const {
    return nullptr;
}
UI::ElementText* StyleSheet::findTextStyle(std::string_view name) const {
    return nullptr;
}
UI::ScrollView* StyleSheet::findScrollViewStyle(std::string_view name) const {
    return nullptr;
}
UI::TextButton* StyleSheet::findButtonStyle(std::string_view name) const {
    return nullptr;
}
UI::NewScrollBar* StyleSheet::findScrollBarStyle(std::string_view name) const {
    return nullptr;
}
UI::NewListBox* StyleSheet::findListBoxStyle(std::string_view name) const {
    return nullptr;
}
UI::NewDropDownListBox* StyleSheet::findDropDownListBoxStyle(std::string_view name) const {
    return nullptr;
}
UI::NewTextInput* StyleSheet::findTextInputStyle(std::string_view name) const {
    return nullptr;
}
UI::Table* StyleSheet::findTableStyle(std::string_view name) const {
    return nullptr;
}

// PENDING(UI): the trace for a missing attribute
const std::string* StyleSheet::getAttribute(std::string_view name) const {
    const auto found = m_attributes.find(name);
    return found == m_attributes.end() ? nullptr : &found->second;
}
