/*
 * Edits a working copy of the player's options and hands it back through the front end's services
 * when applied. Showing the screen reads the options twice over, as kept and as edited, along with
 * the display the window opened with; each button changes the edited copy and calls refresh, which
 * writes all the texts anew. Key changes take a longer path: waitForKey gives the focus to the
 * keys' frame, onKeyPressed receives the key, and takeKey checks it and queues the change. Nothing
 * reaches the services before apply, so leaving without it drops the edits.
 */
#include "Menus/OptionsScreen.h"

#include "Menus/KeyListRow.h"
#include "Menus/ScreenElements.h"
#include "Menus/YesNoDialog.h"
#include "Platform/InputInterface.h"
#include "Platform/KeyCode.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewScrollBar.h"
#include "Util/WideText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace UI {

namespace {

constexpr std::string_view kMainMenu = "NewMainMenu";
constexpr float kVolumeStep = 0.1f;
constexpr int kKeyRowHeight = 20;
constexpr OptionsScreen::DisplaySize kDisplaySizes[] = {{800, 600},  {1024, 768},  {1280, 720}, {1366, 768},
                                                        {1600, 900}, {1920, 1080}, {2560, 1440}};
constexpr std::u16string_view kSubtitleSizes[] = {u"Small", u"Normal", u"Large"};
constexpr std::u16string_view kLightDetails[] = {u"None", u"Major", u"All", u"All, nav"};

/// Whether two key lists hold the same keys, in any order.
bool sameKeys(std::span<const int> a, std::span<const int> b) {
    // With equal sizes and no key twice in a list, looking one way is enough: {Shift, F} and {F,
    // Shift} match. Two empty lists match as well.
    return a.size() == b.size() &&
           std::ranges::all_of(a, [&](int key) { return std::ranges::find(b, key) != b.end(); });
}

/// Volumes move in tenths, and land on them exactly.
float stepped(float volume, float step) {
    // Rounding also brings a value from between the steps onto one: 0.33 and a step of 0.1 give
    // 0.43, then 0.4. The clamp turns 1.1 back into 1.
    return std::clamp(std::round((volume + step) * 10.0f) / 10.0f, 0.0f, 1.0f);
}

std::u16string sizeText(int width, int height) {
    return toWide(std::to_string(width) + " x " + std::to_string(height));
}

/// The display as the window opened with it; without the service, as the profile keeps it.
MenuDisplay openedDisplay(const MenuOptions& kept) {
    if (frontEndServices().openedDisplay)
        return frontEndServices().openedDisplay();
    return {.screenWidth = kept.screenWidth,
            .screenHeight = kept.screenHeight,
            .windowed = kept.windowed,
            .antiAliasing = kept.antiAliasing};
}

/// Each part of the display: whether the one chosen differs from the window's, and whether a new start would bring it
/// or the command line keeps the window's.
struct DisplayChange {
    std::u16string_view name;
    bool differs = false;
    bool atNextStart = false;
};

std::array<DisplayChange, 3> displayChanges(const MenuOptions& edited, const MenuDisplay& opened) {
    const bool size = edited.screenWidth != opened.screenWidth || edited.screenHeight != opened.screenHeight;
    const bool mode = edited.windowed != opened.windowed;
    const bool smoothing = edited.antiAliasing != opened.antiAliasing;
    // The names go into displayNotice's sentence as they are, in this order. A part fixed by the
    // command line can differ but is not counted as coming at the next start.
    return {{{u"size", size, !opened.sizeFixed},
             {u"mode", mode, !opened.modeFixed},
             {u"smoothing", smoothing, !opened.antiAliasingFixed}}};
}

bool changedAtNextStart(const MenuOptions& edited, const MenuDisplay& opened) {
    return std::ranges::any_of(displayChanges(edited, opened),
                               [](const DisplayChange& change) { return change.differs && change.atNextStart; });
}

/// The line under the columns: what of the display chosen comes at the next start, and what the command line keeps.
std::u16string displayNotice(const MenuOptions& edited, const MenuDisplay& opened) {
    const bool atNextStart = changedAtNextStart(edited, opened);
    // The parts that differ from the window and that a new start would not bring.
    std::vector<std::u16string_view> held;
    for (const DisplayChange& change : displayChanges(edited, opened))
        if (change.differs && !change.atNextStart)
            held.push_back(change.name);
    std::u16string heldText;
    // The joining word depends on the place: "size" alone, "size and mode" for two, "size, mode
    // and smoothing" for three.
    for (std::size_t index = 0; index < held.size(); ++index)
        heldText += std::u16string(index == 0                 ? u""
                                   : index + 1 == held.size() ? u" and "
                                                              : u", ") +
                    std::u16string(held[index]);
    // The mixed case is tested first, since each of the two tests after it would also be true then
    // and tell half of it.
    if (!held.empty() && atNextStart)
        return u"The display changes at the next start, but the command line keeps its " + heldText + u".";
    if (!held.empty())
        return u"The command line keeps the window's " + heldText + u"; the profile keeps this for a start without it.";
    if (atNextStart)
        return u"The display changes at the next start.";
    return u"";
}

}  // namespace

std::span<const OptionsScreen::DisplaySize> OptionsScreen::displaySizes() {
    return kDisplaySizes;
}

void OptionsScreen::bindElements() {
    Menus::onClick(*this, "btnResolution", [this] {
        const auto current = std::ranges::find_if(kDisplaySizes, [&](const DisplaySize& size) {
            return size.width == m_edited.screenWidth && size.height == m_edited.screenHeight;
        });
        // A size that is not in the table, perhaps from the profile, goes on to the first entry,
        // 800 x 600. So does the last one: (6 + 1) % 7 is 0.
        const std::size_t next = current == std::end(kDisplaySizes)
                                     ? 0
                                     : (current - std::begin(kDisplaySizes) + 1) % std::size(kDisplaySizes);
        m_edited.screenWidth = kDisplaySizes[next].width;
        m_edited.screenHeight = kDisplaySizes[next].height;
        refresh();
    });
    // The switches and volumes are bound by pointer to member, so one function serves every option
    // of a type.
    bindSwitch("btnWindowMode", &MenuOptions::windowed);
    bindSwitch("btnAntiAliasing", &MenuOptions::antiAliasing);
    bindVolume("Effects", &MenuOptions::effectsVolume);
    bindVolume("Music", &MenuOptions::musicVolume);
    bindVolume("Speech", &MenuOptions::speechVolume);
    bindSwitch("btnSpeech", &MenuOptions::speechOn);
    bindSwitch("btnSubtitles", &MenuOptions::subtitlesOn);
    Menus::onClick(*this, "btnSubtitleSize", [this] {
        m_edited.subtitleSize = (m_edited.subtitleSize + 1) % int(std::size(kSubtitleSizes));
        refresh();
    });
    bindSwitch("btnNlips", &MenuOptions::nlips);
    bindSwitch("btnEdgePan", &MenuOptions::edgePan);
    bindSwitch("btnRightClickMenu", &MenuOptions::rightClickMenu);
    bindSwitch("btnShadows", &MenuOptions::shadows);
    Menus::onClick(*this, "btnLights", [this] {
        // Clamped before the step, so that a kept value out of range moves on from the entry that
        // refresh shows for it: 7 counts as 3, and (3 + 1) % 4 gives 0, "None".
        m_edited.lightDetail = (std::clamp(m_edited.lightDetail, 0, int(std::size(kLightDetails)) - 1) + 1) %
                               int(std::size(kLightDetails));
        refresh();
    });
    bindSwitch("btnHyperspace", &MenuOptions::fineHyperspace);
    bindSwitch("btnBattleScars", &MenuOptions::battleScars);
    bindSwitch("btnHullDetails", &MenuOptions::hullDetails);
    bindSwitch("btnAutoDetail", &MenuOptions::autoDetail);
    Menus::onClick(*this, "btnRekey", [this] { waitForKey(); });
    // A click elsewhere takes the focus from the keys' frame, and with it the key that was awaited: the screen's hot
    // keys, Escape among them, are its own again, so the screen no longer asks for one.
    if (UI::InterfaceElement* keys = Menus::find(*this, "frmKeys"))
        keys->focusLostListeners().add([this](UI::InterfaceElement*) {
            if (!m_waitingForKey)
                return;
            m_waitingForKey = false;
            Menus::setText(*this, "lblKeyNote", u"");
        });
    Menus::onClick(*this, "btnApply", [this] { apply(); });
    Menus::onClick(*this, "btnBack", [this] { back(); });
}

void OptionsScreen::showOver(std::string_view below) {
    // The name decides how the screen closes: with one set, back hides this screen instead of
    // showing the main menu, and update watches the screen beneath.
    m_below = below;
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->showScreen(this, ScreenTransition::Popup);
}

void OptionsScreen::back() {
    if (m_below.empty()) {
        Menus::showScreen(kMainMenu);
    } else if (UIScreenManager* screens = UIScreenManager::instance()) {
        screens->hideScreen(this);
    }
}

void OptionsScreen::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    if (m_below.empty())
        return;
    UIScreenManager* screens = UIScreenManager::instance();
    const NewUIScreen* below = screens ? screens->findScreen(m_below, false) : nullptr;
    // When the screen beneath is gone or hidden, this one goes with it rather than staying up
    // alone.
    if (screens && (!below || !below->isShown()))
        screens->hideScreen(this);
}

// The stem gives both button names: "Music" binds "btnMusicLess" and "btnMusicMore". The label
// with the percentage is written by refresh.
void OptionsScreen::bindVolume(std::string_view stem, float MenuOptions::*volume) {
    Menus::onClick(*this, "btn" + std::string(stem) + "Less", [this, volume] {
        m_edited.*volume = stepped(m_edited.*volume, -kVolumeStep);
        refresh();
    });
    Menus::onClick(*this, "btn" + std::string(stem) + "More", [this, volume] {
        m_edited.*volume = stepped(m_edited.*volume, kVolumeStep);
        refresh();
    });
}

void OptionsScreen::bindSwitch(std::string_view button, bool MenuOptions::*value) {
    Menus::onClick(*this, button, [this, value] {
        m_edited.*value = !(m_edited.*value);
        refresh();
    });
}

void OptionsScreen::onShown(bool shown) {
    if (!shown)
        return;
    // Without the service the defaults are shown. Both copies start equal, so Apply stays disabled
    // until something is changed.
    m_kept = frontEndServices().readOptions ? frontEndServices().readOptions() : MenuOptions{};
    m_edited = m_kept;
    m_opened = openedDisplay(m_kept);
    fillKeys();
    refresh();
}

void OptionsScreen::fillKeys() {
    m_keys = frontEndServices().keyBindings ? frontEndServices().keyBindings() : std::vector<MenuKeyBinding>{};
    // Changes queued at an earlier showing and never applied are dropped here, along with the
    // texts they had put in m_keys.
    m_rekeys.clear();
    m_waitingForKey = false;
    Menus::setText(*this, "lblKeyNote", u"");
    // Shown afresh, the list starts at its top with no binding chosen: "Change key" waits for a fresh choice instead of
    // changing the row chosen when the screen was last open, perhaps for another profile.
    if (auto* list = Menus::findElement<NewListBox>(*this, "lstKeys")) {
        list->deselectAll();
        if (list->scrollBar())
            list->scrollBar()->setPosition(0);
    }
    showKeys();
}

void OptionsScreen::showKeys() {
    auto* list = Menus::findElement<NewListBox>(*this, "lstKeys");
    if (!list)
        return;
    // Choice and scroll position are read before the list is cleared and put back once the rows
    // exist again.
    const std::int32_t selected = list->selectedIndex();
    NewScrollBar* bar = list->scrollBar();
    const std::int32_t scrolled = bar ? bar->getPosition() : 0;
    list->clear();
    std::int32_t row = 0;
    for (const MenuKeyBinding& binding : m_keys) {
        // The names count from 1, "key1" first, and after the loop `row` holds the number of rows,
        // which bounds the choice put back below.
        auto each = std::make_unique<KeyListRow>("key" + std::to_string(++row), binding.action, binding.keyText);
        each->setSize(list->width(), kKeyRowHeight);
        list->addItem(std::move(each), true);
    }
    if (selected >= 0 && selected < row)
        list->select(selected);
    // A binding changed far down the list stays in view, under the pointer that chose it.
    if (bar)
        bar->setPosition(scrolled);
}

void OptionsScreen::waitForKey() {
    auto* list = Menus::findElement<NewListBox>(*this, "lstKeys");
    // showKeys adds one row per binding in the order of m_keys, so the row's index is also the
    // binding's; takeKey relies on the same.
    const std::int32_t index = list ? list->selectedIndex() : -1;
    if (index < 0 || index >= static_cast<std::int32_t>(m_keys.size())) {
        Menus::setText(*this, "lblKeyNote", u"Choose a binding first.");
        return;
    }
    m_waitingForKey = true;
    Menus::setText(*this, "lblKeyNote", u"Press the new key...");
    // Held by the keys' frame, the focus rests the screen's own hot keys, Escape among them, until the key comes.
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->setFocus(Menus::find(*this, "frmKeys"));
}

void OptionsScreen::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {
    // A modifier pressed alone does not end the wait, so that a combination can be made: Shift
    // goes by, and the key after it is taken together with the Shift still held.
    if (!m_waitingForKey || key == Key::Shift || key == Key::Control || key == Key::Alt)
        return;
    // Cleared before the focus is given up, so that the frame's focus-lost listener finds no wait
    // to end.
    m_waitingForKey = false;
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->setFocus(nullptr);
    // Escape calls the change off, and so cannot itself be given to a binding here.
    if (key == Key::Escape)
        Menus::setText(*this, "lblKeyNote", u"");
    else
        takeKey(key);
}

void OptionsScreen::takeKey(int key) {
    auto* list = Menus::findElement<NewListBox>(*this, "lstKeys");
    const std::int32_t index = list ? list->selectedIndex() : -1;
    if (index < 0 || index >= static_cast<std::int32_t>(m_keys.size()))
        return;
    std::vector<int> keys;
    // The modifiers held at this moment come first and the pressed key last: Control with F gives
    // {Control, F}.
    if (const InputInterface* input = InputInterface::i())
        for (const KeyCode held : {Key::Shift, Key::Control, Key::Alt})
            if (input->isKeyDown(held))
                keys.push_back(held);
    keys.push_back(key);
    // A copy, because the loop further down overwrites the keys of this very binding while it
    // still compares the others with them.
    const std::vector<int> from = m_keys[static_cast<std::size_t>(index)].keys;
    // Tested before the search for a taken combination, in which the binding would otherwise find
    // itself and be refused.
    if (sameKeys(from, keys)) {
        Menus::setText(*this, "lblKeyNote", u"");
        return;
    }
    // Two bindings on one combination would leave one of them out of reach.
    for (const MenuKeyBinding& other : m_keys)
        if (sameKeys(other.keys, keys)) {
            Menus::setText(*this, "lblKeyNote", other.keyText + u" is taken already.");
            return;
        }
    // Without the service the binding still gets its keys, but its row shows no text for them.
    const std::u16string text = frontEndServices().keyText ? frontEndServices().keyText(keys) : u"";
    // A row stands for every binding of its keys; the bindings without keys share none, so such a row is its own.
    const int id = m_keys[static_cast<std::size_t>(index)].id;
    for (MenuKeyBinding& binding : m_keys)
        if (from.empty() ? binding.keys.empty() && binding.id == id : sameKeys(binding.keys, from)) {
            binding.keys = keys;
            binding.keyText = text;
        }
    // The queue keeps the order of the changes: moving a binding from F to G and then to H records
    // F to G and G to H, and apply, replaying them in turn, ends at H.
    m_rekeys.push_back({from, keys, id});
    Menus::setText(*this, "lblKeyNote", u"");
    showKeys();
    refresh();
}

// Writes each text from m_edited rather than only the one that changed, so a handler need not know
// which elements its option touches.
void OptionsScreen::refresh() {
    const auto onOff = [](bool on) { return std::u16string(on ? u"On" : u"Off"); };
    Menus::setText(*this, "btnResolution", sizeText(m_edited.screenWidth, m_edited.screenHeight));
    Menus::setText(*this, "btnWindowMode", m_edited.windowed ? u"Window" : u"Full screen");
    Menus::setText(*this, "btnAntiAliasing", onOff(m_edited.antiAliasing));
    Menus::setText(*this, "lblEffectsVolume", Menus::percentText(m_edited.effectsVolume));
    Menus::setText(*this, "lblMusicVolume", Menus::percentText(m_edited.musicVolume));
    Menus::setText(*this, "lblSpeechVolume", Menus::percentText(m_edited.speechVolume));
    Menus::setText(*this, "btnSpeech", onOff(m_edited.speechOn));
    Menus::setText(*this, "btnSubtitles", onOff(m_edited.subtitlesOn));
    // A size outside the table is shown as the nearest entry; the option itself is left as it is.
    Menus::setText(*this, "btnSubtitleSize", kSubtitleSizes[std::size_t(std::clamp(m_edited.subtitleSize, 0, 2))]);
    Menus::setText(*this, "btnNlips", onOff(m_edited.nlips));
    Menus::setText(*this, "btnEdgePan", onOff(m_edited.edgePan));
    Menus::setText(*this, "btnRightClickMenu", onOff(m_edited.rightClickMenu));
    Menus::setText(*this, "btnShadows", onOff(m_edited.shadows));
    Menus::setText(*this, "btnLights",
                   kLightDetails[std::size_t(std::clamp(m_edited.lightDetail, 0, int(std::size(kLightDetails)) - 1))]);
    Menus::setText(*this, "btnHyperspace", m_edited.fineHyperspace ? u"Fine" : u"Plain");
    Menus::setText(*this, "btnBattleScars", onOff(m_edited.battleScars));
    Menus::setText(*this, "btnHullDetails", onOff(m_edited.hullDetails));
    Menus::setText(*this, "btnAutoDetail", onOff(m_edited.autoDetail));
    Menus::setWrappedText(*this, "lblRestartLine", displayNotice(m_edited, m_opened));
    // Compared by value: a switch turned on and off again leaves Apply disabled, while a queued
    // key change enables it.
    Menus::setEnabled(*this, "btnApply", m_edited != m_kept || !m_rekeys.empty());
}

void OptionsScreen::apply() {
    // A restart is offered for a display changed now, and only when the new start would bring it.
    const bool restart = m_edited.needsRestartAfter(m_kept) && changedAtNextStart(m_edited, m_opened);
    for (const Rekey& change : m_rekeys) {
        // A change is passed on by its old keys, which stand for all the bindings on them. Where
        // there were no old keys the binding's id names it instead.
        if (!change.from.empty() && frontEndServices().rekey)
            frontEndServices().rekey(change.from, change.to);
        else if (change.from.empty() && frontEndServices().giveKeys)
            frontEndServices().giveKeys(change.id, change.to);
    }
    m_rekeys.clear();
    // Kept after the keys, so that the profile keeps them too.
    if (frontEndServices().keepOptions)
        frontEndServices().keepOptions(m_edited);
    // From here on the applied options are the ones compared against, so refresh disables Apply
    // again.
    m_kept = m_edited;
    refresh();
    // Opened over another screen, this one makes no offer to restart; the line under the columns
    // still tells of the next start.
    if (restart && m_below.empty() && frontEndServices().restart)
        YesNoDialog::open(u"The new display takes effect when the game starts again. Restart now?",
                          [] { frontEndServices().restart(); });
}

}  // namespace UI
