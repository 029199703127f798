/*
 * Loads the interface's screens, keeps their order, routes input to them, and updates and draws
 * them. Requests to show, hide, raise, add or delete wait in pending lists until processQueues
 * applies them in a fixed order. m_activeScreens runs from the bottom screen to the top one, so
 * drawing walks it forward and input walks it backward. Handlers may change these lists while they
 * run, so the passes that call them walk copies, and ScreenUse puts off the destruction of a
 * screen whose code is still running.
 */
#include "UI/UIScreenManager.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "MainUI/Region.h"
#include "Objects/Core/Core.h"
#include "Platform/CmdLine.h"
#include "Platform/InputInterface.h"
#include "Platform/WindowInterface.h"
#include "Scriptory/Scriptory.h"
#include "UI/Draw/UIDirectRenderer.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Input/CanvasPointer.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/ScreenFactory.h"
#include "UI/StringTable.h"
#include "UI/StyleSheet.h"
#include "UI/UIScript.h"
#include "UI/UISoundMap.h"
#include "UI/Widgets/GraphicRegistry.h"
#include "UI/Widgets/NewDropDownListBox.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/NewTextLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

using UI::InterfaceElement;
using UI::NewUIScreen;

namespace {

// Set by startup and cleared by shutdown; the static entry points do nothing while it is null.
UIScreenManager* s_instance = nullptr;
// May stay null, which findScreen takes as no scripted front end running.
bool (*s_scriptedFrontEndRuns)() = nullptr;

constexpr std::size_t kFilenameLength = 255;

template <class List>
bool contains(const List& list, const NewUIScreen* screen) {
    return std::ranges::find(list, screen) != list.end();
}

template <class List>
void eraseScreen(List& list, const NewUIScreen* screen) {
    std::erase(list, screen);
}

// Moves the screen out of the list, leaving the caller to decide when it dies. The pointer is
// compared and never followed, so one that is already gone just gives null.
std::unique_ptr<NewUIScreen> takeOwned(std::vector<std::unique_ptr<NewUIScreen>>& list, const NewUIScreen* screen) {
    const auto found = std::ranges::find_if(list, [&](const auto& owned) { return owned.get() == screen; });
    if (found == list.end())
        return nullptr;
    std::unique_ptr<NewUIScreen> taken = std::move(*found);
    list.erase(found);
    return taken;
}

// One bit for each held key: Shift and Control together give Shift | Control.
std::int32_t heldModifiers() {
    const InputInterface& input = *InputInterface::i();
    std::int32_t modifiers = 0;
    if (input.isKeyDown(Key::Shift))
        modifiers |= UIModifier::Shift;
    if (input.isKeyDown(Key::Alt))
        modifiers |= UIModifier::Alt;
    if (input.isKeyDown(Key::Control))
        modifiers |= UIModifier::Control;
    return modifiers;
}

/// Keeps a screen from being deleted while its update, draw or input runs.
class ScreenUse {
public:
    // The screen is stored and compared but never followed, so an element that belongs to no
    // screen may pass null here.
    ScreenUse(UIScreenManager& manager, NewUIScreen* screen) : m_manager(manager), m_screen(screen) {
        m_manager.beginUse(m_screen);
    }
    ScreenUse(const ScreenUse&) = delete;
    ~ScreenUse() { m_manager.endUse(m_screen); }

private:
    UIScreenManager& m_manager;
    NewUIScreen* m_screen;
};

/// The renderer as the interface pass found it, put back on every path out of renderAll.
class InterfaceRenderState {
public:
    InterfaceRenderState() : m_gl(Core::getTable()) {
        // Without a render table nothing is changed, and the destructor returns early on the same
        // test.
        if (!m_gl)
            return;
        m_attributes = m_gl->pushAttributes({RenderState::Blend});
        m_depthWrite = m_gl->getDepthWrite();
        m_gl->setDepthWrite(false);
        // The mode found here is kept, since both matrix stacks are used below and the destructor
        // has to end on the caller's mode.
        m_matrixMode = m_gl->setMatrixMode(MatrixMode::Projection);
        m_gl->pushMatrix();
        m_gl->loadIdentity();
        // The projection maps 0 to 1 in x and y onto the whole viewport.
        m_gl->ortho2D(0, 1, 0, 1);
        m_gl->setMatrixMode(MatrixMode::ModelView);
        m_gl->pushMatrix();
        m_gl->loadIdentity();
    }
    InterfaceRenderState(const InterfaceRenderState&) = delete;
    ~InterfaceRenderState() {
        if (!m_gl)
            return;
        // Undone in reverse order. The matrix mode chooses which stack popMatrix works on, so each
        // mode is selected before its pop, and the caller's mode is set after both.
        m_gl->setMatrixMode(MatrixMode::ModelView);
        m_gl->popMatrix();
        m_gl->setMatrixMode(MatrixMode::Projection);
        m_gl->popMatrix();
        m_gl->setMatrixMode(m_matrixMode);
        m_gl->setDepthWrite(m_depthWrite);
        m_gl->popAttributes(m_attributes);
    }

private:
    const rndTable* m_gl;
    RenderStateSet m_attributes{};
    bool m_depthWrite = true;
    MatrixMode m_matrixMode{};
};

}  // namespace

// Lifecycle.

bool UIScreenManager::startup() {
    // A second call changes nothing and returns false.
    if (s_instance)
        return false;
    StringTable::startup();
    s_instance = new UIScreenManager();
    // Only the list's name is taken here. The screens themselves are loaded by the first update
    // that finds the name set.
    CmdLine::Get(kShowScreensOption, s_instance->m_startList);
    UI::GraphicRegistry::startup();
    UISoundMap::startup();
    return true;
}

bool UIScreenManager::shutdown() {
    if (!s_instance)
        return false;
    // The pointer is cleared after the delete, so whatever the dying screens call can still reach
    // the manager through instance(). The registry, sounds and strings go down later, when no
    // screen is left to use them.
    delete s_instance;
    s_instance = nullptr;
    UI::GraphicRegistry::shutdown();
    UISoundMap::shutdown();
    StringTable::shutdown();
    return true;
}

UIScreenManager* UIScreenManager::instance() {
    return s_instance;
}

UIScreenManager::UIScreenManager() : m_renderer(std::make_unique<UIDirectRenderer>()) {
    // The manager's own region spans the whole window in units of 0 to 1. Front-end key bindings
    // hang on it, and its command function is set only when the binding file gave some.
    m_region = regCreate(nullptr, {0.0f, 0.0f, 1.0f, 1.0f}, kRegionEventMask);
    regSetHidden(m_region, false);
    regSetDrawTaskFlag(m_region, true);
    regBringToFront(m_region);
    m_frontEndKeys.loadFile(kKeyBindingFile, "fekeys");
    if (!m_frontEndKeys.empty()) {
        regSetCommandFunction(m_region, [](const std::string& command) {
            UI::runUIScript(command);
            return true;
        });
        m_frontEndKeys.installInto(m_region);
    }
}

UIScreenManager::~UIScreenManager() {
    // These lists hold plain pointers to screens that the lists below own, so they are emptied
    // before any screen is destroyed.
    m_pendingShow.clear();
    m_pendingHide.clear();
    m_pendingDelete.clear();
    m_activeScreens.clear();
    m_inUse.clear();
    // Screens first: their regions hang under the manager's.
    for (auto* list : {&m_loadedScreens, &m_pendingAdd, &m_doomed})
        while (!list->empty()) {
            // Taken off the list before it is destroyed, so code that its destructor reaches does
            // not find a half-dead screen in the list.
            auto screen = std::move(list->back());
            list->pop_back();
            screen.reset();
        }
    if (m_region)
        regDelete(m_region);
    // The renderer is a member and dies after this body, so it must not stay the current one. A
    // renderer set by someone else is left alone.
    if (UIDraw::currentRenderer() == m_renderer.get())
        UIDraw::setCurrentRenderer(nullptr);
}

// Keeping screens alive while they run.

void UIScreenManager::beginUse(NewUIScreen* screen) {
    // A screen is listed once for each use, so nested uses of the same screen add up.
    m_inUse.push_back(screen);
}

void UIScreenManager::endUse(NewUIScreen* screen) {
    // Removes a single entry. If a script runs inside a screen's update, the inner end leaves the
    // outer entry in place and the screen stays alive.
    const auto found = std::ranges::find(m_inUse, screen);
    if (found != m_inUse.end())
        m_inUse.erase(found);
    if (m_doomed.empty())
        return;
    // A screen deleted while in use goes once nothing of it runs any more.
    std::vector<std::unique_ptr<NewUIScreen>> freed;
    for (auto it = m_doomed.begin(); it != m_doomed.end();)
        if (!contains(m_inUse, it->get())) {
            // Moved aside and destroyed on return, after the loop, so a destructor that comes back
            // to this manager cannot upset the iteration over m_doomed.
            freed.push_back(std::move(*it));
            it = m_doomed.erase(it);
        } else {
            ++it;
        }
}

namespace {

/// A shown screen that the screens below it wait for: a question, a notice or a wait that takes the pointer, a movie.
bool holdsScreensBelow(const NewUIScreen& screen) {
    return screen.isShown() && screen.holdsScreensBelow();
}

}  // namespace

// Applies the queues first, through activeScreens. With A, B and C shown from bottom to top and C
// holding the rest, A and B are covered and C is not. A screen outside the active list is never
// covered.
bool UIScreenManager::isCovered(const NewUIScreen& screen) {
    const std::vector<NewUIScreen*>& shown = activeScreens();
    const auto at = std::ranges::find(shown, &screen);
    return at != shown.end() &&
           std::any_of(std::next(at), shown.end(), [](const NewUIScreen* above) { return holdsScreensBelow(*above); });
}

// Returns false, without running the command, when a screen above holds this one. The script may
// queue the deletion of its own screen, so the screen is kept in use until the command returns.
bool UIScreenManager::runAsScreen(NewUIScreen* screen, const std::string& command) {
    if (isCovered(*screen))
        return false;
    const ScreenUse use(*this, screen);
    // The former current screen is put back afterwards, so a command run from inside another
    // screen's handler leaves that handler's context as it was.
    NewUIScreen* const outer = std::exchange(m_currentScreen, screen);
    UI::runUIScript(command);
    m_currentScreen = outer;
    return true;
}

// Compares addresses only, so it may be asked about a pointer whose screen is already gone. A
// screen still waiting in m_pendingAdd counts as not loaded.
bool UIScreenManager::isLoaded(const NewUIScreen* screen) const {
    return std::ranges::any_of(m_loadedScreens, [&](const auto& owned) { return owned.get() == screen; });
}

// Screens by name and identifier.

void UIScreenManager::setScriptedFrontEndQuery(bool (*running)()) {
    s_scriptedFrontEndRuns = running;
}

// Looks through the loaded screens and returns the first match. A screen just made by loadScreen
// is not found until the queues have been applied. The warning is left out while the scripted
// front end runs.
NewUIScreen* UIScreenManager::findScreen(std::string_view name, bool warn) {
    for (const auto& screen : m_loadedScreens)
        if (screen->name() == name)
            return screen.get();
    if (warn && !(s_scriptedFrontEndRuns && s_scriptedFrontEndRuns()))
        dbTracef("Warning, screen with name %s does not exist", std::string(name).c_str());
    return nullptr;
}

// Searches like findScreen, but its warning does not depend on the scripted front end.
NewUIScreen* UIScreenManager::findScreenById(std::uint32_t id, bool warn) {
    for (const auto& screen : m_loadedScreens)
        if (screen->id() == id)
            return screen.get();
    if (warn)
        dbTracef("Warning, screen with id %d does not exist", int(id));
    return nullptr;
}

// Does not apply the queues: a screen whose show request is still pending is not active yet, and
// one waiting to be hidden still is.
bool UIScreenManager::isScreenActive(std::string_view name) const {
    return std::ranges::any_of(m_activeScreens, [&](const NewUIScreen* s) { return s->name() == name; });
}

// While screens update or queues are being applied, this answers from the list as it stands. At
// other times pending requests are carried out first, so a screen just shown can be the answer.
NewUIScreen* UIScreenManager::topScreen() {
    if (!m_updating && !m_processingQueues)
        processQueues();
    return m_activeScreens.empty() ? nullptr : m_activeScreens.back();
}

// Gives out the live list, not a copy. A caller that runs handlers while walking it has to copy it
// first, since they can change it.
const std::vector<NewUIScreen*>& UIScreenManager::activeScreens() {
    processQueues();
    return m_activeScreens;
}

std::vector<NewUIScreen*> UIScreenManager::loadedScreens() {
    processQueues();
    std::vector<NewUIScreen*> screens;
    for (const auto& screen : m_loadedScreens)
        screens.push_back(screen.get());
    return screens;
}

// Searches from the top screen down, so of two elements with the same name the one on the higher
// screen is returned.
InterfaceElement* UIScreenManager::findShownElement(std::string_view name) {
    processQueues();
    for (auto it = m_activeScreens.rbegin(); it != m_activeScreens.rend(); ++it)
        if (InterfaceElement* element = (*it)->getElement(name))
            return element;
    return nullptr;
}

// Appends to `out` and keeps what it already held.
void UIScreenManager::screenEntries(std::vector<ScreenEntry>& out) {
    processQueues();
    for (const auto& screen : m_loadedScreens)
        out.push_back(screen->toEntry());
}

// Requests.

void UIScreenManager::showScreen(NewUIScreen* screen, std::int32_t transition) {
    // A screen that already has its shown flag is left as it is, without moving to the top;
    // raiseScreen does that.
    if (!screen || screen->isShown())
        return;
    // Transition replaces the top screen and Popup leaves the others in place. An unknown value is
    // reported, and the screen is then shown as a popup would be.
    if (transition == ScreenTransition::Transition) {
        if (NewUIScreen* top = topScreen())
            hideScreen(top);
    } else if (transition != ScreenTransition::Popup) {
        dbTracef("Warning: unknown ScreenTransitionType: %d", int(transition));
    }
    // The flag changes at once while the active list waits for processQueues. A screen with a
    // disabled root gets no flag here, and processQueues drops its request unless the root is
    // enabled by then.
    if (screen->rootElement()->isEnabled())
        screen->setShown(true);
    if (m_focus && m_focus->screen() != screen && !screen->isClickThrough()) {
        // The screen below gets this element back when the one shown over it goes (giveFocusBack).
        InterfaceElement* covered = m_focus;
        // Read before any handler runs, because the element may be destroyed by its own FocusLost
        // handler.
        NewUIScreen* below = covered->screen();
        const auto alive = covered->lifeToken();
        UIEvent event;
        covered->handleEvent(UIEventType::FocusLost, event);
        // Clearing the focus also erases the element from m_screenFocus, so it has to be stored
        // again afterwards, provided the token says it still exists.
        setFocus(nullptr);
        if (below && !alive.expired())
            keepFocusOf(below, covered);
    }
    // The latest request wins: an earlier show moves to the end of the queue and a pending hide is
    // cancelled.
    eraseScreen(m_pendingShow, screen);
    m_pendingShow.push_back(screen);
    eraseScreen(m_pendingHide, screen);
}

NewUIScreen* UIScreenManager::showScreenByName(std::string_view name, std::int32_t transition) {
    NewUIScreen* screen = findScreen(name, true);
    if (!screen) {
        dbTracef("Screen with that name was not found in the m_loadedScreens list %s:", std::string(name).c_str());
        return nullptr;
    }
    showScreen(screen, transition);
    return screen;
}

// Takes only a shown screen, and queues it once. The new order takes effect at the end of
// processQueues, after the shows.
void UIScreenManager::raiseScreen(NewUIScreen* screen) {
    if (screen && screen->isShown() && !contains(m_pendingRaise, screen))
        m_pendingRaise.push_back(screen);
}

void UIScreenManager::hideScreen(NewUIScreen* screen) {
    if (!screen || !screen->isShown())
        return;
    // Asked before the flag is cleared, since topShownScreen passes over screens that are not
    // shown.
    const bool wasOnTop = topShownScreen() == screen;
    screen->setShown(false);
    if (m_focus && m_focus->screen() == screen) {
        UIEvent event;
        m_focus->handleEvent(UIEventType::FocusLost, event);
        setFocus(nullptr);
    }
    // Focus returns to the screen now on top only if the hidden one was the top one and no other
    // element holds the focus.
    if (wasOnTop && !m_focus)
        giveFocusBack();
    // A pending show of the same screen is cancelled, so of a show and a hide asked for before the
    // queues run, the later one counts.
    eraseScreen(m_pendingHide, screen);
    m_pendingHide.push_back(screen);
    eraseScreen(m_pendingShow, screen);
    // Once off the active list the screen gets no more pointer events, so its elements would keep
    // looking hovered without this exit.
    if (screen->rootElement()->m_mouseOver) {
        UIEvent event;
        dispatchToElement(screen->rootElement(), UIEventType::MouseExit, event);
    }
}

void UIScreenManager::hideScreenByName(std::string_view name) {
    UIScreenManager* self = instance();
    if (!self)
        return;
    NewUIScreen* screen = self->findScreen(name, true);
    if (!screen) {
        dbTracef("Screen with that name was not found in the m_loadedScreens list %s:", std::string(name).c_str());
        return;
    }
    self->hideScreen(screen);
}

// Showing a screen can run handlers that delete others. The loop walks a copy of the pointers and
// checks each against the loaded list before using it.
void UIScreenManager::showAllScreens() {
    for (NewUIScreen* screen : loadedPointers())
        if (isLoaded(screen))
            showScreen(screen, ScreenTransition::Popup);
}

void UIScreenManager::hideAllScreens() {
    for (NewUIScreen* screen : loadedPointers())
        if (isLoaded(screen))
            hideScreen(screen);
}

void UIScreenManager::hideScreens(const std::vector<ScreenEntry>& entries) {
    for (const ScreenEntry& entry : entries)
        hideScreenByName(entry.name);
}

// Clears the flag in every saved state, so popState does not bring the screen back. The entry
// itself stays in the list.
void UIScreenManager::forgetInSavedStates(std::string_view name) {
    for (std::vector<ScreenEntry>& state : m_stateStack)
        for (ScreenEntry& entry : state)
            if (entry.name == name)
                entry.activated = false;
}

// Shown as popups, so none of them hides the one before. Entries are taken in order, and the last
// one newly shown ends on top.
void UIScreenManager::showActivatedScreens(const std::vector<ScreenEntry>& entries) {
    for (const ScreenEntry& entry : entries)
        if (entry.activated)
            showScreenByName(entry.name, ScreenTransition::Popup);
}

void UIScreenManager::setAllScreensEnabled(bool enabled) {
    // Brings in pending screens first so that they are switched too. While its root is disabled, a
    // screen gets no input from the screen loop and its show requests are dropped.
    processQueues();
    for (const auto& screen : m_loadedScreens)
        screen->rootElement()->setEnabled(enabled);
}

// Unlike loadedScreens, this leaves the queues alone and so can be used while they are being
// applied.
std::vector<NewUIScreen*> UIScreenManager::loadedPointers() const {
    std::vector<NewUIScreen*> screens;
    for (const auto& screen : m_loadedScreens)
        screens.push_back(screen.get());
    return screens;
}

// Loading and deleting.

bool UIScreenManager::readScreenList(Scriptory& settings, std::string_view tableName, std::vector<ScreenEntry>& out) {
    // Emptied before the table is looked up, so a failed read leaves no old entries. False means
    // that the table is missing; a bad entry inside it does not fail the read.
    out.clear();
    if (settings.GetType(tableName) != LuaType::Table)
        return false;
    const auto table = settings.Enter(tableName);
    std::string name;  // an entry without a name takes the one before it
    // Entries are numbered from 1 and reading stops at the first gap: with 1, 2 and 4 present, 4
    // is not read. A value that is no table is passed over without ending the list.
    for (int n = 1; settings.DoesExist(n); ++n) {
        if (settings.GetType(n) != LuaType::Table)
            continue;
        const auto entry = settings.Enter(n);
        ScreenEntry screen;
        settings.GetBool("activated", screen.activated);
        settings.GetString("type", screen.type);
        settings.GetString("name", name);
        screen.name = name;
        // An entry without a file name is left out and reported by its number, though its name
        // still carries over to a nameless entry after it.
        if (settings.GetString("filename", screen.filename, kFilenameLength))
            out.push_back(std::move(screen));
        else
            dbWarningf("%d", n);
    }
    return true;
}

// The new screen waits in m_pendingAdd, which owns it, and the pointer returned is for reference
// only. Lookups by name miss it until processQueues or loadScreens moves it to the loaded list.
NewUIScreen* UIScreenManager::loadScreen(std::string_view filename, std::string_view name, std::string_view type,
                                         bool bindNow) {
    std::unique_ptr<NewUIScreen> screen = UI::createScreenByType(filename, name, type, bindNow);
    if (!screen) {
        dbTracef("Error, LoadScreen failed to screen of type %s when loading section %s from file %s",
                 std::string(type).c_str(), std::string(name).c_str(), std::string(filename).c_str());
        return nullptr;
    }
    screen->setType(type);
    NewUIScreen* loaded = screen.get();
    m_pendingAdd.push_back(std::move(screen));
    return loaded;
}

void UIScreenManager::loadScreens(const std::vector<ScreenEntry>& entries) {
    // The canvas size has to be current before screens are made, as their texts are laid out while
    // loading.
    syncCanvas();
    std::vector<NewUIScreen*> loaded;
    for (const ScreenEntry& entry : entries)
        if (NewUIScreen* screen = loadScreen(entry.filename, entry.name, entry.type, false))
            loaded.push_back(screen);
    // The whole batch joins the loaded list before any of it is bound, so binding can find a
    // screen that comes later in `entries`. It goes in at the front, where findScreen meets it
    // before an older screen of the same name.
    m_loadedScreens.insert(m_loadedScreens.begin(), std::make_move_iterator(m_pendingAdd.begin()),
                           std::make_move_iterator(m_pendingAdd.end()));
    m_pendingAdd.clear();
    // Binding one screen may lead to the removal of another, hence the check before each.
    for (NewUIScreen* screen : loaded)
        if (isLoaded(screen))
            screen->bindElements();
}

void UIScreenManager::queueDelete(NewUIScreen* screen) {
    if (!screen)
        return;
    // Erased first, so a screen is queued for deletion at most once.
    eraseScreen(m_pendingDelete, screen);
    m_pendingDelete.push_back(screen);
}

void UIScreenManager::queueDeleteByName(std::string_view name) {
    // An unknown name gives null, which queueDelete ignores.
    queueDelete(findScreen(name, false));
}

void UIScreenManager::queueDeleteList(const std::vector<ScreenEntry>& entries) {
    for (const ScreenEntry& entry : entries)
        queueDeleteByName(entry.name);
}

void UIScreenManager::deleteAllScreens() {
    // Covers the loaded screens; those still waiting in m_pendingAdd are not queued.
    for (NewUIScreen* screen : loadedPointers())
        queueDelete(screen);
}

void UIScreenManager::reloadScreen(NewUIScreen* screen) {
    if (!screen)
        return;
    // Copied out first, because applying the queues may destroy the screen together with its names
    // and file name.
    const ScreenEntry entry = screen->toEntry();
    queueDelete(screen);
    processQueues();
    NewUIScreen* fresh = loadScreen(entry.filename, entry.name, entry.type, true);
    processQueues();
    // The new screen itself: asked for while the lists are being applied, the old one is still loaded by that name.
    if (entry.activated && fresh)
        showScreen(fresh, ScreenTransition::Popup);
    processQueues();
}

void UIScreenManager::reloadScreenById(std::uint32_t id) {
    reloadScreen(findScreenById(id, true));
}

void UIScreenManager::reloadScreenByName(std::string_view name) {
    reloadScreen(findScreen(name, true));
}

void UIScreenManager::reloadAllScreens() {
    processQueues();
    std::vector<ScreenEntry> entries;
    // All entries are gathered before the queues destroy the screens they describe. They come in
    // loading order, so the screens shown again are stacked in that order, not as they were
    // stacked before.
    for (NewUIScreen* screen : loadedPointers()) {
        entries.push_back(screen->toEntry());
        queueDelete(screen);
    }
    processQueues();
    loadScreens(entries);
    showActivatedScreens(entries);
}

// Applies the requests in a fixed order: delete, add, hide, show, raise. Deleting first takes the
// screen out of the other lists, and hiding before showing lets a screen that replaces another
// arrive after it has left.
void UIScreenManager::processQueues() {
    // Callbacks below can ask for the queues again; such a nested call returns at once. What they
    // add to a list not yet emptied is still handled in this pass, and the rest waits for the next
    // call.
    if (m_processingQueues)
        return;
    m_processingQueues = true;

    while (!m_pendingDelete.empty()) {
        NewUIScreen* screen = m_pendingDelete.back();
        m_pendingDelete.pop_back();
        eraseScreen(m_activeScreens, screen);
        eraseScreen(m_pendingShow, screen);
        eraseScreen(m_pendingHide, screen);
        eraseScreen(m_pendingRaise, screen);
        // Up to here the pointer was only compared. Finding it in a list that owns it proves that
        // the screen still exists and may be followed.
        std::unique_ptr<NewUIScreen> owned = takeOwned(m_loadedScreens, screen);
        if (!owned)
            owned = takeOwned(m_pendingAdd, screen);
        if (!owned)
            continue;  // queued twice by name, or already gone
        // The popup belongs to the screen about to go, so it is dropped while its screen can still
        // be asked for.
        if (m_modalPopup && m_modalPopup->screen() == screen)
            setModalPopup(nullptr);
        std::erase_if(m_screenFocus, [screen](const auto& kept) { return kept.first == screen; });
        if (contains(m_inUse, screen))
            m_doomed.push_back(std::move(owned));  // one of its handlers is running: it goes when that returns
    }

    // Taken from the back, so screens waiting as A, B, C join the loaded list as C, B, A.
    while (!m_pendingAdd.empty()) {
        m_loadedScreens.push_back(std::move(m_pendingAdd.back()));
        m_pendingAdd.pop_back();
    }

    while (!m_pendingHide.empty()) {
        NewUIScreen* screen = m_pendingHide.back();
        m_pendingHide.pop_back();
        // An earlier callback may have got rid of the screen since it was queued.
        if (!isLoaded(screen))
            continue;
        // Order matters to the screen: it hears of its deactivation while still in the active
        // list, and of its removal once it has left.
        screen->onActivated(false);
        eraseScreen(m_activeScreens, screen);
        screen->setShown(false);
        if (m_modalPopup && m_modalPopup->screen() == screen)
            setModalPopup(nullptr);
        std::erase_if(m_screenFocus, [screen](const auto& kept) { return kept.first == screen; });
        screen->onAddedToActive(false);
        // Sent after each hide to whichever screen is now on top, even if it was already on top
        // before.
        if (!m_activeScreens.empty())
            m_activeScreens.back()->onActivated(true);
    }

    while (!m_pendingShow.empty()) {
        // Taken from the front, in the order of the requests, so the last one asked for ends on
        // top. A request for a disabled screen is dropped, not kept for later.
        NewUIScreen* screen = m_pendingShow.front();
        m_pendingShow.erase(m_pendingShow.begin());
        if (!isLoaded(screen) || !screen->rootElement()->isEnabled())
            continue;
        screen->setShown(true);
        // Erased before it is appended, so a screen is never listed twice and one shown again
        // moves to the top.
        eraseScreen(m_activeScreens, screen);
        m_activeScreens.push_back(screen);
        screen->onAddedToActive(true);
        screen->onActivated(true);
    }

    // Only the order changes: a raised screen that went meanwhile stays away.
    for (NewUIScreen* screen : std::exchange(m_pendingRaise, {}))
        if (contains(m_activeScreens, screen)) {
            // Raising A in A, B, C gives B, C, A. When several are raised, they keep the order of
            // their requests and the last ends on top.
            eraseScreen(m_activeScreens, screen);
            m_activeScreens.push_back(screen);
        }

    m_processingQueues = false;
}

// Saved states.

void UIScreenManager::pushState() {
    // Pending shows and hides are settled first, so the saved entries match the active screens,
    // from bottom to top. popState shows them in that order and so rebuilds the stacking.
    processQueues();
    std::vector<ScreenEntry> state;
    for (const NewUIScreen* screen : m_activeScreens)
        state.push_back(screen->toEntry());
    m_stateStack.push_back(std::move(state));
    hideAllScreens();
}

void UIScreenManager::popState() {
    processQueues();
    if (m_stateStack.empty())
        return;
    // Moved out and popped before anything is shown, so a handler that pushes or pops a state
    // finds the stack settled.
    const std::vector<ScreenEntry> state = std::move(m_stateStack.back());
    m_stateStack.pop_back();
    showActivatedScreens(state);
}

void UIScreenManager::popAllStates() {
    // The newest state is restored first, so screens that come only from older states end up above
    // it.
    while (!m_stateStack.empty())
        popState();
}

// Input.

UIPoint UIScreenManager::pointerPosition() {
    return CanvasPointer::unitAt(InputInterface::i()->getMousePosition());
}

// Translates a region's event code into an interface event. The pointer and modifiers are those of
// this moment, not ones stored with the event; an unknown code is ignored.
void UIScreenManager::handleRegionEvent(std::uint32_t code, int datum1) {
    UIEvent event;
    const UIPoint pointer = pointerPosition();
    event.x = pointer.x;
    event.y = pointer.y;
    event.modifiers = heldModifiers();
    // Only the low byte of the datum is the key: 0x141 gives 0x41.
    const auto key = [&] { event.key = std::uint8_t(datum1 & 0xFF); };
    using namespace RegionEvent;
    UIEventType type;
    switch (code) {
    case WheelUp:
        type = UIEventType::WheelUp;
        event.wheel |= UIWheel::Up;
        break;
    case WheelDown:
        type = UIEventType::WheelDown;
        event.wheel |= UIWheel::Down;
        break;
    case LeftPressed:
    case RightPressed:
    case MiddlePressed:
        type = UIEventType::MousePressed;
        event.button = code == LeftPressed    ? UIMouseButton::Left
                       : code == RightPressed ? UIMouseButton::Right
                                              : UIMouseButton::Middle;
        break;
    case LeftReleased:
    case RightReleased:
    case MiddleReleased: type = UIEventType::MouseReleased; break;
    case KeyDown:
        type = UIEventType::KeyPressed;
        key();
        break;
    case KeyUp:
        type = UIEventType::KeyReleased;
        key();
        break;
    case KeyRepeat:
        type = UIEventType::KeyRepeat;
        key();
        break;
    // The second press of a double click has its own type, from which dispatchToElement makes
    // MouseDoubleClicked.
    case LeftDoublePressed:
    case RightDoublePressed:
    case MiddleDoublePressed:
        type = UIEventType::MousePressedSecond;
        event.button = code == LeftDoublePressed    ? UIMouseButton::Left
                       : code == RightDoublePressed ? UIMouseButton::Right
                                                    : UIMouseButton::Middle;
        break;
    case LeftDoubleReleased:
    case RightDoubleReleased:
    case MiddleDoubleReleased: type = UIEventType::MouseReleasedSecond; break;
    default: return;
    }
    handleInput(type, event);
}

namespace {

bool isWheelEvent(UIEventType type) {
    return type == UIEventType::WheelUp || type == UIEventType::WheelDown;
}

bool isButtonEvent(UIEventType type) {
    return type == UIEventType::MousePressed || type == UIEventType::MouseReleased ||
           type == UIEventType::MousePressedSecond || type == UIEventType::MouseReleasedSecond;
}

}  // namespace

// Offers an event to its takers in order of right: the capture, the modal popup, the focus, then
// the screens from the top down. True means the interface used it. Coordinates come in canvas
// units, and changes made to them for a screen or a capture are undone afterwards.
bool UIScreenManager::handleInput(UIEventType type, UIEvent& event) {
    processQueues();
    const bool release = type == UIEventType::MouseReleased || type == UIEventType::MouseReleasedSecond;
    const bool press = type == UIEventType::MousePressed || type == UIEventType::MousePressedSecond;
    // The flag is cleared as it is read, so one swallowed press accounts for one release.
    if (release && std::exchange(m_pressClosedScreen, false))
        return true;  // the screen under it never had the press
    if (press)
        m_pressClosedScreen = false;  // a press whose release never came here must not take the next one's

    if (m_capture) {
        m_pointerOverInterface = true;
        InterfaceElement* capture = m_capture;
        const ScreenUse use(*this, capture->screen());
        if (release) {
            // Let go before the handler runs, so a handler that sets a new capture keeps it.
            m_capture = nullptr;
            return dispatchToElement(capture, type, event);
        }
        const UIEvent saved = event;
        // Brings the point into the space of the capture's parent, which dispatchToElement
        // expects. With the element at 300, 200 on the canvas and at 10, 20 in its parent, a
        // pointer at 310, 205 becomes 20, 25; taking off the position leaves 10, 5 inside the
        // element.
        const UIPoint local = UIPoint{event.x, event.y} - capture->getAbsolutePosition() + capture->getPosition();
        event.x = local.x;
        event.y = local.y;
        const bool taken = dispatchToElement(capture, type, event);
        event.x = saved.x;
        event.y = saved.y;
        return taken;
    }

    if (m_modalPopup) {
        InterfaceElement* popup = m_modalPopup;
        if (popup->getAbsoluteRect().strictlyContains({event.x, event.y})) {
            m_pointerOverInterface = true;
            const ScreenUse use(*this, popup->screen());
            // Without a focus the wheel goes straight to the innermost scrolling element under the
            // pointer, and counts as unused when there is none.
            if (isWheelEvent(type) && !m_focus) {
                InterfaceElement* scroller = wheelScrollerAt(*popup, {event.x, event.y});
                return scroller && scroller->handleEvent(type, event);
            }
            return dispatchToElement(popup, type, event);
        }
        // Beside an open popup nothing reaches the screens below. A press returns false and leaves
        // the popup open; the release closes it and counts as used.
        if (!release)
            return false;
        // The drop-down is told to close its own list before the popup is cleared. The cast makes
        // both sides base pointers, so the addresses can be compared.
        if (m_openDropDown && static_cast<InterfaceElement*>(&m_openDropDown->listBox()) == popup)
            m_openDropDown->hideDrop();
        setModalPopup(nullptr);
        return true;
    }

    if (m_focus) {
        InterfaceElement* focus = m_focus;
        const bool keyEvent =
            type == UIEventType::KeyPressed || type == UIEventType::KeyReleased || type == UIEventType::KeyRepeat;
        // Keys and the wheel end at the focused element, whatever its handler returns.
        if (keyEvent || isWheelEvent(type)) {
            const ScreenUse use(*this, focus->screen());
            UIEventType delivered = type;
            // A key event whose code equals one of the wheel bits is delivered as a wheel event,
            // with that bit also set in event.wheel.
            if (keyEvent && (event.key == UIWheel::Up || event.key == UIWheel::Down)) {
                event.wheel |= event.key;
                delivered = event.key == UIWheel::Up ? UIEventType::WheelUp : UIEventType::WheelDown;
            }
            focus->handleEvent(delivered, event);
            return true;
        }
        if (type == UIEventType::MousePressed) {
            // The handler may destroy the element or pass the focus on; the focus is cleared only
            // if neither happened. The press then carries on to the screens, where the element
            // under it can take the focus.
            const auto alive = focus->lifeToken();
            focus->handleEvent(UIEventType::FocusLost, event);
            if (!alive.expired() && m_focus == focus)
                setFocus(nullptr);
        }
    } else if (isWheelEvent(type)) {
        return offerWheel(type, event);
    }

    if (press && closeScreensPressedBeside(event)) {
        m_pointerOverInterface = true;
        m_pressClosedScreen = true;
        return true;
    }

    // The topmost screen under the pointer that is not click-through gets MouseEnter; screens
    // below it are sent MouseExit instead, so that only one looks hovered.
    bool enterGiven = false;
    const std::vector<NewUIScreen*> screens = m_activeScreens;
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        NewUIScreen* screen = *it;
        if (!contains(m_activeScreens, screen))
            continue;  // hidden or deleted by what an earlier screen ran
        const ScreenUse use(*this, screen);
        m_currentScreen = screen;
        InterfaceElement* root = screen->rootElement();
        const Region* first = screen->firstRegion();
        // A disabled root or a hidden first region keeps the screen out of input altogether, hover
        // included.
        if (!root->isEnabled() || (first && regIsHidden(first))) {
            m_currentScreen = nullptr;
            continue;
        }
        const bool hit = screen->containsPoint(event);
        const UIEvent saved = event;
        // Brings the point into the screen's space: 500, 300 over a screen at 400, 250 becomes
        // 100, 50.
        event.x -= screen->rect().x;
        event.y -= screen->rect().y;
        const bool hover = type == UIEventType::MouseEnter || type == UIEventType::MouseExit;
        if (!enterGiven && hit && !screen->isClickThrough()) {
            m_pointerOverInterface = true;
            if (type == UIEventType::MouseEnter)
                enterGiven = true;
            // A hover event does not stop here, even when taken, because the screens below still
            // need their exit.
            if (dispatchToElement(root, type, event) && !hover) {
                event.x = saved.x;
                event.y = saved.y;
                m_currentScreen = nullptr;
                return true;
            }
        } else if (hover) {
            dispatchToElement(root, UIEventType::MouseExit, event);
        }
        event.x = saved.x;
        event.y = saved.y;
        m_currentScreen = nullptr;
        if (isButtonEvent(type) && holdsScreensBelow(*screen))
            return true;  // a click beside a question, a notice or a movie must not change the screens it stands over
    }
    return false;
}

// Closes, from the top down, the screens that ask for it when pressed beside. With such a screen A
// under a window B, a press on B stops the walk and A stays open; a press beside both can reach A.
// Returns whether any was closed.
bool UIScreenManager::closeScreensPressedBeside(const UIEvent& event) {
    bool closed = false;
    const std::vector<NewUIScreen*> screens = m_activeScreens;
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        NewUIScreen* screen = *it;
        if (!screen->isShown())
            continue;
        const bool hit = screen->containsPoint(event);
        if (screen->closesOnPressBeside() && !hit) {
            hideScreen(screen);
            closed = true;
            continue;
        }
        // A window that stands over the screens below has the press, and one that they wait for keeps them as they
        // are: what it covers is not pressed beside.
        const Region* first = screen->firstRegion();
        const bool takesPointer =
            screen->rootElement()->isEnabled() && !(first && regIsHidden(first)) && !screen->isClickThrough();
        if (holdsScreensBelow(*screen) || (hit && takesPointer))
            break;
    }
    return closed;
}

bool UIScreenManager::offerWheel(UIEventType type, UIEvent& event) {
    const std::vector<NewUIScreen*> screens = m_activeScreens;
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        NewUIScreen* screen = *it;
        InterfaceElement* root = screen->rootElement();
        const Region* first = screen->firstRegion();
        if (!root->isEnabled() || (first && regIsHidden(first)) || screen->isClickThrough() ||
            !screen->containsPoint(event))
            continue;
        // The top screen under the pointer has the wheel: a list that it covers does not scroll.
        m_pointerOverInterface = true;
        // Finding no scroller returns false, yet the pointer still counts as over the interface,
        // so pollPointer keeps the wheel from the game.
        InterfaceElement* scroller = wheelScrollerAt(*root, {event.x - screen->rect().x, event.y - screen->rect().y});
        if (!scroller)
            return false;
        const ScreenUse use(*this, screen);
        m_currentScreen = screen;
        scroller->handleEvent(type, event);
        m_currentScreen = nullptr;
        return true;
    }
    return false;
}

// The point is in the space of the element's parent. Children are tried from last to first and
// before the element itself, so a list inside a scrolling panel wins over the panel. Hidden or
// disabled elements end the search in their branch.
InterfaceElement* UIScreenManager::wheelScrollerAt(InterfaceElement& e, UIPoint point) {
    if (!e.isVisible() || !e.isEnabled())
        return nullptr;
    // Position and margin both come off: 50 with the element at 10 and a margin of 5 gives 35 for
    // the children.
    const UIPoint inside{point.x - e.m_x - e.m_marginWidth, point.y - e.m_y - e.m_marginHeight};
    const auto children = e.childPointers();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->getRect().strictlyContains(inside))
            if (InterfaceElement* found = wheelScrollerAt(**it, inside))
                return found;
    return e.scrollsWithWheel() ? &e : nullptr;
}

// Offers an event to the children from last to first, then to the element itself, and stops at the
// first that takes it. The event's point arrives in the space of the element's parent and is put
// back before returning, so the caller can go on using it.
bool UIScreenManager::dispatchToElement(InterfaceElement* element, UIEventType type, UIEvent& event) {
    if (!element)
        return false;
    InterfaceElement& e = *element;
    // Any handler below may destroy this element. The token outlives it and is checked before the
    // element is touched again.
    const auto alive = e.lifeToken();
    const UIPoint saved{event.x, event.y};
    const auto restore = [&] {
        event.x = saved.x;
        event.y = saved.y;
    };
    event.x -= e.m_x + e.m_marginWidth;
    event.y -= e.m_y + e.m_marginHeight;
    const UIPoint inside{event.x, event.y};
    // Hover events go into disabled elements too, so a hover that began earlier can still end
    // there.
    const bool hover = type == UIEventType::MouseEnter || type == UIEventType::MouseExit;

    if (e.isEnabled() || hover) {
        InterfaceElement* entered = nullptr;
        const auto children = e.childPointers();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (alive.expired()) {
                restore();
                return true;  // a handler took this element away: the event was used
            }
            InterfaceElement* child = *it;
            const auto childAlive = child->lifeToken();
            if (childAlive.expired())
                continue;
            const bool inChild = child->getRect().strictlyContains(inside);
            if (type == UIEventType::MouseEnter) {
                // Picks the last visible child under the pointer, and only that one. The others
                // that still hold a hover are told to end it.
                if (inChild && !entered && child->isVisible() && e.isVisible())
                    entered = child;
                else if (child->m_mouseOver)
                    dispatchToElement(child, UIEventType::MouseExit, event);
            } else if (type == UIEventType::MouseExit) {
                if (child->m_mouseOver)
                    dispatchToElement(child, UIEventType::MouseExit, event);
            } else if (inChild && e.isVisible() && dispatchToElement(child, type, event)) {
                restore();
                return true;
            }
        }
        // Sent after the loop, so the child that the pointer left hears its exit before the new
        // one hears its enter.
        if (entered && !entered->lifeToken().expired() && !alive.expired())
            dispatchToElement(entered, UIEventType::MouseEnter, event);
    }
    if (alive.expired()) {
        restore();
        return true;
    }
    // The element's own handler gets the margin back. With x 50, the element at 10 and a margin of
    // 5, the children see 35 and the element sees 40. Rebuilt from `inside`, since a child's
    // handler may have changed the event.
    event.x = inside.x + e.m_marginWidth;
    event.y = inside.y + e.m_marginHeight;

    bool result = false;
    // A hidden element takes nothing. An enter reaches it as an exit, and a remembered press is
    // dropped so that a later release makes no click.
    if (!e.isVisible()) {
        if (m_pressedElement == &e)
            m_pressedElement = nullptr;
        if (hover)
            e.handleEvent(UIEventType::MouseExit, event);
    } else if (!e.isEnabled()) {
        if (m_pressedElement == &e)
            m_pressedElement = nullptr;
        if (hover) {
            e.handleEvent(type, event);
            result = true;
        } else {
            // A visible but disabled element swallows the event, so what lies behind it is not
            // clicked through it; Update is the exception.
            result = type != UIEventType::Update;
        }
    } else {
        result = e.handleEvent(type, event);
        if (result && !alive.expired()) {
            // Remembers who took the press, as a release becomes a click only on that same
            // element. An element that takes every event of a double click hears MousePressed,
            // MouseReleased, MouseClicked, MousePressedSecond, MouseDoubleClicked,
            // MouseReleasedSecond and MouseClickedSecond.
            if (type == UIEventType::MousePressed || type == UIEventType::MousePressedSecond)
                m_pressedElement = &e;
            if (type == UIEventType::MouseReleased && m_pressedElement == &e) {
                // The nested call shifts the point again, so it must start from the parent's
                // space.
                restore();
                dispatchToElement(&e, UIEventType::MouseClicked, event);
            } else if (type == UIEventType::MousePressedSecond) {
                restore();
                dispatchToElement(&e, UIEventType::MouseDoubleClicked, event);
            } else if (type == UIEventType::MouseReleasedSecond && m_pressedElement == &e) {
                restore();
                dispatchToElement(&e, UIEventType::MouseClickedSecond, event);
            }
        }
    }
    restore();
    return result;
}

// Pending shows are searched first because they will be put above the active screens. The flag is
// checked as well, since a screen just hidden stays in the active list until the queues run.
NewUIScreen* UIScreenManager::topShownScreen() const {
    for (const auto* list : {&m_pendingShow, &m_activeScreens})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if ((*it)->isShown())
                return *it;
    return nullptr;
}

// If nothing was kept for the top screen, the focus stays as it is.
void UIScreenManager::giveFocusBack() {
    NewUIScreen* top = topShownScreen();
    const auto kept = std::ranges::find(m_screenFocus, top, &std::pair<NewUIScreen*, InterfaceElement*>::first);
    if (top && kept != m_screenFocus.end())
        setFocus(kept->second);
}

// Keeps one element for each screen; a later one replaces it.
void UIScreenManager::keepFocusOf(NewUIScreen* screen, InterfaceElement* element) {
    const auto kept = std::ranges::find(m_screenFocus, screen, &std::pair<NewUIScreen*, InterfaceElement*>::first);
    if (kept != m_screenFocus.end())
        kept->second = element;
    else
        m_screenFocus.emplace_back(screen, element);
}

// Moves the focus and tells both sides. Null gives it up, which also forgets the element for its
// screen; callers that want it back later must store it again with keepFocusOf.
void UIScreenManager::setFocus(InterfaceElement* element) {
    InterfaceElement* target = element;
    // An element marked to hand its focus on passes it up, through as many marked parents as there
    // are.
    while (target && target->m_giveParentFocus && target->parent())
        target = target->parent();
    if (NewUIScreen* screen = target ? target->screen() : nullptr)
        keepFocusOf(screen, target);
    // A focus given up, by a click elsewhere or by its element, is not given back when a notice over its screen goes.
    if (!target && m_focus)
        std::erase_if(m_screenFocus, [old = m_focus](const auto& kept) { return kept.second == old; });
    if (target != m_focus) {
        InterfaceElement* old = m_focus;
        // Changed before the events go out, so handlers that ask for the focus already see the new
        // holder.
        m_focus = target;
        // The hot keys of the screen that holds the focus rest while it does.
        NewUIScreen* oldScreen = old ? old->screen() : nullptr;
        NewUIScreen* newScreen = target ? target->screen() : nullptr;
        if (oldScreen != newScreen) {
            if (oldScreen && isLoaded(oldScreen))
                oldScreen->refreshHotkeys();
            if (newScreen)
                newScreen->refreshHotkeys();
        }
        UIEvent event;
        if (old)
            old->handleEvent(UIEventType::FocusLost, event);
        // The FocusLost handler may itself have moved the focus; then this target is no longer the
        // holder and is told nothing.
        if (target && m_focus == target)
            target->handleEvent(UIEventType::FocusGained, event);
    }
    // Read from m_focus again, as the handlers may have changed it. Without a focus the region key
    // focus is cleared.
    Region* keyRegion = m_focus && m_focus->screen() ? m_focus->screen()->firstRegion() : nullptr;
    regSetKeyFocus(keyRegion);
}

UI::InterfaceElement* UIScreenManager::getFocus() const {
    return m_focus;
}

void UIScreenManager::setCapture(InterfaceElement* element) {
    // A plain pointer, held until a release, releaseCapture or forgetElement clears it.
    m_capture = element;
}

void UIScreenManager::releaseCapture() {
    m_capture = nullptr;
}

void UIScreenManager::setModalPopup(InterfaceElement* element) {
    m_modalPopup = element;
    // A press made before the popup changed must not turn into a click after it.
    m_pressedElement = nullptr;
}

UI::InterfaceElement* UIScreenManager::getModalPopup() const {
    return m_modalPopup;
}

void UIScreenManager::setOpenDropDown(UI::NewDropDownListBox* dropDown) {
    m_openDropDown = dropDown;
}

UI::NewDropDownListBox* UIScreenManager::getOpenDropDown() const {
    return m_openDropDown;
}

// Drops each pointer that the manager keeps to a dying element. Without this the next input event
// or frame would follow a pointer to something gone.
void UIScreenManager::forgetElement(InterfaceElement* element) {
    if (!element)
        return;
    if (m_capture == element)
        m_capture = nullptr;
    if (m_modalPopup == element)
        m_modalPopup = nullptr;
    if (m_pressedElement == element)
        m_pressedElement = nullptr;
    if (static_cast<InterfaceElement*>(m_openDropDown) == element)
        m_openDropDown = nullptr;
    std::erase_if(m_screenFocus, [element](const auto& kept) { return kept.second == element; });
    // A dying element is told nothing more: its own parts are already gone.
    if (m_focus == element) {
        // Cleared directly and not through setFocus, which would send FocusLost to the element.
        m_focus = nullptr;
        regSetKeyFocus(nullptr);
        if (NewUIScreen* screen = element->screen(); screen && isLoaded(screen))
            screen->refreshHotkeys();
    }
}

// The frame.

void UIScreenManager::loadStartList() {
    // The name is taken out before loading, so a list that fails is reported once and not tried
    // again each frame.
    const std::string list = std::exchange(m_startList, {});
    Scriptory settings{"UISettings", Scriptory::kDataBudget};
    std::vector<ScreenEntry> entries;
    if (!settings.LoadFile(StyleSheet::kSettingsFile) || !readScreenList(settings, list, entries)) {
        dbWarningf("There is no screen list %s in %s", list.c_str(), std::string(StyleSheet::kSettingsFile).c_str());
        return;
    }
    loadScreens(entries);
    showActivatedScreens(entries);
}

void UIScreenManager::syncCanvas() {
    // Texts are laid out, and wrapped, as screens load and update, which may come before the first frame is drawn.
    const WindowInterface* window = WindowInterface::i();
    UIDraw::setDisplaySize(std::int32_t(window->getWidth()), std::int32_t(window->getHeight()));
}

void UIScreenManager::displayResized() {
    // The canvas has to have its new size before the regions are placed on it.
    syncCanvas();
    // The screens' hit areas are parts of the window, where the canvas now lies elsewhere.
    if (UIScreenManager* self = instance())
        for (const std::unique_ptr<NewUIScreen>& screen : self->m_loadedScreens)
            screen->placeRegions();
}

// Runs one frame: the start list, the queues, the screens' updates, the pointer and then the
// graphics.
void UIScreenManager::update(float seconds) {
    syncCanvas();
    if (!m_startList.empty())
        loadStartList();
    processQueues();
    // Keeps topScreen from applying the queues while screens update.
    m_updating = true;
    // Whole milliseconds, rounded down: 0.0167 gives 16. A negative, infinite or undefined time
    // counts as 0.
    const std::int32_t elapsed = std::isfinite(seconds) && seconds > 0 ? std::int32_t(seconds * 1000.0f) : 0;
    for (NewUIScreen* screen : std::vector(m_activeScreens)) {
        if (!contains(m_activeScreens, screen))
            continue;
        const ScreenUse use(*this, screen);
        m_currentScreen = screen;
        // Screens that also update while inactive are left to the loop below, so none is updated
        // twice in a frame.
        if (!screen->callsUpdateWhenInactive() && screen->rootElement()->isEnabled())
            screen->update(elapsed);
    }
    // Goes over the loaded screens, shown or not, and does not ask whether their root is enabled.
    for (NewUIScreen* screen : loadedPointers()) {
        if (!isLoaded(screen))
            continue;
        const ScreenUse use(*this, screen);
        m_currentScreen = screen;
        if (screen->callsUpdateWhenInactive())
            screen->update(elapsed);
    }
    m_currentScreen = nullptr;
    m_updating = false;
    // Comes after the updates, so the pointer is tested against where the elements now are.
    pollPointer(seconds);
    if (UI::GraphicRegistry* graphics = UI::GraphicRegistry::instance())
        graphics->update(std::uint32_t(elapsed));
}

void UIScreenManager::pollPointer(float seconds) {
    m_pointerOverInterface = false;
    const UIPoint pointer = pointerPosition();
    if (pointer.x == m_lastPointerX && pointer.y == m_lastPointerY) {
        // Counts the seconds that the pointer has rested and stops adding once it reaches 1.
        if (m_pointerRest < 1.0f)
            m_pointerRest += seconds;
    } else {
        m_pointerRest = 0;
    }
    m_lastPointerX = pointer.x;
    m_lastPointerY = pointer.y;
    UIEvent event = makePointerEvent();
    if (m_pointerRest == 0)
        handleInput(UIEventType::MouseMoved, event);
    // Built afresh, as the handlers of the move may have altered the event. The enter goes out
    // each frame, so a screen that opens under a resting pointer notices it.
    event = makePointerEvent();
    handleInput(UIEventType::MouseEnter, event);
    // Each notch of the frame goes where the pointer is; an element that holds the focus hears the wheel as its keys
    // instead, and one that holds the capture (a thumb being dragged) does not hear it. Either way the wheel is the
    // interface's, and so is every notch while a modal popup is open, wherever the pointer is, and every notch over a
    // window, where nothing of it scrolls too: only the pointer over no screen that holds it leaves the wheel to the
    // game behind, as it leaves it the clicks.
    const InputInterface& input = *InputInterface::i();
    const bool turned = input.getWheelNotches(Key::WheelUp) > 0 || input.getWheelNotches(Key::WheelDown) > 0;
    m_wheelTaken = turned && (m_focus || m_capture || m_modalPopup || m_pointerOverInterface);
    if (m_focus || m_capture)
        return;
    for (const auto& [key, type] :
         {std::pair{Key::WheelUp, UIEventType::WheelUp}, std::pair{Key::WheelDown, UIEventType::WheelDown}})
        for (int notch = input.getWheelNotches(key); notch > 0; --notch) {
            event = makePointerEvent();
            if (handleInput(type, event))
                m_wheelTaken = true;
        }
}

UIEvent UIScreenManager::makePointerEvent() const {
    const InputInterface& input = *InputInterface::i();
    UIEvent event;
    const UIPoint pointer = pointerPosition();
    event.x = pointer.x;
    event.y = pointer.y;
    event.modifiers = heldModifiers();
    // Held buttons add up as bits: left and right together give Left | Right.
    for (const auto& [key, bit] :
         {std::pair{Key::LeftMouse, UIMouseButton::Left}, std::pair{Key::RightMouse, UIMouseButton::Right},
          std::pair{Key::MiddleMouse, UIMouseButton::Middle}})
        if (input.isKeyDown(key))
            event.button |= bit;
    if (input.isKeyDown(Key::WheelUp))
        event.wheel |= UIWheel::Up;
    if (input.isKeyDown(Key::WheelDown))
        event.wheel |= UIWheel::Down;
    return event;
}

void UIScreenManager::renderAll() {
    // Lives to the end of the function, so the early return below restores the renderer too.
    const InterfaceRenderState state;
    UIDraw::setCurrentRenderer(m_renderer.get());
    // Requests made since the update are applied now, so they show in this frame.
    if (!m_pendingShow.empty() || !m_pendingHide.empty() || !m_pendingAdd.empty() || !m_pendingDelete.empty() ||
        !m_pendingRaise.empty())
        processQueues();
    if (m_activeScreens.empty())
        return;
    m_renderer->beginFrame();
    // Drawn from the bottom up, so higher screens cover lower ones. A screen that goes while
    // another draws is passed over.
    for (NewUIScreen* screen : std::vector(m_activeScreens)) {
        if (!contains(m_activeScreens, screen))
            continue;
        const ScreenUse use(*this, screen);
        m_currentScreen = screen;
        screen->draw();
        m_currentScreen = nullptr;
    }
    // Drawn after the screens, so the popup lies over all of them, including those above its own.
    if (InterfaceElement* popup = m_modalPopup) {
        const ScreenUse use(*this, popup->screen());
        popup->draw(popup->getPosition(), kCanvasBox);
    }
    m_renderer->endFrame();
    // The checkpoint entry may be absent from the table, so it is tested before the call.
    if (const rndTable* gl = Core::getTable(); gl && gl->checkpoint)
        gl->checkpoint("done UI batch", 2);
}

// Screens made by the program.

namespace {

/// The section of a layout file that a tool loads is named after the file.
std::string_view sectionOf(std::string_view file) {
    // Both slashes and a colon end the folder part, and the name stops at its first dot:
    // "tools/main.menu.lua" gives "main".
    const std::size_t slash = file.find_last_of("\\/:");
    std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

UIPoint toCanvas(const vector2& pixels) {
    // A size of 0 counts as 1 to avoid dividing by zero. Results are cut to whole units.
    const float width = float(std::max(1, int(WindowInterface::i()->getWidth())));
    const float height = float(std::max(1, int(WindowInterface::i()->getHeight())));
    return {std::int32_t(pixels.x * kCanvasWidth / width), std::int32_t(pixels.y * kCanvasHeight / height)};
}

// Null when the manager, the screen or the control is missing, so callers need a single test.
InterfaceElement* findControl(std::string_view screen, std::string_view control) {
    UIScreenManager* self = UIScreenManager::instance();
    NewUIScreen* found = self ? self->findScreen(screen, true) : nullptr;
    return found ? found->getElement(control) : nullptr;
}

}  // namespace

bool UIScreenManager::loadScreen(std::string_view file, std::string_view className) {
    UIScreenManager* self = instance();
    if (!self)
        return false;
    const ScreenEntry entry{std::string(file), false, std::string(className), std::string(sectionOf(file))};
    self->loadScreens({entry});
    NewUIScreen* screen = self->findScreen(entry.name, false);
    // An empty file name on the screen counts as a failed load: the screen is deleted again at
    // once and the caller gets false.
    if (screen && screen->filename().empty()) {
        self->queueDelete(screen);
        self->processQueues();
        return false;
    }
    return screen != nullptr;
}

void UIScreenManager::addScreen(std::string_view name, const vector2& position, const vector2& size) {
    UIScreenManager* self = instance();
    if (!self)
        return;
    auto screen = std::make_unique<NewUIScreen>(name);
    const UIPoint at = toCanvas(position);
    const UIPoint extent = toCanvas(size);
    screen->setPosition(at.x, at.y);
    screen->setSize(extent.x, extent.y);
    screen->setType("UIScreen");
    self->m_pendingAdd.push_back(std::move(screen));
    // Applied at once, so the screen can be found by name as soon as this returns, for instance to
    // add a UIListBox. It is not shown until showScreen asks for it.
    self->processQueues();
}

void UIScreenManager::showScreen(std::string_view name) {
    if (UIScreenManager* self = instance())
        self->showScreenByName(name, ScreenTransition::Popup);
}

void UIScreenManager::hideScreen(std::string_view name) {
    hideScreenByName(name);
}

void UIScreenManager::setControlText(std::string_view screen, std::string_view control, std::u16string_view text) {
    // A control of another kind is left unchanged.
    if (auto* label = dynamic_cast<UI::NewTextLabel*>(findControl(screen, control)))
        label->setText(text, false);
}

// Empty when the control is missing or is neither a text input nor a label.
std::u16string UIScreenManager::getControlText(std::string_view screen, std::string_view control) {
    InterfaceElement* element = findControl(screen, control);
    if (auto* input = dynamic_cast<UI::NewTextInput*>(element))
        return input->realText();
    if (auto* label = dynamic_cast<UI::NewTextLabel*>(element))
        return label->text().text();
    return {};
}

// onClick must hold a function, as the listener calls it directly. A missing control leaves it
// unused.
void UIScreenManager::setClickHandler(std::string_view screen, std::string_view control,
                                      std::function<void()> onClick) {
    if (InterfaceElement* element = findControl(screen, control))
        element->mouseClickedListeners().add(
            [onClick = std::move(onClick)](InterfaceElement*, std::int32_t, std::int32_t, std::int32_t) { onClick(); });
}
