/*
 * Fills a list box per prefix from the globals of a Lua state and lets one value at a time be
 * changed. addFilter settles which globals a box lists, and update() only reads those again. A
 * click leads to beginEdit, which notes the state's source and the global's name; the edit box's
 * buttons then end in acceptEdit or cancelEdit. States are looked up through Source::find() at
 * each use, and globals are read and written with the global table pushed. The script functions at
 * the end reach the single watcher through instance() and do nothing without one.
 */
#include "App/SYWatcher.h"

#include "App/DeveloperTools.h"
#include "App/Session/GameObj.h"
#include "CPUPlayer/VKRCpuPlayer.h"
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "MainUI/MainUI.h"
#include "Net/Recorder.h"
#include "Platform/WindowInterface.h"
#include "ScriptAPI/ScriptLookup.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Setup/GameSettings.h"
#include "UI/Draw/UIBox.h"
#include "UI/UIListBox.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

std::unique_ptr<SYWatcher> s_watcher;

constexpr std::string_view kEditLabel = "VornTextLabel";
constexpr std::string_view kEditInput = "VornTextInput";
constexpr std::string_view kEditOk = "VornTextInputOk";
constexpr std::string_view kEditCancel = "VornTextInputCancel";

/// A changed value is no order: the other machines of a network game would not see it, nor would a recording's replay,
/// which then goes another way. So, like a cheat, an edit changes nothing there; the warning says so.
bool editsMayChangeTheGame() {
    // With no game settings there is no multiplayer game to protect, and the recorder alone
    // decides.
    if (GameSettings::i() && GameSettings::i()->isMultiplayer()) {
        dbWarningf("A watched value cannot be changed in a multiplayer game.");
        return false;
    }
    return Recorder::allowsChangesOutsideTheOrders(
        "A watched value cannot be changed while a game is recorded or played back.");
}

bool isWatchable(LuaType type) {
    return type == LuaType::Number || type == LuaType::String;
}

/// Reads the global into the entry, and makes its text.
void readValue(Scriptory& state, SYWatcher::Entry& entry, LuaType type) {
    // The type is passed in afresh on each read, so a global that turns from a number into text is
    // shown in its new form. Numbers get four decimals: 0.5 in a global named speed gives "speed :
    // 0.5000".
    entry.isNumber = type == LuaType::Number;
    if (entry.isNumber) {
        state.Get(entry.name, entry.numberValue);
        entry.text = Localizer::String2LocString(strFormat("%s : %.4f", entry.name.c_str(), entry.numberValue));
    } else {
        state.Get(entry.name, entry.textValue);
        entry.text = Localizer::String2LocString(strFormat("%s : %s", entry.name.c_str(), entry.textValue.c_str()));
    }
}

/// The state's globals, whatever table it has entered.
std::vector<Scriptory::Entry> globalsOf(Scriptory& state) {
    // The list is taken while the global table is pushed, and the pop puts the state back where it
    // was. It serves for names and types; the values are read afterwards, under a GlobalScope.
    state.PushGlobalTable();
    std::vector<Scriptory::Entry> globals = state.Entries();
    state.PopTable();
    return globals;
}

/// Reads and writes go to the globals too.
class GlobalScope {
public:
    // Pushes on construction and pops on destruction, so that the two stay paired on every way out
    // of a block. A copy would pop a second time, hence no copying.
    explicit GlobalScope(Scriptory& state) : m_state(state) { m_state.PushGlobalTable(); }
    ~GlobalScope() { m_state.PopTable(); }
    GlobalScope(const GlobalScope&) = delete;
    GlobalScope& operator=(const GlobalScope&) = delete;

private:
    Scriptory& m_state;
};

/// An item's size in window pixels: items keep their size in the interface's canvas, as the list boxes keep theirs
/// (a quarter of it), so that on a wide window an item still spans its box and its text is not cut.
vector2 itemSizeInWindow() {
    // In a window of 1600 by 1200, the 200 by 18 item becomes 200 * 1600 / 800 = 400 wide and 18 *
    // 1200 / 600 = 36 high.
    const vector2 window = WindowInterface::i()->getSize();
    return {SYWatcher::kItemSize.x * window.x / static_cast<float>(kCanvasWidth),
            SYWatcher::kItemSize.y * window.y / static_cast<float>(kCanvasHeight)};
}

}  // namespace

// A default Source holds Mission, -1, and so means the mission script. For a computer player the
// result is null without a game, without a player of that index, or when the player is not a
// VKRCpuPlayer. Callers must test it each time and not keep the pointer.
Scriptory* SYWatcher::Source::find() const {
    if (cpuPlayer == Mission)
        return Vorn::i() ? &Vorn::i()->getState() : nullptr;
    auto* cpu = GameObj::exists() ? dynamic_cast<VKRCpuPlayer*>(GameObj::i()->findCpuPlayer(cpuPlayer)) : nullptr;
    return cpu ? &cpu->common().lua : nullptr;
}

// Defaulted here and not in the class, because destroying the unique_ptr needs the whole UIListBox
// type, which the header only declares.
SYWatcher::Filter::Filter() = default;
SYWatcher::Filter::Filter(Filter&&) noexcept = default;
SYWatcher::Filter& SYWatcher::Filter::operator=(Filter&&) noexcept = default;
SYWatcher::Filter::~Filter() = default;

void SYWatcher::create() {
    // The old watcher must be gone before the new one is built. A plain assignment would build
    // first, and the old destructor would then hide the screens that the new watcher had just set
    // up.
    s_watcher.reset();
    s_watcher = std::make_unique<SYWatcher>();
}

void SYWatcher::destroy() {
    s_watcher.reset();
}

SYWatcher* SYWatcher::instance() {
    return s_watcher.get();
}

SYWatcher::SYWatcher() {
    // Without the edit screen there is neither an overlay screen nor a button handler; the
    // constructor stops after the trace.
    m_hasEditBox = UIScreenManager::loadScreen(kEditScreenFile, "UIScreen");
    if (!m_hasEditBox) {
        dbTracef("Unable to load vorn watcher edit box");
        return;
    }
    UIScreenManager::addScreen(kOverlayScreen, OverlayPosition, kOverlaySize);
    UIScreenManager::setClickHandler(kEditScreen, kEditOk, [this] {
        acceptEdit(Localizer::LocString2String(UIScreenManager::getControlText(kEditScreen, kEditInput)));
    });
    UIScreenManager::setClickHandler(kEditScreen, kEditCancel, [this] { cancelEdit(); });
}

SYWatcher::~SYWatcher() {
    // The prefix is copied, since removeFilter takes a view and erases the very filter that owns
    // the string.
    while (!m_filters.empty())
        removeFilter(std::string(m_filters.back().prefix));
    // Gives back the input and panning that beginEdit took from the main interface.
    if (m_editing)
        closeEditBox();
    UIScreenManager::hideScreenByName(kEditScreen);
    UIScreenManager::hideScreenByName(kOverlayScreen);
}

void SYWatcher::activate(bool on) {
    on ? UIScreenManager::showScreen(kOverlayScreen) : UIScreenManager::hideScreen(kOverlayScreen);
    m_active = on;
}

std::pair<int, int> SYWatcher::gridCell(std::size_t filter) {
    // Cells fill row by row: filter 5 lands in column 5 % 4 = 1 and row 5 / 4 = 1. The limit of 12
    // filters keeps the row at 2 or less.
    const int index = static_cast<int>(filter);
    return {index % kGridColumns, index / kGridColumns};
}

void SYWatcher::placeListBox(std::size_t filter) {
    // A cell is a quarter of the window each way. At 1600 by 1200 it is 400 by 300, so filter 5 is
    // placed at (400, 300).
    const vector2 cell = WindowInterface::i()->getSize() * kCellScale;
    const auto [column, row] = gridCell(filter);
    m_filters[filter].listBox->place({cell.x * static_cast<float>(column), cell.y * static_cast<float>(row)}, cell);
}

void SYWatcher::addFilter(const Source& source, std::string_view prefix) {
    Scriptory* state = source.find();
    // The prefix alone is the key: one that is watched in the mission script cannot be watched in
    // a computer player as well. It is compared exactly here, though globals are matched to it
    // without regard to case.
    if (!state || std::ranges::any_of(m_filters, [&](const Filter& filter) { return filter.prefix == prefix; }))
        return;
    activate(true);
    // The overlay is on by now, so even a refused thirteenth filter brings it up.
    if (m_filters.size() >= kMaxFilters) {
        dbTracef("already %d filters", static_cast<int>(m_filters.size()));
        return;
    }

    Filter& filter = m_filters.emplace_back();
    filter.prefix = prefix;
    filter.source = source;
    filter.listBox = std::make_unique<UIListBox>(kOverlayScreen, prefix);
    filter.listBox->setBackgroundColour(kListColour);
    placeListBox(m_filters.size() - 1);

    // The choice of globals is made once. One that the script creates later is not listed until
    // the filter is removed and added again.
    const std::vector<Scriptory::Entry> globals = globalsOf(*state);
    const GlobalScope scope(*state);
    for (const Scriptory::Entry& global : globals) {
        if (!isWatchable(global.type) || !startsWithNoCase(global.key, prefix))
            continue;
        Entry& entry = filter.entries.emplace_back();
        entry.name = global.key;
        readValue(*state, entry, global.type);
        // The click handler carries the prefix and the name by value, not a reference or an index:
        // the entries may move as the vector grows, and removing a filter shifts those behind it.
        // Both are looked up at the click, and nothing happens if either is gone.
        entry.item =
            filter.listBox->addItem(entry.text, itemSizeInWindow(), [this, prefix = filter.prefix, name = entry.name] {
                const auto found = std::ranges::find(m_filters, prefix, &Filter::prefix);
                if (found == m_filters.end())
                    return;
                const auto item = std::ranges::find(found->entries, name, &Entry::name);
                if (item != found->entries.end())
                    beginEdit(found - m_filters.begin(), item - found->entries.begin());
            });
    }
}

void SYWatcher::removeFilter(std::string_view prefix) {
    const auto found = std::ranges::find(m_filters, prefix, &Filter::prefix);
    if (found == m_filters.end())
        return;
    m_filters.erase(found);  // the list box leaves the screen with it
    // The filters behind the erased one have moved down an index, so their boxes move back a cell:
    // filter 4, at column 0 of row 1, becomes filter 3, at column 3 of row 0.
    for (std::size_t i = 0; i < m_filters.size(); ++i)
        placeListBox(i);
}

void SYWatcher::update() {
    if (!m_active)
        return;
    for (Filter& filter : m_filters) {
        Scriptory* state = filter.source.find();
        // A state that is gone leaves its box with the last texts read.
        if (!state)
            continue;
        const std::vector<Scriptory::Entry> globals = globalsOf(*state);
        const GlobalScope scope(*state);
        for (const Scriptory::Entry& global : globals) {
            // A global that has vanished or become a table, say, is not read, so its entry keeps
            // the last text.
            if (!isWatchable(global.type))
                continue;
            for (Entry& entry : filter.entries) {
                if (entry.name != global.key)
                    continue;
                readValue(*state, entry, global.type);
                filter.listBox->setItemText(entry.item, entry.text);
            }
        }
    }
}

void SYWatcher::beginEdit(std::size_t filterIndex, std::size_t entryIndex) {
    // Both indexes are checked before use, so a stale pair opens nothing.
    if (filterIndex >= m_filters.size() || entryIndex >= m_filters[filterIndex].entries.size())
        return;
    const Filter& filter = m_filters[filterIndex];
    const Entry& entry = filter.entries[entryIndex];
    UIScreenManager::setControlText(kEditScreen, kEditLabel, Localizer::String2LocString(entry.name));
    // The number is offered with four decimals: 0.123456 appears as 0.1235.
    const std::string value = entry.isNumber ? strFormat("%.4f", entry.numberValue) : entry.textValue;
    UIScreenManager::setControlText(kEditScreen, kEditInput, Localizer::String2LocString(value));
    UIScreenManager::showScreen(kEditScreen);
    if (MainUI* ui = MainUI::instance()) {
        ui->setInputEnabled(false);
        ui->setPanningAllowed(false);
    }
    // Source and name are copied, not the indexes, so the edit still finds its global if the
    // filter is removed while the box is open.
    m_editing = Target{filter.source, entry.name};
}

void SYWatcher::acceptEdit(std::string_view text) {
    if (!m_editing)
        return;
    // A refused edit and a vanished state both give null here and fall through to the closing, so
    // the box does not stay open.
    if (Scriptory* state = editsMayChangeTheGame() ? m_editing->source.find() : nullptr) {
        const std::vector<Scriptory::Entry> globals = globalsOf(*state);
        const GlobalScope scope(*state);
        // The global is sought again as it is now. Its present type decides between text and
        // number, and if it is gone, or no longer either of them, nothing is stored and no new
        // global is made.
        for (const Scriptory::Entry& global : globals) {
            if (!isWatchable(global.type) || global.key != m_editing->name)
                continue;
            if (global.type == LuaType::String)
                state->SetString(global.key, text);
            else
                state->SetNumber(global.key, strtodEnglish(text));
            break;
        }
    }
    closeEditBox();
}

void SYWatcher::cancelEdit() {
    if (m_editing)
        closeEditBox();
}

void SYWatcher::closeEditBox() {
    UIScreenManager::hideScreen(kEditScreen);
    // Both are switched on whatever they were before the edit began.
    if (MainUI* ui = MainUI::instance()) {
        ui->setInputEnabled(true);
        ui->setPanningAllowed(true);
    }
    m_editing.reset();
}

// The script functions

namespace {

void SYWatcher_Activate(bool on) {
    if (SYWatcher* watcher = SYWatcher::instance())
        watcher->activate(on);
}

/// Selector 0 is the mission script's state; there is no other.
void SYWatcher_AddFilter(unsigned selector, const char* prefix) {
    // The empty braces make a default Source, the mission script. Any other selector is ignored
    // without a trace.
    if (SYWatcher* watcher = SYWatcher::instance(); watcher && selector == 0)
        watcher->addFilter({}, prefix);
}

void SYWatcher_AddFilterCPUPlayer(unsigned player, const char* prefix) {
    const int index = static_cast<int>(player);
    CpuPlayer* cpu = GameObj::exists() ? GameObj::i()->findCpuPlayer(index) : nullptr;
    if (!cpu) {
        dbTracef("SYWatcher_AddFilterCPUPlayer: Couldn't find CPUPlayer %d", index);
        return;
    }
    // Tested apart from the player, so that the trace tells a missing player from one that has no
    // state to watch.
    const SYWatcher::Source source{index};
    if (!source.find()) {
        dbTracef("SYWatcher_AddFilterCPUPlayer: Couldn't get Scriptory %d", index);
        return;
    }
    if (SYWatcher* watcher = SYWatcher::instance())
        watcher->addFilter(source, prefix);
}

void SYWatcher_RmvFilter(const char* prefix) {
    // The prefix must be the one the filter was added with, letter for letter; a shorter or longer
    // one removes nothing.
    if (SYWatcher* watcher = SYWatcher::instance())
        watcher->removeFilter(prefix);
}

}  // namespace

LuaLibrary makeLuaSYWatcherLib() {
    LuaLibrary lib("luasywatcher");
    lib.constant("SY_Vorn", 0);
    lib.bind(SCRIPT_FUNCTION(SYWatcher_Activate, "on"))
        .does("Shows the overlay that watches scripts' values, or hides it.");
    lib.bind("SYWatcher_Toggle", &toggleValueWatcher)
        .does("Shows the overlay that watches scripts' values if it is hidden, else hides it.");
    lib.bind(SCRIPT_FUNCTION(SYWatcher_AddFilter, "selector, prefix"))
        .does("Watches the values whose names begin with the prefix, in the mission's script (SY_Vorn).");
    lib.bind(SCRIPT_FUNCTION(SYWatcher_AddFilterCPUPlayer, "cpuPlayer, prefix"))
        .does("Watches the values whose names begin with the prefix, in the computer player of that number.");
    lib.bind(SCRIPT_FUNCTION(SYWatcher_RmvFilter, "prefix"))
        .does("Stops watching the values whose names begin with the prefix.");
    return lib;
}
