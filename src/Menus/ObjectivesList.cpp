/*
 * Builds rows for the mission's objectives from two pattern elements and writes the chosen one's
 * lines beneath. While shown, each update compares the objectives' ids and states with those of
 * the last build and makes the rows anew when they differ. Choosing, by click or by script,
 * records the id and clears that key, so the next update does the rebuilding. One static pointer
 * leads the script's selector to the newest screen.
 */
#include "Menus/ObjectivesList.h"

#include "Menus/ScreenElements.h"
#include "Rules/ObjectiveList.h"
#include "ScriptAPI/Libraries/LuaCampaignLibs.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

namespace UI {

namespace {

// Set by the constructor and cleared by the destructor; the pointer owns nothing.
ObjectivesList* s_objectives = nullptr;
constexpr std::int32_t kRowGap = 2;

std::u16string stateText(ObjectiveState state) {
    switch (state) {
    case ObjectiveState::Complete: return Menus::text("ObjectiveComplete", u"complete");
    case ObjectiveState::Failed: return Menus::text("ObjectiveFailed", u"failed");
    case ObjectiveState::Off:
    case ObjectiveState::Incomplete: break;
    }
    return {};
}

// Objectives that are off are left out, so they get no row and cannot be chosen through select.
// The pointers belong to the objective list and are used at once, never stored.
std::vector<const Objective*> objectivesOf(ObjectiveKind kind) {
    std::vector<const Objective*> found;
    if (const ObjectiveList* list = ObjectiveList::instance())
        for (const auto& objective : list->getObjectives())
            if (objective->getKind() == kind && objective->getState() != ObjectiveState::Off)
                found.push_back(objective.get());
    return found;
}

}  // namespace

ObjectivesList::ObjectivesList(std::string_view name) : NewUIScreen(name) {
    s_objectives = this;
    // The selector captures no screen but looks the pointer up at each call, so it does nothing
    // once the screen is gone.
    setObjectiveSelector([](int id) {
        if (s_objectives)
            s_objectives->select(id);
    });
}

ObjectivesList::~ObjectivesList() {
    // If a newer screen has taken the pointer over, its selector must stay in place when the older
    // one is destroyed.
    if (s_objectives == this) {
        s_objectives = nullptr;
        setObjectiveSelector(nullptr);
    }
}

ObjectivesList* ObjectivesList::instance() {
    return s_objectives;
}

void ObjectivesList::bindElements() {
    Menus::onClick(*this, "btnClose", [this] { UIScreenManager::instance()->hideScreen(this); });
}

void ObjectivesList::onShown(bool shown) {
    if (shown) {
        // An empty key matches no built rows, so showing the screen forces a rebuild.
        m_rowKey.clear();
        refresh();
    }
}

void ObjectivesList::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    if (m_shown)
        refresh();
}

bool ObjectivesList::select(int objectiveId) {
    for (const ObjectiveKind kind : {ObjectiveKind::Primary, ObjectiveKind::Secondary})
        for (const Objective* objective : objectivesOf(kind))
            if (objective->getId() == objectiveId) {
                m_selected = objectiveId;
                m_rowKey.clear();  // the rows are made again at the next update, never under a click
                return true;
            }
    return false;
}

void ObjectivesList::refresh() {
    std::vector<std::int64_t> key;
    // Id and state share one number: id 5 with a state value of 2 gives 5 * 8 + 2 = 42. Ids stay
    // apart as long as state values are below 8. Order counts too, so objectives that change
    // places also cause a rebuild.
    for (const ObjectiveKind kind : {ObjectiveKind::Primary, ObjectiveKind::Secondary})
        for (const Objective* objective : objectivesOf(kind))
            key.push_back(std::int64_t{objective->getId()} * 8 + static_cast<std::int64_t>(objective->getState()));
    // With no objectives the key equals a cleared one, so the empty case is let through; otherwise
    // the notice that none are given would not be written, and old rows would stay.
    if (!key.empty() && key == m_rowKey)
        return;
    m_rowKey = key;
    struct Column {
        ObjectiveKind kind;
        std::string_view pattern;
    };
    for (const Column column :
         {Column{ObjectiveKind::Primary, "tplPrimary"}, Column{ObjectiveKind::Secondary, "tplSecondary"}}) {
        InterfaceElement* pattern = Menus::find(*this, column.pattern);
        if (!pattern)
            continue;
        Menus::clearRows(*pattern);
        const UIBox box = pattern->getRect();
        // Rows start at the pattern's own place and go down by its height plus the gap: with y 100
        // and height 20 they stand at 100, 122 and 144.
        std::int32_t y = box.y;
        for (const Objective* objective : objectivesOf(column.kind)) {
            const int id = objective->getId();
            InterfaceElement* row = Menus::addRow(*pattern, "objective" + std::to_string(id), box.x, y);
            Menus::setText(row, objective->getTitle());
            Menus::setText(row ? row->findChild("lblState") : nullptr, stateText(objective->getState()));
            Menus::setPressed(row, id == m_selected);
            // The id is captured by value, because the objective pointer is good only for this
            // pass.
            Menus::onClick(row, [this, id] { select(id); });
            y += box.h + kRowGap;
        }
    }
    writeDetail();
}

void ObjectivesList::writeDetail() {
    const ObjectiveList* list = ObjectiveList::instance();
    const Objective* objective = list && m_selected != kNone ? list->findObjective(m_selected) : nullptr;
    std::u16string text;
    if (objective)
        for (const std::u16string& line : objective->getLines())
            text += (text.empty() ? u"" : u"\n") + line;
    // Tells a mission without objectives from one where nothing has been chosen yet.
    const bool any = list && !list->getObjectives().empty();
    Menus::setText(*this, "lblDetail",
                   objective ? text
                   : any     ? Menus::text("ObjectiveNone", u"Choose an objective to read it.")
                             : Menus::text("ObjectiveNoneGiven", u"No objectives have been given."));
}

}  // namespace UI
