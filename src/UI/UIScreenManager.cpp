#include "UI/UIScreenManager.h"

#include "UI/Draw/UIDirectRenderer.h"
#include "UI/NewUIScreen.h"

// PENDING(UI): starting the string table, the manager with its region, renderer and front-end keys, the graphic
// registry and the sound map; and stopping them
bool UIScreenManager::startup() {
    return true;
}
bool UIScreenManager::shutdown() {
    return true;
}
UIScreenManager* UIScreenManager::instance() {
    return nullptr;
}
UIScreenManager::UIScreenManager() = default;
UIScreenManager::~UIScreenManager() = default;

// PENDING(UI): finding screens and applying the pending lists first
UI::NewUIScreen* UIScreenManager::findScreen(std::string_view name, bool warn) {
    return nullptr;
}
UI::NewUIScreen* UIScreenManager::findScreenById(std::uint32_t id, bool warn) {
    return nullptr;
}
bool UIScreenManager::isScreenActive(std::string_view name) const {
    return false;
}
UI::NewUIScreen* UIScreenManager::topScreen() {
    return m_activeScreens.empty() ? nullptr : m_activeScreens.back();
}
const std::vector<UI::NewUIScreen*>& UIScreenManager::activeScreens() {
    return m_activeScreens;
}
std::vector<UI::NewUIScreen*> UIScreenManager::loadedScreens() {
    return {};
}
void UIScreenManager::screenEntries(std::vector<ScreenEntry>& out) {}

// PENDING(UI): show and hide requests with their sounds, handlers and focus changes
void UIScreenManager::showScreen(UI::NewUIScreen* screen, std::int32_t transition) {}
UI::NewUIScreen* UIScreenManager::showScreenByName(std::string_view name, std::int32_t transition) {
    return nullptr;
}
void UIScreenManager::hideScreen(UI::NewUIScreen* screen) {}
void UIScreenManager::hideScreenByName(std::string_view name) {}
void UIScreenManager::showAllScreens() {}
void UIScreenManager::hideAllScreens() {}
void UIScreenManager::hideScreens(const std::vector<ScreenEntry>& entries) {}
void UIScreenManager::showActivatedScreens(const std::vector<ScreenEntry>& entries) {}
void UIScreenManager::setAllScreensEnabled(bool enabled) {}

// PENDING(UI): the settings lists, loading, deferred deletion and reloading
bool UIScreenManager::readScreenList(Scriptory& settings, std::string_view tableName, std::vector<ScreenEntry>& out) {
    out.clear();
    return false;
}
UI::NewUIScreen* UIScreenManager::loadScreen(std::string_view filename, std::string_view name, std::string_view type,
                                             bool bindNow) {
    return nullptr;
}
void UIScreenManager::loadScreens(const std::vector<ScreenEntry>& entries) {}
void UIScreenManager::queueDelete(UI::NewUIScreen* screen) {}
void UIScreenManager::queueDeleteByName(std::string_view name) {}
void UIScreenManager::queueDeleteList(const std::vector<ScreenEntry>& entries) {}
void UIScreenManager::deleteAllScreens() {}
void UIScreenManager::reloadScreen(UI::NewUIScreen* screen) {}
void UIScreenManager::reloadScreenById(std::uint32_t id) {}
void UIScreenManager::reloadScreenByName(std::string_view name) {}
void UIScreenManager::reloadAllScreens() {}
void UIScreenManager::processQueues() {}

// PENDING(UI): the state stack
void UIScreenManager::pushState() {}
void UIScreenManager::popState() {}
void UIScreenManager::popAllStates() {}

// PENDING(UI): routing input, clicks, focus, capture and the modal popup
bool UIScreenManager::handleInput(UIEventType type, UIEvent& event) {
    return false;
}
bool UIScreenManager::dispatchToElement(UI::InterfaceElement* element, UIEventType type, UIEvent& event) {
    return false;
}
void UIScreenManager::setFocus(UI::InterfaceElement* element) {}
UI::InterfaceElement* UIScreenManager::getFocus() const {
    return m_focus;
}
void UIScreenManager::setCapture(UI::InterfaceElement* element) {}
void UIScreenManager::releaseCapture() {}
void UIScreenManager::setModalPopup(UI::InterfaceElement* element) {}
UI::InterfaceElement* UIScreenManager::getModalPopup() const {
    return m_modalPopup;
}
void UIScreenManager::setOpenDropDown(UI::NewDropDownListBox* dropDown) {}
UI::NewDropDownListBox* UIScreenManager::getOpenDropDown() const {
    return m_openDropDown;
}
void UIScreenManager::forgetElement(UI::InterfaceElement* element) {}

// PENDING(UI): the frame: update, pointer poll and drawing
void UIScreenManager::update(float seconds) {}
void UIScreenManager::renderAll() {}
void UIScreenManager::pollPointer(float seconds) {}
UIEvent UIScreenManager::makePointerEvent() const {
    return {};
}

// PENDING(UI): screens built in code by tools
bool UIScreenManager::loadScreen(std::string_view file, std::string_view className) {
    return true;
}
void UIScreenManager::addScreen(std::string_view name, const vector2& position, const vector2& size) {}
void UIScreenManager::showScreen(std::string_view name) {}
void UIScreenManager::hideScreen(std::string_view name) {}
void UIScreenManager::setControlText(std::string_view screen, std::string_view control, std::u16string_view text) {}
std::u16string UIScreenManager::getControlText(std::string_view screen, std::string_view control) {
    return {};
}
void UIScreenManager::setClickHandler(std::string_view screen, std::string_view control,
                                      std::function<void()> onClick) {}
