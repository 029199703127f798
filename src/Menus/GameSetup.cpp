/*
 * Shows a GameSetupModel and turns clicks into changes to it. The slot, option and level controls
 * don't redraw themselves: they change the model, whose listener calls refresh, so the screen
 * shows what the model accepted. m_model is either the screen's own m_localModel, for a skirmish,
 * or one that attach puts in its place together with its start and leave actions; detach goes back
 * to the local one. The start button runs m_start, which by default is startSkirmish.
 */
#include "Menus/GameSetup.h"

#include "Debug/Debug.h"
#include "Menus/FrontEndServices.h"
#include "Menus/GSPatcher.h"
#include "Menus/ScreenElements.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/Setup/GameSettings.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"
#include "Util/WideText.h"

#include <string>

namespace UI {

namespace {

using Model = GameSetupModel;
using Source = GameSetupModel::Source;
// The rows that the screen binds and fills. Visible options beyond the sixth get no row.
constexpr int kShownOptions = 6;
// Indexed by the value of SlotKind, so the order must match that enum.
constexpr std::u16string_view kKindNames[] = {u"Open", u"Closed", u"You", u"Computer"};
constexpr std::u16string_view kOtherPerson = u"Captain";  // a person at another machine

// Indices count from 0 and element names from 1: "btnOption" with index 0 is "btnOption1".
std::string numbered(std::string_view stem, int index) {
    return std::string(stem) + std::to_string(index + 1);
}

// Raises only a first letter from a to z; any other text comes back as it was.
std::u16string capitalised(std::string_view word) {
    std::u16string text = toWide(word);
    if (!text.empty() && text[0] >= u'a' && text[0] <= u'z')
        text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
    return text;
}

/// The next race that players may choose, after `race`.
int nextRace(int race) {
    // Goes round once and ends on `race` itself: with 4 races and race 2, it tries 3, 0, 1, 2. If
    // none can be selected, the race stays; with no races the loop doesn't run, so there is no
    // division by zero.
    for (int step = 1; step <= Race::count(); ++step) {
        const int candidate = (race + step) % Race::count();
        if (const Race* found = Race::get(candidate); found && found->selectable)
            return candidate;
    }
    return race;
}

std::u16string raceName(int race) {
    const Race* found = Race::get(race);
    return found ? found->displayName : u"?";
}

void startSkirmish(const Model& model) {
    GameSettings* settings = GameSettings::i();
    if (!settings)
        return;
    settings->setGameRubric(GameRubric::Skirmish);
    // A game of this machine alone: no kind of network game, nor the allies' shared victory or the checking of sync
    // that a network game's host may have chosen for the last game.
    settings->setMultiplayerType(0);
    settings->setAlliedVictory(false);
    settings->resetSyncCheckingLevel();
    // Each skirmish draws its own seed: start places chosen at random differ from the last game's.
    settings->drawRandomSeed();
    // The model must be in the settings before startGame runs, since that service starts the game
    // that the settings describe.
    model.applyTo(*settings);
    if (frontEndServices().startGame)
        frontEndServices().startGame();
}

}  // namespace

GameSetup::GameSetup(std::string_view name)
    : NewUIScreen(name), m_localModel(std::make_shared<GameSetupModel>()), m_start(startSkirmish) {
    m_model = m_localModel;
    m_editable.fill(true);
    // This listener stays on the local model while another one is attached. That does no harm to
    // the display, because refresh reads m_model, whichever that is.
    m_localModel->addListener([this](Source) { refresh(); });
}

GameSetup::~GameSetup() {
    // An attached model is shared and may outlive the screen, so its listener, which holds `this`,
    // has to be removed.
    detach();
}

void GameSetup::attach(std::shared_ptr<GameSetupModel> model, StartAction start, std::function<void()> leave,
                       int localMachine) {
    if (!model)
        return;
    // Takes the listener off any model attached earlier and resets the rest, so it must come
    // before the assignments below: afterwards it would undo them. A null model returns before
    // this and leaves the screen as it was.
    detach();
    m_model = std::move(model);
    m_start = std::move(start);
    m_leave = std::move(leave);
    m_attached = true;
    m_localMachine = localMachine;
    m_attachedListener = m_model->addListener([this](Source) { refresh(); });
    // The rows must exist before refresh selects the model's level among them.
    fillLevels();
    refresh();
}

void GameSetup::detach() {
    // m_attachedListener means something only while m_attached is set, and it belongs to m_model,
    // so it is removed before m_model changes. Nothing is redrawn here; onShown does that when the
    // screen next appears.
    if (m_attached)
        m_model->removeListener(m_attachedListener);
    m_model = m_localModel;
    m_start = startSkirmish;
    m_leave = nullptr;
    m_attached = false;
    m_localMachine = 0;
    m_editable.fill(true);
}

void GameSetup::setSlotEditable(int slot, bool editable) {
    if (slot >= 0 && slot < GameSetupModel::kSlots) {
        m_editable[std::size_t(slot)] = editable;
        refreshSlot(slot);
    }
}

void GameSetup::enableBuiltInBadges(bool enabled) {
    GameSetupModel::offerBuiltInBadges(enabled);
}

void GameSetup::bindElements() {
    for (int slot = 0; slot < GameSetupModel::kSlots; ++slot)
        bindSlot(slot);
    for (int option = 0; option < kShownOptions; ++option)
        Menus::onClick(*this, numbered("btnOption", option), [this, option] {
            // A row is not an option's number, as hidden options take no row; m_optionOfRow
            // translates. A click on a row that holds no option is ignored.
            if (option < int(m_optionOfRow.size()))
                m_model->cycleOption(m_optionOfRow[std::size_t(option)], Source::Local);
        });
    if (auto* list = Menus::findElement<NewListBox>(*this, "lstLevels"))
        list->selectionListeners().add([this](NewListBox*, std::int32_t index) {
            // The first test leaves the model alone when the list merely catches up with it, as
            // when refresh selects the model's own level.
            if (index != m_model->levelIndex() && !m_model->selectLevel(index, Source::Local))
                refresh();  // a level that this machine may not choose: the list shows the chosen one again
        });
    Menus::onClick(*this, "btnStart", [this] { start(); });
    Menus::onClick(*this, "btnBack", [this] {
        if (!m_attached)
            Menus::showScreen("NewMainMenu");
        else if (const std::function<void()> leave = m_leave)  // a copy: leaving detaches this screen
            leave();
    });
}

void GameSetup::bindSlot(int slot) {
    // Wraps a change to one slot as a click handler. The right to edit, the model and the slot's
    // record are all read at the click, not when the handler is bound, so attach, detach and
    // setSlotEditable take effect without binding anything again.
    const auto edit = [this, slot](auto change) {
        return [this, slot, change] {
            if (m_editable[std::size_t(slot)])
                change(*m_model, m_model->slot(slot));
        };
    };
    Menus::onClick(*this, numbered("btnSlotKind", slot),
                   edit([slot](Model& model, const Model::Slot&) { model.cycleSlotKind(slot, Source::Local); }));
    Menus::onClick(*this, numbered("btnSlotRace", slot), edit([slot](Model& model, const Model::Slot& current) {
        model.setRace(slot, nextRace(current.race), Source::Local);
    }));
    Menus::onClick(*this, numbered("btnSlotTeam", slot), edit([slot](Model& model, const Model::Slot& current) {
        // Teams go round: after the last one, kSlots - 1, comes 0.
        model.setTeam(slot, (current.team + 1) % Model::kSlots, Source::Local);
    }));
    Menus::onClick(*this, numbered("btnSlotColour", slot),
                   edit([slot](Model& model, const Model::Slot&) { model.cycleColour(slot, Source::Local); }));
    Menus::onClick(*this, numbered("btnSlotBadge", slot), edit([slot](Model& model, const Model::Slot& current) {
        model.setBadge(slot, (current.badge + 1) % int(Model::badges().size()), Source::Local);
    }));
}

void GameSetup::onShown(bool shown) {
    if (!shown)
        return;
    if (!m_patchChecked) {
        // Set before the call, so the question is asked once in the life of this screen, however
        // often it is shown.
        m_patchChecked = true;
        GSPatcher::CheckForPatch(GSPatcher::kProductNumber, GSPatcher::kVersionText, GSPatcher::kDistributionId, 0,
                                 [](GSPatcher::Result result) {
                                     if (result == GSPatcher::Result::PatchAvailable)
                                         dbTracef("A newer version of the game can be had");
                                 });
    }
    // Only the local model is set up afresh at each showing. An attached one keeps its state,
    // which belongs to whoever attached it.
    if (!m_attached) {
        if (GameRulesLibrary* rules = GameRulesLibrary::instance())
            GameSettings::selectRules(rules->chooseDefaultRules());
        const std::u16string host =
            frontEndServices().currentProfileName ? frontEndServices().currentProfileName() : u"Commander";
        // "Commander" stands in both when no profile service is installed and when the service
        // gives an empty name.
        m_localModel->reset(host.empty() ? u"Commander" : host);
        // A player who comes back finds the level of the last skirmish chosen, while it is still offered.
        if (frontEndServices().lastLevel)
            if (const std::optional<MD5Digest> last = frontEndServices().lastLevel(false))
                m_localModel->selectLevelById(*last, Source::Local);
    }
    fillLevels();
    refresh();
}

void GameSetup::fillLevels() {
    auto* list = Menus::findElement<NewListBox>(*this, "lstLevels");
    if (!list)
        return;
    list->clear();
    // Rows follow the order of levels(), because the index of a row is what selectLevel receives
    // and levelIndex is compared with.
    for (const LevelDescription* level : m_model->levels()) {
        // A level named "delta" with no display name and room for 4 is listed as "Delta  (4)".
        const std::u16string title = level->displayName.empty() ? capitalised(level->name) : level->displayName;
        Menus::addRow(*list, "level_" + level->name, title + u"  (" + toWide(std::to_string(level->maxPlayers)) + u")");
    }
}

void GameSetup::refresh() {
    // Selects only when list and model differ, which keeps refresh and the list's selection
    // listener from calling each other without end.
    if (auto* list = getElement("lstLevels"))
        if (auto* levels = dynamic_cast<NewListBox*>(list); levels && levels->selectedIndex() != m_model->levelIndex())
            levels->select(m_model->levelIndex());
    const LevelDescription* level = m_model->level();
    Menus::setText(*this, "lblLevelTitle",
                   level ? (level->displayName.empty() ? capitalised(level->name) : level->displayName) : u"No level");
    Menus::setText(*this, "lblLevelPlayers",
                   level ? u"For up to " + toWide(std::to_string(level->maxPlayers)) + u" fleets" : u"");
    for (int slot = 0; slot < GameSetupModel::kSlots; ++slot)
        refreshSlot(slot);
    refreshOptions();
    // Between machines only the host launches; the others' model is locked to the host's settings.
    const bool hostLaunches = m_model->sharedSettingsLocked();
    Menus::setEnabled(*this, "btnStart", m_model->canStart() && !hostLaunches);
    // The host's lock is tested first: on a machine that can't launch, whether the game is ready
    // doesn't change the message.
    Menus::setText(*this, "lblStatus",
                   hostLaunches          ? u"The host launches the game."
                   : m_model->canStart() ? u"Ready to launch."
                                         : u"A game needs a level and at least two fleets.");
}

// Writes the name of a person or computer, "-" for a slot with neither, and "Not on level" for a
// slot past usableSlots. It stands apart from refreshSlot so that names can be fitted again
// without touching the other controls.
void GameSetup::fitSlotName(int slot) {
    const Model::Slot& record = m_model->slot(slot);
    const bool usable = slot < m_model->usableSlots();
    const bool player = usable && (record.kind == Model::SlotKind::Human || record.kind == Model::SlotKind::Computer);
    Menus::setFittedText(*this, numbered("lblSlotName", slot),
                         player ? record.name : (usable ? u"-" : u"Not on level"));
    // Notes the conditions that the text was fitted under; update compares them with the present
    // ones and fits the names again when they differ.
    m_namesFittedFor = Menus::FittedFor::now();
}

void GameSetup::refitSlotNames() {
    for (int slot = 0; slot < GameSetupModel::kSlots; ++slot)
        fitSlotName(slot);
}

void GameSetup::update(std::int32_t elapsedMs) {
    if (m_namesFittedFor != Menus::FittedFor::now())
        refitSlotNames();
    NewUIScreen::update(elapsedMs);
}

void GameSetup::onScreenResized(std::int32_t, std::int32_t) {
    // A hidden screen can wait, as onShown refreshes each slot and fits its name.
    if (m_shown)
        refitSlotNames();
}

void GameSetup::refreshSlot(int slot) {
    const Model::Slot& record = m_model->slot(slot);
    const bool usable = slot < m_model->usableSlots();
    const bool player = usable && (record.kind == Model::SlotKind::Human || record.kind == Model::SlotKind::Computer);
    const bool editable = m_editable[std::size_t(slot)];
    fitSlotName(slot);
    // Another person's slot needs both machine numbers to be known, that is, not 0. With local
    // machine 1, a person at machine 2 reads "Captain" and one at machine 1 "You"; with local
    // machine 0, as when nothing is attached, each person reads "You".
    const bool otherMachine = record.kind == Model::SlotKind::Human && record.machineId != 0 && m_localMachine != 0 &&
                              record.machineId != m_localMachine;
    Menus::setText(*this, numbered("btnSlotKind", slot),
                   otherMachine ? kOtherPerson : kKindNames[std::size_t(record.kind)]);
    // A person's slot can't be cycled to another kind from here, even when it is editable.
    Menus::setEnabled(*this, numbered("btnSlotKind", slot),
                      usable && editable && record.kind != Model::SlotKind::Human);
    const std::u16string colourName = Model::fleetColours()[std::size_t(record.colour)].name;
    // These four buttons share one rule: without a player they are blank and hidden; with one they
    // show their value and can be pressed only if the slot is editable. Teams are stored from 0
    // and shown from 1, so team 0 reads "Team 1".
    const std::pair<const char*, std::u16string> details[] = {
        {"btnSlotRace", raceName(record.race)},
        {"btnSlotTeam", u"Team " + toWide(std::to_string(record.team + 1))},
        {"btnSlotColour", colourName},
        {"btnSlotBadge", capitalised(Model::badges()[std::size_t(record.badge)].name)},
    };
    for (const auto& [stem, text] : details) {
        Menus::setText(*this, numbered(stem, slot), player ? text : u"");
        Menus::setEnabled(*this, numbered(stem, slot), player && editable);
        Menus::setVisible(*this, numbered(stem, slot), player);
    }
    if (InterfaceElement* swatch = getElement(numbered("frmSlotSwatch", slot))) {
        const auto& base = Model::fleetColours()[std::size_t(record.colour)].base;
        swatch->m_backgroundColor = {base[0], base[1], base[2], 255};
        swatch->setVisible(player);
    }
}

void GameSetup::refreshOptions() {
    const auto offered = m_model->options();
    // Between machines the options are the host's to choose: elsewhere they show, greyed, what the host chose.
    const bool choosable = !m_model->sharedSettingsLocked();
    m_optionOfRow.clear();
    // `option` counts the model's options and `row` the lines on the screen. If option 1 of 0, 1
    // and 2 is hidden, the first two rows hold options 0 and 2, m_optionOfRow is {0, 2}, and a
    // click on the second row changes option 2.
    int row = 0;
    for (int option = 0; option < int(offered.size()) && row < kShownOptions; ++option) {
        const GameSetupOption& entry = offered[std::size_t(option)];
        if (!entry.visible)
            continue;
        Menus::setVisible(*this, numbered("lblOption", row), true);
        Menus::setVisible(*this, numbered("btnOption", row), true);
        Menus::setText(*this, numbered("lblOption", row), entry.displayName);
        Menus::setText(*this, numbered("btnOption", row), entry.getChoiceDisplayName(m_model->optionChoice(option)));
        Menus::setEnabled(*this, numbered("btnOption", row), choosable);
        m_optionOfRow.push_back(option);
        ++row;
    }
    // Hides the rows left over, which may still show options from an earlier model or level.
    for (; row < kShownOptions; ++row) {
        Menus::setVisible(*this, numbered("lblOption", row), false);
        Menus::setVisible(*this, numbered("btnOption", row), false);
    }
}

void GameSetup::start() {
    // Tested again here, so that the action never receives a model that can't start, whatever
    // state the button was in.
    if (!m_model->canStart()) {
        Menus::setText(*this, "lblStatus", u"A game needs a level and at least two fleets.");
        return;
    }
    // Attach may have been given an empty action; the button then does nothing.
    if (m_start)
        m_start(*m_model);
}

}  // namespace UI
